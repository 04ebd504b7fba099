// The providers the game uses on the desktop, seen from a bot's run: the events land in the
// data folder's JSON-lines file, a crash of an earlier run is reported once at the next start,
// and the built-in ads let an accepted offer really add its time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <mutex>
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayCommand.h"
#include "platform/base/Log.h"
#include "platform/sdk/CrashReports.h"
#include "support/EngineFixture.h"
#include "support/TestHttpServer.h"

namespace {

namespace App = Velonti::Mosaro::App;
namespace fs = std::filesystem;

// The seed is fixed, so the tests steer a game through pressInterval: 8 loses endless games soon,
// 4 is too slow for the collection's clock. Callers may still change the returned options before
// playing.
App::Options DesktopAutoplay(const std::string& mode, int games, float pressInterval, const fs::path& data) {
  App::Options options;
  options.command = App::Command::Autoplay;
  options.autoplayMode = mode;
  options.games = games;
  options.seed = 5;
  options.pressInterval = pressInterval;
  options.contentDir = fs::path(MOSARO_BINARY_DIR) / "content";
  options.dataDir = data;
  options.dataDirGiven = true;
  return options;
}

// The outcome carries the exit code and totals; the printed lines are handed over only when the
// caller passes a string for them.
App::AutoplayOutcome DesktopPlay(const App::Options& options, std::string* text = nullptr) {
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  std::ostringstream out;
  App::AutoplayOutcome outcome = App::RunAutoplay(options, out);
  if (text) *text = out.str();
  return outcome;
}

// Reads the file from its start, so it returns the events of every run that used this folder. If
// the file is missing the result is empty and the counts come out as 0.
std::vector<nlohmann::json> DesktopEvents(const fs::path& data) {
  std::vector<nlohmann::json> events;
  std::ifstream in(data / "analytics" / "events.jsonl");
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
  return events;
}

// Each comparison adds 0 or 1. The events are const here, and nlohmann's const operator[] requires
// the key to exist, so every event needs a "name".
int DesktopCount(const std::vector<nlohmann::json>& events, const std::string& name) {
  int count = 0;
  for (const auto& event : events) count += event["name"] == name;
  return count;
}

TEST(DesktopProviders, ABotRunLeavesItsGamesInTheEventsFileOfTheDataFolder) {
  testsupport::TempDir data;
  // A slow player loses its endless games soon.
  std::string text;
  const auto outcome = DesktopPlay(DesktopAutoplay("endless", 2, 8.0f, data.Path()), &text);
  ASSERT_EQ(outcome.exitCode, 0) << text;
  const auto events = DesktopEvents(data.Path());
  EXPECT_GE(DesktopCount(events, "Game_Start"), 1);
  EXPECT_GE(DesktopCount(events, "Game_End"), 2);
  // Stays empty if no Game_End is found, which the length check after the loop then reports.
  std::string run;
  for (const auto& event : events) {
    if (event["name"] != "Game_End") continue;
    // The mode given as "endless" appears in the events as "Dash".
    EXPECT_EQ(event["properties"]["gameMode"], "Dash");
    EXPECT_TRUE(event["properties"].contains("gameEndReason"));
    EXPECT_TRUE(event["properties"].contains("userType"));
    run = event["run"];
  }
  EXPECT_EQ(run.size(), 16u);
}

TEST(DesktopProviders, ACrashOfAnEarlierRunIsSentAtTheNextStartOnce) {
  testsupport::TempDir data;
  // The crash has to kill a process, so a forked child takes it and the test itself lives on. Both
  // use the same data folder, which is how the report gets across.
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    platform::crash::InstallCrashHandler(data.Path(), "0.1.0", "crashedrun000001");
    std::raise(SIGABRT);
    ::_exit(0);
  }
  int status = 0;
  // Waits for the child to end, so that its report is completely written before the folder is
  // searched.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(platform::crash::PendingCrashReports(data.Path()).size(), 1u);

  App::Options options = DesktopAutoplay("endless", 1, 8.0f, data.Path());
  options.levels = 1;
  ASSERT_EQ(DesktopPlay(options).exitCode, 0);
  auto events = DesktopEvents(data.Path());
  ASSERT_EQ(DesktopCount(events, "Crash_Report"), 1);
  for (const auto& event : events) {
    if (event["name"] != "Crash_Report") continue;
    // The properties describe the crashed run, while the event's own "run" is that of the run
    // sending it; the two ids must differ.
    EXPECT_EQ(event["properties"]["signal"], "6 SIGABRT");
    EXPECT_EQ(event["properties"]["run"], "crashedrun000001");
    EXPECT_FALSE(event["properties"]["backtrace"].get<std::string>().empty());
    EXPECT_NE(event["run"], "crashedrun000001") << "sent by the next run";
  }
  EXPECT_TRUE(platform::crash::PendingCrashReports(data.Path()).empty());

  // The same folder again: the events file still holds the report from the run before, so the
  // count stays 1, and a second sending would make it 2.
  ASSERT_EQ(DesktopPlay(options).exitCode, 0);
  EXPECT_EQ(DesktopCount(DesktopEvents(data.Path()), "Crash_Report"), 1) << "not sent again";
}

TEST(DesktopProviders, ABotAcceptingOffersGoesOnWithACollectionGameAfterItsTimeRanOut) {
  // Too slow for the pack's clock: the time runs out before the last puzzle.
  constexpr float kSlowPresses = 4.0f;
  testsupport::TempDir declined;
  // First the run that declines, as the baseline. Mode, seed and pace are the same in both runs
  // and each has its own folder, so accepting offers is the only difference between losing and
  // clearing all 4 puzzles.
  const auto lost = DesktopPlay(DesktopAutoplay("collection:Basics_1", 1, kSlowPresses, declined.Path()));
  ASSERT_EQ(lost.exitCode, 0);
  EXPECT_EQ(lost.totals.offersAccepted, 0);
  EXPECT_GE(lost.totals.offersDeclined, 1);
  EXPECT_LT(lost.totals.levels, 4) << "lost when its time ran out";

  testsupport::TempDir accepted;
  App::Options options = DesktopAutoplay("collection:Basics_1", 1, kSlowPresses, accepted.Path());
  options.acceptOffers = true;
  std::string text;
  const auto won = DesktopPlay(options, &text);
  ASSERT_EQ(won.exitCode, 0) << text;
  EXPECT_GE(won.totals.offersAccepted, 1);
  EXPECT_EQ(won.totals.levels, 4) << "every puzzle of the pack, on the time the videos added";
  EXPECT_NE(text.find("\"success\":true"), std::string::npos) << text;
  const auto events = DesktopEvents(accepted.Path());
  // Each accepted offer must leave exactly one event, so the file and the bot's totals agree.
  EXPECT_EQ(DesktopCount(events, "Reward_Accepted"), won.totals.offersAccepted);
}

TEST(DesktopProviders, TheCollectorGetsARunsEventsInBatchesAndKeepsWhatIsLeftForTheNextRun) {
  testsupport::TestHttpServer server;
  std::mutex mutex;
  std::map<std::string, int> batches;
  std::vector<std::string> received;
  // The server calls this on a thread of its own while the game runs, so the mutex guards both
  // containers. Batches are counted by id to show up one that is posted twice.
  server.Raw().Post("/collect", [&](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex);
    const auto batch = nlohmann::json::parse(request.body);
    ++batches[batch["batch"].get<std::string>()];
    for (const auto& event : batch["events"]) received.push_back(event["name"]);
    response.set_content("{}", "application/json");
  });
  server.Start();
  testsupport::TempDir data;
  ::setenv("MOSARO_ANALYTICS_URL", server.Url("/collect").c_str(), 1);
  // The collector's address is in the environment for this run only, so that later tests in the
  // process do not post to it.
  const auto outcome = DesktopPlay(DesktopAutoplay("endless", 2, 8.0f, data.Path()));
  ::unsetenv("MOSARO_ANALYTICS_URL");
  ASSERT_EQ(outcome.exitCode, 0);
  // Stopped before the results are read, so no request can still add to them.
  server.Stop();

  std::vector<std::string> sent;
  {
    std::lock_guard lock(mutex);
    sent = received;
    for (const auto& [id, count] : batches) EXPECT_EQ(count, 1) << id;
    EXPECT_GE(batches.size(), 1u) << "batches went during the run";
  }
  EXPECT_NE(std::find(sent.begin(), sent.end(), "Game_Start"), sent.end());
  // Whatever was not sent waits in the outbox: together, every event of the run, once.
  for (const auto& file : fs::directory_iterator(data.Path() / "analytics" / "outbox")) {
    // A waiting batch has the same form as a posted one, an object with an "events" array, so its
    // names can simply be added to those received.
    std::ifstream in(file.path());
    const auto batch = nlohmann::json::parse(in);
    for (const auto& event : batch["events"]) sent.push_back(event["name"]);
  }
  std::vector<std::string> logged;
  for (const auto& event : DesktopEvents(data.Path())) logged.push_back(event["name"]);
  // Batches and outbox files come in no fixed order, so both lists are sorted. Repeats are kept: a
  // Game_End both posted and still in the outbox would make sent one longer than logged, and a
  // lost event one shorter.
  std::sort(sent.begin(), sent.end());
  std::sort(logged.begin(), logged.end());
  EXPECT_EQ(sent, logged);
}

}  // namespace
