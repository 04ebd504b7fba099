#include "app/AutoplayCommand.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

#include "app/ContentCheck.h"
#include "app/DailyAutoplay.h"
#include "app/DesktopProviders.h"
#include "app/GameSetup.h"
#include "app/ToolRun.h"
#include "board/FaceParity.h"
#include "modes/GameModesController.h"
#include "platform/base/LogCapture.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro::App {
namespace {

size_t ErrorLines(const platform::log::LogCapture& capture) { return capture.CountAtLeast(platform::log::Level::Error); }

}  // namespace

std::string AutoplayConfigurationPath(const std::string& mode, const std::filesystem::path& contentDir) {
  static const std::map<std::string, std::string, std::less<>> modes = {
      {"endless", "Modes/Endless"}, {"relaxation", "Modes/Relaxation"}, {"tutorial", "Modes/Tutorial"}};
  // The fixed modes are returned without looking at the disk; only collection packs are searched
  // for.
  if (const auto it = modes.find(mode); it != modes.end()) return it->second;
  constexpr std::string_view prefix = "collection:";
  if (!mode.starts_with(prefix)) return {};
  const std::string pack = mode.substr(prefix.size());
  if (pack.empty()) return {};
  const std::filesystem::path collections = contentDir / "Collections";
  std::error_code ec;
  // A missing Collections folder sets ec instead of throwing, so the loop is skipped and the mode
  // counts as unknown. The first file with a matching name wins.
  for (std::filesystem::recursive_directory_iterator it(collections, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& file = it->path();
    if (file.extension() != ".json" || file.stem() != pack) continue;
    std::filesystem::path relative = std::filesystem::relative(file, contentDir, ec);
    // Resource paths carry no extension and use forward slashes: Collections/A/Basics_1.json under
    // contentDir becomes "Collections/A/Basics_1".
    relative.replace_extension();
    return relative.generic_string();
  }
  return {};
}

AutoplayOutcome RunAutoplay(const Options& options, std::ostream& out) {
  AutoplayOutcome outcome;
  const std::optional<DailyChoice> daily = ParseDailyMode(options.autoplayMode);
  // "daily": today's open challenges, one after another.
  const bool todays = options.autoplayMode == "daily";
  const std::string path = daily || todays ? std::string() : AutoplayConfigurationPath(options.autoplayMode, options.contentDir);
  if (path.empty() && !daily && !todays) {
    std::cerr << "mosaro autoplay: unknown mode '" << options.autoplayMode
              << "' (endless, relaxation, tutorial, collection:<pack name>, daily or daily:YYYY-MM-DD:N)\n";
    outcome.exitCode = 2;
    return outcome;
  }

  RunDataFolder data(options, "autoplay");
  // The run only asks whether an error was logged (and which): the other lines are counted, not
  // kept, so that a long run's memory stays flat.
  platform::log::LogCapture capture(platform::log::Level::Error);
  // The bot's games check after every operation that no face of the board is left odd (a board
  // that can never be cleared is an error in the log).
  struct CheckFaces {
    bool before = FaceParity::Checking();
    CheckFaces() { FaceParity::SetChecking(true); }
    ~CheckFaces() { FaceParity::SetChecking(before); }
  } checkFaces;
  try {
    platform::ManualTimeSource* time = nullptr;
    const auto made = MakeSimulatedEngine(options, data, time, {1280, 720});
    platform::Engine& engine = *made;
    DesktopProviders providers(engine);
    SetUpGame(engine);
    if (!ReportContentFaults(engine, std::cerr)) throw AutoplayError("content the game cannot run without is faulty");

    // A daily challenge is looked for on the daily panel: what the bot knows of it is made from
    // the month data and kept here (every one of the run, as the bot remembers the last).
    std::vector<std::unique_ptr<DailyGameModeInfo>> challenges;
    DailyGameModeInfo* challenge = nullptr;
    BasicGameModeInfo* info = nullptr;
    std::string error;
    if (daily) {
      if (!DailyChoiceReachable(*daily)) {
        throw AutoplayError(fmt::format("the daily panel does not show {:04}-{:02}-{:02}: only the days of this month up to today",
                                        daily->year, daily->month, daily->day));
      }
      challenges.push_back(PrepareDailyGame(engine, *time, *daily, error));
      if (!challenges.back()) throw AutoplayError(fmt::format("the daily challenge '{}' cannot be played: {}", options.autoplayMode, error));
    } else if (todays) {
      challenges.push_back(PrepareTodaysChallenge(engine, *time, error));
      if (!challenges.back() && !error.empty()) throw AutoplayError(error);
      if (!challenges.back()) {
        platform::log::Warning("mosaro autoplay: every daily challenge of today is done; nothing to play");
        challenges.clear();
      }
    } else {
      info = engine.Content().Load<BasicGameModeInfo>(path);
      if (!info) throw AutoplayError(fmt::format("the configuration '{}' cannot be loaded", path));
    }
    if (!challenges.empty()) {
      challenge = challenges.back().get();
      info = challenge;
    }
    // The run starts in the loading scene, as the game does, and goes through the menus.
    AutoplayBot bot(engine, *time, {options.pressInterval, options.fps, /*throughMenus=*/true, options.acceptOffers,
                                    options.useHints, &capture});
    try {
      for (int game = 0; info && (todays || game < options.games); ++game) {
        if (todays && game > 0) {
          // The next open challenge of today, until every one is done (or one was lost).
          std::unique_ptr<DailyGameModeInfo> next = PrepareTodaysChallenge(engine, *time, error);
          if (!next) break;
          challenge = next.get();
          info = challenge;
          challenges.push_back(std::move(next));
        }
        const GameReport report = bot.PlayGame(*info, options.levels);
        nlohmann::ordered_json line;
        line["event"] = report.gameOver ? "game_over" : "left";
        if (challenge) {
          line["mode"] = "DailyChallenge";
          line["variant"] = DailyVariantName(challenge->Type());
          line["challenge"] = challenge->ChallengeKey;
        } else {
          line["mode"] = options.autoplayMode;
        }
        line["success"] = report.success;
        line["score"] = report.score;
        line["levels_passed"] = report.levelsPassed;
        line["frames"] = report.frames;
        line["seed"] = engine.Rng().Seed();
        out << line.dump() << std::endl;
        if (ErrorLines(capture) > 0) break;
        if (todays && !report.success) break;
      }
      bot.Finish();
    } catch (...) {
      // The summary tells what was done up to the failure.
      outcome.totals = bot.Totals();
      throw;
    }
    outcome.totals = bot.Totals();
    GameModesController::Instance().ModeInfo.Reset();
    TearDownGame(engine);
  } catch (const std::exception& error) {
    platform::log::Error("mosaro autoplay stopped: {}", error.what());
  }
  nlohmann::ordered_json summary;
  summary["event"] = "summary";
  summary["games"] = outcome.totals.games;
  summary["levels"] = outcome.totals.levels;
  summary["presses"] = outcome.totals.presses;
  summary["reshuffles"] = outcome.totals.reshuffles;
  if (options.useHints) summary["hints"] = outcome.totals.hints;
  summary["scenes"] = outcome.totals.scenes.size();
  out << summary.dump() << std::endl;
  if (ErrorLines(capture) > 0) outcome.exitCode = 1;
  return outcome;
}

}  // namespace Velonti::Mosaro::App
