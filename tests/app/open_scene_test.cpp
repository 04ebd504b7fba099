// Opening a scene directly (mosaro screenshot --scene, mosaro play): the scene shown, the mode to
// play it is given, and what the scene flow is told about the way there.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/PlayCommand.h"
#include "app/ToolRun.h"
#include "modes/BasicGameModeInfo.h"
#include "modes/GameModesController.h"
#include "modes/OriginsGameModeInfo.h"
#include "platform/base/Log.h"
#include "progress/BaseTitleModeInfo.h"
#include "progress/ProgressController.h"
#include "support/EngineFixture.h"
#include "ui/OriginsMenu.h"
#include "ui/OriginsPackButton.h"
#include "ui/OriginsPacksPanel.h"
#include "ui/ScenesController.h"

namespace {

namespace App = Velonti::Mosaro::App;
namespace M = Velonti::Mosaro;

// Opens scenes from a scene name and a mode string in a simulated engine, then checks the active
// scene, the chosen mode configuration and the target held by the scene flow. The order matters:
// the game is set up first, saved progress is written next if a case needs it, then OpenScene
// runs, and the game is torn down before its engine goes. ScenesController is reached through
// static calls, so its target can outlast an engine. In the table an empty string means nothing
// given or nothing expected.
struct OpenSceneCase {
  const char* scene;
  const char* mode;        // --mode ("" for none)
  const char* lastPlayed;  // the progress store's last played pack ("" for none)
  const char* modeInfo;    // the configuration chosen afterwards ("" for none)
  const char* target;      // the scene flow's TargetScene ("" for none)
};

TEST(OpenScene, ShowsTheSceneWithTheModeGivenOrTheOneLastChosen) {
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  const OpenSceneCase cases[] = {
      {"game_scene", "relaxation", "", "Relaxation", "game_scene"},
      {"game_scene", "", "Terra_2", "Terra_2", "game_scene"},
      {"game_scene", "", "", "Endless", "game_scene"},
      {"game_scene", "", "NoLongerShipped", "Endless", "game_scene"},
      // The loading screen with a mode is on its way into that game; without one, at the start.
      {"loading_scene", "collection:Basics_1", "", "Basics_1", "game_scene"},
      {"loading_scene", "", "", "", ""},
      {"new_ui_scene", "", "", "", "new_ui_scene"},
      {"origin_menu", "", "", "", "origin_menu"},
      {"scrolled_tutorial_menu", "tutorial", "", "Tutorial", "scrolled_tutorial_menu"},
  };
  for (const OpenSceneCase& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.mode + " " + c.lastPlayed);
    // A new folder for each case keeps the progress saved by one from deciding the mode of the
    // next.
    testsupport::TempDir data;
    App::Options options;
    options.contentDir = std::filesystem::path(MOSARO_BINARY_DIR) / "content";
    options.dataDir = data.Path();
    options.dataDirGiven = true;
    options.seed = 4;
    App::RunDataFolder folder(options, "open-scene");
    platform::ManualTimeSource* time = nullptr;
    const auto engine = App::MakeSimulatedEngine(options, folder, time, {640, 360}, true);
    App::SetUpGame(*engine);
    // Tests the first character, so "" skips saving. The pack must be in the store before
    // OpenScene runs: Terra_2 is then chosen, while NoLongerShipped ends at Endless, just as an
    // empty store does.
    if (*c.lastPlayed) {
      M::ProgressController saved;
      saved.LastPlayed = std::make_shared<M::BaseTitleModeInfo>();
      saved.LastPlayed->FileName = c.lastPlayed;
      saved.LastPlayed->ModeType = "OriginsGameModeInfo";
      ASSERT_TRUE(saved.Save());
    }
    ASSERT_TRUE(App::OpenScene(*engine, options.contentDir, c.scene, c.mode));
    EXPECT_EQ(engine->World().ActiveSceneName(), c.scene);
    // Null when no mode was chosen, as for loading_scene without a mode; the next line turns that
    // into the table's empty string.
    const M::BasicGameModeInfo* chosen = M::GameModesController::Instance().ModeInfo.Get();
    EXPECT_EQ(chosen ? chosen->Name() : std::string(), c.modeInfo);
    EXPECT_EQ(M::ScenesController::TargetScene().value_or(""), c.target);
    App::TearDownGame(*engine);
  }
}

// Asking for Terra_2 must list its whole collection, which is why the first button is Terra_1.
// Endless names no pack, so the menu stays on the collections, as it does without a mode.
TEST(OpenScene, TheCollectionMenuWithAPackShowsThePacksOfItsCollection) {
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  struct Case {
    const char* mode;
    bool packs;
    const char* firstPack;
  };
  for (const Case c : {Case{"collection:Terra_2", true, "Terra_1"}, Case{"", false, ""}, Case{"endless", false, ""}}) {
    SCOPED_TRACE(c.mode);
    // Clears the target left by an earlier case or test, as a new engine alone does not promise
    // to.
    M::ScenesController::Reset();
    testsupport::TempDir data;
    App::Options options;
    options.contentDir = std::filesystem::path(MOSARO_BINARY_DIR) / "content";
    options.dataDir = data.Path();
    options.dataDirGiven = true;
    App::RunDataFolder folder(options, "open-scene-packs");
    platform::ManualTimeSource* time = nullptr;
    const auto engine = App::MakeSimulatedEngine(options, folder, time, {640, 360}, true);
    App::SetUpGame(*engine);
    ASSERT_TRUE(App::OpenScene(*engine, options.contentDir, "origin_menu", c.mode));
    // The menu is examined only after three frames, 0.1 seconds of game time, so that it has run
    // its start and update steps.
    for (int frame = 0; frame < 3; ++frame) {
      time->Advance(1.0 / 30.0);
      engine->Frame();
    }
    auto* menu = engine->World().FindObjectOfType<M::UI::OriginsMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->CurrentMode(), c.packs ? M::UI::OriginsMenu::ShowMode::Levels : M::UI::OriginsMenu::ShowMode::Collections);
    if (c.packs) {
      // Stops the test here when there are no buttons, because front() on an empty vector is
      // undefined.
      ASSERT_FALSE(menu->packsPanel->buttons.empty());
      EXPECT_EQ(menu->packsPanel->buttons.front()->Set->Name(), c.firstPack);
    }
    // The picture leaves the recently played collections as they were.
    EXPECT_FALSE(engine->Prefs().HasKey("LastCollection"));
    App::TearDownGame(*engine);
  }
  // Leaves no target behind for tests that run later in the same program.
  M::ScenesController::Reset();
}

TEST(OpenScene, AModeOrSceneThatDoesNotExistOpensNothing) {
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  App::Options options;
  options.contentDir = std::filesystem::path(MOSARO_BINARY_DIR) / "content";
  App::RunDataFolder folder(options, "open-scene-bad");
  platform::ManualTimeSource* time = nullptr;
  const auto engine = App::MakeSimulatedEngine(options, folder, time, {640, 360}, true);
  App::SetUpGame(*engine);
  // Each call has just one bad part: here the scene exists and the mode does not, and in the next
  // the scene is the unknown one.
  EXPECT_FALSE(App::OpenScene(*engine, options.contentDir, "game_scene", "arcade"));
  EXPECT_FALSE(App::OpenScene(*engine, options.contentDir, "credits_scene", ""));
  // Still empty after both calls, so a bad mode must not leave even the existing game_scene open.
  EXPECT_EQ(engine->World().ActiveSceneName(), "");
  App::TearDownGame(*engine);
}

}  // namespace
