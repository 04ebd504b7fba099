/*
 * Passes the game's achievement progress and scores to a replaceable games service provider, using
 * each enum value's name as its identifier; a value without a name is logged and dropped. The
 * provider answers through callbacks that only log the result. Separately, the start of the
 * application leads to CheckMarathon, which compares the local date with the last login day in the
 * preferences. The streak lives entirely in those preferences, so it survives a restart, and
 * Marathon goes out through the same SendAchievementProgress as any other achievement.
 */
#include "services/SocialServices/SocialPlatformsManager.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Preferences.h"
#include "platform/sdk/RecordingGamesService.h"

namespace Velonti::Mosaro::SocialServices {
namespace {

// A function-local static is built on first use, so the slot is ready however early Instance is
// called. ResetInstance only empties it.
std::unique_ptr<SocialPlatformsManager>& Slot() {
  static std::unique_ptr<SocialPlatformsManager> instance;
  return instance;
}

// A value outside the enumeration has no name: its number stands in, in the log.
template <typename Enum>
std::string NameForLog(Enum value) {
  const std::string_view name = ToString(value);
  return name.empty() ? std::to_string(static_cast<int>(value)) : std::string(name);
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

SocialPlatformsManager& SocialPlatformsManager::Instance() {
  auto& instance = Slot();
  if (!instance) instance = std::make_unique<SocialPlatformsManager>();
  return *instance;
}

void SocialPlatformsManager::ResetInstance() { Slot().reset(); }

SocialPlatformsManager::SocialPlatformsManager()
    : provider_(std::make_unique<platform::RecordingGamesService>()) {}

// The check comes before the move, so a rejected call leaves the old provider in place. Together
// with the constructor this keeps provider_ non-null, which the other methods rely on when they
// dereference it.
void SocialPlatformsManager::SetProvider(std::unique_ptr<platform::GamesService> provider) {
  if (!provider) throw std::invalid_argument("Games service provider must not be empty");
  provider_ = std::move(provider);
}

void SocialPlatformsManager::ShowAchievementsUI() { provider_->ShowAchievements(); }

void SocialPlatformsManager::ShowLeaderboardUI() { provider_->ShowLeaderboards(); }

// Counts up from 0 until a value has no name: 0 to 22 are sent, 23 ends the loop. The enumeration
// must therefore stay contiguous from 0, as a gap would cut the reset short.
void SocialPlatformsManager::ResetAchievementsProgress() {
  for (int value = 0;; ++value) {
    const auto achievement = static_cast<MosaroAchievements>(value);
    if (ToString(achievement).empty()) break;
    SendAchievementProgress(achievement, 0.0);
  }
}

std::string SocialPlatformsManager::GetAchievementID(MosaroAchievements achievement) const {
  return std::string(ToString(achievement));
}

std::string SocialPlatformsManager::GetLeaderboarID(MosaroLeaderboars leaderboard) const {
  return std::string(ToString(leaderboard));
}

void SocialPlatformsManager::SendAchievementProgress(MosaroAchievements achievement, double progress) {
  const std::string id = GetAchievementID(achievement);
  if (id.empty()) {
    platform::log::Error("Achievement {} not registered", NameForLog(achievement));
    return;
  }
  // The callback captures nothing, so it does not depend on this manager still existing when the
  // answer comes.
  provider_->ReportProgress(id, progress, [](bool success) {
    platform::log::Info("onProgressReported {}", TrueFalse(success));
  });
}

void SocialPlatformsManager::IncrementAchievementProgress(MosaroAchievements achievement, int steps) {
  const std::string id = GetAchievementID(achievement);
  if (id.empty()) {
    platform::log::Error("Achievement {} not registered", NameForLog(achievement));
    return;
  }
  provider_->IncrementSteps(id, steps);
}

void SocialPlatformsManager::SendLeaderboardScore(MosaroLeaderboars leaderboard, int64_t score) {
  platform::log::Info("Report score to {} -> {}", NameForLog(leaderboard), score);
  const std::string id = GetLeaderboarID(leaderboard);
  if (id.empty()) {
    platform::log::Error("Leaderboard {} not registered", NameForLog(leaderboard));
    return;
  }
  provider_->ReportScore(id, score, [](bool success) {
    platform::log::Info("onScoreReported {}", TrueFalse(success));
  });
}

// 5 March 2024 gives "03/05/2024 00:00:00": 19 characters and the terminator, well within the
// buffer.
std::string SocialPlatformsManager::FormatLogInDay(std::chrono::year_month_day day) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u/%02u/%04d 00:00:00", static_cast<unsigned>(day.month()),
                static_cast<unsigned>(day.day()), static_cast<int>(day.year()));
  return text;
}

std::optional<std::chrono::year_month_day> SocialPlatformsManager::ParseLogInDay(const std::string& text) {
  unsigned month = 0;
  unsigned dayOfMonth = 0;
  int year = 0;
  // Only the three leading numbers are required; the time after them is not read.
  if (std::sscanf(text.c_str(), "%u/%u/%d", &month, &dayOfMonth, &year) != 3) return std::nullopt;
  const std::chrono::year_month_day day{std::chrono::year(year), std::chrono::month(month), std::chrono::day(dayOfMonth)};
  // Three numbers need not make a date: "02/30/2024" scans, but is refused here.
  if (!day.ok()) return std::nullopt;
  return day;
}

void SocialPlatformsManager::OnAppStarted() { CheckMarathon(); }

void SocialPlatformsManager::CheckMarathon() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become March 2024.
  CheckMarathon(std::chrono::year_month_day{std::chrono::year(local.tm_year + 1900),
                                            std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                            std::chrono::day(static_cast<unsigned>(local.tm_mday))});
}

void SocialPlatformsManager::CheckMarathon(std::chrono::year_month_day today) {
  using std::chrono::sys_days;
  platform::Preferences& prefs = platform::Engine::Current().Prefs();
  // Nothing stored (or a text that is no date): the earliest day there is.
  const std::string stored = prefs.GetString(kLastLogInDayKey);
  std::optional<std::chrono::year_month_day> last = stored.empty() ? std::nullopt : ParseLogInDay(stored);
  if (!stored.empty() && !last) platform::log::Warning("The last login day '{}' is not a date; the streak restarts", stored);
  // With no usable date the earliest day makes the next test true, so a first run takes the
  // restart path.
  const sys_days lastDay = last ? sys_days(*last) : sys_days::min();
  const sys_days todayDay = sys_days(today);
  // Last login on the 10th, today the 12th: 10 < 11, so the streak restarts at 1. With the 11th
  // the test fails and the day is added below. The day is taken off today because subtracting the
  // earliest day from today would overflow.
  if (lastDay < todayDay - std::chrono::days(1)) {
    prefs.SetInt(kMarathonDCCompletedKey, 0);
    prefs.SetInt(kLogedInDaysRowKey, 1);
    prefs.SetString(kLastLogInDayKey, FormatLogInDay(today));
    prefs.Save();
    return;
  }
  int row = prefs.GetInt(kLogedInDaysRowKey, 0);
  // A second call on the same day leaves the count alone but still reaches the Marathon test, so a
  // daily win later on the thirtieth day can complete it.
  if (lastDay != todayDay) {
    prefs.SetString(kLastLogInDayKey, FormatLogInDay(today));
    ++row;
    prefs.SetInt(kLogedInDaysRowKey, row);
    prefs.Save();
  }
  if (row >= 30 && prefs.GetInt(kMarathonDCCompletedKey, 0) > 0) SendAchievementProgress(MosaroAchievements::Marathon, 100.0);
}

}  // namespace Velonti::Mosaro::SocialServices
