#pragma once
// The result screen of a daily challenge. Won: "Challenge complete!" and a next-challenge button
// that starts the day's first open challenge (greyed out when every challenge of the day is
// done). Lost: "Challenge failed" and play again. Both show the challenge's name, goal and icon;
// home and the back key leave with the record for the main menu (the pending one with the coins
// earned, else a new one at the daily panel).
//
// Children of the template: "Title", "Icon", "Name", "GoalText", "ButtonsHolder/PlayAgainButton"
// and "ButtonsHolder/HomeButton" (each with a text), each only if present.
#include <functional>
#include <optional>
#include <vector>

#include "challenges/DailyGameOverInfo.h"
#include "challenges/MonthChallengeRecords.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"
#include "ui/DailyChallengeStart.h"
#include "ui/GameOverView.h"

namespace Velonti::Mosaro::UI {

class DailyGameOverView : public GameOverView {
 public:
  static constexpr const char* kTypeName = "DailyGameOverView";
  // The next-challenge button when the day has no open challenge left.
  static inline const platform::Color kGreyedOut{0.62f, 0.62f, 0.62f, 1.0f};

  std::vector<DailyNamedSprite> ChallengeIcons;

  platform::Handle<platform::TextWidget> Title;
  platform::Handle<platform::Image> Icon;
  platform::Handle<platform::TextWidget> Name;
  platform::Handle<platform::TextWidget> GoalText;
  platform::Handle<platform::Button> RestartButton;
  platform::Handle<platform::Button> ExitButton;

  void OnCreate() override;
  void OnDestroy() override;
  void Init(const GameOverInfo& info) override;
  // Leaves with the pending record for the main menu.
  void OnExitButtonClick() override;

  // The challenge the next-challenge button starts; none after a loss or when the day is done.
  const std::optional<DailyChallengeInfo>& NextChallenge() const { return next_; }
  void StartNextChallenge();

 private:
  void listenRestart(std::function<void()> action);

  std::optional<DailyChallengeInfo> next_;
  platform::EventToken restartToken_;
  platform::EventToken exitToken_;
};

}  // namespace Velonti::Mosaro::UI
