#pragma once
// Stands in for the game screen until it exists: when the game controller of the scene is
// ready it continues the saved game or starts a new one, and a while after a game over it
// starts the next game. It lives in the game scene next to the game controller.
#include "modes/GameController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace Velonti::Mosaro::App {

class GameSession : public platform::Component {
 public:
  static constexpr const char* kTypeName = "GameSession";

  // Seconds between a game over and the next game.
  float NextGameDelay = 4.0f;

  void OnStart() override;

 private:
  void Begin();
  void WatchMode();
  platform::Routine NextGame();

  platform::Handle<GameController> controller_;
  const BasicGameMode* watched_ = nullptr;
};

}  // namespace Velonti::Mosaro::App
