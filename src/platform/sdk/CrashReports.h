#pragma once
// Crash reports: once installed, a fatal signal (segmentation fault, bus error, illegal
// instruction, floating-point error, abort) writes a short report to the crash folder before
// the process dies as it would have:
//   signal 11 SIGSEGV
//   version 0.1.0
//   run 9f2c04aa51e0b7d3
//   backtrace
//   ./mosaro(+0x1234)[0x55...]
//   ...
// The next run reads the reports not yet sent, sends each one and marks it sent (the file is
// renamed to end in ".sent"). Report files are read as outside data: a file of any content
// gives a report, truncated to a sane size.
#include <filesystem>
#include <string>
#include <vector>

namespace platform::crash {

inline constexpr const char* kFolder = "crashes";

// Installs the handlers, writing to dataRoot/crashes/crash-<run>.txt. Installing again
// replaces the target; the handlers of the signals are chained (the earlier handler runs after
// the report is written).
void InstallCrashHandler(const std::filesystem::path& dataRoot, const std::string& version, const std::string& runId);
// Puts the earlier handlers back.
void UninstallCrashHandler();

struct CrashReport {
  std::filesystem::path file;
  std::string signal;     // "11 SIGSEGV"
  std::string version;
  std::string run;
  std::string backtrace;  // the frames, one per line
};

// The longest backtrace text a report keeps.
inline constexpr size_t kMaxBacktraceChars = 4000;

// The reports in dataRoot/crashes that were not sent yet, oldest name first.
std::vector<CrashReport> PendingCrashReports(const std::filesystem::path& dataRoot);
// Reads one report's text.
CrashReport ParseCrashReport(const std::string& text);
// Renames the report's file so it is not sent again; false (logged) when that fails.
bool MarkCrashReportSent(const CrashReport& report);

}  // namespace platform::crash
