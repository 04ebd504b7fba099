/*
 * Holds the one logger and its console sink, both built on first use. SetConsoleLevel changes the
 * sink and not the logger, so other sinks attached to the logger still receive lines the console
 * drops.
 */
#include "platform/base/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace platform::log {
namespace {

spdlog::level::level_enum ToSpd(Level level) {
  switch (level) {
    case Level::Info: return spdlog::level::info;
    case Level::Warning: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

std::shared_ptr<spdlog::sinks::sink>& ConsoleSink() {
  static std::shared_ptr<spdlog::sinks::sink> sink = [] {
    auto s = std::make_shared<spdlog::sinks::stderr_color_sink_st>();
    s->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    return s;
  }();
  return sink;
}

}  // namespace

spdlog::logger& Logger() {
  static spdlog::logger logger = [] {
    spdlog::logger l("mosaro", ConsoleSink());
    l.set_level(spdlog::level::info);
    // Warnings and errors are flushed at once, so they do not wait in a buffer.
    l.flush_on(spdlog::level::warn);
    return l;
  }();
  return logger;
}

void SetConsoleLevel(Level level) { ConsoleSink()->set_level(ToSpd(level)); }

}  // namespace platform::log
