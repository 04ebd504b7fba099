// The daily challenges' month data: loading a cached month (31 day files) and generating a
// month, each against a plain JSON parse of the same bytes; and a frame with a download in
// flight from a slow server against an idle frame.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "BenchEngine.h"
#include "challenges/MonthChallengesInfo.h"
#include "challenges/MonthGenerator.h"
#include "platform/content/Resources.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/Base64.h"

namespace {

using namespace Velonti::Mosaro;

// Built on the first call and shared afterwards. The benchmarks call it before their timed loops,
// so reading the content folder is not part of their figures.
const MonthGenerator& Generator() {
  static const MonthGenerator generator = [] {
    platform::Resources content(std::filesystem::path(MOSARO_SOURCE_DIR) / "content");
    std::string error;
    return *MonthGenerator::FromContent(content, error);
  }();
  return generator;
}

// An engine whose data folder holds March 2021 in the caches.
struct CachedMonth {
  std::filesystem::path folder;
  std::unique_ptr<platform::Engine> engine;
  // Points into the clock that the engine owns, so it is valid only while the engine lives.
  platform::ManualTimeSource* time = nullptr;
  platform::Component* owner = nullptr;
  std::vector<std::string> texts;  // the JSON texts of the cache files

  CachedMonth() {
    // mkdtemp overwrites the X's in place, which is why the name is a writable array and not a
    // pointer to a literal. Each fixture gets a folder of its own.
    char name[] = "/tmp/mosaro-bench-month-XXXXXX";
    folder = ::mkdtemp(name);
    auto clock = std::make_unique<platform::ManualTimeSource>();
    time = clock.get();
    platform::EngineSettings settings;
    settings.contentDir = folder;
    settings.dataDir = folder;
    settings.inMemoryPreferences = true;
    settings.timeSource = std::move(clock);
    platform::log::SetConsoleLevel(platform::log::Level::Error);
    engine = std::make_unique<platform::Engine>(std::move(settings));
    auto& info = MonthChallengesInfo::Instance();
    MonthChallengeSettings month = Generator().Settings(2021, 3);
    month.SetMonth(DateTimeHelper::LocalTime(2021, 3, 15, 12));
    info.SaveMonthProggress(month, engine->Data());
    // Each text is kept as it is saved: one for the month and one for each day, which makes 32 for
    // a full March.
    texts.push_back(month.ToJson().dump());
    for (const DailyInfo& day : Generator().Challenges(2021, 3).DailyChallenges) {
      info.saveDailyInfo(day, engine->Data());
      texts.push_back(day.ToJson().dump());
    }
    owner = &engine->World().CreateObject("Loader").AddComponent<platform::Component>();
  }
  // The engine goes first because the folder is its data folder. The error code overload keeps a
  // failed removal from throwing out of the destructor.
  ~CachedMonth() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

void BM_LoadCachedMonth(benchmark::State& state) {
  CachedMonth month;
  auto& info = MonthChallengesInfo::Instance();
  for (auto _ : state) {
    // The instance is shared by the whole process, so what the previous iteration loaded is
    // dropped before the next load starts.
    info.DailyInfos.clear();
    info.Month = {};
    const auto load = month.owner->StartRoutine(info.LoadMonthChallenges(DateTimeHelper::LocalTime(2021, 3, 15, 12), *month.engine));
    // Runs frames until the routine ends, so the measured time includes those engine frames. The
    // clock moves only by Advance, so a step of 1/60 s involves no real waiting.
    while (load.IsRunning()) {
      month.time->Advance(1.0 / 60.0);
      month.engine->Frame();
    }
    benchmark::DoNotOptimize(info.DailyInfos.size());
  }
  // March has 31 days. The check comes after the loop, so it costs no measured time and sees the
  // result of the last iteration.
  if (info.DailyInfos.size() != 31) state.SkipWithError("the month did not load from its caches");
}
BENCHMARK(BM_LoadCachedMonth)->Unit(benchmark::kMillisecond);

// The reference: parsing the same JSON texts, without Base64, files or records.
void BM_ParseCachedMonthJson(benchmark::State& state) {
  // Writing the caches happens here, outside the loop; the loop touches only the texts in memory.
  CachedMonth month;
  for (auto _ : state) {
    for (const std::string& text : month.texts) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  }
}
BENCHMARK(BM_ParseCachedMonthJson)->Unit(benchmark::kMillisecond);

// Makes both files in each iteration, the same pair that BM_ParseGeneratedMonthJson parses, so the
// two times can be compared.
void BM_GenerateMonth(benchmark::State& state) {
  const MonthGenerator& generator = Generator();
  for (auto _ : state) {
    benchmark::DoNotOptimize(generator.ChallengesFile(2021, 3));
    benchmark::DoNotOptimize(generator.SettingsFile(2021, 3));
  }
}
BENCHMARK(BM_GenerateMonth)->Unit(benchmark::kMillisecond);

void BM_ParseGeneratedMonthJson(benchmark::State& state) {
  const std::string challenges = Generator().ChallengesFile(2021, 3);
  const std::string settings = Generator().SettingsFile(2021, 3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(nlohmann::json::parse(challenges));
    benchmark::DoNotOptimize(nlohmann::json::parse(settings));
  }
}
BENCHMARK(BM_ParseGeneratedMonthJson)->Unit(benchmark::kMillisecond);

// One frame while a download trickles in from a slow server (a chunk every 20 ms), against the
// same frame with nothing in flight: the frame never waits on the network.
void FrameLoop(benchmark::State& state, bool download) {
  httplib::Server server;
  server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
      // The offset counts the bytes already sent. At exactly 65,536 the test still fails, so one
      // more chunk goes out: 257 chunks of 256 bytes, 65,792 bytes in all, taking at least 5.1
      // seconds.
      if (offset > 64 * 1024) {
        sink.done();
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const std::string chunk(256, 'x');
      return sink.write(chunk.data(), chunk.size());
    });
  });
  // Binding before the thread starts makes the port known for the request's address; the system
  // picks a free one.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  platform::ManualTimeSource* time = nullptr;
  auto engine = bench::MakeEngine(&time);
  std::shared_ptr<platform::HttpRequest> request;
  for (auto _ : state) {
    // Keeps at most one download in flight: the first iteration starts it, and a new one follows
    // only when the last is done.
    if (download && (!request || request->IsDone())) {
      request = engine->Net().Get("http://127.0.0.1:" + std::to_string(port) + "/slow");
    }
    time->Advance(1.0 / 60.0);
    engine->Frame();
  }
  // The client side is released before the server stops. The thread returns from listening only
  // after stop, and it must be joined before its std::thread object is destroyed.
  request.reset();
  engine.reset();
  server.stop();
  thread.join();
}
void BM_FrameIdle(benchmark::State& state) { FrameLoop(state, false); }
void BM_FrameWithSlowDownload(benchmark::State& state) { FrameLoop(state, true); }
// Both benchmarks run a fixed 2,000 frames, about 33 seconds on the manual clock, so they cover
// the same simulated time.
BENCHMARK(BM_FrameIdle)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_FrameWithSlowDownload)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
