#pragma once
// The game-over dialog: shows a finished game's result and hands the player's choice back to
// the game screen. The template is chosen by the result's type; the back key acts as the home
// button while the view is open.
//
//   GameOverView* view = GameOverView::Create(info);
//   view->OnRestartAction.Subscribe([&] { game.RestartGame(); });
//   view->OnExitAction.Subscribe([&](const TransitionInfoPtr& record) { LeaveScene(record); });
#include "modes/GameOverInfo.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "ui/BaseModalView.h"
#include "modes/ScenesTransitionInfo.h"

namespace Velonti::Mosaro::UI {

class GameOverView : public BaseModalView {
 public:
  static constexpr const char* kTypeName = "GameOverView";

  // Play again.
  platform::Event<> OnRestartAction;
  // Leave the game scene with the record.
  platform::Event<const TransitionInfoPtr&> OnExitAction;
  platform::Event<> OnShareAction;

  // The view for a result, from UIReferencesHolder's template for the result's type (endless,
  // collection, relaxation; a subclass of a result type takes that type's template), under the
  // root canvas and initialised with the result. None (logged) when the type has no template
  // or the template is missing.
  static GameOverView* Create(const GameOverInfo& info);

  // What the home button does; nothing here.
  virtual void OnExitButtonClick() {}
  // Fills the view from the result; nothing here.
  virtual void Init(const GameOverInfo& info) { (void)info; }

  // The handlers, then Dismiss(0).
  void Restart();
  void Exit(TransitionInfoPtr transitionInfo);
  void Share();

  // The blocking layer, then the back key runs OnExitButtonClick.
  void OnStart() override;
};

}  // namespace Velonti::Mosaro::UI
