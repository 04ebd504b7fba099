#pragma once
// A test engine: manual clock, in-memory preferences, a temporary data and content folder, and
// a capture of every log line.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/LogCapture.h"
#include "platform/scene/Engine.h"

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The first bytes of a PNG of this size: enough for the content service to read its size (for
// texture tests that need no pixels).
std::string PngHeader(uint32_t width, uint32_t height);

class EngineTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  EngineTest();
  ~EngineTest() override;

  platform::Engine& Engine() { return *engine_; }
  platform::SceneGraph& World() { return engine_->World(); }
  platform::Clock& Time() { return engine_->Time(); }
  // Runs frames of dt seconds each.
  void Step(int frames = 1, double dt = kFrame);
  // Writes a file into the content folder (for resource tests).
  void WriteContent(std::string_view relative, std::string_view text);
  const std::filesystem::path& ContentDir() const { return contentDir_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  // Makes the engine anew on the same folders (preferences on file survive).
  void Restart(bool inMemoryPreferences = true);
  // Makes the engine anew with this content host address (empty: the built-in host) and
  // short network time-outs.
  void UseContentHost(std::string address);

  platform::log::LogCapture log;

 private:
  void Make(bool inMemoryPreferences);

  std::string contentHost_;
  TempDir temp_;
  std::filesystem::path contentDir_;
  std::filesystem::path dataDir_;
  platform::ManualTimeSource* time_ = nullptr;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace testsupport
