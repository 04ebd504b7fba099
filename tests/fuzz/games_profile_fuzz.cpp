// The local games profile: any bytes as "games.sqlite" in the data folder, opened as the game
// opens it (a damaged file is moved aside and a fresh profile made), every row read, then
// reports written and read back: nothing crashes, every value read is in range, and a report
// always lands.
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/sdk/LocalGamesService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::QuietEngine();
  static const std::filesystem::path folder = fuzzsupport::TemporaryFolder("mosaro-fuzz-games");
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(entry.path(), ec);
  const std::filesystem::path file = folder / platform::LocalGamesService::kFileName;
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  auto profile = platform::LocalGamesService::OpenFile(file);
  profile->SetStepGoals({{"Tranquility", 10}});
  for (const platform::AchievementRecord& record : profile->LoadAchievements()) {
    if (!(record.percentCompleted >= 0.0 && record.percentCompleted <= 100.0) || record.steps < 0 || record.unlockedAt < 0 ||
        record.lastReportedAt < 0) {
      fuzzsupport::Fail("an achievement read out of range");
    }
  }
  for (const std::string& board : profile->LoadLeaderboardIds()) {
    const auto top = profile->LoadTopScores(board, 10);
    if (top.size() > 10) fuzzsupport::Fail("more than ten best scores");
    for (size_t i = 1; i < top.size(); ++i) {
      if (top[i].score > top[i - 1].score) fuzzsupport::Fail("best scores out of order");
    }
  }
  profile->SignIn(nullptr);
  bool landed = false;
  profile->ReportProgress("Nimble", 100.0, [&](bool ok) { landed = ok; });
  profile->IncrementSteps("Tranquility", 3);
  profile->ReportScore("DashModeHighScore", 42, nullptr);
  if (!landed) fuzzsupport::Fail("a report did not land");
  bool found = false;
  for (const platform::AchievementRecord& record : profile->LoadAchievements()) found = found || (record.id == "Nimble" && record.completed);
  if (!found) fuzzsupport::Fail("a report does not read back");
  return 0;
}
