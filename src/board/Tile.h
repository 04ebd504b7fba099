#pragma once
// One block of the puzzle: a scene component with a face, a state that drives its look, a sound
// source, an animation controller and a box hit volume that receives pointer events and is found
// by the free-tile rule's overlap queries. The board (TilesGroup) listens to its events.
#include <string>
#include <vector>

#include "board/TileStyle.h"
#include "board/TileType.h"
#include "platform/anim/AnimationController.h"
#include "platform/audio/Audio.h"
#include "platform/input/PointerEvents.h"
#include "platform/physics/BoxHitVolume.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace Velonti::Mosaro {

class TilesGroup;

class Tile : public platform::Component, public platform::PointerHandler, private platform::TransformWatcher {
 public:
  static constexpr const char* kTypeName = "Tile";

  // Emission levels written to "_Bloom".
  static constexpr float kHoverEmission = 0.1f;
  static constexpr float kSelectedEmission = 0.3f;
  static constexpr float kHighlightedEmission = -0.5f;
  // The free-tile cue: a blocked tile at rest is this much darker (hover and selection, which
  // only free tiles take, stay brighter than it).
  static constexpr float kBlockedCueEmission = -0.22f;

  // The tile of a handle while it still stands on a board: not destroyed and not back in its
  // pool; none otherwise.
  static Tile* Present(const platform::Handle<Tile>& handle);

  platform::Handle<TileStyle> Style;
  TileState State = TileState::Normal;
  int32_t Value = 0;
  std::string Code;
  // Held by a special effect that clears it: read and assigned as a bool. The tile's board
  // keeps count of its held tiles.
  class ReservedFlag {
   public:
    explicit ReservedFlag(Tile& tile) : tile_(tile) {}
    ReservedFlag(const ReservedFlag&) = delete;
    ReservedFlag& operator=(const ReservedFlag&) = delete;
    ReservedFlag& operator=(bool reserved);
    operator bool() const { return reserved_; }

   private:
    Tile& tile_;
    bool reserved_ = false;
  };
  ReservedFlag IsReservedBySpecial{*this};
  // The full material set of the renderer, when the style prepared one per slot.
  std::vector<platform::MaterialPtr> InitMaterials;
  // The face material prepared by the style.
  platform::MaterialPtr InitMaterial;

  platform::Event<Tile&, bool> OnHighlight;
  platform::Event<Tile&> OnTilePressed;
  platform::Event<Tile&> OnDisappear;
  platform::Event<Tile&> OnRemovedEvent;

  // Pointer callbacks.
  void OnPointerEnter(const platform::PointerEventData& data) override;
  void OnPointerDown(const platform::PointerEventData& data) override;
  void OnPointerExit(const platform::PointerEventData& data) override;
  void OnPointerUp(const platform::PointerEventData& data) override;

  virtual TileType Type() const { return TileType::Simple; }
  // The ScoreCost of the style (0 without one).
  int32_t ScoreCost() const;

  // On creation: finds the renderer (in children), animation controller, hit volume and sound
  // source (in children). A missing one is a configuration error, logged; what needs it skips it.
  void OnCreate() override;
  // First frame: routes the sound source to the mixer group "Tiles" and sets State Normal.
  void OnStart() override;
  // Applies the initial materials, enables the hit volume, clears the emission, the reservation
  // and the state.
  virtual void Init();
  virtual void SetInitMaterial();
  virtual void PrepareToPreview() {}
  void OnUpdate() override {}
  // Writes the target emission to "_Bloom" of the renderer's own copies of its materials.
  virtual void setEmission();
  void OnDestroy() override;
  // The end of the destroy animation: back to the pool, look reset, OnRemovedEvent.
  virtual void OnAnimationDestroyDone();
  virtual void ClearAllEvents();

  void Select();
  void Deselect();
  void SetHighlight(bool highlighted);
  void SetMaterialColor(const platform::Color& color);
  void Shake();
  void Explode(float delay);
  void SilentExplode();
  // The free-tile rule for this tile on its board (a tile on no board is not blocked).
  bool IsBlocked() const;
  // The board the tile stands on, or none.
  TilesGroup* Board() const { return board_.Get(); }

  // The emission the tile rests at while nothing else lights it (0, or the free-tile cue's).
  float CueEmission() const { return cueEmission; }
  void SetCueEmission(float emission);

  // The hint's light: while a hint shows a pair, its tiles glow at this emission or around it
  // (only while they rest: a selected or leaving tile keeps its own look); 0 puts the tile back.
  static constexpr float kHintEmission = 0.25f;
  void SetHintEmission(float emission);
  bool HintLit() const { return hintLit_; }

  float TargetEmission() const { return targetEmission; }
  void SetTargetEmission(float emission) { targetEmission = emission; }
  float CurrentEmission() const { return currentEmission; }
  void SetCurrentEmission(float emission) { currentEmission = emission; }

  platform::AnimationController* GetAnimationController() const { return animationController.Get(); }
  platform::AudioSource* GetSoundSource() const { return soundSource.Get(); }
  platform::BoxHitVolume* GetHitVolume() const { return hitVolume.Get(); }
  platform::Renderer* CachedRender() const { return cachedRender.Get(); }
  const platform::MaterialPtr& GetMainMaterial() const { return mainMaterial; }

 protected:
  platform::Handle<platform::AnimationController> animationController;
  platform::Handle<platform::AudioSource> soundSource;
  platform::Handle<platform::BoxHitVolume> hitVolume;
  // The renderer's own first material, for face changes made in place.
  platform::MaterialPtr mainMaterial;
  float targetEmission = 0.0f;
  float currentEmission = 0.0f;
  float cueEmission = 0.0f;
  platform::Handle<platform::Renderer> cachedRender;

  // Without prepared materials the renderer keeps its own ones: put them back to unlit.
  void ClearOwnEmission();
  // Takes the cue's emission when the tile rests and the cue is on.
  void RestAtCue();

 private:
  platform::Routine DelayedDestroy(float delay);
  // The tile's object moved or changed parent: its board learns whether it still rests in its
  // cell.
  void OnLocalTransformChanged() override;
  void OnReservedChanged(bool reserved);
  platform::EventToken clipEndedToken_;
  // Set by the board while the tile stands on it: the board, and the tile's id in its state.
  friend class TilesGroup;
  platform::Handle<TilesGroup> board_;
  int stateId_ = -1;
  size_t subscriptionSlot_ = 0;  // where the board that listens to the tile keeps its entry
  bool hintLit_ = false;
  // OnRemovedEvent was raised for this life of the tile (destroying a tile that is back in its
  // pool raises nothing more).
  bool removedRaised_ = false;
};

}  // namespace Velonti::Mosaro
