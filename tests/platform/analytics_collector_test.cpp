// The optional analytics collector: batches by count and age, POSTed to a server on 127.0.0.1;
// a collector that is down keeps the events queued (across runs) until it answers, nothing lost
// and nothing sent twice; the player's switch and a missing address send nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/sdk/AnalyticsCollector.h"
#include "support/EngineFixture.h"
#include "support/TestHttpServer.h"

namespace {

using platform::AnalyticsCollector;
using platform::AnalyticsCollectorSettings;

// The collector's side: every batch received, by id, and whether it is up.
struct CollectorServer {
  CollectorServer() {
    server.Raw().Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex);
      if (!up) {
        response.status = 503;
        return;
      }
      const auto batch = nlohmann::json::parse(request.body);
      ++received[batch["batch"].get<std::string>()];
      for (const auto& event : batch["events"]) names.push_back(event["name"]);
      response.set_content("{}", "application/json");
    });
    server.Start();
  }
  std::vector<std::string> Names() {
    std::lock_guard lock(mutex);
    return names;
  }
  int Duplicates() {
    std::lock_guard lock(mutex);
    int twice = 0;
    for (const auto& [id, count] : received) twice += count > 1;
    return twice;
  }
  void SetUp(bool isUp) {
    std::lock_guard lock(mutex);
    up = isUp;
  }

  testsupport::TestHttpServer server;
  std::mutex mutex;
  bool up = true;
  std::map<std::string, int> received;
  std::vector<std::string> names;
};

class CollectorTest : public testsupport::EngineTest {
 protected:
  std::unique_ptr<AnalyticsCollector> Make(const std::string& url, const std::string& run = "run") {
    AnalyticsCollectorSettings settings;
    settings.url = url;
    settings.batchEvents = 3;
    settings.batchSeconds = 30.0;
    settings.firstRetrySeconds = 5.0;
    return std::make_unique<AnalyticsCollector>(
        settings, Engine().Data().Root(), run, [this] { return now; }, [this] { return &Engine().Net(); },
        [this] { return enabled; });
  }
  // Frames (the network moves in real time) until done, the collector updated in each.
  bool Until(AnalyticsCollector& collector, const std::function<bool()>& done) {
    return testsupport::RunFramesUntil(
        Engine(), [&] { Engine().Net().WaitForActivity(5); Step(); collector.Update(); }, done, 10.0);
  }
  void Log(AnalyticsCollector& collector, int from, int count) {
    for (int i = from; i < from + count; ++i) collector.LogEvent("E" + std::to_string(i), {{"i", std::to_string(i)}});
  }

  double now = 0.0;
  bool enabled = true;
};

TEST_F(CollectorTest, BatchesGoByCountAndByAgeAndTheCheckAnswersAvailableOnlyWithAnAddress) {
  CollectorServer collector;
  auto service = Make(collector.server.Url("/collect"));
  platform::EventAnalyticsService::DependencyStatus status{};
  service->CheckDependencies([&](auto answer) { status = answer; });
  EXPECT_EQ(status, platform::EventAnalyticsService::DependencyStatus::Available);

  Log(*service, 0, 3);  // a full batch
  ASSERT_TRUE(Until(*service, [&] { return collector.Names().size() == 3 && !service->Sending(); }));
  Log(*service, 3, 1);  // one event, sent once it is 30 s old
  for (int i = 0; i < 5; ++i) service->Update();
  EXPECT_EQ(service->PendingEvents(), 1u);
  now += 30.0;
  ASSERT_TRUE(Until(*service, [&] { return collector.Names().size() == 4 && service->QueuedBatches().empty(); }));
  EXPECT_EQ(collector.Names(), (std::vector<std::string>{"E0", "E1", "E2", "E3"}));

  auto none = Make("");
  none->CheckDependencies([&](auto answer) { status = answer; });
  EXPECT_EQ(status, platform::EventAnalyticsService::DependencyStatus::UnavailableDisabled);
  none->LogEvent("E", {});
  none->Flush();
  EXPECT_TRUE(none->QueuedBatches().empty());
}

TEST_F(CollectorTest, ACollectorThatIsDownGetsEveryEventOnceWhenItIsBackEvenAfterARestart) {
  CollectorServer collector;
  collector.SetUp(false);
  {
    auto service = Make(collector.server.Url("/collect"), "first");
    Log(*service, 0, 7);  // two full batches and one event pending
    ASSERT_TRUE(Until(*service, [&] { return collector.server.Requests() >= 1 && !service->Sending(); }));
    EXPECT_EQ(service->QueuedBatches().size(), 2u);
    // Retried only after its delay, which doubles.
    const int tried = collector.server.Requests();
    for (int i = 0; i < 20; ++i) service->Update();
    EXPECT_EQ(collector.server.Requests(), tried);
    now += 5.0;
    ASSERT_TRUE(Until(*service, [&] { return collector.server.Requests() > tried && !service->Sending(); }));
    now += 5.0;  // less than the doubled delay
    for (int i = 0; i < 20; ++i) service->Update();
    EXPECT_FALSE(service->Sending());
    // The run ends with the collector still down: the pending event goes to the outbox too.
  }
  collector.SetUp(true);
  auto next = Make(collector.server.Url("/collect"), "second");
  EXPECT_EQ(next->QueuedBatches().size(), 3u);
  Log(*next, 7, 1);
  next->Flush();
  ASSERT_TRUE(Until(*next, [&] { return next->QueuedBatches().empty() && !next->Sending(); }));
  auto names = collector.Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4", "E5", "E6", "E7"}));
  EXPECT_EQ(collector.Duplicates(), 0);
}

TEST_F(CollectorTest, SwitchedOffItSendsNothingAndDropsWhatWaitedAndHostileBatchFilesAreRemoved) {
  CollectorServer collector;
  auto service = Make(collector.server.Url("/collect"));
  collector.SetUp(false);
  Log(*service, 0, 3);
  ASSERT_TRUE(Until(*service, [&] { return collector.server.Requests() >= 1 && !service->Sending(); }));
  ASSERT_EQ(service->QueuedBatches().size(), 1u);
  enabled = false;
  platform::EventAnalyticsService::DependencyStatus status{};
  service->CheckDependencies([&](auto answer) { status = answer; });
  EXPECT_EQ(status, platform::EventAnalyticsService::DependencyStatus::UnavailableDisabled);
  service->Update();
  EXPECT_TRUE(service->QueuedBatches().empty());
  Log(*service, 3, 5);
  service->Flush();
  EXPECT_TRUE(service->QueuedBatches().empty());

  // Files in the outbox that the game did not write are not sent.
  enabled = true;
  collector.SetUp(true);
  std::filesystem::create_directories(service->Outbox());
  const std::vector<std::string> hostile = {"", "not json", "[]", R"({"batch":1,"events":[]})", R"({"batch":"x"})",
                                            std::string("\xff\xfe{", 3)};
  for (size_t i = 0; i < hostile.size(); ++i) {
    std::ofstream(service->Outbox() / ("a" + std::to_string(i) + ".json"), std::ios::binary) << hostile[i];
  }
  Log(*service, 10, 3);
  ASSERT_TRUE(Until(*service, [&] { return service->QueuedBatches().empty() && !service->Sending(); }));
  EXPECT_EQ(collector.Names(), (std::vector<std::string>{"E10", "E11", "E12"}));
  for (const std::string& text : hostile) EXPECT_FALSE(AnalyticsCollector::IsValidBatch(text)) << text;
}

}  // namespace
