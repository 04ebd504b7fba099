// The command line refuses values the game cannot use, and keeps the ones it can.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/EngineFixture.h"

namespace {

namespace App = Velonti::Mosaro::App;

// Word lists go through the real parser, and the tests look at the status, the message and the
// options on both sides of each limit. ParseQuietly captures standard error around the call, which
// keeps the test output quiet and lets a caller read the message. A table of refused cases drives
// one parameterised test; the other test feeds in the largest and smallest values that must still
// pass.
App::ParseResult ParseQuietly(std::vector<std::string> words, std::string* errors = nullptr) {
  std::vector<const char*> argv{"mosaro"};
  for (const std::string& word : words) argv.push_back(word.c_str());
  testing::internal::CaptureStderr();
  App::ParseResult result = App::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  // The capture has to be ended even when the caller wants no text, since a second one cannot
  // start while it is open.
  const std::string text = testing::internal::GetCapturedStderr();
  if (errors) *errors = text;
  return result;
}

struct RefusedCase {
  // It becomes the end of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  std::vector<std::string> words;
  const char* message;  // a part of what standard error says
};

class RefusedValueTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedValueTest, IsRefusedWithAMessageAndStatus2) {
  const RefusedCase& c = GetParam();
  std::string errors;
  const App::ParseResult parsed = ParseQuietly(c.words, &errors);
  // This stops the test before the next line would dereference an empty optional.
  ASSERT_TRUE(parsed.exitCode);
  EXPECT_EQ(*parsed.exitCode, 2);
  EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
}

// Several values lie just past an edge: 10000001 is one more than the largest frame count, and
// 18446744073709551616 is 2 to the power of 64, one more than an unsigned 64-bit seed can hold.
// The interval 1e308 is finite as a double but too large for a float.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedValueTest,
    ::testing::Values(
        RefusedCase{"NegativeFrames", {"--frames", "-1"}, "--frames"},
        RefusedCase{"NoFrames", {"--frames", "0"}, "--frames"},
        RefusedCase{"HugeFrames", {"--frames", "10000001"}, "from 1 to 10000000"},
        RefusedCase{"FramesNotANumber", {"--frames", "12x"}, "--frames"},
        RefusedCase{"SeedPastTheLargest", {"--seed", "18446744073709551616"}, "--seed"},
        RefusedCase{"NegativeSeed", {"autoplay", "--mode", "endless", "--seed", "-1"}, "--seed"},
        RefusedCase{"HugePressInterval", {"autoplay", "--mode", "endless", "--press-interval", "1e308"}, "--press-interval"},
        RefusedCase{"PressIntervalNotFinite", {"autoplay", "--mode", "endless", "--press-interval", "inf"}, "--press-interval"},
        RefusedCase{"PressIntervalNaN", {"autoplay", "--mode", "endless", "--press-interval", "nan"}, "--press-interval"},
        RefusedCase{"EmptyDataFolder", {"--data-dir", ""}, "--data-dir"},
        RefusedCase{"ScreenshotIntoAMissingFolder", {"screenshot", "--out", "/nonexistent/dir/x.png"}, "does not exist"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, TheLimitsThemselvesAreAccepted) {
  testsupport::TempDir folder;
  const std::string picture = (folder.Path() / "x.png").string();
  // The picture goes into a folder that exists, because a path into a missing folder is refused.
  const App::ParseResult parsed = ParseQuietly({"--frames", "10000000", "--seed", "18446744073709551615", "screenshot", "--out", picture});
  ASSERT_FALSE(parsed.exitCode);
  EXPECT_EQ(parsed.options.frames, 10'000'000u);
  // This is 2 to the power of 64 minus 1, so the seed must keep all 64 bits on its way through the
  // parser.
  EXPECT_EQ(parsed.options.seed, 18446744073709551615u);
  EXPECT_EQ(parsed.options.screenshotFile, picture);
  const App::ParseResult bot = ParseQuietly({"autoplay", "--mode", "endless", "--press-interval", "60", "--seed", "0"});
  ASSERT_FALSE(bot.exitCode);
  EXPECT_EQ(bot.options.pressInterval, 60.0f);
  EXPECT_EQ(bot.options.seed, 0u);
  // A picture in the current folder needs no folder of its own.
  EXPECT_FALSE(ParseQuietly({"screenshot", "--out", "x.png"}).exitCode);
}

}  // namespace
