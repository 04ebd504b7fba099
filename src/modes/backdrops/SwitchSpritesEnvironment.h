#pragma once
// A backdrop that changes its picture every levelMilestone levels with a cross-fade: level 1 to
// levelMilestone show the picture the scene starts with, the next levelMilestone levels
// picture 1, and so on round the list; a restart back to the first levels fades back to
// picture 0. Listens to the game's level-passed and game-restarted events from Init on.
#include <cstdint>
#include <vector>

#include "modes/backdrops/BaseEnvironment.h"
#include "modes/backdrops/SpriteScreenPlaceHolder.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace Velonti::Mosaro {

class GameController;
class GameEventsBroadcaster;

class SwitchSpritesEnvironment : public BaseEnvironment {
 public:
  static constexpr const char* kTypeName = "SwitchSpritesEnvironment";

  // Levels per picture (0: the picture never changes).
  int32_t levelMilestone = 5;
  // Seconds of the cross-fade.
  float changeSpriteDuration = 1.0f;
  // The pictures, used in turn.
  std::vector<platform::Sprite> sprites;
  // The renderer showing the current picture.
  platform::Handle<platform::SpriteRenderer> sRenderer;

  // Keeps the mode, listens to the game events hub, finds the renderer's screen holder and
  // runs the milestone check.
  void Init(BasicGameMode& mode) override;
  // The cross-fade to a new picture (see the .cpp).
  virtual platform::Routine lerpSprite(platform::Sprite next);

  int32_t CurrentStep() const { return currentStep_; }
  SpriteScreenPlaceHolder* ScreenHolder() const { return screenHolder_.Get(); }

  void OnDestroy() override;

 private:
  void checkMilestone();
  // Ends a cross-fade that is still running: its new picture becomes the current one.
  void finishFade();
  // The end of a cross-fade: the old picture's object goes, the new picture becomes current.
  void completeFade();
  void unsubscribe();

  platform::Handle<SpriteScreenPlaceHolder> screenHolder_;
  int32_t currentStep_ = 0;
  // The picture fading in while a cross-fade runs.
  platform::Handle<platform::SpriteRenderer> fading_;
  platform::RoutineHandle fadeRoutine_;
  // The game controller whose hub was listened to, and that hub (only compared: the controller
  // may have let it go before this backdrop goes).
  platform::Handle<GameController> hubOwner_;
  const GameEventsBroadcaster* hub_ = nullptr;
  platform::EventToken restartedToken_;
  platform::EventToken levelPassedToken_;
};

}  // namespace Velonti::Mosaro
