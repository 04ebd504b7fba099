#pragma once
// The start dialog of a daily challenge: its name, its goal (formatted by variant), its icon,
// a play button that starts the game and an exit button (and the back key) that leave the game
// scene with the record for the main menu (the pending one with the coins earned, else a new
// one at the daily panel). Made from UIReferencesHolder's "DailyGameStartView" template.
//
//   DailyGameStartView* start = DailyGameStartView::Create(info);
//   start->OnPlayClick.Subscribe([&] { StartRoutine(LateStartGame()); });
//   start->OnCancelClick.Subscribe([&](const TransitionInfoPtr& record) { ExitToMainMenu(record); });
#include <vector>

#include "challenges/DailyGameModeInfo.h"
#include "modes/ScenesTransitionInfo.h"
#include "platform/scene/Event.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"
#include "ui/BaseModalView.h"
#include "ui/DailyChallengeStart.h"

namespace Velonti::Mosaro::UI {

class DailyGameStartView : public BaseModalView {
 public:
  static constexpr const char* kTypeName = "DailyGameStartView";

  // Set by the layout: the variants' icons, by name.
  std::vector<DailyNamedSprite> ChallengeIcons;

  platform::Handle<platform::TextWidget> RewardTitle;
  platform::Handle<platform::Image> Icon;
  platform::Handle<platform::TextWidget> Name;
  platform::Handle<platform::TextWidget> GoalText;
  platform::Handle<platform::TextWidget> HeaderTitle;
  platform::Handle<platform::Button> PlayButton;
  platform::Handle<platform::Button> ExitButton;

  platform::Event<> OnPlayClick;
  platform::Event<const TransitionInfoPtr&> OnCancelClick;

  // Makes the dialog under the root canvas and fills it; none (logged) without its template.
  static DailyGameStartView* Create(const DailyGameModeInfo& info);

  void OnCreate() override;
  // The blocking layer; the back key exits.
  void OnStart() override;
  void OnDestroy() override;

  void Fill(const DailyGameModeInfo& info);
  void Play();
  void Cancel();

 private:
  platform::EventToken playToken_;
  platform::EventToken exitToken_;
};

}  // namespace Velonti::Mosaro::UI
