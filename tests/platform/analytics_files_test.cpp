// The desktop reporting service's JSON-lines file with its rotation, and the crash reports a
// fatal signal leaves for the next run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/sdk/CrashReports.h"
#include "platform/sdk/JsonLinesReporting.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::JsonLinesReportingService;

// Writes events and crash reports into temporary folders and reads the resulting files back, so
// the checks rest on what is on disk and not on the state of the service. Event files are split
// into lines by this helper and parsed as JSON one line at a time, which makes a torn or wrongly
// split line show up as a failure. The crash tests take two ways to a report: a forked child that
// really dies of a signal, and texts handed straight to the parser.
std::vector<std::string> FileLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(JsonLinesReporting, EachEventIsOneJsonLineWithItsPropertiesInOrderTimeAndRun) {
  testsupport::TempDir data;
  JsonLinesReportingService service(data.Path(), "run1");
  // A fixed time makes the whole first line comparable as text.
  service.SetClock([] { return std::string("2027-01-02T03:04:05.678Z"); });
  // Hostile texts: quotes, a line break, a control character, invalid UTF-8.
  service.TrackEvent("Game_End", {{"gameEndReason", "Win"}, {"gameMode", "Dash"}});
  // The key with a line break, the control byte and the bytes that are not UTF-8 must all be made
  // fit for JSON; the empty key must survive as a property of its own.
  service.TrackEvent("Odd \"name\"\n", {{"a\nb", "\x01\xff\xfe tail"}, {"", ""}});
  service.TrackEvent("Empty", {});
  service.Flush();

  const auto lines = FileLines(data.Path() / "analytics" / "events.jsonl");
  // Three events give three lines only if the line breaks inside the second one were escaped.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            R"({"name":"Game_End","properties":{"gameEndReason":"Win","gameMode":"Dash"},"time":"2027-01-02T03:04:05.678Z","run":"run1"})");
  // The parser throws on invalid UTF-8, so getting past this line shows that the raw bytes were
  // not copied into the file.
  const auto odd = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(odd["name"], "Odd \"name\"\n");
  EXPECT_EQ(odd["properties"].size(), 2u);
  EXPECT_TRUE(odd["properties"].contains("a\nb"));
  // An event without properties has an empty object here, not null, so a reader can treat all
  // lines alike.
  EXPECT_EQ(nlohmann::json::parse(lines[2])["properties"], nlohmann::json::object());

  // A second service (the next run) appends.
  JsonLinesReportingService next(data.Path(), "run2");
  // The file is read next without a Flush, so the event has to be on disk when TrackEvent returns.
  next.TrackEvent("Game_Start", {});
  const auto after = FileLines(data.Path() / "analytics" / "events.jsonl");
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(nlohmann::json::parse(after[3])["run"], "run2");
  // The real clock can't be compared by value, so its text is held to the 24 characters of the
  // fixed form.
  EXPECT_EQ(JsonLinesReportingService::UtcNow().size(), std::string("2027-01-02T03:04:05.678Z").size());
}

TEST(JsonLinesReporting, TheFileIsRotatedBeforeItGrowsPastItsLimitAndOnlyTheNewestAreKept) {
  testsupport::TempDir data;
  // A line here takes 67 to 69 bytes with its line break, so five fit and a sixth would pass 400.
  // Three files then hold at most 15 of the 40 events, enough to force the oldest file out.
  constexpr std::uintmax_t kLimit = 400;
  JsonLinesReportingService service(data.Path(), "r", kLimit, /*keptFiles=*/2);
  service.SetClock([] { return std::string("t"); });
  const int events = 40;
  for (int i = 0; i < events; ++i) service.TrackEvent("Event_" + std::to_string(i), {{"index", std::to_string(i)}});

  EXPECT_TRUE(fs::exists(service.FilePath()));
  EXPECT_TRUE(fs::exists(service.RotatedPath(1)));
  EXPECT_TRUE(fs::exists(service.RotatedPath(2)));
  EXPECT_FALSE(fs::exists(service.RotatedPath(3)));
  // Newest last, across the kept files; every file within the limit and every line whole.
  std::vector<int> indices;
  // The highest number is the oldest file, so this order reads the events from old to new.
  for (const fs::path& file : {service.RotatedPath(2), service.RotatedPath(1), service.FilePath()}) {
    EXPECT_LE(fs::file_size(file), kLimit) << file;
    for (const std::string& line : FileLines(file)) indices.push_back(std::stoi(nlohmann::json::parse(line)["properties"]["index"].get<std::string>()));
  }
  ASSERT_FALSE(indices.empty());
  EXPECT_EQ(indices.back(), events - 1);
  // Steps of exactly one, also across the file borders, show that rotation neither loses nor
  // repeats an event.
  for (size_t i = 1; i < indices.size(); ++i) EXPECT_EQ(indices[i], indices[i - 1] + 1);
  EXPECT_GT(indices.front(), 0) << "the oldest events went with the oldest file";
}

TEST(JsonLinesReporting, AFolderThatCannotBeWrittenDropsTheEventsQuietly) {
  testsupport::TempDir data;
  // A file where the folder should be.
  std::ofstream(data.Path() / "analytics") << "not a folder";
  // The temporary stream above is closed at the end of its statement, so the blocking file exists
  // before the service starts.
  JsonLinesReportingService service(data.Path(), "r");
  service.TrackEvent("Game_Start", {});
  service.TrackEvent("Game_End", {});
  service.Flush();
  EXPECT_FALSE(fs::is_directory(data.Path() / "analytics"));
}

TEST(CrashReports, AFatalSignalInAChildLeavesAReportThatIsPendingUntilMarkedSent) {
  testsupport::TempDir data;
  // The handler is installed in the child alone, so the test process keeps its own signal handling
  // and survives to read the report.
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    platform::crash::InstallCrashHandler(data.Path(), "9.8.7", "childrun");
    std::raise(SIGSEGV);
    ::_exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Accepts death by signal as well as a nonzero exit code; just a normal exit with 0 fails.
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child died of its signal";

  auto pending = platform::crash::PendingCrashReports(data.Path());
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].signal, "11 SIGSEGV");
  EXPECT_EQ(pending[0].version, "9.8.7");
  EXPECT_EQ(pending[0].run, "childrun");
  // The frames differ between builds and machines, so only their presence is checked.
  EXPECT_FALSE(pending[0].backtrace.empty());
  EXPECT_EQ(pending[0].file.filename(), "crash-childrun.txt");

  EXPECT_TRUE(platform::crash::MarkCrashReportSent(pending[0]));
  EXPECT_TRUE(platform::crash::PendingCrashReports(data.Path()).empty());
  // Marking keeps the report under a new name with ".sent" added, and that name is no longer
  // listed as pending.
  EXPECT_TRUE(fs::exists(data.Path() / "crashes" / "crash-childrun.txt.sent"));
}

TEST(CrashReports, AnyFileContentGivesABoundedReport) {
  struct Case {
    std::string name;
    std::string text;
    std::string signal, version, run;
    // An upper bound, not the expected length; 0 demands an empty backtrace.
    size_t backtraceAtMost;
  };
  const std::string longLine(20000, 'x');
  // The binary text needs its explicit length because it begins with a zero byte. The huge version
  // line is cut from 20000 to 200 characters. In the last case "frame 1" has 7 characters, so a
  // carriage return left in the backtrace would break the bound.
  const std::vector<Case> cases = {
      {"empty", "", "", "", "", 0},
      {"binary", std::string("\0\xff\x01signal", 9) + "\n\x80\x81", "", "", "", 0},
      {"no backtrace", "signal 6 SIGABRT\nversion 1\nrun r\n", "6 SIGABRT", "1", "r", 0},
      {"huge", "signal 11 SIGSEGV\nversion " + longLine + "\nbacktrace\n" + longLine + "\n" + longLine, "11 SIGSEGV",
       std::string(200, 'x'), "", platform::crash::kMaxBacktraceChars},
      {"crlf", "signal 8 SIGFPE\r\nrun abc\r\nbacktrace\r\nframe 1\r\n", "8 SIGFPE", "", "abc", 7},
  };
  for (const Case& c : cases) {
    const auto report = platform::crash::ParseCrashReport(c.text);
    EXPECT_EQ(report.signal, c.signal) << c.name;
    EXPECT_EQ(report.version, c.version) << c.name;
    EXPECT_EQ(report.run, c.run) << c.name;
    EXPECT_LE(report.backtrace.size(), c.backtraceAtMost) << c.name;
  }
  // A missing folder has nothing pending; a large file is read only in part.
  testsupport::TempDir data;
  EXPECT_TRUE(platform::crash::PendingCrashReports(data.Path()).empty());
  fs::create_directories(data.Path() / "crashes");
  std::ofstream(data.Path() / "crashes" / "crash-big.txt") << "signal 11 SIGSEGV\nbacktrace\n" << std::string(1 << 20, 'y');
  std::ofstream(data.Path() / "crashes" / "notes.md") << "not a report";
  const auto pending = platform::crash::PendingCrashReports(data.Path());
  // Two files are in the folder, but notes.md doesn't count as a report.
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_LE(pending[0].backtrace.size(), platform::crash::kMaxBacktraceChars);
}

}  // namespace
