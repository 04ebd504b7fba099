// The local games profile on a real SQLite file: achievements, steps, scores, reopening, and
// recovery from a damaged, foreign or newer file.
#include "platform/base/LogCapture.h"
#include "platform/sdk/LocalGamesService.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using log::Level;
using log::LogCapture;

// Each test works in its own temporary directory, and the clock's time, the ids reported as
// unlocked and the captured log are fields it can set or read. The callbacks installed by Open
// capture this, so a service must not outlive the fixture; the tests keep theirs in locals, which
// are gone before TearDown removes the directory.
class LocalGamesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mosaro-games-XXXXXX").string();
    // mkdtemp writes the chosen name over the XXXXXX in place, so the pattern must be a writable
    // string, and dir_ is taken from it only after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / LocalGamesService::kFileName;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Acts as one start of the game. Clock, goals and handler are set again on every new service.
  // The clock reads now_ at each call, so a test moves time by changing the field.
  std::unique_ptr<LocalGamesService> Open() {
    auto service = LocalGamesService::OpenFile(file_);
    service->SetClock([this] { return now_; });
    service->SetStepGoals({{"Tranquility", 10}});
    service->SetUnlockHandler([this](const std::string& id) { unlocked_.push_back(id); });
    return service;
  }

  // Runs SQL on the file with a connection of the test's own.
  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // sqlite3_exec allocates the message, so it is freed here, after the check above has printed
    // it. Freeing null does nothing.
    sqlite3_free(error);
    sqlite3_close(db);
  }

  int AsideFiles() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      // With position 0, rfind can match only at the start of the name, which makes this a prefix
      // test; the profile itself is not counted.
      if (name.rfind(std::string(LocalGamesService::kFileName) + ".corrupt-", 0) == 0) ++count;
    }
    return count;
  }

  fs::path dir_;
  fs::path file_;
  int64_t now_ = 1'800'000'000;
  std::vector<std::string> unlocked_;
  LogCapture log_;
};

TEST_F(LocalGamesFile, ProgressStepsAndScoresSurviveReopening) {
  {
    // The inner scope destroys this service before the second Open, so the records checked after
    // it come from the file.
    auto games = Open();
    bool signedIn = false;
    // The flag is checked straight after the call, so the callback has to run before SignIn
    // returns.
    games->SignIn([&](bool ok) { signedIn = ok; });
    EXPECT_TRUE(signedIn);
    EXPECT_TRUE(games->IsStoredOnDisk());

    std::vector<bool> answers;
    auto answer = [&](bool ok) { answers.push_back(ok); };
    games->ReportProgress("AstroLogical", 40.0, answer);
    games->ReportProgress("AstroLogical", 25.0, answer);  // never goes down
    now_ += 60;
    games->ReportProgress("Consistency", 100.0, answer);
    now_ += 60;
    games->ReportProgress("Consistency", 100.0, answer);  // unlocked once, at the first time
    games->IncrementSteps("Tranquility", 4);
    games->IncrementSteps("Tranquility", 0);
    games->IncrementSteps("Tranquility", -3);  // refused
    games->IncrementSteps("Tranquility", 7);   // 11 of 10: complete
    games->IncrementSteps("TimeTileTiger", 30);  // no goal here: steps only
    for (int64_t score : {500, 9000, 120, 9000, 40}) {
      // The five scores get times ending in 121 to 125. The two 9000s therefore differ, at 122 and
      // 124, and their order can be checked.
      now_ += 1;
      games->ReportScore("DashModeHighScore", score, answer);
    }
    // Four progress reports and five scores give nine answers. The lower 25 and the repeated 100
    // are also answered with true.
    EXPECT_EQ(answers, std::vector<bool>(9, true));
    EXPECT_EQ(unlocked_, (std::vector<std::string>{"Consistency", "Tranquility"}));
  }

  auto games = Open();
  const std::vector<AchievementRecord> records = games->LoadAchievements();
  // Records are expected in order of id, not of first report: TimeTileTiger comes before
  // Tranquility.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0], (AchievementRecord{"AstroLogical", 40.0, 0, 0, false, 0, 1'800'000'000}));
  // The repeated report moves the last time to 120 but leaves the unlock time at 060.
  EXPECT_EQ(records[1], (AchievementRecord{"Consistency", 100.0, 0, 0, true, 1'800'000'060, 1'800'000'120}));
  EXPECT_EQ(records[2], (AchievementRecord{"TimeTileTiger", 0.0, 30, 0, false, 0, 1'800'000'120}));
  // 4 + 0 + 7 makes 11 steps, kept above the goal of 10, while the percentage stops at 100.
  EXPECT_EQ(records[3], (AchievementRecord{"Tranquility", 100.0, 11, 10, true, 1'800'000'120, 1'800'000'120}));
  EXPECT_TRUE(log_.Contains(Level::Warning, "-3 steps for achievement Tranquility are not added"));

  // Highest first; of two equal scores the earlier one first.
  EXPECT_EQ(games->LoadTopScores("DashModeHighScore", 3),
            (std::vector<ScoreRecord>{{9000, 1'800'000'122}, {9000, 1'800'000'124}, {500, 1'800'000'121}}));
  EXPECT_EQ(games->LoadBestScore("DashModeHighScore"), (ScoreRecord{9000, 1'800'000'122}));
  EXPECT_EQ(games->LoadTopScores("DashModeHighScore", 10).size(), 5u);
  EXPECT_EQ(games->LoadBestScore("PuzzlesCleared"), std::nullopt);
  EXPECT_EQ(games->LoadLeaderboardIds(), std::vector<std::string>{"DashModeHighScore"});

  games->ResetAchievements();
  EXPECT_TRUE(games->LoadAchievements().empty());
  EXPECT_EQ(games->LoadTopScores("DashModeHighScore", 10).size(), 5u);
}

TEST_F(LocalGamesFile, UnusableFilesAreMovedAsideOrKept) {
  struct Case {
    const char* name;
    std::function<void()> make;
    bool movedAside;
  };
  const Case cases[] = {
      {"not a database", [this] { std::ofstream(file_, std::ios::binary) << std::string(3000, 'x'); }, true},
      {"an empty directory in its place", [this] { fs::create_directory(file_); }, true},
      {"another program's tables", [this] { Sql("CREATE TABLE notes (text TEXT)"); }, true},
      {"a table of another layout",
       [this] {
         // Table names and user_version look plausible here and only the columns differ, so a
         // check of names and version alone would accept this file.
         Sql("CREATE TABLE profile (id INTEGER); CREATE TABLE achievements (id TEXT); CREATE TABLE scores (x);"
               "PRAGMA user_version = 1");
       },
       true},
      {"a newer game's profile", [this] { Sql("CREATE TABLE future (x); PRAGMA user_version = 7"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // Starting from an empty directory keeps the files moved aside by earlier cases out of the
    // count.
    fs::remove_all(dir_, ec);
    fs::create_directories(dir_);
    c.make();
    auto games = Open();
    EXPECT_EQ(AsideFiles(), c.movedAside ? 1 : 0);
    // A newer profile stays where it is, so the service must run without the disk rather than
    // overwrite it.
    EXPECT_EQ(games->IsStoredOnDisk(), c.movedAside);
    EXPECT_TRUE(log_.Contains(Level::Error, "cannot be used"));
    // Either way the game carries on with a profile that takes reports.
    games->ReportProgress("Nimble", 100.0, nullptr);
    ASSERT_EQ(games->LoadAchievements().size(), 1u);
    if (c.movedAside) {
      // The first service is closed before the file is opened again, so the record can only come
      // from disk.
      games.reset();
      EXPECT_EQ(Open()->LoadAchievements().size(), 1u);  // the fresh profile is on disk
    }
    // Without this, the message of one case would satisfy the check of the next.
    log_.Clear();
  }
}

TEST_F(LocalGamesFile, ASymbolicLinkInItsPlaceIsNeverFollowed) {
  const fs::path elsewhere = dir_ / "elsewhere.txt";
  std::ofstream(elsewhere) << "keep me";
  fs::create_symlink(elsewhere, file_);
  auto games = Open();
  games->ReportScore("DashModeHighScore", 1, nullptr);
  std::ifstream in(elsewhere);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "keep me");
  EXPECT_EQ(AsideFiles(), 1);  // the link itself went aside
}

TEST_F(LocalGamesFile, HostileRowsReadAsSaneValues) {
  // Opening once creates the tables that the inserts below need.
  Open().reset();
  // SQLite keeps text that is no number as text even in a numeric column, so such rows can really
  // be stored and the reader has to cope with them.
  Sql("INSERT INTO achievements VALUES ('Nan', 'lots', -5, 2, -9, 'x');"
      "INSERT INTO achievements VALUES ('Huge', 1e308, 99999999999, 0, 0, 0);"
      "INSERT INTO achievements VALUES (CAST(x'ff41fe' AS TEXT), -1, 0, 0, 0, 0);"
      "INSERT INTO scores VALUES ('DashModeHighScore', 'many', -4)");
  auto games = Open();
  const std::vector<AchievementRecord> records = games->LoadAchievements();
  // Bad rows are brought into range, not dropped.
  ASSERT_EQ(records.size(), 3u);
  for (const AchievementRecord& record : records) {
    EXPECT_GE(record.percentCompleted, 0.0);
    EXPECT_LE(record.percentCompleted, 100.0);
    EXPECT_GE(record.steps, 0);
    EXPECT_GE(record.unlockedAt, 0);
    EXPECT_GE(record.lastReportedAt, 0);
  }
  const auto top = games->LoadTopScores("DashModeHighScore", 10);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].reportedAt, 0);
}

}  // namespace
}  // namespace platform
