// mosaro challenges publish and show, and the global options after a subcommand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sstream>

#include "app/ChallengesCommand.h"
#include "app/CommandLine.h"
#include "platform/device/DeviceInfo.h"
#include "platform/storage/AtomicFile.h"
#include "support/EngineFixture.h"
#include "support/TestHttpServer.h"

namespace {

namespace App = Velonti::Mosaro::App;

// Command lines go through the real parser in process, and the challenge commands then run on the
// options it returns, so parsing and running are tested together. Parse puts the program name in
// front of the words and afterwards clears the language and date overrides on the shared
// DeviceInfo, so that nothing set there carries over into a later parse or test. The last test
// chains both commands: publish writes a site into a temporary folder, a local HTTP server hands
// it out, and show must print the same text for it as it does without a host.
App::ParseResult Parse(std::vector<std::string> words) {
  std::vector<const char*> argv{"mosaro"};
  // The pointers borrow the strings in words, so words must not change until ParseCommandLine has
  // returned. For {"achievements"} the argument count is 2.
  for (const std::string& word : words) argv.push_back(word.c_str());
  App::ParseResult result = App::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  platform::DeviceInfo::Current().SetLanguageOverride(std::nullopt);
  platform::DeviceInfo::Current().SetTodayOverride(std::nullopt);
  return result;
}

// Eight commands are each parsed twice, once with the global options in front and once behind,
// which makes sixteen command lines that must all give the same global values.
TEST(CommandLine, GlobalOptionsAreAcceptedAfterEverySubcommand) {
  const std::vector<std::string> globals = {"--data-dir", "/tmp/d", "--content-dir", "/tmp/c", "--seed", "7", "--lang", "de",
                                            "--headless", "--content-host", "http://127.0.0.1:9/x", "--today", "2021-03-05"};
  const std::vector<std::vector<std::string>> commands = {
      {"screenshot", "--mode", "endless", "--out", "x.png"},
      {"autoplay", "--mode", "endless"},
      {"play", "--mode", "relaxation"},
      {"levels", "check", "file.xml"},
      {"levels", "build", "file.xml", "--id", "3"},
      {"challenges", "show", "--month", "2021-03"},
      {"challenges", "publish", "--from", "2021-03", "--out", "/tmp/o"},
      {"achievements"},
  };
  for (const auto& command : commands) {
    for (bool after : {false, true}) {
      std::vector<std::string> words = after ? command : globals;
      // Both operands are const lvalues of the same type, so the conditional yields the vector
      // itself and not a copy. That is why begin and end belong to one container; with temporaries
      // they would come from two different ones.
      words.insert(words.end(), (after ? globals : command).begin(), (after ? globals : command).end());
      SCOPED_TRACE(::testing::PrintToString(words));
      const App::ParseResult parsed = Parse(words);
      // An empty exitCode means the command line was accepted and the command may run. The ASSERT
      // ends the whole test at the first refusal, and the trace above names the words that caused
      // it.
      ASSERT_FALSE(parsed.exitCode);
      EXPECT_EQ(parsed.options.dataDir, "/tmp/d");
      EXPECT_TRUE(parsed.options.dataDirGiven);
      EXPECT_EQ(parsed.options.contentDir, "/tmp/c");
      EXPECT_EQ(parsed.options.seed, 7u);
      EXPECT_EQ(parsed.options.language, "de");
      EXPECT_TRUE(parsed.options.headless);
      EXPECT_EQ(parsed.options.contentHost, "http://127.0.0.1:9/x");
      EXPECT_EQ(parsed.options.today, "2021-03-05");
    }
  }
}

TEST(CommandLine, TheContentHostComesFromTheEnvironmentUnlessGiven) {
  ::setenv("MOSARO_CONTENT_HOST", "file:///srv/mosaro", 1);
  // The variable is read during the parse, so each result belongs to the value set just before it.
  // The results are kept and compared only after the variable is unset, which leaves the
  // environment as later tests need it.
  const App::ParseResult fromEnvironment = Parse({"challenges", "show", "--month", "2021-03"});
  const App::ParseResult given = Parse({"--content-host", "https://example.org/m", "challenges", "show", "--month", "2021-03"});
  ::setenv("MOSARO_CONTENT_HOST", "gopher://nowhere", 1);
  testing::internal::CaptureStderr();
  // No word is given here, so the refusal can come only from the environment: its value is checked
  // like one given on the command line.
  const App::ParseResult bad = Parse({});
  testing::internal::GetCapturedStderr();
  ::unsetenv("MOSARO_CONTENT_HOST");
  EXPECT_EQ(fromEnvironment.options.contentHost, "file:///srv/mosaro");
  EXPECT_EQ(given.options.contentHost, "https://example.org/m");
  EXPECT_EQ(bad.exitCode, 2);
  // With neither the option nor the variable the host is an empty string. This parse has to come
  // after the unsetenv.
  EXPECT_EQ(Parse({}).options.contentHost, "");
}

TEST(CommandLine, BadValuesAndTwoCommandsAreRefused) {
  // The values are well formed but out of range as well as plainly wrong: February 2021 has 28
  // days, so the 30th is refused, and so are month 13 and day 32. The last entry names two
  // subcommands, each of them valid alone.
  const std::vector<std::vector<std::string>> bad = {
      {"--today", "2021-02-30"},
      {"--today", "tomorrow"},
      {"--content-host", "ftp://example.org"},
      {"challenges", "show", "--month", "2021-13"},
      {"challenges", "publish", "--from", "1999-12", "--out", "o"},
      {"challenges", "show", "--month", "2021-03", "--day", "32"},
      {"play", "--mode", "endless", "autoplay", "--mode", "endless"},
  };
  for (const auto& words : bad) {
    // GoogleTest allows one capture of standard error at a time, so each round must fetch its text
    // before the next begins. The text itself is dropped; only the status counts here.
    testing::internal::CaptureStderr();
    const App::ParseResult parsed = Parse(words);
    testing::internal::GetCapturedStderr();
    // The optional is compared as a whole. An accepted line has an empty exitCode, which is
    // unequal to 2, so it fails here without being dereferenced.
    EXPECT_EQ(parsed.exitCode, 2) << ::testing::PrintToString(words);
  }
}

TEST(ChallengesCommand, APublishedHostServedStaticallyShowsWhatTheBuiltInHostShows) {
  testsupport::TempDir dir;
  const std::string content = (std::filesystem::path(MOSARO_BINARY_DIR) / "content").string();
  // Two months from December 2021 cross the end of a year, so the year in the paths has to change
  // along with the month.
  App::ParseResult publish =
      Parse({"challenges", "publish", "--from", "2021-12", "--months", "2", "--out", (dir.Path() / "site").string(), "--content-dir", content});
  ASSERT_FALSE(publish.exitCode);
  std::ostringstream written, errors;
  ASSERT_EQ(App::RunChallengesPublish(publish.options, written, errors), 0) << errors.str();
  // The whole listing is compared, so its order counts too. The folder carries month and full
  // year, the file name month and two-digit year: December 2021 gives 12_2021 and 1221, the next
  // month 01_2022 and 0122.
  EXPECT_EQ(written.str(),
            "assets/mosaro/dailychallenges/12_2021_Mosaro/v3MonthChallengeSettings1221.js\n"
            "assets/mosaro/dailychallenges/12_2021_Mosaro/v3MonthChallenges1221.js\n"
            "assets/mosaro/dailychallenges/01_2022_Mosaro/v3MonthChallengeSettings0122.js\n"
            "assets/mosaro/dailychallenges/01_2022_Mosaro/v3MonthChallenges0122.js\n"
            "assets/mosaro/AssetBundles/Android/AutumnLook.manifest\n"
            "assets/mosaro/AssetBundles/Android/AutumnLook.txt\n"
            "assets/mosaro/AssetBundles/Android/ColorGlow.manifest\n"
            "assets/mosaro/AssetBundles/Android/ColorGlow.txt\n");
  // The bundles are the content's, byte for byte.
  for (const char* name : {"AutumnLook.manifest", "ColorGlow.txt"}) {
    EXPECT_EQ(platform::ReadFile(dir.Path() / "site/assets/mosaro/AssetBundles/Android" / name),
              platform::ReadFile(std::filesystem::path(content) / "served/AssetBundles/Android" / name))
        << name;
  }

  // Declared after dir, the server is destroyed before the folder it serves from is removed.
  testsupport::TestHttpServer server;
  server.ServeFolder(dir.Path() / "site");
  server.Start();
  // Output and errors come back as one text, so a failure can be printed whole. On success any
  // word on the error stream would also spoil the comparison and the JSON parse below.
  const auto show = [&](std::vector<std::string> words) {
    words.insert(words.end(), {"--content-dir", content});
    App::ParseResult parsed = Parse(words);
    EXPECT_FALSE(parsed.exitCode);
    std::ostringstream out, err;
    const int status = App::RunChallengesShow(parsed.options, out, err);
    return std::make_pair(status, out.str() + err.str());
  };
  const auto builtIn = show({"challenges", "show", "--month", "2022-01"});
  const auto served = show({"--content-host", server.Url(), "challenges", "show", "--month", "2022-01"});
  ASSERT_EQ(builtIn.first, 0) << builtIn.second;
  ASSERT_EQ(served.first, 0) << served.second;
  EXPECT_EQ(served.second, builtIn.second);
  // Equal text alone could also come from a show that ignored the host. The request count proves
  // that the server was asked.
  EXPECT_GE(server.Requests(), 2);

  const nlohmann::json month = nlohmann::json::parse(builtIn.second);
  EXPECT_EQ(month["month"], "2022-01");
  EXPECT_EQ(month["days"].size(), 31u);
  EXPECT_EQ(month["badges"].size(), 4u);
  EXPECT_EQ(month["badges"][3]["key"], "Diamond");
  // The milliseconds count from the Unix epoch: 1640995200 seconds is 2022-01-01 at midnight UTC,
  // so the first entry is the first day of the month.
  EXPECT_EQ(month["days"][0]["date_ms"], 1640995200000);
  EXPECT_EQ(month["days"][0]["challenges"].size(), 3u);

  const auto oneDay = show({"challenges", "show", "--month", "2022-01", "--day", "5", "--content-host", server.Url()});
  ASSERT_EQ(oneDay.first, 0);
  const nlohmann::json day = nlohmann::json::parse(oneDay.second);
  // With --day the array holds just the chosen day, so day 5 is at index 0 and not at index 4.
  ASSERT_EQ(day["days"].size(), 1u);
  EXPECT_EQ(day["days"][0]["day"], 5);

  // A month the host does not have.
  const auto missing = show({"challenges", "show", "--month", "2023-06", "--content-host", server.Url()});
  // Only 2021-12 and 2022-01 were published. The command line itself is valid, so the status is 1
  // for a failed run, not the 2 of a refused command line.
  EXPECT_EQ(missing.first, 1);
  EXPECT_NE(missing.second.find("cannot be loaded"), std::string::npos);
}

}  // namespace
