/*
 * Turns a daily mode string or today's date into a challenge configuration. Loading takes many
 * frames, so RunToEnd hangs the routine on a temporary object and steps the engine until it ends;
 * LoadMonth and ApplyDailyLook both go through it. The loaded month is held by the
 * MonthChallengesInfo singleton, so a load has to come before the lookup of a day.
 * PrepareTodaysChallenge picks the first open challenge and hands it to PrepareDailyGame, which
 * finds it and reports failure through `error`.
 */
#include "app/DailyAutoplay.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <exception>
#include <utility>

#include "challenges/ChallengeBundleLook.h"
#include "challenges/MonthChallengesInfo.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Component.h"

namespace Velonti::Mosaro::App {
namespace {

// Seconds of the wall clock a month load may take.
constexpr double kLoadTimeoutSeconds = 60.0;

// The whole text has to be a number: "12x" fails because parsing stops before the end, and a value
// too big for int fails through ec. A leading minus is accepted, so the caller checks the range.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  if (text.empty()) return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<DailyChoice> ParseDailyMode(std::string_view mode) {
  constexpr std::string_view prefix = "daily:";
  if (!mode.starts_with(prefix)) return std::nullopt;
  mode.remove_prefix(prefix.size());
  // YYYY-MM-DD:N
  if (mode.size() < 12 || mode[4] != '-' || mode[7] != '-' || mode[10] != ':') return std::nullopt;
  const auto year = Number(mode.substr(0, 4));
  const auto month = Number(mode.substr(5, 2));
  const auto day = Number(mode.substr(8, 2));
  const auto number = Number(mode.substr(11));
  if (!year || !month || !day || !number || *number < 1) return std::nullopt;
  // The month is tested before DaysInMonth is asked, so that call gets only 1 to 12.
  // "daily:2024-02-30:1" comes this far and is refused, as that February has 29 days.
  if (*year < 2000 || *year > 2099 || *month < 1 || *month > 12 || *day < 1 ||
      *day > DateTimeHelper::DaysInMonth(*year, *month)) {
    return std::nullopt;
  }
  return DailyChoice{*year, *month, *day, *number};
}

namespace {

// Runs `routine` on the engine, on the manual clock, until it ends or the wall-clock timeout
// passes; false when it did not end in time.
bool RunToEnd(platform::Engine& engine, platform::ManualTimeSource& time, const char* name, platform::Routine routine,
              double timeoutSeconds) {
  platform::SceneObject& holder = engine.World().CreateObject(name);
  auto& owner = holder.AddComponent<platform::Component>();
  const platform::RoutineHandle running = owner.StartRoutine(std::move(routine));
  // Measured on the steady clock, because the manual one moves 1/30 second per turn however long
  // the turn really takes.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (running.IsRunning() && std::chrono::steady_clock::now() < until) {
    engine.Net().WaitForActivity(10);
    time.Advance(1.0 / 30.0);
    engine.Frame();
  }
  // Read before the holder is destroyed, so the result does not depend on what that does to the
  // routine.
  const bool done = !running.IsRunning();
  engine.World().Destroy(holder);
  return done;
}

}  // namespace

bool LoadMonth(platform::Engine& engine, platform::ManualTimeSource& time, TimePoint date, double timeoutSeconds) {
  return RunToEnd(engine, time, "MonthLoad", MonthChallengesInfo::Instance().LoadMonthChallenges(date, engine), timeoutSeconds);
}

bool ApplyDailyLook(platform::Engine& engine, platform::ManualTimeSource& time, DailyGameModeInfo& info) {
  if (info.ChallengeData.AssetBundle.empty()) return true;
  return RunToEnd(engine, time, "BundleLoad",
                  ApplyChallengeBundle(engine, info, info.ChallengeData.AssetBundle, info.Type() == DailyChallengeType::ColorTint),
                  kLoadTimeoutSeconds);
}

std::unique_ptr<DailyGameModeInfo> PrepareDailyGame(platform::Engine& engine, platform::ManualTimeSource& time,
                                                    const DailyChoice& choice, std::string& error) {
  const TimePoint date = DateTimeHelper::LocalTime(choice.year, choice.month, choice.day, 12);
  // True says only that the load ended, not that it found anything, hence the check of `day`
  // below. GetDailyInfo takes just the day number and relies on this month being the loaded one.
  if (!LoadMonth(engine, time, date, kLoadTimeoutSeconds)) {
    error = "the month did not load in time";
    return nullptr;
  }
  MonthChallengesInfo& month = MonthChallengesInfo::Instance();
  DailyInfo* day = month.GetDailyInfo(choice.day);
  if (!day) {
    error = fmt::format("{} has no day {:04}-{:02}-{:02}", engine.Host().Describe(), choice.year, choice.month, choice.day);
    return nullptr;
  }
  // Only the upper bound is tested: the number must already be at least 1, as ParseDailyMode
  // ensures and PrepareTodaysChallenge gives with i + 1. Challenge 1 is index 0.
  if (choice.number > static_cast<int>(day->Challenges.size())) {
    error = fmt::format("the day has {} challenges, not {}", day->Challenges.size(), choice.number);
    return nullptr;
  }
  const DailyChallengeInfo& challenge = day->Challenges[static_cast<size_t>(choice.number - 1)];
  std::unique_ptr<DailyGameModeInfo> info;
  try {
    info = month.GetGameInfo(challenge);
  } catch (const std::exception& e) {
    error = fmt::format("challenge {} cannot be played: {}", challenge.Key, e.what());
    return nullptr;
  }
  if (!info) {
    error = fmt::format("challenge {} cannot be played: its levels cannot be read", challenge.Key);
    return nullptr;
  }
  return info;
}

bool DailyChoiceReachable(const DailyChoice& choice) {
  const CalendarDay today = DateTimeHelper::LocalDay(DateTimeHelper::Now());
  // With today at 10 May, 1 May and 10 May pass, while 11 May and 30 April do not.
  return choice.year == today.year && choice.month == today.month && choice.day <= today.day;
}

std::unique_ptr<DailyGameModeInfo> PrepareTodaysChallenge(platform::Engine& engine, platform::ManualTimeSource& time, std::string& error) {
  const CalendarDay today = DateTimeHelper::LocalDay(DateTimeHelper::Now());
  if (!LoadMonth(engine, time, DateTimeHelper::LocalTime(today.year, today.month, today.day, 12), kLoadTimeoutSeconds)) {
    error = "the month did not load in time";
    return nullptr;
  }
  DailyInfo* day = MonthChallengesInfo::Instance().GetDailyInfo(today.day);
  if (!day) {
    error = fmt::format("{} has no day {:04}-{:02}-{:02}", engine.Host().Describe(), today.year, today.month, today.day);
    return nullptr;
  }
  for (size_t i = 0; i < day->Challenges.size(); ++i) {
    if (day->Challenges[i].Completed) continue;
    // PrepareDailyGame loads the month again, so `day` must not be used after this call. If this
    // challenge cannot be prepared, its error is returned and the later ones are not tried.
    return PrepareDailyGame(engine, time, DailyChoice{today.year, today.month, today.day, static_cast<int>(i) + 1}, error);
  }
  // Also reached when the day lists no challenges. Clearing drops any text left from an earlier
  // call, since an empty error is what tells "nothing left to play" from a failure.
  error.clear();
  return nullptr;
}

const char* DailyVariantName(DailyChallengeType type) {
  switch (type) {
    case DailyChallengeType::ColorTint: return "ColorTint";
    case DailyChallengeType::MixAndMatch: return "MixAndMatch";
    case DailyChallengeType::PhaseShift: return "PhaseShift";
    case DailyChallengeType::SensorRotor: return "SensorRotor";
    case DailyChallengeType::SprintMatch: return "SprintMatch";
    case DailyChallengeType::Tower: return "Tower";
  }
  // Reached only by a value outside the six cases.
  return "Unknown";
}

}  // namespace Velonti::Mosaro::App
