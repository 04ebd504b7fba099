#pragma once
// The bot's way to a daily challenge: "daily:YYYY-MM-DD:N" names challenge N (from 1) of that
// day, "daily" today's open challenges one after another. The month is loaded from the engine's
// content host (the built-in one by default) and the challenge turned into its configuration:
// what the bot looks for on the main menu's daily panel, whose card makes the game's own.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "challenges/DailyGameModeInfo.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro::App {

struct DailyChoice {
  int year = 0;
  int month = 0;
  int day = 0;
  int number = 0;  // from 1
};

// The choice a MODE names; none for another mode or a malformed one.
std::optional<DailyChoice> ParseDailyMode(std::string_view mode);

// Runs the month load of a local date on the engine, on the manual clock, until it ends or the
// wall-clock timeout passes; false when it did not end in time.
bool LoadMonth(platform::Engine& engine, platform::ManualTimeSource& time, TimePoint date, double timeoutSeconds);

// Applies the look of the challenge's content bundle to `info` as the daily game's loading
// screen does (nothing to do without a bundle); false when the bundle did not load in time.
bool ApplyDailyLook(platform::Engine& engine, platform::ManualTimeSource& time, DailyGameModeInfo& info);

// The configuration of the challenge chosen (what the bot looks for on the daily panel); none
// with the reason in `error`.
std::unique_ptr<DailyGameModeInfo> PrepareDailyGame(platform::Engine& engine, platform::ManualTimeSource& time,
                                                    const DailyChoice& choice, std::string& error);

// Whether the daily panel shows the day: a day of the current month (of --today) up to today.
bool DailyChoiceReachable(const DailyChoice& choice);

// The configuration of today's first challenge that is not completed, loading the month first;
// none with the reason in `error` (empty when every challenge of today is done).
std::unique_ptr<DailyGameModeInfo> PrepareTodaysChallenge(platform::Engine& engine, platform::ManualTimeSource& time, std::string& error);

// The variant's name ("ColorTint", ..., "Tower").
const char* DailyVariantName(DailyChallengeType type);

}  // namespace Velonti::Mosaro::App
