#pragma once
// The board controller: the component on the scene object tagged "TilesRoot", under which every
// tile of the board hangs. It owns the current board, turns its node smoothly towards the target
// rotation every frame, takes drags and 90-degree steps from the input manager, switches
// interaction on and off, and starts, guards and reports reshuffles of a stuck board.
//
//   controller.InsertTilesGroup(std::move(board));   // old board discarded, rotation adopted
//   controller.SetInteractionEnabled(true);          // presses reach the board, the stack turns
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include <memory>
#include <vector>

#include "board/TileType.h"
#include "board/TilesGroup.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace Velonti::Mosaro {

class InputManager;
class ReshuffleHelper;

class TilesGroupController : public platform::Component {
 public:
  static constexpr const char* kTypeName = "TilesGroupController";

  // Degrees of rotation per world unit of drag, and the largest turn per drag event.
  static constexpr float ROTATION_SCALER = 20.0f;
  // Each frame the node covers this fraction of the remaining angle towards Rotation.
  static constexpr float kTurnFactor = 0.3f;

  TilesGroupController();
  ~TilesGroupController() override;

  // Degrees per second. When not 0 the stack spins continuously and drags are ignored.
  float FixedRotation = 0.0f;
  // Target rotation about the vertical axis, in degrees.
  float Rotation = 0.0f;
  // Played once at full volume on every rotation step. It belongs to the mode's common clip set;
  // the game mode hands it over when it sets the controller up.
  platform::AudioClipPtr RotationAudioClip;
  // Starts false; see SetInteractionEnabled.
  bool IsInteractionEnabled = false;
  // True from the start of a reshuffle until it is done.
  bool ReshuffleInProgress = false;
  // The reshuffle that moves the tiles now (its transition map tells where each comes to rest);
  // none outside one.
  const ReshuffleHelper* CurrentReshuffle() const;
  // A mode may forbid reshuffles.
  bool CanReshuffle = true;

  // A reshuffle starts: the mode pauses its clock and disables interaction.
  platform::Event<> OnGameTimerPauseRequest;
  // Right after the pause request.
  platform::Event<> OnReshuffleStarted;
  // A reshuffle is done: the mode resumes its clock and interaction.
  platform::Event<> OnGameTimerResumeRequest;
  // Right after the resume request.
  platform::Event<> OnReshuffleDone;
  // Every change of Rotation by a drag, a rotation step or ForceRotation.
  platform::Event<> OnGroupRotationByUser;

  // The current board, or null. It stays the controller's: it is replaced only through
  // InsertTilesGroup.
  Mosaro::TilesGroup* Board() const { return TilesGroup.get(); }
  // The controller's own sound source (rotation, insert and mode sounds), or null.
  platform::AudioSource* SoundSource() const { return soundSource_.Get(); }

  // Finds the sound source on the object or among its children.
  void OnCreate() override;
  // Subscribes to the drags and rotation steps of the current input manager.
  void OnStart() override;
  // Turns the stack. It runs late in the frame, so it always follows the input of the frame,
  // whichever of the controller and the input manager was made first.
  void OnLateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Discards the current board when it still has tiles, takes the new one, adopts its
  // CurrentRotation at once and routes its reshuffle requests to ReshuffleGroup. A reshuffle
  // running on the old board is abandoned. Throws on a null board, and when called while a
  // board is being discarded (from a tile's event during DestroyGroup or InsertTilesGroup).
  void InsertTilesGroup(std::unique_ptr<Mosaro::TilesGroup> board);
  // Discards every tile of the current board (the empty board stays current). A reshuffle
  // running on it is abandoned.
  void DestroyGroup();
  // Sets IsInteractionEnabled; the board's InteractionBlocked becomes its opposite.
  void SetInteractionEnabled(bool enabled);

  // A tile as it left the board, for an undo: its face and its place under the root.
  struct LeftTile {
    int32_t Value = 0;
    Mosaro::TileType Type = Mosaro::TileType::Simple;
    glm::vec3 LocalPosition{0.0f};
    glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  static LeftTile Remember(const Mosaro::Tile& tile);
  // How long a tile put back takes to grow back (the destroy animation, the other way round).
  static constexpr float kPutBackSeconds = 0.35f;
  // Puts the tiles back where they were, with their faces, growing back into place. Nothing is
  // put back (false) without a board, while a reshuffle runs, or when a place is taken.
  bool PutBack(const std::vector<LeftTile>& tiles, Mosaro::TileStyleSet& styleSet,
               const Mosaro::ReservedMaterialsMap& reservedMaterials);

  // How long a hint lights its pair, and how fast the light breathes (cycles per second).
  static constexpr float kHintSeconds = 2.0f;
  static constexpr float kHintPulse = 2.0f;
  // Lights the pair for kHintSeconds; a new hint, or a new board, ends the last one at once.
  void ShowHint(Mosaro::Tile& first, Mosaro::Tile& second);
  void EndHint();
  // The tiles the hint lights now (none once it is over).
  std::pair<Mosaro::Tile*, Mosaro::Tile*> HintedPair() const { return {hintFirst_.Get(), hintSecond_.Get()}; }
  // true: blocked tiles become Highlighted (they ignore presses), free ones Normal;
  // false: every tile back to Normal.
  void SetHighlightingBlocked(bool blocked);
  // Sets Rotation and turns the node to it at once.
  void ForceRotation(float angle);
  // A continuous drag (x = world units): only with interaction on and no fixed rotation.
  void OnDrag(const glm::vec2& drag);
  // One 90-degree step counted from the board's InitialRotation: x = -1 up to the next snap,
  // +1 down. Works whenever a board exists, whatever the interaction switch says.
  void OnRotationRequest(const glm::vec2& direction);
  // Asks for a reshuffle of the current board. Ignored while one runs, while interaction is
  // off, when reshuffles are forbidden and without a board.
  void ReshuffleGroup();
  // A speed bonus pays a special pair: turns a random pair of equal ordinary tiles of the board
  // into tiles of `style` and plays the kind's insert sound. When there is no place for it,
  // moveToNextLevel comes back true (the mode carries the pair over), otherwise false.
  void GenerateSpecialTiles(TileType kind, TileStyle* style, bool& moveToNextLevel);

  // The rotation about the vertical axis for an angle in degrees.
  static glm::quat VerticalRotation(float degrees);

 private:
  platform::Routine GrowBack(std::vector<platform::Handle<Mosaro::Tile>> tiles);

  platform::Routine HintLight();
  platform::Handle<Mosaro::Tile> hintFirst_;
  platform::Handle<Mosaro::Tile> hintSecond_;
  platform::RoutineHandle hintRoutine_;

  // One requested reshuffle: the helper that computes and animates it, kept alive until the
  // routine that runs it has ended.
  struct ReshuffleRun {
    ReshuffleRun();
    ~ReshuffleRun();
    std::unique_ptr<ReshuffleHelper> helper;
    platform::RoutineHandle routine;
    bool started = false;  // the request is over (StartRoutine has returned, or was never called)
  };

  void TurnAtOnce();
  void DiscardTiles(Mosaro::TilesGroup& board);
  void UnsubscribeInput();
  // The reshuffle in progress is given up: its routine stops and it raises nothing more.
  void AbandonReshuffle();
  void OnHelperDone(ReshuffleRun& run);
  void FinishReshuffle(ReshuffleRun& run);
  void ForgetEndedReshuffles();
  platform::Routine RunReshuffle(ReshuffleRun& run, Mosaro::TilesGroup& board);

  // The current board.
  std::unique_ptr<Mosaro::TilesGroup> TilesGroup;
  platform::Handle<platform::AudioSource> soundSource_;
  platform::Handle<InputManager> inputManager_;
  platform::EventToken dragToken_;
  platform::EventToken rotationToken_;
  // Set while a board's tiles are being discarded.
  bool discarding_ = false;
  std::vector<std::unique_ptr<ReshuffleRun>> reshuffles_;
  ReshuffleRun* currentReshuffle_ = nullptr;
};

}  // namespace Velonti::Mosaro
