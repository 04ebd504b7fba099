// Content the game cannot run without is checked when a run starts: a fault names its file, and
// the run ends with status 1 instead of waiting on a screen that never comes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AutoplayCommand.h"
#include "app/ContentCheck.h"
#include "app/GameSetup.h"
#include "app/ToolRun.h"
#include "platform/base/Log.h"
#include "support/EngineFixture.h"

namespace {

namespace App = Velonti::Mosaro::App;
namespace fs = std::filesystem;

// Content folders are judged in two ways: by calling the check on an engine that has been set up,
// and by a whole autoplay run that has to stop because of it. The built content must give no
// fault. Each damage case copies that content into a temporary folder, spoils or removes one file
// there, and expects both ways to name it. The built folder is shared by the tests and is only
// read.
const fs::path kBuiltContent = fs::path(MOSARO_BINARY_DIR) / "content";

App::Options OptionsFor(const fs::path& content, const fs::path& data) {
  App::Options options;
  options.command = App::Command::Autoplay;
  options.autoplayMode = "endless";
  options.seed = 3;
  options.levels = 1;
  options.contentDir = content;
  options.dataDir = data;
  options.dataDirGiven = true;
  return options;
}

// The engine is set up but no frame is run, so the faults are found before any play. They are
// collected into a vector of their own before the game is torn down, and so remain usable after
// the engine is gone.
std::vector<App::ContentFault> FaultsOf(const fs::path& content, const fs::path& data) {
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  const App::Options options = OptionsFor(content, data);
  App::RunDataFolder folder(options, "content-check");
  platform::ManualTimeSource* time = nullptr;
  const auto engine = App::MakeSimulatedEngine(options, folder, time, {1280, 720});
  App::SetUpGame(*engine);
  std::vector<App::ContentFault> faults = App::CheckRequiredContent(*engine);
  App::TearDownGame(*engine);
  return faults;
}

TEST(ContentCheck, TheGamesOwnContentHasNoFault) {
  testsupport::TempDir data;
  const auto faults = FaultsOf(kBuiltContent, data.Path());
  // Each fault adds a failure of its own, so one run lists them all instead of stopping at the
  // first.
  for (const auto& fault : faults) ADD_FAILURE() << fault.file << ": " << fault.fault;
}

struct DamageCase {
  const char* name;
  // The path has no extension: the test adds ".json" to reach the file on disk, while the fault
  // and the error message are expected to use this shorter form.
  const char* file;      // under the content folder
  const char* contents;  // null: the file is taken away
  const char* fault;     // a part of the fault's text
};

class DamagedContentTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedContentTest, TheFaultNamesTheFileAndTheBotEndsWithStatus1) {
  const DamageCase& c = GetParam();
  testsupport::TempDir folder;
  const fs::path content = folder.Path() / "content";
  fs::copy(kBuiltContent, content, fs::copy_options::recursive);
  const fs::path damaged = content / (std::string(c.file) + ".json");
  // Guards the table against a wrong path. Removing a file that is not there raises no error, and
  // opening one for writing would create it, so the case would then damage nothing.
  ASSERT_TRUE(fs::exists(damaged));
  if (c.contents) {
    // The stream is a temporary that closes at the end of this statement, so the new contents are
    // written out before the check reads the file.
    std::ofstream(damaged, std::ios::trunc) << c.contents;
  } else {
    fs::remove(damaged);
  }

  const auto faults = FaultsOf(content, folder.Path() / "data");
  ASSERT_FALSE(faults.empty());
  // Only the first fault is compared, so the damaged file must be the first one reported; others
  // may follow.
  EXPECT_EQ(faults.front().file, c.file);
  EXPECT_NE(faults.front().fault.find(c.fault), std::string::npos) << faults.front().fault;

  testing::internal::CaptureStderr();
  std::ostringstream out;
  // The bot gets a data folder of its own, so nothing from the check above can affect its run.
  const App::AutoplayOutcome outcome = App::RunAutoplay(OptionsFor(content, folder.Path() / "bot"), out);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome.exitCode, 1);
  // No game may have been counted: the run has to end on the fault before the bot finishes a
  // puzzle.
  EXPECT_EQ(outcome.totals.games, 0);
  EXPECT_NE(errors.find("mosaro: the content file '" + std::string(c.file) + "' cannot be used"), std::string::npos) << errors;
}

// Three kinds of damage are told apart: a missing file, text that does not parse, such as an
// object cut short, and text that parses but has the wrong shape. "[1, 2]" is valid JSON, yet an
// array and not an object, so it has its own message.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedContentTest,
    ::testing::Values(DamageCase{"StyleSetCutShort", "Styles/EndlessStyleSet", "{\"type\": \"TileStyleSet\", ", "no valid JSON"},
                      DamageCase{"MainStyleMissing", "Styles/MainStyle", nullptr, "missing"},
                      DamageCase{"TutorialStyleSetNoObject", "Styles/TutorialStyleSet", "[1, 2]", "no JSON object"},
                      DamageCase{"QuestionDialogBroken", "UI/QuestionDialog", "{\"type\": ", "no valid JSON"},
                      DamageCase{"TutorialNoteMissing", "UI/TutorialNote", nullptr, "missing"},
                      DamageCase{"TutorialOverlayBroken", "UI/Hud/TutorialOverlay", "{]", "no valid JSON"},
                      DamageCase{"ReferencesHolderMissing", "UIReferencesHolder", nullptr, "missing"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
