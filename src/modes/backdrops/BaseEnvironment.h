#pragma once
// The root component of a scene backdrop (the pictures behind the stack or behind a menu). The
// game mode that shows it calls Init at every start and restart of a game; the base only keeps
// the mode, the variants react to the game from there.
#include "platform/scene/Component.h"

namespace Velonti::Mosaro {

class BasicGameMode;

class BaseEnvironment : public platform::Component {
 public:
  static constexpr const char* kTypeName = "BaseEnvironment";

  // The on-creation step: nothing in the base.
  void OnCreate() override {}
  // Keeps the mode (which must outlive its backdrop's use of it, as the mode owns the backdrop
  // object's life in its scene).
  virtual void Init(BasicGameMode& mode);

  BasicGameMode* GameMode() const { return gameMode.Get(); }

 protected:
  platform::Handle<BasicGameMode> gameMode;
};

}  // namespace Velonti::Mosaro
