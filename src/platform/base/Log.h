#pragma once
// Logging with three levels. Every line goes through one logger, so a test can capture
// what the game says (see LogCapture).
#include <spdlog/spdlog.h>

#include <string>
#include <string_view>

namespace platform::log {

enum class Level { Info, Warning, Error };

// The engine's logger (created on first use, writing to standard error).
spdlog::logger& Logger();

// Lowers or raises what reaches standard error; capture sinks always see everything.
void SetConsoleLevel(Level level);

template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Logger().info(format, std::forward<Args>(args)...);
}
template <typename... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
  Logger().warn(format, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Logger().error(format, std::forward<Args>(args)...);
}

}  // namespace platform::log
