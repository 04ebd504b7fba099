/*
 * Serves a month's settings and challenges from a local HTTP server and runs the real loading
 * routine against it. Tests change the answers by path, step the engine until the load ends, and
 * then look into the stored data. The answer table is shared with the server's threads and guarded
 * by a mutex.
 */
#include "challenges/MonthFixture.h"

#include <fmt/format.h>

#include <fstream>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/Base64.h"

namespace challengetest {

using namespace Velonti::Mosaro;

// Only the first badge has "Earned", and one key is unknown, so the reader has to cope with both
// missing and extra fields.
std::string SettingsJson() {
  return R"({"Badges": [{"CoinsNeeded": 20, "Key": "Bronze", "Earned": false}, {"CoinsNeeded": 50, "Key": "Silver"},
             {"CoinsNeeded": 80, "Key": "Gold"}], "DiamondBadge": {"CoinsNeeded": 100, "Key": "Diamond"},
             "MaximumCoins": 100, "unknownKey": [1, 2]})";
}

// Doubled braces are fmt's way to write one brace, so the closing four come out as two. The
// arguments are inserted without JSON escaping and must not contain quotes.
std::string ChallengeJson(const std::string& key, int coins, const std::string& gameMode) {
  return fmt::format(R"({{"Key": "{}", "Coins": {}, "Completed": false, "Difficulty": 2, "Data": {{"GameMode": "{}",
      "puzzleArrangement": "1;2", "timeToComplete": 90, "JsonData": "[]", "AssetBundle": ""}}}})",
                     key, coins, gameMode);
}

// The dates are milliseconds since 1970: 1614556800000 is 1 March 2021, 00:00 UTC, and the second
// is 86400000 more, one day later.
std::string ChallengesJson() {
  return fmt::format(R"({{"DailyChallenges": [
      {{"Date": "/Date(1614556800000)/", "DayBonusCoins": 5, "Challenges": [{}, {}]}},
      {{"Date": "/Date(1614643200000)/", "DayBonusCoins": 5, "Challenges": [{}, {}]}}]}})",
                     ChallengeJson("d1a", 10), ChallengeJson("d1b", 20), ChallengeJson("d2a", 10), ChallengeJson("d2b", 20));
}

MonthTest::MonthTest() {
  // One handler takes every GET and looks the path up on each request, so answers can be changed
  // while the server runs. Unlisted paths get a 404.
  server.Raw().Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    const auto it = answers_.find(req.path);
    if (it == answers_.end()) {
      res.status = 404;
      return;
    }
    res.status = it->second.first;
    res.set_content(it->second.second, "application/javascript");
  });
  server.Start();
  Serve(kSettingsPath, SettingsJson());
  Serve(kChallengesPath, ChallengesJson());
  UseContentHost(server.Url());
  holder = &World().CreateObject("Loader");
  holder->AddComponent<platform::Component>();
}

MonthTest::~MonthTest() = default;

void MonthTest::Serve(const std::string& path, std::string body, int status) {
  std::lock_guard lock(mutex_);
  answers_[path] = {status, std::move(body)};
}

TimePoint MonthTest::March() const { return DateTimeHelper::LocalTime(2021, 3, 15, 12); }

// Makes a new holder if a test has cleared the pointer, since the routine needs a component to run
// on. The result is false if the load is still running when the frame helper gives up.
bool MonthTest::Load(TimePoint date) {
  if (!holder) {
    holder = &World().CreateObject("Loader");
    holder->AddComponent<platform::Component>();
  }
  auto& owner = *holder->GetComponent<platform::Component>();
  const platform::RoutineHandle load = owner.StartRoutine(Info().LoadMonthChallenges(date, Engine()));
  return testsupport::RunFramesUntil(
      Engine(), [this] {
        Engine().Net().WaitForActivity(5);
        Step();
      },
      [&] { return !load.IsRunning(); });
}

// Keeps the failures apart: null for no file, the string "not base64" for bad encoding, and a
// discarded value for bad JSON, as the parser is told not to throw.
nlohmann::json MonthTest::Cache(const std::string& relative) {
  const auto text = Engine().Data().Read(relative);
  if (!text) return nullptr;
  const auto decoded = platform::Base64Decode(*text);
  if (!decoded) return "not base64";
  return nlohmann::json::parse(*decoded, nullptr, false);
}

void MonthTest::WriteData(const std::string& relative, const std::string& bytes) { Engine().Data().Write(relative, bytes); }

bool MonthTest::DataExists(const std::string& relative) { return Engine().Data().Exists(relative); }

}  // namespace challengetest
