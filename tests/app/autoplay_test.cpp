// The autoplay bot on the game's own content: its lines, its determinism, and the soak runs
// that play every mode for many puzzles.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayCommand.h"
#include "app/GameSetup.h"
#include "app/ToolRun.h"
#include "modes/BasicGameModeInfo.h"
#include "platform/base/LogCapture.h"
#include "platform/base/Log.h"
#include "support/EngineFixture.h"

namespace {

namespace App = Velonti::Mosaro::App;

// The bot's command line as a test gives it: the built content, a data folder of the test.
App::Options Autoplay(const std::string& mode, int games, std::optional<int> levels, uint64_t seed,
                      const std::filesystem::path& data) {
  App::Options options;
  options.command = App::Command::Autoplay;
  options.autoplayMode = mode;
  options.games = games;
  options.levels = levels;
  options.seed = seed;
  options.contentDir = std::filesystem::path(MOSARO_BINARY_DIR) / "content";
  options.dataDir = data;
  options.dataDirGiven = true;
  return options;
}

struct BotRun {
  App::AutoplayOutcome outcome;
  std::vector<nlohmann::json> lines;
  std::string text;
};

BotRun Play(const App::Options& options) {
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  std::ostringstream out;
  BotRun run;
  run.outcome = App::RunAutoplay(options, out);
  run.text = out.str();
  std::istringstream in(run.text);
  for (std::string line; std::getline(in, line);) run.lines.push_back(nlohmann::json::parse(line));
  return run;
}

// The sanitizer build runs everything many times slower: its soak plays fewer endless puzzles,
// relaxation games and collection packs (the normal build plays them all).
#ifdef MOSARO_SANITIZED_BUILD
constexpr int kEndlessSoakLevels = 15;
constexpr int kRelaxationSoakGames = 1;
constexpr size_t kCollectionSoakPacksPerCollection = 1;  // the first pack of each
#else
constexpr int kEndlessSoakLevels = 50;
constexpr int kRelaxationSoakGames = 3;
constexpr size_t kCollectionSoakPacksPerCollection = 100;
#endif

// The pools grow on demand; a board has at most a few dozen tiles and a special swap or gem
// bonus takes a handful more. Far more than this would mean objects that are never given back.
constexpr size_t kTileObjectBound = 400;

void ExpectSound(const BotRun& run, int games) {
  ASSERT_EQ(run.outcome.exitCode, 0) << run.text;
  ASSERT_EQ(run.lines.size(), static_cast<size_t>(games) + 1) << run.text;
  EXPECT_EQ(run.lines.back()["event"], "summary");
  EXPECT_EQ(run.outcome.totals.games, games);
  EXPECT_LE(run.outcome.totals.mostTileObjects, kTileObjectBound);
}

class AutoplayTest : public ::testing::Test {
 protected:
  testsupport::TempDir data;
};

TEST_F(AutoplayTest, PrintsOneLinePerGameAndASummaryAndReplaysWithTheSameSeed) {
  const BotRun first = Play(Autoplay("endless", 2, 2, 7, data.Path() / "a"));
  ExpectSound(first, 2);
  for (size_t i = 0; i < 2; ++i) {
    const nlohmann::json& game = first.lines[i];
    EXPECT_EQ(game["event"], "left");
    EXPECT_EQ(game["mode"], "endless");
    EXPECT_EQ(game["levels_passed"], 2);
    EXPECT_EQ(game["seed"], 7);
    EXPECT_GT(game["score"].get<int>(), 0);
    EXPECT_GT(game["frames"].get<int>(), 0);
  }
  const nlohmann::json& summary = first.lines.back();
  EXPECT_EQ(summary["games"], 2);
  EXPECT_EQ(summary["levels"], 4);
  EXPECT_GT(summary["presses"].get<int>(), 8);

  const BotRun again = Play(Autoplay("endless", 2, 2, 7, data.Path() / "b"));
  EXPECT_EQ(again.text, first.text);
}

TEST_F(AutoplayTest, TheBotGoesThroughTheMenusToEveryKindOfGameAndBackToTheMenuItCameFrom) {
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  App::Options options = Autoplay("endless", 1, std::nullopt, 16, data.Path());
  App::RunDataFolder folder(options, "menus");
  platform::ManualTimeSource* time = nullptr;
  const auto engine = App::MakeSimulatedEngine(options, folder, time, {1280, 720});
  App::SetUpGame(*engine);
  platform::log::LogCapture log;
  auto load = [&](const std::string& mode) {
    auto* info = engine->Content().Load<Velonti::Mosaro::BasicGameModeInfo>(App::AutoplayConfigurationPath(mode, options.contentDir));
    EXPECT_NE(info, nullptr) << mode;
    return info;
  };
  auto* endless = load("endless");
  auto* relaxation = load("relaxation");
  auto* pack = load("collection:Basics_1");
  ASSERT_TRUE(endless && relaxation && pack);
  {
    App::AutoplayBot bot(*engine, *time, {0.5f, 30, /*throughMenus=*/true});
    // Never passed: the tutorial comes before the endless game, which the bot leaves after a
    // puzzle; then the relaxation mode; then a collection pack left after a puzzle (back to the
    // packs page) and picked again there to be played to its end.
    EXPECT_EQ(bot.PlayGame(*endless, 1).levelsPassed, 1);
    EXPECT_EQ(bot.Totals().tutorialsOnTheWay, 1);
    EXPECT_FALSE(bot.PlayGame(*relaxation, 1).gameOver);
    EXPECT_FALSE(bot.PlayGame(*pack, 1).gameOver);
    const App::GameReport won = bot.PlayGame(*pack, std::nullopt);
    EXPECT_TRUE(won.gameOver && won.success);
    bot.Finish();
    EXPECT_EQ(bot.Totals().games, 4);
    EXPECT_EQ(bot.Totals().tutorialsOnTheWay, 1);

    // Every change of scene passes through the loading scene; a left game goes back to the main
    // menu, a pack back to the collection menu.
    std::vector<std::string> shown;
    size_t loadings = 0;
    const std::vector<std::string>& scenes = bot.Totals().scenes;
    for (size_t i = 0; i < scenes.size(); ++i) {
      if (scenes[i] == "loading_scene") {
        ++loadings;
        continue;
      }
      EXPECT_TRUE(i > 0 && scenes[i - 1] == "loading_scene") << scenes[i] << " at " << i;
      shown.push_back(scenes[i]);
    }
    const std::vector<std::string> expected = {"new_ui_scene", "game_scene",  "game_scene", "new_ui_scene",
                                               "game_scene",   "new_ui_scene", "origin_menu", "game_scene",
                                               "origin_menu",  "game_scene",  "origin_menu"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(loadings, expected.size());
  }
  App::TearDownGame(*engine);
  for (const auto& line : log.Lines()) EXPECT_TRUE(line.level < platform::log::Level::Error) << line.text;
}

TEST_F(AutoplayTest, AnUnknownModeIsAUsageError) {
  for (const char* mode : {"arcade", "collection:", "collection:NoSuchPack"}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(Play(Autoplay(mode, 1, std::nullopt, 1, data.Path())).outcome.exitCode, 2);
  }
}

TEST_F(AutoplayTest, ALockedPackCannotBePickedAndStopsTheRun) {
  // On a first run only the first pack of a collection is open; the bot got as far as the
  // collection menu's packs page.
  const BotRun run = Play(Autoplay("collection:Terra_2", 1, std::nullopt, 1, data.Path()));
  EXPECT_EQ(run.outcome.exitCode, 1);
  EXPECT_EQ(run.outcome.totals.games, 0);
  EXPECT_EQ(run.outcome.totals.scenes.back(), "origin_menu");
  EXPECT_EQ(run.lines.back()["scenes"], run.outcome.totals.scenes.size());
}

// The soak runs: together they clear well over 200 puzzles.

TEST_F(AutoplayTest, SoakEndlessGamesWithSpecialTilesAndGemBonuses) {
  // A quick player keeps an endless game going for a long time: the bot leaves after a number of
  // puzzles.
  const BotRun run = Play(Autoplay("endless", 2, kEndlessSoakLevels, 11, data.Path()));
  ExpectSound(run, 2);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(run.lines[i]["event"], "left");
    EXPECT_EQ(run.lines[i]["levels_passed"], kEndlessSoakLevels);
  }
  EXPECT_GT(run.outcome.totals.specialMatches, 0);
  EXPECT_GT(run.outcome.totals.gemBonusMatches, 0);
}

TEST_F(AutoplayTest, AContinuedEndlessGameWithOddGemFacesIsNotLeftWithADeadBoard) {
  // A data folder an earlier game left in a gem bonus, its gem tiles' faces unevenly used up; the
  // quick player soon earns special pairs while the board comes back from the bonus.
  const std::filesystem::path fixture = std::filesystem::path(MOSARO_SOURCE_DIR) / "tests/fixtures/odd-gem-board";
  std::filesystem::copy(fixture, data.Path() / "odd", std::filesystem::copy_options::recursive);
  App::Options options = Autoplay("endless", 1, 1, 360975537, data.Path() / "odd");
  options.pressInterval = 0.1f;
  const BotRun run = Play(options);
  ExpectSound(run, 1);
  EXPECT_EQ(run.lines[0]["event"], "left");
  EXPECT_EQ(run.lines[0]["levels_passed"], 1);
}

TEST_F(AutoplayTest, SoakASlowEndlessPlayerLosesAContinuedGameAndPlaysAgain) {
  // A game left after a puzzle, continued by a player slow enough for the clock to run out: the
  // game is lost, and the next one begins with "play again" on the game-over view (after the
  // declined time offer).
  const BotRun left = Play(Autoplay("endless", 1, 1, 11, data.Path()));
  ExpectSound(left, 1);
  App::Options slow = Autoplay("endless", 2, std::nullopt, 11, data.Path());
  slow.pressInterval = 8.0f;
  const BotRun lost = Play(slow);
  ExpectSound(lost, 2);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(lost.lines[i]["event"], "game_over");
    EXPECT_EQ(lost.lines[i]["success"], false);
  }
  EXPECT_EQ(lost.outcome.totals.playedAgain, 1);
}

TEST_F(AutoplayTest, SoakRelaxationGamesAreWonAfterTheirLastPuzzle) {
  const BotRun run = Play(Autoplay("relaxation", kRelaxationSoakGames, std::nullopt, 12, data.Path()));
  ExpectSound(run, kRelaxationSoakGames);
  for (size_t i = 0; i < static_cast<size_t>(kRelaxationSoakGames); ++i) {
    EXPECT_EQ(run.lines[i]["event"], "game_over");
    EXPECT_EQ(run.lines[i]["success"], true);
    EXPECT_EQ(run.lines[i]["levels_passed"], 25);
  }
}

TEST_F(AutoplayTest, SoakTheTutorialEndsAfterItsFifthLesson) {
  const BotRun run = Play(Autoplay("tutorial", 3, std::nullopt, 13, data.Path()));
  ExpectSound(run, 3);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(run.lines[i]["success"], true);
    EXPECT_EQ(run.lines[i]["levels_passed"], 5);
  }
}

TEST_F(AutoplayTest, TheBotFinishesTheTutorialThroughItsOverlay) {
  // The overlay sets the pace: the bot waits while it talks, confirms the speed-chain note of the
  // last lesson, closes the rotation note with a drag, and the game ends with the first click on
  // the end dialog. Each happens once per game.
  const BotRun run = Play(Autoplay("tutorial", 2, std::nullopt, 21, data.Path()));
  ExpectSound(run, 2);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(run.lines[i]["event"], "game_over");
    EXPECT_EQ(run.lines[i]["success"], true);
    EXPECT_EQ(run.lines[i]["levels_passed"], 5);
    // The introduction alone holds the game for six seconds, the sequences between the lessons
    // for twelve more.
    EXPECT_GT(run.lines[i]["frames"].get<int>(), 18 * 30);
  }
  const App::AutoplayTotals& totals = run.outcome.totals;
  EXPECT_EQ(totals.tutorialNotesDragged, 2);
  EXPECT_EQ(totals.tutorialNotesConfirmed, 2);
  EXPECT_EQ(totals.tutorialEndAnswers, 2);
}

TEST_F(AutoplayTest, SoakEveryCollectionPackIsWonAndALeftGameContinues) {
  // The bot picks the packs in the collection menu as a player does: a pack opens once the one
  // before it has a star, so each collection's packs are played in order.
  const std::filesystem::path content = std::filesystem::path(MOSARO_BINARY_DIR) / "content" / "Collections";
  std::map<std::string, std::vector<std::string>> collections;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
    if (entry.path().extension() == ".json" && entry.path().parent_path() != content) {
      collections[entry.path().parent_path().filename().string()].push_back(entry.path().stem().string());
    }
  }
  std::vector<std::string> packs;
  size_t allPacks = 0;
  for (auto& [name, inCollection] : collections) {
    std::sort(inCollection.begin(), inCollection.end());
    allPacks += inCollection.size();
    for (size_t i = 0; i < inCollection.size() && i < kCollectionSoakPacksPerCollection; ++i) packs.push_back(inCollection[i]);
  }
  ASSERT_GE(allPacks, 8u);
  int levels = 0;
  int played = 0;
  for (const std::string& pack : packs) {
    SCOPED_TRACE(pack);
    ++played;
    const BotRun run = Play(Autoplay("collection:" + pack, 1, std::nullopt, 14, data.Path()));
    ExpectSound(run, 1);
    EXPECT_EQ(run.lines[0]["event"], "game_over");
    EXPECT_EQ(run.lines[0]["success"], true);
    levels += run.outcome.totals.levels;
  }
  EXPECT_GE(levels, 3 * played);
}

TEST_F(AutoplayTest, SoakALeftRelaxationGameIsSavedAndContinuedWhereItWasLeft) {
  const BotRun left = Play(Autoplay("relaxation", 1, 3, 15, data.Path()));
  ExpectSound(left, 1);
  EXPECT_EQ(left.lines[0]["event"], "left");
  // The next run finds the save and plays the rest of the game: 25 puzzles in all.
  const BotRun rest = Play(Autoplay("relaxation", 1, std::nullopt, 15, data.Path()));
  ExpectSound(rest, 1);
  EXPECT_EQ(rest.lines[0]["event"], "game_over");
  EXPECT_EQ(rest.lines[0]["levels_passed"], 22);
}

}  // namespace
