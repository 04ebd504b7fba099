// Every screen and dialog by keyboard alone, through the real key events: Tab reaches every
// control that can be pressed (those of the dialog in front only), each one shows the focus
// frame where the player sees it, Enter presses the focused control, and Escape closes a
// dialog that has a back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DesktopProviders.h"
#include "app/GameSetup.h"
#include "app/PlayCommand.h"
#include "app/SampleDialogs.h"
#include "app/ToolRun.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/WidgetEvents.h"
#include "services/Consent/ConsentScreen.h"
#include "support/EngineFixture.h"

namespace {

namespace App = Velonti::Mosaro::App;

struct ReachCase {
  const char* scene;
  const char* mode;
  const char* dialog;   // a sample dialog over the scene, or ""
  bool escapeCloses;    // the dialog has a back key
  bool sections = false;  // a page whose Tab walks its sections
  int wait = 20;          // frames after the dialog opened (an interstitial's close button comes late)
};

const glm::ivec2 kScreen{1280, 720};

// A path that names the control in a failure.
std::string PathOf(const platform::SceneObject& object) {
  std::string path = object.Name();
  for (const platform::SceneObject* at = object.Parent(); at; at = at->Parent()) path = at->Name() + "/" + path;
  return path;
}

// Whether the player sees the control: on the screen and inside its masks.
bool Shown(const platform::SceneObject& object) {
  platform::Rect box = platform::RectTransform::Of(const_cast<platform::SceneObject&>(object)).ScreenRect();
  box = box.Intersect(platform::Rect{glm::vec2(0.0f), glm::vec2(kScreen)});
  if (const auto clip = platform::MaskClip(object)) box = box.Intersect(*clip);
  return !box.Empty();
}

class KeyboardReach : public ::testing::Test {
 protected:
  void Open(const ReachCase& c) {
    options.contentDir = std::filesystem::path(MOSARO_BINARY_DIR) / "content";
    data = std::make_unique<testsupport::TempDir>();
    options.dataDir = data->Path();
    options.dataDirGiven = true;
    options.seed = 11;
    folder = std::make_unique<App::RunDataFolder>(options, "keyboard-reach");
    engine = App::MakeSimulatedEngine(options, *folder, time, kScreen, true);
    providers = std::make_unique<App::DesktopProviders>(*engine);  // the ads among them
    App::SetUpGame(*engine);
    if (std::string(c.dialog) != "consent") engine->Prefs().SetInt(Velonti::Mosaro::ConsentScreen::kConsentAcceptedKey, 1);
    ASSERT_TRUE(App::OpenScene(*engine, options.contentDir, c.scene, c.mode));
    Run(std::string(c.scene) == "game_scene" ? 150 : 60);
    OpenDialog(c);
  }
  void OpenDialog(const ReachCase& c) {
    if (!*c.dialog) return;
    ASSERT_TRUE(App::OpenSampleDialog(c.dialog, *c.mode ? c.mode : "endless"));
    Run(c.wait);
  }
  void TearDown() override {
    if (engine) {
      engine->Shutdown();
      App::TearDownGame(*engine);
    }
    providers.reset();
    engine.reset();
    folder.reset();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      time->Advance(1.0 / 30.0);
      engine->Frame();
    }
  }
  void Key(platform::Key key) {
    engine->Input().ScheduleKey(engine->Time().FrameCount() + 1, key);
    Run(3);
  }
  // The controls the keyboard should reach now.
  std::vector<platform::Selectable*> Reachable() const {
    std::vector<platform::Selectable*> all = platform::Selectable::AllActive();
    std::erase_if(all, [](const platform::Selectable* s) { return !s->IsInteractable(); });
    return all;
  }
  platform::SceneObject* Focused() const { return engine->Widgets().Selected(); }

  std::unique_ptr<testsupport::TempDir> data;
  App::Options options;
  std::unique_ptr<App::RunDataFolder> folder;
  platform::ManualTimeSource* time = nullptr;
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<App::DesktopProviders> providers;
};

TEST_F(KeyboardReach, EveryScreenAndDialogByTabAndEnter) {
  platform::log::SetConsoleLevel(platform::log::Level::Error);
  const ReachCase cases[] = {
      {"new_ui_scene", "", "", false, true},
      {"origin_menu", "", "", false, true},
      {"scrolled_tutorial_menu", "", "", false, true},
      {"game_scene", "endless", "", false},
      {"game_scene", "relaxation", "", false},
      {"game_scene", "collection:Basics_1", "", false},
      {"game_scene", "tutorial", "", false},
      {"game_scene", "endless", "question", false},
      {"game_scene", "endless", "notification", false},
      {"game_scene", "endless", "pause", true},
      {"game_scene", "endless", "settings", true},
      {"game_scene", "endless", "gameover", false},
      {"game_scene", "relaxation", "gameover", false},
      {"game_scene", "collection:Basics_1", "gameover", false},
      {"game_scene", "endless", "rewarded", true},
      {"game_scene", "endless", "interstitial", false, false, 30 * 8},
      {"game_scene", "endless", "pushquestion", false},
      {"new_ui_scene", "", "menusettings", true},
      {"new_ui_scene", "", "achievements", true},
      {"new_ui_scene", "", "leaderboards", true},
      {"new_ui_scene", "", "consent", false},
      {"new_ui_scene", "", "dailypanel", false, true},
      {"game_scene", "endless", "dailystart", false},
      {"game_scene", "endless", "dailygameover", false},
  };
  for (const ReachCase& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.mode + " " + c.dialog);
    TearDown();
    Open(c);
    if (HasFatalFailure()) return;
    const platform::SceneObject* front = platform::FocusScope::Holding();
    if (*c.dialog && std::string(c.dialog) != "dailypanel") {
      EXPECT_NE(front, nullptr) << "the dialog does not keep the keyboard";
    }

    const std::vector<platform::Selectable*> reachable = Reachable();
    EXPECT_FALSE(reachable.empty()) << "nothing to reach";
    std::set<platform::SceneObject*> visited;
    // Where the focus lands the player sees it (a page may glide there first) with its frame.
    auto check = [&](platform::SceneObject& focused) {
      EXPECT_TRUE(platform::FocusScope::Inside(focused, front)) << PathOf(focused) << " is behind the dialog";
      EXPECT_EQ(engine->Widgets().ShownFocus(), &focused) << "no frame on " << PathOf(focused);
      for (int i = 0; i < 90 && !Shown(focused); ++i) Run(1);
      EXPECT_TRUE(Shown(focused)) << PathOf(focused) << " has the focus where the player cannot see it";
    };
    for (size_t i = 0; i < reachable.size() + 1; ++i) {
      Key(platform::Key::Tab);
      platform::SceneObject* focused = Focused();
      ASSERT_NE(focused, nullptr) << "Tab focused nothing";
      check(*focused);
      visited.insert(focused);
    }
    if (c.sections) {
      // A page of sections: Tab goes from section to section, the arrows to the controls of a
      // section and to the page's own buttons.
      std::vector<platform::SceneObject*> open(visited.begin(), visited.end());
      while (!open.empty()) {
        platform::SceneObject* from = open.back();
        open.pop_back();
        for (const platform::Key arrow : {platform::Key::Left, platform::Key::Right, platform::Key::Up, platform::Key::Down}) {
          if (!from->ActiveInHierarchy()) break;
          engine->Widgets().SetSelectedByKeys(from);
          Key(arrow);
          platform::SceneObject* focused = Focused();
          if (!focused || visited.count(focused)) continue;
          check(*focused);
          visited.insert(focused);
          open.push_back(focused);
        }
      }
    }
    for (platform::Selectable* control : reachable) {
      EXPECT_TRUE(visited.count(&control->Object())) << PathOf(control->Object()) << " cannot be reached by the keys";
    }

    if (c.escapeCloses) {
      Key(platform::Key::Escape);
      EXPECT_NE(platform::FocusScope::Holding(), front) << "Escape left the dialog open";
      Key(platform::Key::Tab);  // what Enter presses now is the screen's
    }

    // Enter presses the focused control.
    platform::SceneObject* focused = Focused();
    ASSERT_NE(focused, nullptr);
    int presses = 0;
    bool pressable = true;
    if (auto* button = focused->GetComponent<platform::Button>()) {
      button->onClick.Subscribe([&] { ++presses; });
    } else if (auto* toggle = focused->GetComponent<platform::Toggle>()) {
      toggle->onValueChanged.Subscribe([&](bool) { ++presses; });
    } else {
      pressable = false;  // a slider or a drop-down: the arrows work it
    }
    if (pressable) {
      Key(platform::Key::Enter);
      EXPECT_EQ(presses, 1) << "Enter did not press " << PathOf(*focused);
    }

  }
}

}  // namespace
