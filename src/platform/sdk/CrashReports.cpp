/*
 * Writes a report when a fatal signal arrives and reads such reports back in a later run.
 * InstallCrashHandler prepares the path, header and signal actions in advance, because the handler
 * can neither allocate nor format text with the usual library calls. The handler and
 * ParseCrashReport share one line format, so a change to either needs the other changed too.
 * PendingCrashReports lists the files and MarkCrashReportSent takes one off that list by renaming
 * it.
 */
#include "platform/sdk/CrashReports.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/base/Log.h"

namespace platform::crash {
namespace {

// The position in this list is also the index into previousActions, so both are walked together.
constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// What the handler may touch: fixed buffers filled in before any crash.
char crashPath[4096];
char crashHeader[512];
size_t crashHeaderLength = 0;
struct sigaction previousActions[kFatalSignals.size()];
bool crashInstalled = false;
// Stays set once a report has begun: a second fatal signal raised while writing skips straight to
// the earlier handler.
volatile std::sig_atomic_t crashInProgress = 0;

const char* CrashSignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
  }
  return "SIGNAL";
}

// A write may take only part of the text, so the rest is offered again; an error ends it and
// leaves a shorter report.
void CrashWrite(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<size_t>(written);
  }
}

void CrashWriteText(int fd, const char* text) { CrashWrite(fd, text, std::strlen(text)); }

// Only async-signal-safe calls from here on (backtrace was warmed up at install).
void OnFatalSignal(int signal) {
  if (!crashInProgress) {
    crashInProgress = 1;
    const int fd = ::open(crashPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      char number[16];
      int length = 0;
      // Digits come out last first: 10 gives '0', '1', which the reverse turns into "10". Stopping
      // at 15 leaves room for the terminator.
      for (int value = signal; value > 0 && length < 15; value /= 10) number[length++] = static_cast<char>('0' + value % 10);
      std::reverse(number, number + length);
      number[length] = '\0';
      CrashWriteText(fd, "signal ");
      CrashWriteText(fd, number);
      CrashWriteText(fd, " ");
      CrashWriteText(fd, CrashSignalName(signal));
      CrashWriteText(fd, "\n");
      // The header ends with the "backtrace" line, so the frames must follow it directly.
      CrashWrite(fd, crashHeader, crashHeaderLength);
      void* frames[64];
      const int count = ::backtrace(frames, 64);
      ::backtrace_symbols_fd(frames, count, fd);
      ::fsync(fd);
      ::close(fd);
    }
  }
  // Die as the process would have: the earlier handler (or the default one) gets the signal.
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    // The earlier action must be back before the raise, or the signal wouldn't reach it.
    if (kFatalSignals[i] == signal) ::sigaction(signal, &previousActions[i], nullptr);
  }
  ::raise(signal);
}

std::string CrashTrim(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

void InstallCrashHandler(const std::filesystem::path& dataRoot, const std::string& version, const std::string& runId) {
  const std::filesystem::path folder = dataRoot / kFolder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string path = (folder / ("crash-" + runId + ".txt")).string();
  // The terminator has to fit as well, so the longest usable path is 4095 characters.
  if (path.size() >= sizeof(crashPath)) {
    log::Warning("Crash reports are off: the data folder path is too long");
    return;
  }
  std::memcpy(crashPath, path.c_str(), path.size() + 1);
  // Cutting both values to 100 characters keeps the header within its buffer: 8 + 100 + 5 + 100 +
  // 11 = 224 of 512 bytes.
  const std::string header = "version " + version.substr(0, 100) + "\nrun " + runId.substr(0, 100) + "\nbacktrace\n";
  std::memcpy(crashHeader, header.data(), header.size());
  crashHeaderLength = header.size();
  // The first backtrace loads what it needs; a crash must not be the first.
  void* warm[4];
  ::backtrace(warm, 4);
  // Taking the signals over twice would save OnFatalSignal as its own earlier handler, and the
  // raise would come back to it.
  if (crashInstalled) return;
  struct sigaction action {};
  action.sa_handler = &OnFatalSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND puts the default action back on entry, so the same fault inside the handler ends
  // the process. SA_NODEFER leaves the signal unblocked, so the raise takes effect at once.
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (size_t i = 0; i < kFatalSignals.size(); ++i) ::sigaction(kFatalSignals[i], &action, &previousActions[i]);
  crashInstalled = true;
}

// Also replaces a handler that other code set after the install, since the saved actions are put
// back unconditionally.
void UninstallCrashHandler() {
  if (!crashInstalled) return;
  for (size_t i = 0; i < kFatalSignals.size(); ++i) ::sigaction(kFatalSignals[i], &previousActions[i], nullptr);
  crashInstalled = false;
}

// Header lines may come in any order and unknown ones are skipped; a repeated key keeps its last
// value. After "backtrace" the remaining lines are taken as frames, even if they look like header
// lines.
CrashReport ParseCrashReport(const std::string& text) {
  CrashReport report;
  std::istringstream lines(text);
  std::string line;
  bool inBacktrace = false;
  while (std::getline(lines, line)) {
    line = CrashTrim(std::move(line));
    if (inBacktrace) {
      // Tested before the line is added, so the text can run over: 3990 characters, a line break
      // and 50 more make 4041, which the resize below cuts to 4000.
      if (report.backtrace.size() >= kMaxBacktraceChars) break;
      if (!report.backtrace.empty()) report.backtrace += '\n';
      report.backtrace += line;
      continue;
    }
    // Skips the key and its space: "signal 11 SIGSEGV" is cut at 7, giving "11 SIGSEGV". Values
    // are limited to 200 characters.
    auto value = [&](std::string_view key) { return line.substr(std::min(line.size(), key.size() + 1)).substr(0, 200); };
    if (line.rfind("signal ", 0) == 0) report.signal = value("signal");
    else if (line.rfind("version ", 0) == 0) report.version = value("version");
    else if (line.rfind("run ", 0) == 0) report.run = value("run");
    else if (line == "backtrace") inBacktrace = true;
  }
  if (report.backtrace.size() > kMaxBacktraceChars) report.backtrace.resize(kMaxBacktraceChars);
  return report;
}

std::vector<CrashReport> PendingCrashReports(const std::filesystem::path& dataRoot) {
  std::vector<CrashReport> reports;
  const std::filesystem::path folder = dataRoot / kFolder;
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& path = it->path();
    // A sent report ends in ".txt.sent", whose extension is ".sent", so it is passed over here.
    if (it->is_regular_file(error) && path.extension() == ".txt") files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    // At most 5024 bytes are read, however large the file is. One that can't be opened still gives
    // a report, with empty fields and its path.
    std::string text(kMaxBacktraceChars + 1024, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    CrashReport report = ParseCrashReport(text);
    report.file = path;
    reports.push_back(std::move(report));
  }
  return reports;
}

bool MarkCrashReportSent(const CrashReport& report) {
  std::error_code error;
  std::filesystem::path sent = report.file;
  sent += ".sent";
  std::filesystem::rename(report.file, sent, error);
  if (error) log::Warning("Crash report '{}' could not be marked sent: {}", report.file.string(), error.message());
  return !error;
}

}  // namespace platform::crash
