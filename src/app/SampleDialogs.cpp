/*
 * Opens one dialog, chosen by its kind, over the scene that is running, with made-up results where
 * a view needs them. OpenSampleDialog tries one branch after another; the result and challenge
 * kinds go through helpers that fill an info struct and report whether the view's Create gave
 * anything back. The branches reach the current engine, its resources and the UI and ads managers
 * through global access, so these must be up before the call.
 */
#include "app/SampleDialogs.h"

#include <string>

#include "challenges/DailyGameOverInfo.h"
#include "challenges/variants/PhaseShiftGameMode.h"
#include "modes/GameOverInfo.h"
#include "platform/base/Log.h"
#include "services/Ads/AdUnitIDs.h"
#include "services/Ads/AdsManager.h"
#include "services/Localization/LocalizationManager.h"
#include "platform/content/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/widgets/Canvas.h"
#include "ui/AchievementsView.h"
#include "ui/DailyGameStartView.h"
#include "ui/GameOverView.h"
#include "ui/LeaderboardsView.h"
#include "ui/NotificationDialog.h"
#include "ui/PauseDialog.h"
#include "ui/PushPermissionQuestion.h"
#include "ui/ScrollableMainMenu.h"
#include "ui/SettingsDialog.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/UIManager.h"

namespace Velonti::Mosaro::App {
namespace {

// Without a localization manager the text is empty, so a dialog is then filled with blank texts
// and no null is dereferenced.
std::string SampleText(const char* key) {
  auto* localization = Localization::LocalizationManager::Instance();
  return localization ? localization->GetLocalizationValue(key) : std::string();
}

// A result such as a good game of the mode ends with.
bool OpenSampleGameOver(std::string_view mode) {
  // Whatever follows the prefix becomes the collection name: "collection:abc" gives "abc", and a
  // bare "collection:" gives an empty name.
  if (mode.starts_with("collection:")) {
    OriginGameOverInfo info;
    info.IsSuccess = true;
    info.Score = 2480;
    info.BestScore = 2100;
    info.PuzzlesClearedCount = 4;
    info.PuzzlesTotalCount = 4;
    info.CollectionName = std::string(mode.substr(std::string_view("collection:").size()));
    info.TimeLeft = 74.0f;
    info.StarsCount = 3;
    return UI::GameOverView::Create(info) != nullptr;
  }
  if (mode == "relaxation") {
    RelaxationGameOverInfo info;
    info.IsSuccess = true;
    // This score stays below the best one, 5200 against 6100, while the collection and dash
    // samples beat theirs.
    info.Score = 5200;
    info.BestScore = 6100;
    return UI::GameOverView::Create(info) != nullptr;
  }
  // Every other mode ends here, "endless" as well as an empty or misspelt one, so an unknown mode
  // still gets a result and no error.
  DashGameOverInfo info;
  info.Score = 12840;
  info.BestScore = 9900;
  info.LevelsPassed = 7;
  info.TotalSurvivalTime = 315.0f;
  info.SpeedBonusChain = 6;
  info.MultiMatchChain = 3;
  return UI::GameOverView::Create(info) != nullptr;
}

// A phase shift challenge of three puzzles in five minutes, as the month data makes one.
bool OpenSampleDailyStart() {
  // Being static, the info outlives this call, so a view that holds on to a reference to it stays
  // valid. A second call writes the same values again.
  static PhaseShiftGameModeInfo sample;
  sample.ChallengeData.challengeNameText = "Challenge_PhaseShift_Name";
  sample.ChallengeData.goalContentText = "Challenge_PhaseShift_Goal";
  sample.LevelsArrangement = {"7", "12", "30"};
  sample.TimeLimit = 300.0f;
  sample.TimerEnabled = true;
  return UI::DailyGameStartView::Create(sample) != nullptr;
}

// The same challenge won.
bool OpenSampleDailyGameOver() {
  DailyGameOverInfo info;
  info.IsSuccess = true;
  info.ChallengeNameLocalizationKey = "Challenge_PhaseShift_Name";
  info.GoalLocalizationKey = "Challenge_PhaseShift_Goal";
  info.Type = DailyChallengeType::PhaseShift;
  info.TimeLimit = 300.0f;
  // Has to agree with the three entries of LevelsArrangement in OpenSampleDailyStart, as the time
  // limit and the two keys do, for both views to show one challenge.
  info.TotalLevels = 3;
  return UI::GameOverView::Create(info) != nullptr;
}

}  // namespace

// Only "gameover" and "pushquestion" look at the mode. A kind added to kSampleDialogs needs a
// branch here too, or it ends at the error below.
bool OpenSampleDialog(std::string_view kind, std::string_view mode) {
  if (kind == "pause") return UI::PauseDialog::Create() != nullptr;
  if (kind == "settings") return UI::SettingsDialog::Create() != nullptr;
  // The main menu's settings and the games service's screens (on the player's own profile).
  if (kind == "menusettings") return UI::SettingsDialog::CreateForMenu() != nullptr;
  if (kind == "achievements") return UI::AchievementsView::Create() != nullptr;
  if (kind == "leaderboards") return UI::LeaderboardsView::Create() != nullptr;
  // The terms screen as a first start shows it.
  if (kind == "consent") {
    const platform::ObjectTemplate* terms = platform::Resources::Current().LoadTemplate("UI/ConsentScreen");
    platform::Canvas* canvas = UI::UIManager::Instance().GetRootCanvas();
    if (!terms || !canvas) return false;
    // True means only that the template and the canvas were found; what Instantiate makes is not
    // checked.
    terms->Instantiate(&canvas->Object());
    return true;
  }
  if (kind == "gameover") return OpenSampleGameOver(mode);
  if (kind == "dailystart") return OpenSampleDailyStart();
  if (kind == "dailygameover") return OpenSampleDailyGameOver();
  // The main menu's daily panel, scrolled into view with the day the menu shows.
  if (kind == "dailypanel") {
    // The menu is looked up in the current world, so its scene has to be loaded before this call.
    auto* menu = platform::Engine::Current().World().FindObjectOfType<UI::ScrollableMainMenu>();
    if (!menu) {
      platform::log::Error("The daily panel is on the main menu: use --scene new_ui_scene");
      return false;
    }
    menu->OnModeSelect(GameModeType::DailyChallenge);
    return true;
  }
  // The notifications question as a first finished game puts it, over its result.
  if (kind == "pushquestion") return OpenSampleGameOver(mode) && UI::PushPermissionQuestion::Show() != nullptr;
  if (kind == "question") {
    auto* dialog = UI::SimpleQuestionDialog::Create();
    if (!dialog) return false;
    dialog->Init(SampleText("ContinueDialog.Title"), SampleText("ContinueDialog.Desc"), SampleText("ContinueDialog.Continue"),
                 SampleText("ContinueDialog.New"));
    return true;
  }
  if (kind == "notification") {
    auto* dialog = UI::NotificationDialog::Create();
    if (!dialog) return false;
    dialog->Init(SampleText("Tip_Title"), SampleText("Help_OriginalMode_Tips_1"), SampleText("FUE_Popup_Ok"));
    return true;
  }
  // The ads as the provider shows them (the built-in cards on the desktop).
  if (kind == "rewarded") {
    // Readiness is asked first, so with no ad ready the kind fails and nothing is shown.
    if (!AdsManager::Instance().RewardedAdsReady()) return false;
    AdsManager::Instance().ShowRewardedAd();
    return true;
  }
  if (kind == "interstitial") {
    if (!AdsManager::Instance().InterstitialAdsReady()) return false;
    AdsManager::Instance().ShowInterstitial(AdUnitIDs::AllLevels());
    return true;
  }
  // Kinds are compared exactly, so "Pause" with a capital also ends here.
  platform::log::Error("No sample dialog '{}'", kind);
  return false;
}

}  // namespace Velonti::Mosaro::App
