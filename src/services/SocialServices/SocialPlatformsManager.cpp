/*
 * Stands between the game and a replaceable games service. Calls that name an achievement or
 * leaderboard are first translated to the current platform's identifier through
 * SocialServicesConfig, and a value without one never reaches the provider. Unlocks travel the
 * other way: the provider reports an identifier, which is turned back into an achievement and
 * raised as an event. The sign-in choice and the login streak are kept in the running engine's
 * preferences, so Init, OnAuthentication and CheckMarathon need that engine to exist.
 */
#include "services/SocialServices/SocialPlatformsManager.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "platform/base/Log.h"
#include "core/RunningEngine.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Preferences.h"
#include "platform/sdk/RecordingGamesService.h"
#include "services/SocialServices/SocialServicesConfig.h"

namespace Velonti::Mosaro::SocialServices {
namespace {

// A function-local static holds the manager, so it is built on first use and ResetInstance can
// destroy it by emptying the pointer.
std::unique_ptr<SocialPlatformsManager>& Slot() {
  static std::unique_ptr<SocialPlatformsManager> instance;
  return instance;
}

// A value outside the enumeration has no name: its number stands in, in the log.
template <typename Enum>
std::string NameForLog(Enum value) {
  // For example, an achievement value of 40 is logged as "40".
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

// Goes through SetProvider so that the built-in provider gets its unlock handler like any later
// one.
SocialPlatformsManager::SocialPlatformsManager() { SetProvider(std::make_unique<platform::RecordingGamesService>()); }

void SocialPlatformsManager::SetProvider(std::unique_ptr<platform::GamesService> provider) {
  if (!provider) throw std::invalid_argument("Games service provider must not be empty");
  provider_ = std::move(provider);
  // The handler belongs to one provider, so each replacement needs it installed again. It captures
  // this, which is why the manager must not be copied or moved. An identifier the configuration
  // does not know raises no event.
  provider_->SetUnlockHandler([this](const std::string& id) {
    if (auto achievement = SocialServicesConfig::Instance().AchievementWithID(id)) OnAchievementUnlocked.Invoke(*achievement);
  });
}

void SocialPlatformsManager::Init() {
  if (initialized_) return;
  // Set before the sign-in starts, so a repeated call returns at once whatever the answer was.
  // Changing the provider does not clear it, and a later Init will not sign the new one in.
  initialized_ = true;
  platform::log::Info("Social platform init");
  if (provider_->IsSignedIn()) return;
  // The default of 1 makes the first run, with nothing stored, try to sign in.
  if (RunningEngine().Prefs().GetInt(kSocialServicesLoginKey, 1) != 1) return;
  provider_->SignIn([this](bool success) { OnAuthentication(success); });
}

void SocialPlatformsManager::OnAuthentication(bool success) {
  platform::log::Info("Social Authentication Callback {}", TrueFalse(success));
  platform::Preferences& prefs = RunningEngine().Prefs();
  if (success) LogAchievements();
  // Sign-ins started from the achievements or leaderboards screens end here too, so a player who
  // declined at start and later accepts gets the automatic sign-in back.
  prefs.SetInt(kSocialServicesLoginKey, success ? 1 : 0);
  prefs.Save();
}

void SocialPlatformsManager::LogAchievements() const {
  const std::vector<platform::AchievementRecord> achievements = provider_->LoadAchievements();
  if (achievements.empty()) {
    platform::log::Info("No achievements returned");
    return;
  }
  platform::log::Info("Got {} achievement instances", achievements.size());
  // The list is gathered into one text so that it reaches the log as a single message.
  std::ostringstream lines;
  lines << "My achievements:\n";
  for (const platform::AchievementRecord& a : achievements) {
    lines << '\t' << a.id << ' ' << a.percentCompleted << ' ' << TrueFalse(a.completed) << ' ' << a.lastReportedAt << '\n';
  }
  platform::log::Info("{}", lines.str());
}

bool SocialPlatformsManager::CheckAuthenticated() const { return provider_->IsSignedIn(); }

// Takes the screen to open as a member function pointer, so both screens share one sign-in path.
// The callback reads provider_ when it runs, not when the sign-in was requested.
void SocialPlatformsManager::ShowAfterSignIn(void (platform::GamesService::*show)()) {
  if (CheckAuthenticated()) {
    (provider_.get()->*show)();
    return;
  }
  provider_->SignIn([this, show](bool success) {
    OnAuthentication(success);
    (provider_.get()->*show)();
  });
}

void SocialPlatformsManager::ShowAchievementsUI() { ShowAfterSignIn(&platform::GamesService::ShowAchievements); }

void SocialPlatformsManager::ShowLeaderboardUI() { ShowAfterSignIn(&platform::GamesService::ShowLeaderboards); }

void SocialPlatformsManager::ResetAchievementsProgress() {
  // Goes through SendAchievementProgress, so an entry without an identifier on this platform logs
  // an error and the loop carries on.
  for (const AchievementIDs& entry : SocialServicesConfig::Instance().Achievements) SendAchievementProgress(entry.Achievement, 0.0);
  provider_->ResetAchievements();
}

std::string SocialPlatformsManager::GetAchievementID(MosaroAchievements achievement) const {
  return SocialServicesConfig::Instance().GetAchievementID(achievement);
}

std::string SocialPlatformsManager::GetLeaderboarID(MosaroLeaderboars leaderboard) const {
  return SocialServicesConfig::Instance().GetLeaderboarID(leaderboard);
}

platform::AchievementRecord SocialPlatformsManager::LoadAchievement(MosaroAchievements achievement) const {
  const std::string id = GetAchievementID(achievement);
  const AchievementIDs* entry = SocialServicesConfig::Instance().Find(achievement);
  // Prepared first because it answers two cases: no identifier on this platform, and an
  // achievement the service has no record of. It still carries the configured step goal.
  platform::AchievementRecord blank{id};
  blank.goalInSteps = entry ? entry->GoalInSteps : 0;
  if (id.empty()) return blank;
  for (platform::AchievementRecord& record : provider_->LoadAchievements()) {
    if (record.id != id) continue;
    // A goal of 0 from the service is taken as not given, and the configured one fills it in; any
    // other value from the service wins.
    if (record.goalInSteps == 0) record.goalInSteps = blank.goalInSteps;
    return record;
  }
  return blank;
}

std::vector<platform::ScoreRecord> SocialPlatformsManager::LoadTopScores(MosaroLeaderboars leaderboard, int count) const {
  const std::string id = GetLeaderboarID(leaderboard);
  // An unconfigured leaderboard gives an empty list without asking the provider and, unlike
  // sending a score, without an error in the log.
  return id.empty() ? std::vector<platform::ScoreRecord>{} : provider_->LoadTopScores(id, count);
}

std::optional<platform::ScoreRecord> SocialPlatformsManager::LoadBestScore(MosaroLeaderboars leaderboard) const {
  const std::string id = GetLeaderboarID(leaderboard);
  return id.empty() ? std::nullopt : provider_->LoadBestScore(id);
}

void SocialPlatformsManager::SendAchievementProgress(MosaroAchievements achievement, double progress) {
  const std::string id = GetAchievementID(achievement);
  if (id.empty()) {
    platform::log::Error("Achievement {} not registered", NameForLog(achievement));
    return;
  }
  // The progress is passed on as given, with no clamping here. The result is only logged; a failed
  // report is not repeated.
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
  // Logged before the identifier is looked up, so a score for an unregistered leaderboard still
  // shows in the log.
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

std::string SocialPlatformsManager::FormatLogInDay(std::chrono::year_month_day day) {
  char text[32];
  // 5 March 2024 becomes "03/05/2024 00:00:00". ParseLogInDay reads the same month, day, year
  // order, so the two must change together.
  std::snprintf(text, sizeof text, "%02u/%02u/%04d 00:00:00", static_cast<unsigned>(day.month()),
                static_cast<unsigned>(day.day()), static_cast<int>(day.year()));
  return text;
}

std::optional<std::chrono::year_month_day> SocialPlatformsManager::ParseLogInDay(const std::string& text) {
  unsigned month = 0;
  unsigned dayOfMonth = 0;
  int year = 0;
  // Scanning stops after the year, so the time part is ignored whatever it holds.
  if (std::sscanf(text.c_str(), "%u/%u/%d", &month, &dayOfMonth, &year) != 3) return std::nullopt;
  const std::chrono::year_month_day day{std::chrono::year(year), std::chrono::month(month), std::chrono::day(dayOfMonth)};
  // Three numbers are not yet a date: "02/30/2024" scans fine but is refused here.
  if (!day.ok()) return std::nullopt;
  return day;
}

void SocialPlatformsManager::OnAppStarted() {
  Init();
  CheckMarathon();
}

void SocialPlatformsManager::CheckMarathon() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C calendar counts years from 1900 and months from 0, hence the two additions.
  CheckMarathon(std::chrono::year_month_day{std::chrono::year(local.tm_year + 1900),
                                            std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                            std::chrono::day(static_cast<unsigned>(local.tm_mday))});
}

void SocialPlatformsManager::CheckMarathon(std::chrono::year_month_day today) {
  using std::chrono::sys_days;
  platform::Preferences& prefs = RunningEngine().Prefs();
  // Nothing stored (or a text that is no date): the earliest day there is.
  const std::string stored = prefs.GetString(kLastLogInDayKey);
  std::optional<std::chrono::year_month_day> last = stored.empty() ? std::nullopt : ParseLogInDay(stored);
  if (!stored.empty() && !last) platform::log::Warning("The last login day '{}' is not a date; the streak restarts", stored);
  // The minimum lies before any yesterday, so a first start takes the restart branch below and
  // begins a streak of 1.
  const sys_days lastDay = last ? sys_days(*last) : sys_days::min();
  const sys_days todayDay = sys_days(today);
  // With today the 10th, a last login on the 8th restarts the streak, one on the 9th extends it,
  // and one on the 10th changes nothing stored and goes straight to the Marathon test.
  if (lastDay < todayDay - std::chrono::days(1)) {
    prefs.SetInt(kMarathonDCCompletedKey, 0);
    prefs.SetInt(kLogedInDaysRowKey, 1);
    prefs.SetString(kLastLogInDayKey, FormatLogInDay(today));
    prefs.Save();
    // No Marathon test is needed here, since the streak is 1 and the daily wins were just set to
    // 0.
    return;
  }
  // A streak beyond any real one (a damaged or edited preference) is held there, never
  // counted past the integer limit.
  constexpr int kMaxDaysRow = 1'000'000;
  int row = std::clamp(prefs.GetInt(kLogedInDaysRowKey, 0), 0, kMaxDaysRow);
  // Guards against counting a day twice, as this method can run several times on the same day.
  if (lastDay != todayDay) {
    prefs.SetString(kLastLogInDayKey, FormatLogInDay(today));
    row = std::min(row + 1, kMaxDaysRow);
    prefs.SetInt(kLogedInDaysRowKey, row);
    prefs.Save();
  }
  // Nothing is reset after reporting, so Marathon is sent again on each later call while both
  // conditions hold. The wins are read afresh, which lets a win later on the thirtieth day
  // complete it.
  if (row >= 30 && prefs.GetInt(kMarathonDCCompletedKey, 0) > 0) SendAchievementProgress(MosaroAchievements::Marathon, 100.0);
}

}  // namespace Velonti::Mosaro::SocialServices
