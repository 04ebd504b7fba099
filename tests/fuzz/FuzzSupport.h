#pragma once
// What the fuzz targets share: the input as text, and a quiet headless engine (temporary data
// and content folders, in-memory preferences, no log output) for parsers that need one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/scene/Engine.h"

namespace fuzzsupport {

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The engine of this fuzz process, made on first use and kept for the whole run (each input
// must leave it as it found it). Its folders are removed when the process ends.
platform::Engine& QuietEngine();

// Quiets the log for good: formatting log lines would cost more than most inputs take to parse.
void QuietLog();

// A new temporary folder, removed when the process ends.
std::filesystem::path TemporaryFolder(std::string_view prefix);

// Runs the frames that finish deferred destructions.
void Settle(platform::Engine& engine, int frames = 1);

// Stops the run with a message when a property of the parser does not hold (libFuzzer then
// keeps the input as a crash).
[[noreturn]] void Fail(std::string_view what);

}  // namespace fuzzsupport
