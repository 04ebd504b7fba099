/*
 * Holds what the daily screens share: finding pictures, telling the current day, starting a
 * challenge and wording its goal. StartDailyChallenge is the main path: it builds the playable
 * mode, makes it the current one, starts loading the game scene and then counts the play in the
 * preferences. The chosen mode and the record for the main menu travel between scenes through
 * GameModesController.
 */
#include "ui/DailyChallengeStart.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>
#include <ctime>
#include <exception>
#include <memory>
#include <string>

#include "challenges/DailyGameModeFactory.h"
#include "challenges/DailyGameModeTransitionInfo.h"
#include "challenges/DailyPreferences.h"
#include "challenges/DateTimeHelper.h"
#include "challenges/MonthChallengesInfo.h"
#include "core/GameHooks.h"
#include "modes/GameModesController.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "services/Localization/CompositeFormat.h"
#include "services/Localization/LocalizationManager.h"
#include "ui/NotificationDialog.h"
#include "ui/ScenesController.h"

namespace Velonti::Mosaro::UI {
namespace {

int DailyDayOfYear(TimePoint instant) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_yday counts from 0, so 1 January gives 1 and 31 December of a leap year 366.
  return local.tm_yday + 1;
}

void DailyShowBrokenNotice() {
  NotificationDialog* dialog = NotificationDialog::Create();
  if (!dialog) return;
  dialog->Init(::Localization::Localized("DailyChallenge_Broken_Title"), ::Localization::Localized("DailyChallenge_Broken_Message"),
               ::Localization::Localized("DailyChallenge_Broken_Button"));
}

}  // namespace

// The result points into `sprites` and is valid only while that vector stays unchanged.
const platform::Sprite* FindDailySprite(const std::vector<DailyNamedSprite>& sprites, std::string_view name) {
  for (const DailyNamedSprite& picture : sprites) {
    if (picture.name == name) return &picture.sprite;
  }
  return nullptr;
}

const platform::Sprite* FindDailyPicture(const std::vector<DailyNamedSprite>& sprites, DailyChallengeType type, std::string_view kind) {
  // Tower with the kind "small" looks for "dc-tower-small".
  return FindDailySprite(sprites, "dc-" + std::string(DailyPictureName(type)) + "-" + std::string(kind));
}

// The Today hook, when set, replaces the device's clock for the whole daily logic. Its date is
// taken at noon, so a 24-hour step across a clock change lands at 11:00 or 13:00 and still on the
// neighbouring day.
TimePoint DailyNow(platform::SceneGraph& world) {
  const GameHooks& hooks = GameHooks::Of(world);
  if (!hooks.Today) return DateTimeHelper::Now();
  const std::chrono::year_month_day today = hooks.Today();
  return DateTimeHelper::LocalTime(static_cast<int>(today.year()), static_cast<int>(static_cast<unsigned>(today.month())),
                                   static_cast<int>(static_cast<unsigned>(today.day())), 12);
}

bool StartDailyChallenge(const DailyChallengeInfo& challenge, platform::Component& runner) {
  std::unique_ptr<DailyGameModeInfo> info;
  // A thrown exception and a null result end the same way: the player sees the notice, and neither
  // the chosen mode nor the preferences change.
  try {
    info = MonthChallengesInfo::Instance().GetGameInfo(challenge);
  } catch (const std::exception& e) {
    platform::log::Warning("The daily challenge {} cannot be played: {}", challenge.Key, e.what());
  }
  if (!info) {
    DailyShowBrokenNotice();
    return false;
  }
  // Built before the next line moves `info` away.
  auto record = DailyGameModeTransitionInfo::For(*info);
  GameModesController::Instance().ChooseRunTimeMode(std::shared_ptr<BasicGameModeInfo>(std::move(info)));
  runner.StartRoutine(ScenesController::LoadGameScene(record));
  platform::Preferences& prefs = platform::Engine::Current().Prefs();
  // Reached only once the challenge is on its way, so a broken one is not counted as played.
  prefs.SetInt(DailyPreferences::PlayedChallenges, prefs.GetInt(DailyPreferences::PlayedChallenges) + 1);
  prefs.SetInt(DailyPreferences::ChallengedDay, DailyDayOfYear(DailyNow(runner.Object().Graph())));
  prefs.Save();
  return true;
}

// Hands the stored record out once: it is cleared here, and a further call gets the plain daily
// picker point until a new record is stored.
TransitionInfoPtr TakeDailyMenuRecord() {
  GameModesController& modes = GameModesController::Instance();
  if (!modes.DailyTransitionInfo) return MainMenuTransitionInfo::DailyPickerPoint();
  TransitionInfoPtr record = std::move(modes.DailyTransitionInfo);
  modes.DailyTransitionInfo.reset();
  return record;
}

// Takes the challenges in the day's order and gives null when all are completed or there are none.
// The pointer leads into `day`, which has to outlive it.
const DailyChallengeInfo* FirstOpenChallenge(const DailyInfo& day) {
  for (const DailyChallengeInfo& challenge : day.Challenges) {
    if (!challenge.Completed) return &challenge;
  }
  return nullptr;
}

std::string DailyGoalText(std::string_view goalKey, DailyChallengeType type, int speedBonus, int levels, float timeLimit) {
  const std::string goal = ::Localization::Localized(goalKey);
  // A tower goal is returned as it is, without going through the formatter.
  if (type == DailyChallengeType::Tower) return goal;
  std::vector<std::string> parameters;
  if (type == DailyChallengeType::SprintMatch) {
    parameters = {std::to_string(speedBonus)};
  } else {
    // An infinite, NaN or negative limit is shown as zero time rather than passed to the time
    // formatter.
    const float seconds = std::isfinite(timeLimit) ? std::max(0.0f, timeLimit) : 0.0f;
    parameters = {std::to_string(levels), DateTimeHelper::GetFormatedTimeFromSeconds(seconds, "m:ss")};
  }
  const auto formatted = ::Localization::FormatComposite(goal, parameters);
  // A formatting problem is only logged; the caller still gets the text the formatter produced.
  if (!formatted.problem.empty()) platform::log::Warning("The goal '{}' could not be formatted: {}", goalKey, formatted.problem);
  return formatted.text;
}

std::string_view DailyPictureName(DailyChallengeType type) {
  switch (type) {
    case DailyChallengeType::MixAndMatch: return "reshuffle";
    case DailyChallengeType::PhaseShift: return "columns";
    case DailyChallengeType::SprintMatch: return "speed-chain";
    case DailyChallengeType::SensorRotor: return "autorotate";
    case DailyChallengeType::ColorTint: return "color-tiles";
    case DailyChallengeType::Tower: return "tower";
  }
  return "";
}

bool DailyTypeOfGameMode(std::string_view gameMode, DailyChallengeType& out) {
  for (size_t i = 0; i < std::size(kDailyGameModes); ++i) {
    if (gameMode == kDailyGameModes[i]) {
      // The index becomes the enum value, so kDailyGameModes must list its names in the order of
      // DailyChallengeType. With no match `out` is left as it was, and the caller has to check the
      // result.
      out = static_cast<DailyChallengeType>(i);
      return true;
    }
  }
  return false;
}

}  // namespace Velonti::Mosaro::UI
