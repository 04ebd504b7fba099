// mosaro achievements after bot runs: the local games profile in the data folder keeps the
// leaderboard scores and the achievements the games earned, from one run to the next.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "app/AchievementsCommand.h"
#include "app/AutoplayCommand.h"
#include "platform/base/Log.h"
#include "support/EngineFixture.h"

namespace {

namespace App = Velonti::Mosaro::App;

App::Options Options(const std::filesystem::path& data) {
  App::Options options;
  options.contentDir = std::filesystem::path(MOSARO_BINARY_DIR) / "content";
  options.dataDir = data;
  options.dataDirGiven = true;
  return options;
}

// One endless game: a slow player's that is lost, or a quick player's left after a few puzzles.
nlohmann::json PlayEndless(const std::filesystem::path& data, uint64_t seed, bool slow) {
  App::Options options = Options(data);
  options.command = App::Command::Autoplay;
  options.autoplayMode = "endless";
  options.seed = seed;
  if (slow) {
    options.pressInterval = 8.0f;
  } else {
    options.levels = 3;
  }
  std::ostringstream out;
  const App::AutoplayOutcome outcome = App::RunAutoplay(options, out);
  EXPECT_EQ(outcome.exitCode, 0) << out.str();
  std::istringstream lines(out.str());
  std::string first;
  std::getline(lines, first);
  const nlohmann::json game = nlohmann::json::parse(first);
  EXPECT_EQ(game["event"], slow ? "game_over" : "left");
  return game;
}

nlohmann::json Achievements(const std::filesystem::path& data) {
  std::ostringstream out;
  EXPECT_EQ(App::RunAchievements(Options(data), out), 0);
  return nlohmann::json::parse(out.str());
}

const nlohmann::json& Entry(const nlohmann::json& list, const std::string& id) {
  for (const nlohmann::json& item : list) {
    if (item["id"] == id) return item;
  }
  static const nlohmann::json none;
  ADD_FAILURE() << "no entry " << id;
  return none;
}

TEST(AchievementsCommandTest, TheProfileKeepsWhatBotRunsEarned) {
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  testsupport::TempDir data;
  const nlohmann::json fresh = Achievements(data.Path());
  ASSERT_EQ(fresh["achievements"].size(), 23u);
  EXPECT_EQ(fresh["achievements"][0], nlohmann::json::parse(R"({"id": "Consistency", "progress": 0.0, "steps": 0,
                                                               "unlocked": false, "unlocked_at": null})"));
  ASSERT_EQ(fresh["leaderboards"].size(), 3u);
  EXPECT_TRUE(Entry(fresh["leaderboards"], "DashModeHighScore")["best"].is_null());

  // Quick matches earn achievements; only a finished game reports its scores.
  PlayEndless(data.Path(), 11, /*slow=*/false);
  const nlohmann::json quick = Achievements(data.Path());
  EXPECT_TRUE(Entry(quick["leaderboards"], "DashModeHighScore")["best"].is_null());
  int unlocked = 0;
  for (const nlohmann::json& a : quick["achievements"]) {
    if (a["unlocked"] == true) {
      ++unlocked;
      EXPECT_EQ(a["progress"], 100.0);
      EXPECT_TRUE(a["unlocked_at"].is_string());
    }
  }
  EXPECT_GT(unlocked, 0);

  const int64_t firstScore = PlayEndless(data.Path(), 11, /*slow=*/true)["score"].get<int64_t>();
  const nlohmann::json afterOne = Achievements(data.Path());
  const nlohmann::json& high = Entry(afterOne["leaderboards"], "DashModeHighScore");
  EXPECT_EQ(high["best"], firstScore);
  ASSERT_EQ(high["top"].size(), 1u);
  EXPECT_EQ(high["top"][0]["score"], firstScore);
  EXPECT_TRUE(high["top"][0]["at"].is_string());
  EXPECT_TRUE(Entry(afterOne["leaderboards"], "PuzzlesCleared")["best"].is_number());

  // A second run on the same folder adds its score and keeps the first run's.
  const int64_t secondScore = PlayEndless(data.Path(), 12, /*slow=*/true)["score"].get<int64_t>();
  const nlohmann::json afterTwo = Achievements(data.Path());
  const nlohmann::json& highAgain = Entry(afterTwo["leaderboards"], "DashModeHighScore");
  EXPECT_EQ(highAgain["best"], std::max(firstScore, secondScore));
  EXPECT_EQ(highAgain["top"].size(), 2u);
  for (const nlohmann::json& a : quick["achievements"]) {
    if (a["unlocked"] == true) {
      EXPECT_EQ(Entry(afterTwo["achievements"], a["id"]), a);
    }
  }
}

}  // namespace
