#pragma once
// The game-over view that lists the result as rows of statistics (title and value), with a
// play-again and a home button. As it stands it is the relaxation mode's view (score and high
// score; the template's own title and tip); the endless and collection views add their rows.
//
// Children of the template: "Title", "StatsHolder" (a vertical layout), "TipText",
// "ButtonsHolder/PlayAgainButton" and "ButtonsHolder/HomeButton". StatTemplate is the row,
// with the texts "StatTitle" and "StatValue".
#include <string>
#include <string_view>

#include "board/AssetReference.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"
#include "ui/GameOverView.h"

namespace Velonti::Mosaro::UI {

class StatisticGameOverView : public GameOverView {
 public:
  static constexpr const char* kTypeName = "StatisticGameOverView";

  TemplateReference StatTemplate;
  platform::Handle<platform::TextWidget> Title;
  platform::Handle<platform::VerticalLayoutGroup> StatsHolder;
  platform::Handle<platform::TextWidget> TipText;

  // Takes the child references.
  void OnCreate() override;
  // InitComponents.
  void Init(const GameOverInfo& info) override;
  // Exit to the main menu at the mode picker.
  void OnExitButtonClick() override;

  platform::Button* RestartButton() const { return restartButton.Get(); }
  platform::Button* ExitButton() const { return exitButton.Get(); }
  platform::TextWidget* RestartText() const { return restartText.Get(); }
  platform::TextWidget* ExitText() const { return exitText.Get(); }

  // "mm:ss" of a duration in seconds: whole seconds, the minutes of the hour (a negative
  // duration shows 00:00).
  static std::string FormatMinutesSeconds(float seconds);
  // The current language's text of a key (empty without a localization manager).
  static std::string Localized(std::string_view key);

 protected:
  // fillStats, then createButtons.
  virtual void InitComponents(const GameOverInfo& info);
  // Score and high score (the greater of the score and the best score before this game).
  virtual void fillStats(const GameOverInfo& info);
  // Play again runs Restart, home runs OnExitButtonClick; their captions are localized.
  virtual void createButtons(const GameOverInfo& info);
  // A row from StatTemplate, appended to StatsHolder.
  virtual void AddStat(const std::string& name, const std::string& value);

  // "Tip_Title", ": " and "Help_OriginalMode_Tips_1", localized and joined.
  void SetOriginalModeTip();

  platform::Handle<platform::Button> restartButton;
  platform::Handle<platform::TextWidget> restartText;
  platform::Handle<platform::Button> exitButton;
  platform::Handle<platform::TextWidget> exitText;
};

}  // namespace Velonti::Mosaro::UI
