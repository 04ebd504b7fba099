/*
 * Chooses a template by the dynamic type of the result, builds the view from it and passes the
 * result on through the virtual Init. Restart, Exit and Share each raise their event first and
 * dismiss the view afterwards, so the handlers run before the dismissal begins.
 */
#include "ui/GameOverView.h"

#include <utility>

#include "challenges/DailyGameOverInfo.h"
#include "platform/base/Log.h"
#include "ui/UIManager.h"
#include "ui/UIReferencesHolder.h"

namespace Velonti::Mosaro::UI {

GameOverView* GameOverView::Create(const GameOverInfo& info) {
  UIReferencesHolder& holder = UIManager::Instance().ReferencesHolder();
  const TemplateReference* reference = nullptr;
  const char* what = nullptr;
  // The most specific result types first.
  if (dynamic_cast<const DashGameOverInfo*>(&info)) {
    reference = &holder.DashGameOverView;
    what = "DashGameOverView";
  } else if (dynamic_cast<const OriginGameOverInfo*>(&info)) {
    reference = &holder.OriginGameOverView;
    what = "OriginGameOverView";
  } else if (dynamic_cast<const RelaxationGameOverInfo*>(&info)) {
    reference = &holder.RelaxationGameOverView;
    what = "RelaxationGameOverView";
  } else if (dynamic_cast<const DailyGameOverInfo*>(&info)) {
    if (holder.DailyGameOverView.Path().empty()) {
      // The daily result view comes with the daily screens; until then the game ends on its board.
      platform::log::Warning("GameOverView.Create(): no daily result view yet; nothing is shown");
      return nullptr;
    }
    reference = &holder.DailyGameOverView;
    what = "DailyGameOverView";
  }
  // Still null when none of the casts matched, for example for a plain GameOverInfo.
  if (!reference) {
    platform::log::Error("GameOverView.Create(): no game-over view for this kind of result; nothing is shown");
    return nullptr;
  }
  GameOverView* view = CreateFromTemplate<GameOverView>(*reference, what);
  // Init runs before the caller gets the view and can subscribe, so an action raised inside Init
  // would miss the caller's handlers.
  if (view) view->Init(info);
  return view;
}

void GameOverView::Restart() {
  OnRestartAction.Invoke();
  Dismiss(0.0f);
}

void GameOverView::Exit(TransitionInfoPtr transitionInfo) {
  OnExitAction.Invoke(transitionInfo);
  Dismiss(0.0f);
}

void GameOverView::Share() {
  OnShareAction.Invoke();
  Dismiss(0.0f);
}

void GameOverView::OnStart() {
  BaseModalView::OnStart();
  // The call is virtual, so the back key runs whatever home action the subclass defines.
  TakeBackKey([this] { OnExitButtonClick(); });
}

}  // namespace Velonti::Mosaro::UI
