/*
 * Builds and rebuilds the engine that tests run on. Make creates it over the temporary folders
 * with a hand-driven clock, Restart replaces it on the same folders, and Step moves the clock and
 * runs frames.
 */
#include "support/EngineFixture.h"

#include <atomic>
#include <fstream>
#include <random>

#include "core/ObjectPooler.h"

namespace testsupport {

std::string PngHeader(uint32_t width, uint32_t height) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  auto be32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((v >> shift) & 0xff));
  };
  // The length of the header's data: 4 bytes of width, 4 of height and the 5 added below. Numbers
  // are big-endian, so a width of 1024 becomes 00 00 04 00.
  be32(13);
  bytes += "IHDR";
  be32(width);
  be32(height);
  bytes += std::string("\x08\x06\x00\x00\x00", 5);
  be32(0);  // checksum
  return bytes;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The random number keeps processes apart, the counter the objects within one.
  path_ = std::filesystem::temp_directory_path() /
          ("mosaro-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The overload with an error code does not throw for a file that cannot be removed.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

EngineTest::EngineTest() {
  contentDir_ = temp_.Path() / "content";
  dataDir_ = temp_.Path() / "data";
  std::filesystem::create_directories(contentDir_);
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  Make(true);
}

EngineTest::~EngineTest() { engine_.reset(); }

void EngineTest::Make(bool inMemoryPreferences) {
  auto source = std::make_unique<platform::ManualTimeSource>();
  // The engine takes over the clock; this pointer lets Step advance it and is renewed with each
  // engine.
  time_ = source.get();
  platform::EngineSettings settings;
  settings.contentDir = contentDir_;
  settings.dataDir = dataDir_;
  settings.seed = 12345;
  settings.inMemoryPreferences = inMemoryPreferences;
  settings.timeSource = std::move(source);
  settings.contentHost = contentHost_;
  settings.http.connectTimeoutSeconds = 2.0;
  settings.http.requestTimeoutSeconds = 5.0;
  engine_ = std::make_unique<platform::Engine>(std::move(settings));
}

void EngineTest::Restart(bool inMemoryPreferences) {
  engine_.reset();
  Make(inMemoryPreferences);
}

void EngineTest::UseContentHost(std::string address) {
  contentHost_ = std::move(address);
  Restart();
}

void EngineTest::Step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) {
    time_->Advance(dt);
    engine_->Frame();
  }
}

void EngineTest::WriteContent(std::string_view relative, std::string_view text) {
  const auto path = contentDir_ / std::filesystem::path(std::string(relative));
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace testsupport
