#pragma once
// A small month for the month data tests: March 2021 with two days of two challenges, served by
// a loopback server whose answers a test can change.
#include <httplib.h>

#include <map>
#include <mutex>
#include <string>

#include "challenges/MonthChallengesInfo.h"
#include "support/EngineFixture.h"
#include "support/TestHttpServer.h"

namespace challengetest {

inline constexpr const char* kSettingsPath =
    "/assets/mosaro/dailychallenges/03_2021_Mosaro/v3MonthChallengeSettings0321.js";
inline constexpr const char* kChallengesPath = "/assets/mosaro/dailychallenges/03_2021_Mosaro/v3MonthChallenges0321.js";

// The settings of March 2021: badges at 20, 50, 80 coins, 100 at most.
std::string SettingsJson();
// Two days (1 and 2 March 2021), each with challenges "d<day>a" (10 coins) and "d<day>b" (20),
// and a day bonus of 5.
std::string ChallengesJson();
// A challenge object of the challenges file.
std::string ChallengeJson(const std::string& key, int coins, const std::string& gameMode = "TowerMode");

class MonthTest : public testsupport::EngineTest {
 protected:
  MonthTest();
  ~MonthTest() override;

  // What the server answers for a path (status and body); unknown paths are 404.
  void Serve(const std::string& path, std::string body, int status = 200);
  Velonti::Mosaro::MonthChallengesInfo& Info() { return Velonti::Mosaro::MonthChallengesInfo::Instance(); }
  // Runs a load of the month of the date to its end (false when it did not end in time).
  bool Load(Velonti::Mosaro::TimePoint date);
  Velonti::Mosaro::TimePoint March() const;
  // The decoded JSON of a cache file of the data folder, or null when it is missing.
  nlohmann::json Cache(const std::string& relative);
  void WriteData(const std::string& relative, const std::string& bytes);
  bool DataExists(const std::string& relative);

  testsupport::TestHttpServer server;
  platform::SceneObject* holder = nullptr;

 private:
  std::mutex mutex_;
  std::map<std::string, std::pair<int, std::string>> answers_;
};

}  // namespace challengetest
