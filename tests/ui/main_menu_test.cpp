// The main menu through its own layout: where the page opens for each transition record, Tab
// gliding through the active sections and a drag or a wheel turn stopping the glide, the
// tutorial coming first until it was passed, the how-to-play and collection buttons, the quit
// question on the back key, the daily tile's date, and keeping a focused entry of a vertical
// list in view.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameHooks.h"
#include "board/CameraController.h"
#include "board/MainMenuInputManager.h"
#include "modes/GameModesController.h"
#include "modes/ModeAssetTypes.h"
#include "modes/TutorialInfo.h"
#include "platform/scene/Engine.h"
#include "platform/widgets/TextWidget.h"
#include "services/Analytics/AnalyticsController.h"
#include "ui/DailyChallengeHolder.h"
#include "ui/DialogHeader.h"
#include "ui/EventSensitiveScrollRect.h"
#include "ui/MenuSections.h"
#include "ui/ScenesController.h"
#include "ui/ScrollableMainMenu.h"
#include "ui/ScrollableTutorial.h"
#include "ui/SelectableGroup.h"
#include "ui/SelectionItem.h"
#include "ui/SimpleQuestionDialog.h"
#include "ui/UIManager.h"
#include "ui/ViewsFixture.h"

namespace {

namespace MM = Velonti::Mosaro;
namespace MMUI = Velonti::Mosaro::UI;
using MMPoint = MM::MainMenuTransitionInfo::MenuPoint;

// A component to run the scene flow's routines on before the menu exists.
class MainMenuTestRunner : public platform::Component {};

// Opens the shipped menu layout in a scene made by hand and drives it with scheduled input.
// Choices are judged by the target and the record left in ScenesController, as no game scene is
// ever loaded.
class MainMenuTest : public testsupport::EngineTest {
 protected:
  MainMenuTest() {
    namespace fs = std::filesystem;
    // The controller's state is static, so a target or record from another test would otherwise be
    // read by this one; the destructor clears it again for the next.
    MM::ScenesController::Reset();
    viewstest::CopyDialogContent(ContentDir());
    fs::copy(fs::path(MOSARO_SOURCE_DIR) / "content" / "Modes", ContentDir() / "Modes", fs::copy_options::recursive);
    // The tiles' pictures, when the content has been built.
    const fs::path pictures = fs::path(MOSARO_BINARY_DIR) / "content" / "textures" / "backdrops";
    // Without an error code the copy throws when its source is missing, hence the check first.
    if (fs::exists(pictures)) fs::copy(pictures, ContentDir() / "textures" / "backdrops", fs::copy_options::recursive);
    viewstest::RegisterDialogTypes(Engine());
    MM::RegisterModeAssetTypes(Engine().Content());
    const char* keys[] = {"QuitGame", "Yes", "No"};
    // Each key's text is the key in square brackets, so a test can tell a text that went through
    // localization from a bare key.
    viewstest::WriteTestLocalization(ContentDir(), Engine(), viewstest::BracketedKeyTexts(keys));
    // The loading scene stands in empty: a transition's record and target are what count here.
    World().RegisterScene(MM::ScenesController::SCENE_LOADING, [](platform::SceneGraph&) {});
    MM::GameHooks::Of(platform::Engine::Current().World()).Today = [] { return std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::March, std::chrono::day{7}}; };
  }
  ~MainMenuTest() override {
    MM::ScenesController::Reset();
  }

  // A transition to the main menu carrying the record, as a game or another menu makes it.
  void ArriveWith(std::shared_ptr<MM::ScenesTransitionInfo> record) {
    auto& runner = World().CreateObject("Runner").AddComponent<MainMenuTestRunner>();
    // The handle turns false when the runner is destroyed, which shows that the scene was
    // replaced; the raw reference could not be asked that.
    platform::Handle<MainMenuTestRunner> alive(&runner);
    runner.StartRoutine(MM::ScenesController::LoadMainMenuScene(std::move(record)));
    // The runner goes with the scene the loading scene replaces.
    for (int i = 0; i < 20 && alive; ++i) Step();
    ASSERT_FALSE(alive);
    // The loading scene is registered empty, so the flow stops here with the record still waiting
    // for the menu.
    ASSERT_EQ(World().ActiveSceneName(), MM::ScenesController::SCENE_LOADING);
  }

  // The menu scene's parts (input manager, analytics, canvas, camera, the menu layout), up to
  // the end of its first frame.
  void OpenMenu(glm::ivec2 screen = {1920, 1080}) {
    // These pointers are overwritten at each opening, and they dangle once the world is emptied;
    // the tests that loop open a new menu before using them again.
    input = &World().CreateObject("Input").AddComponent<MM::MainMenuInputManager>();
    World().CreateObject("AnalyticsController").AddComponent<MM::Analytics::AnalyticsController>();
    camera = &World().CreateObject("Main Camera").AddComponent<MM::CameraController>();
    // With a limit of 10 the camera travels from -10 to 10, a span of 20 that the parallax check
    // relies on.
    camera->Limit = 10.0f;
    platform::Canvas& canvas = viewstest::MakeRootCanvas(Engine());
    Engine().Input().SetScreenSize(screen);
    const platform::ObjectTemplate* layout = Engine().Content().LoadTemplate("UI/MainMenu");
    ASSERT_NE(layout, nullptr);
    menu = layout->Instantiate(World(), &canvas.Object()).GetComponent<MMUI::ScrollableMainMenu>();
    ASSERT_NE(menu, nullptr);
    // The camera is handed over before the first frame, so that it already follows the page's
    // opening position.
    menu->CameraController = camera;
    Step();
    ASSERT_NE(menu->MainScroll.Get(), nullptr);
  }

  platform::SceneObject& Find(const char* path) {
    platform::SceneObject* found = menu->Object().FindChild(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  platform::SceneObject& Section(const char* name) {
    platform::SceneObject* found = Find("Scroll/Viewport/Content").FindChild(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  platform::SceneObject& Tile(const char* name) {
    platform::SceneObject* found = Find("Scroll/Viewport/Content/ModeSelectors/Tiles").FindChild(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  // 0 is the left end of the page and 1 the right end.
  float Position() { return menu->MainScroll->HorizontalNormalizedPosition(); }

  // The click is scheduled for the coming frame, since input is read as frames run; the second
  // step leaves a frame for what it sets off.
  void Click(const platform::SceneObject& object) {
    Engine().Input().ScheduleClick(Time().FrameCount() + 1, viewstest::ScreenCenter(object));
    Step(2);
  }
  void PressKey(platform::Key key) {
    Engine().Input().ScheduleKey(Time().FrameCount() + 1, key);
    Step();
  }
  // Tab, then the frames of the glide it starts.
  void TabAndGlide() {
    PressKey(platform::Key::Tab);
    for (int i = 0; i < 400 && menu->SmoothScrollRunning(); ++i) Step();
    ASSERT_FALSE(menu->SmoothScrollRunning());
  }
  // Hidden questions still in the list are skipped, so a dialog that has been answered counts as
  // gone.
  MMUI::SimpleQuestionDialog* OpenQuestion() {
    for (const auto& modal : MMUI::UIManager::Instance().ModalViews()) {
      if (auto* found = dynamic_cast<MMUI::SimpleQuestionDialog*>(modal.Get()); found && found->IsVisible()) return found;
    }
    return nullptr;
  }

  MM::MainMenuInputManager* input = nullptr;
  MM::CameraController* camera = nullptr;
  MMUI::ScrollableMainMenu* menu = nullptr;
};

// The page is 5760 wide in a 1920 viewport: the mode tiles start the page, the daily panel is
// half-way, the tutorial panel ends it.
struct MainMenuOpening {
  const char* name;
  std::shared_ptr<MM::ScenesTransitionInfo> record;
  // The expected scroll value. The page can travel 5760 - 1920 = 3840, so the daily panel, one
  // screen in, sits at 1920 / 3840 = 0.5.
  float position;
};

TEST_F(MainMenuTest, OpensAtThePartTheTransitionRecordNames) {
  auto daily = std::make_shared<MM::DailyMainMenuTransitionInfo>();
  // Coins have to be earned for the month meter to have something to fill; the last check of the
  // loop looks for that.
  daily->EarnedCoins = 7;
  const std::vector<MainMenuOpening> cases = {
      {"none", nullptr, 0.0f},
      {"another record", MM::OriginTransitionInfo::CollectionsMode(), 0.0f},
      {"tutorial panel", MM::MainMenuTransitionInfo::TutorialPickerPoint(), 1.0f},
      {"daily panel", daily, 0.5f},
      {"mode picker after the tutorial panel", MM::MainMenuTransitionInfo::ModePickerPoint(), 0.0f},
  };
  // The cases share one world and run in order, so each also shows that the menu before it left
  // nothing behind; the last one must open at the start right after cases that opened elsewhere.
  for (const auto& opening : cases) {
    SCOPED_TRACE(opening.name);
    ArriveWith(opening.record);
    OpenMenu();
    EXPECT_NEAR(Position(), opening.position, 1e-4f);
    // The backdrop camera follows: -Limit at the left end, +Limit at the right end.
    EXPECT_NEAR(camera->ParallaxPosition, opening.position * 20.0f - 10.0f, 1e-3f);
    auto* holder = Section("DailyChallengeHolder").GetComponent<MMUI::DailyChallengeHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->Object().ActiveInHierarchy());
    // The month loads; this test's content host has none, so the day is blocked.
    for (int i = 0; i < 300 && holder->IsLoading(); ++i) Step();
    // The wait above is capped at 300 frames, so a load that never ends fails here.
    EXPECT_FALSE(holder->IsLoading());
    Step(3);
    EXPECT_TRUE(Section("DailyChallengeHolder").FindChild("Blocker")->ActiveInHierarchy());
    // The coins of a finished challenge fill the month meter.
    ASSERT_NE(holder->monthMeter.Get(), nullptr);
    // The record is compared by identity, so the meter may fill for the daily case and must stay
    // still for the others.
    EXPECT_EQ(holder->monthMeter->IsFilling(), opening.record == daily);
  }
}

TEST_F(MainMenuTest, TabGlidesThroughTheActiveSectionsAndWraps) {
  OpenMenu();
  // The first Tab on a fresh menu selects the first section, which is already in view, so the
  // position stays at 0.
  TabAndGlide();
  EXPECT_EQ(menu->SelectedGroup(), Section("ModeSelectors").GetComponent<::SelectableGroup>());
  EXPECT_NEAR(Position(), 0.0f, 1e-4f);

  PressKey(platform::Key::Tab);
  // Gliding, a tenth of the way a frame.
  EXPECT_TRUE(menu->SmoothScrollRunning());
  // The target is known at once, while the position trails behind it: after one frame about 0.05
  // of the 0.5 is covered, which fits the bounds below.
  EXPECT_NEAR(menu->TargetScrollValue(), 0.5f, 1e-4f);
  EXPECT_GT(Position(), 0.0f);
  EXPECT_LT(Position(), 0.2f);
  for (int i = 0; i < 400 && menu->SmoothScrollRunning(); ++i) Step();
  EXPECT_NEAR(Position(), 0.5f, 1e-4f);
  EXPECT_EQ(menu->SelectedGroup(), Section("DailyChallengeHolder").GetComponent<::SelectableGroup>());

  TabAndGlide();
  EXPECT_NEAR(Position(), 1.0f, 1e-4f);
  // From the last section the next Tab goes back to the first.
  TabAndGlide();
  EXPECT_NEAR(Position(), 0.0f, 1e-4f);

  // An inactive section is passed over.
  Section("DailyChallengeHolder").SetActive(false);
  // The selection stood on the mode tiles, so skipping the hidden panel leads straight to the
  // tutorial.
  TabAndGlide();
  EXPECT_EQ(menu->SelectedGroup(), Section("TutorialPanel").GetComponent<::SelectableGroup>());
  EXPECT_NEAR(Position(), 1.0f, 1e-4f);
}

// Each case starts a glide from the first section towards the daily panel at 0.5 and interrupts it
// on the way.
TEST_F(MainMenuTest, ADragOrAWheelTurnStopsTheGlide) {
  OpenMenu();
  TabAndGlide();
  struct Stopper {
    const char* name;
    std::function<void(platform::InputService&, uint64_t)> script;
  };
  const glm::vec2 start(960.0f, 980.0f);  // empty page below the tiles
  const std::vector<Stopper> stoppers = {
      {"drag",
       [start](platform::InputService& in, uint64_t frame) {
         in.Schedule(frame, [start](platform::InputService& i) { i.MovePointer(start); i.PressButton(); });
         in.Schedule(frame + 1, [start](platform::InputService& i) { i.MovePointer(start + glm::vec2(40.0f, 0.0f)); });
         in.Schedule(frame + 2, [start](platform::InputService& i) { i.MovePointer(start + glm::vec2(80.0f, 0.0f)); });
         in.Schedule(frame + 3, [](platform::InputService& i) { i.ReleaseButton(); });
       }},
      {"wheel", [start](platform::InputService& in, uint64_t frame) {
         in.Schedule(frame, [start](platform::InputService& i) { i.MovePointer(start); i.Scroll(1.0f); });
       }},
  };
  for (const auto& stopper : stoppers) {
    SCOPED_TRACE(stopper.name);
    menu->ScrollToPosition(0.0f, false);
    PressKey(platform::Key::Tab);
    ASSERT_TRUE(menu->SmoothScrollRunning());
    stopper.script(Engine().Input(), Time().FrameCount() + 1);
    // Four frames cover the longest script, a drag of press, two moves and release; the wheel
    // needs only the first.
    Step(4);
    EXPECT_FALSE(menu->SmoothScrollRunning());
    const float stoppedAt = Position();
    EXPECT_LT(stoppedAt, 0.45f);
    Step(30);
    // A glide left alone closes a tenth of the gap each frame and would stand near 0.49 after some
    // 35 frames, so staying under 0.45 shows that it really ended.
    EXPECT_LT(Position(), 0.45f) << "the glide went on after it was stopped";
    // Back to the first section for the next case.
    menu->ScrollToPosition(0.0f, false);
    while (menu->SelectedGroup() != Section("ModeSelectors").GetComponent<::SelectableGroup>()) menu->SelectNextGroup();
  }
}

// Whether a lies wholly inside b (a pixel of rounding allowed).
bool Inside(const platform::Rect& a, const platform::Rect& b) {
  return a.min.x >= b.min.x - 1.0f && a.min.y >= b.min.y - 1.0f && a.max.x <= b.max.x + 1.0f && a.max.y <= b.max.y + 1.0f;
}
// Rectangles count as overlapping only when they share more than a pixel on both axes. Spans of 0
// to 100 and 99.5 to 200 merely touch, because 99.5 is not below 99.
bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.min.x < b.max.x - 1.0f && b.min.x < a.max.x - 1.0f && a.min.y < b.max.y - 1.0f && b.min.y < a.max.y - 1.0f;
}

TEST_F(MainMenuTest, EveryTabStopShowsItsWholeSectionAndNothingOfTheNextAtEveryWindowShape) {
  // Loading this scene clears away the previous menu, so that each window shape gets one built
  // from scratch.
  World().RegisterScene("empty", [](platform::SceneGraph&) {});
  // From a very wide window through 4:3 to tall phone shapes, since the sections have to be fitted
  // differently in each.
  const glm::ivec2 shapes[] = {{1920, 1080}, {1280, 720}, {1024, 768}, {2520, 1080}, {720, 1280}, {1080, 2400}};
  for (const glm::ivec2 shape : shapes) {
    SCOPED_TRACE(testing::Message() << shape.x << "x" << shape.y);
    World().LoadScene("empty");
    Step();
    OpenMenu(shape);
    Step(2);
    const platform::Rect view = platform::RectTransform::Of(Find("Scroll/Viewport")).ScreenRect();
    const platform::Rect buttons = platform::RectTransform::Of(Find("SettingsButton")).ScreenRect();
    // The names stand in Tab order: on a fresh menu the first Tab lands on the first of them, so
    // each pass of the loop meets the section it names.
    for (const char* name : {"ModeSelectors", "DailyChallengeHolder", "TutorialPanel"}) {
      SCOPED_TRACE(name);
      TabAndGlide();
      const platform::Rect shown = platform::RectTransform::Of(Section(name)).ScreenRect();
      EXPECT_TRUE(Inside(shown, view)) << "the section is cut off";
      EXPECT_NEAR(shown.Center().x, view.Center().x, 2.0f) << "the section is not centred";
      EXPECT_FALSE(Overlap(shown, buttons)) << "the section is under the settings button";
      // At least half the window's width or height: a section is a page, not a band.
      EXPECT_TRUE(shown.Width() >= 0.5f * view.Width() || shown.Height() >= 0.5f * view.Height());
      for (const char* other : {"ModeSelectors", "DailyChallengeHolder", "TutorialPanel"}) {
        if (std::string(other) == name) continue;
        // The neighbours must be wholly out of the viewport, or two sections would share the
        // screen.
        EXPECT_FALSE(Overlap(platform::RectTransform::Of(Section(other)).ScreenRect(), view)) << other << " shows beside it";
      }
    }
    // The title and the four mode tiles all on screen, none over another.
    TabAndGlide();
    std::vector<platform::Rect> parts = {platform::RectTransform::Of(Find("Scroll/Viewport/Content/ModeSelectors/Logo/Title")).ScreenRect()};
    for (const char* tile : {"EndlessTile", "CollectionTile", "RelaxationTile", "DailyTile"}) parts.push_back(platform::RectTransform::Of(Tile(tile)).ScreenRect());
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_TRUE(Inside(parts[i], view)) << "part " << i;
      // Starting at i + 1 compares each pair once, ten pairs for the title and four tiles.
      for (size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(Overlap(parts[i], parts[j])) << "parts " << i << " and " << j;
    }
  }
}

TEST_F(MainMenuTest, TheWheelAndADragComeToRestOnASection) {
  OpenMenu();
  auto* sections = Find("Scroll/Viewport/Content").GetComponent<MMUI::MenuSections>();
  ASSERT_NE(sections, nullptr);
  ASSERT_EQ(sections->Count(), 3);
  const glm::vec2 empty(300.0f, 1040.0f);  // the page above the sections
  // Waits until neither a snap nor a drag is running, then lets thirty more frames pass, so a page
  // that creeps on afterwards is caught.
  auto settle = [&] {
    for (int i = 0; i < 300 && (sections->Snapping() || menu->MainScroll->IsDragging()); ++i) Step();
    Step(30);
  };
  // A negative notch moves the page towards its end and a positive one towards its start.
  auto wheel = [&](float notches) {
    Engine().Input().Schedule(Time().FrameCount() + 1, [=](platform::InputService& in) {
      in.MovePointer(empty);
      in.Scroll(notches);
    });
    Step();
    settle();
  };
  auto drag = [&](float pixels) {
    const uint64_t frame = Time().FrameCount() + 1;
    auto& in = Engine().Input();
    in.Schedule(frame, [=](platform::InputService& i) { i.MovePointer(empty); i.PressButton(); });
    for (int k = 1; k <= 10; ++k) {
      // The way is split into ten equal moves, 15 pixels a frame for a drag of 150, the way a real
      // pointer would travel.
      in.Schedule(frame + k, [=](platform::InputService& i) { i.MovePointer(empty + glm::vec2(pixels * k / 10.0f, 0.0f)); });
    }
    // Held still before the release: no flick.
    in.Schedule(frame + 20, [](platform::InputService& i) { i.ReleaseButton(); });
    // Covers the press at the first frame up to the release twenty frames later.
    Step(21);
    settle();
  };
  struct Move {
    const char* name;
    std::function<void()> act;
    float restsAt;
  };
  // Order matters: each move starts where the one before came to rest. Sections are 1920 pixels
  // apart, so 150 pixels are too few to leave one while 700 carry the page on. Dragging right goes
  // back towards the start, and at either end the page stays put.
  const std::vector<Move> moves = {
      {"a notch towards the end", [&] { wheel(-1.0f); }, 0.5f},
      {"another", [&] { wheel(-1.0f); }, 1.0f},
      {"past the last section", [&] { wheel(-1.0f); }, 1.0f},
      {"a notch back", [&] { wheel(1.0f); }, 0.5f},
      {"a short drag glides back", [&] { drag(150.0f); }, 0.5f},
      {"a long drag goes on to the next", [&] { drag(700.0f); }, 0.0f},
      {"dragged past the start", [&] { drag(600.0f); }, 0.0f},
      {"a long drag the other way", [&] { drag(-700.0f); }, 0.5f},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.name);
    move.act();
    EXPECT_NEAR(Position(), move.restsAt, 1e-3f);
  }
  // A Tab glide takes over from a snap on its way.
  wheel(-1.0f);
  // Scheduled by hand because the wheel helper waits for the page to settle, and here the snap
  // must still be running when Tab is pressed.
  Engine().Input().Schedule(Time().FrameCount() + 1, [=](platform::InputService& in) { in.MovePointer(empty); in.Scroll(1.0f); });
  Step();
  ASSERT_TRUE(sections->Snapping());
  PressKey(platform::Key::Tab);
  // Snap and glide both move the same page; if the snap went on, the two would pull against each
  // other.
  EXPECT_FALSE(sections->Snapping());
}

// One press of a menu button and what it should leave behind: the target scene, the mode to play
// and the mode the tutorial leads on to.
struct MainMenuChoice {
  const char* name;
  bool tutorialPassed;
  const char* button;  // path under the menu
  const char* scene;
  const char* played;  // "tutorial", "Endless", "Relaxation" or nullptr (unchanged)
  const char* root;    // the tutorial's root: "Endless", "Relaxation", "" (none) or nullptr (not checked)
};

// Until the tutorial has been passed, endless and relaxation start the tutorial and remember
// themselves as its root; afterwards they start directly. Collections goes to its own menu without
// the detour, even the first time.
TEST_F(MainMenuTest, ChoosingAModeGoesThroughTheTutorialUntilItWasPassed) {
  const std::vector<MainMenuChoice> choices = {
      {"endless, first time", false, "Scroll/Viewport/Content/ModeSelectors/Tiles/EndlessTile", "game_scene", "tutorial", "Endless"},
      {"relaxation, first time", false, "Scroll/Viewport/Content/ModeSelectors/Tiles/RelaxationTile", "game_scene", "tutorial", "Relaxation"},
      {"relaxation, tutorial passed", true, "Scroll/Viewport/Content/ModeSelectors/Tiles/RelaxationTile", "game_scene", "Relaxation", nullptr},
      {"endless, tutorial passed", true, "Scroll/Viewport/Content/ModeSelectors/Tiles/EndlessTile", "game_scene", "Endless", nullptr},
      {"tutorial on its own", true, "Scroll/Viewport/Content/TutorialPanel/TutorialPlay", "game_scene", "tutorial", ""},
      {"collections", false, "Scroll/Viewport/Content/ModeSelectors/Tiles/CollectionTile", "origin_menu", nullptr, nullptr},
  };
  for (const auto& choice : choices) {
    SCOPED_TRACE(choice.name);
    MM::ScenesController::Reset();
    if (choice.tutorialPassed) {
      // The flag lives in the preferences, which outlast the menu, so each case writes or clears
      // it before opening.
      MM::TutorialInfo::SaveTutorialPassed(Engine().Prefs());
    } else {
      MM::TutorialInfo::Reset(Engine().Prefs());
    }
    // Cleared so that a choice which must not set a mode can be recognised by the null it leaves.
    MM::GameModesController::Instance().ModeInfo = nullptr;
    OpenMenu();
    MM::TutorialGameModeInfo* tutorial = menu->TutorialGameModeInfo.Get();
    MM::BasicGameModeInfo* endless = menu->DashGameModeInfo.Get();
    MM::BasicGameModeInfo* relaxation = menu->RelaxationGameModeInfo.Get();
    ASSERT_TRUE(tutorial && endless && relaxation);
    tutorial->SetRootGameInfo(endless);  // left from an earlier choice
    platform::SceneObject& button = Find(choice.button);
    // Brings the button's section into view at once, without a glide, because the click is aimed
    // at the button's place on the screen.
    menu->ScrollToChildTransform(&platform::RectTransform::Of(*button.Parent()), false);
    Click(button);
    Step(2);
    ASSERT_TRUE(MM::ScenesController::TargetScene().has_value());
    EXPECT_EQ(*MM::ScenesController::TargetScene(), choice.scene);
    const std::string played = choice.played ? choice.played : "";
    MM::BasicGameModeInfo* chosen = MM::GameModesController::Instance().ModeInfo.Get();
    // Turns the table's names into the loaded assets. An empty name gives null, which serves both
    // for "no mode set" and for a tutorial without a root.
    auto named = [&](const std::string& name) -> MM::BasicGameModeInfo* {
      if (name == "tutorial") return tutorial;
      if (name == "Endless") return endless;
      if (name == "Relaxation") return relaxation;
      return nullptr;
    };
    EXPECT_EQ(chosen, named(played));
    if (choice.root) {
      // For the tutorial on its own this expects null, so the root planted above must have been
      // cleared by the click.
      EXPECT_EQ(tutorial->GetRootGameInfo(), named(choice.root));
    }
    if (std::string(choice.scene) == "origin_menu") {
      // Collections shares its scene with other screens, so the record has to say which of them to
      // show.
      auto record = MM::ScenesController::RequestLoadInfo<MM::OriginTransitionInfo>();
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->ScreenMode, MM::OriginTransitionInfo::ShowMode::Collections);
    }
    // The chosen scene is only a target and never loads, so the old menu is removed by hand before
    // the next one opens.
    World().DestroyEverything();
    Step();
  }
}

TEST_F(MainMenuTest, HowToPlayButtonsOpenTheirModesBlock) {
  using Block = MMUI::ScrollableTutorial::TutorialBlock;
  const std::vector<std::pair<const char*, Block>> buttons = {
      {"TutorialOrigin", Block::OriginOverview}, {"TutorialRelaxation", Block::RelaxationOverview}, {"TutorialDash", Block::DashOverview}};
  for (const auto& [name, block] : buttons) {
    SCOPED_TRACE(name);
    // Starts from a block that none of the three buttons selects, so a button that does nothing
    // cannot pass by luck.
    MMUI::ScrollableTutorial::SelectedBlock = Block::DashControls;
    OpenMenu();
    // The buttons sit in the tutorial panel at the far end of the page, which must be on screen
    // for the clicks to land.
    menu->ScrollToPosition(1.0f, false);
    Step();
    platform::SceneObject* button = Section("TutorialPanel").FindChild(name);
    ASSERT_NE(button, nullptr);
    Click(*button);
    Step(2);
    EXPECT_EQ(MMUI::ScrollableTutorial::SelectedBlock, block);
    // Compared as an optional, so a target that was never set fails the check without being read.
    EXPECT_EQ(MM::ScenesController::TargetScene(), std::optional<std::string>("scrolled_tutorial_menu"));
    World().DestroyEverything();
    Step();
  }
}

// Quitting always takes a second step: both the back key and the quit button open a question, and
// only its "Yes" asks the engine to quit.
TEST_F(MainMenuTest, BackKeyAsksBeforeQuitting) {
  OpenMenu();
  PressKey(platform::Key::Escape);
  MMUI::SimpleQuestionDialog* question = OpenQuestion();
  ASSERT_NE(question, nullptr);
  // The brackets prove that the texts came through the localization table; title and body use the
  // same key.
  EXPECT_EQ(question->Title->Text(), "[QuitGame]");
  EXPECT_EQ(question->Text->Text(), "[QuitGame]");
  EXPECT_EQ(question->PositiveButtonText->Text(), "[Yes]");
  EXPECT_EQ(question->NegativeButtonText->Text(), "[No]");

  // Back again answers the question with "No": nothing quits.
  PressKey(platform::Key::Escape);
  // Leaves a second for the question to go, so that a quit requested late would show up as well.
  Step(60);
  EXPECT_EQ(OpenQuestion(), nullptr);
  EXPECT_FALSE(Engine().QuitRequested());

  // The quit button asks the same; "Yes" ends the game.
  Click(Find("QuitButton"));
  question = OpenQuestion();
  ASSERT_NE(question, nullptr);
  Step(60);
  Click(question->PositiveButton->Object());
  // Only the request is checked; the test's engine goes on running.
  EXPECT_TRUE(Engine().QuitRequested());
}

TEST_F(MainMenuTest, DailyTileShowsTodaysDate) {
  OpenMenu();
  platform::SceneObject& image = Find("Scroll/Viewport/Content/ModeSelectors/Tiles/DailyTile/Background/Mask/ModeImage");
  // Both texts follow from the day fixed in the fixture, 7 March 2026; the day is written without
  // a leading zero.
  EXPECT_EQ(image.FindChild("TextMonth")->GetComponent<platform::TextWidget>()->Text(), "March");
  EXPECT_EQ(image.FindChild("TextDay")->GetComponent<platform::TextWidget>()->Text(), "7");

  // A click on the daily tile brings the daily panel into view.
  Click(Tile("DailyTile"));
  EXPECT_NEAR(Position(), 0.5f, 1e-4f);
  // The other tiles set a scene to go to, while this one must stay in the menu.
  EXPECT_FALSE(MM::ScenesController::TargetScene().has_value());
}

// Follows the header's picture through hover, press, release and leaving, then through keyboard
// focus alone.
TEST_F(MainMenuTest, ModeTileHeaderFollowsThePointerAndTheFocus) {
  OpenMenu();
  // The daily tile: its click only scrolls the page (the others leave the scene).
  platform::SceneObject& tile = Tile("DailyTile");
  auto* header = tile.GetComponentInChildren<MMUI::DialogHeader>(true);
  ASSERT_NE(header, nullptr);
  auto* image = header->Object().GetComponent<platform::Image>();
  ASSERT_NE(image, nullptr);
  // The three pictures must be there first, or the comparisons below could pass on equal nulls.
  ASSERT_TRUE(header->Normal.texture && header->Highlighted.texture && header->Pressed.texture);
  auto shown = [&] { return image->sprite.texture; };
  const glm::vec2 over = viewstest::ScreenCenter(tile);
  // Runs one input action on the coming frame and steps through it, so the picture can be checked
  // after each single change.
  auto at = [&](std::function<void(platform::InputService&)> action) {
    Engine().Input().Schedule(Time().FrameCount() + 1, std::move(action));
    Step();
  };
  at([over](platform::InputService& in) { in.MovePointer(over); });
  EXPECT_EQ(shown(), header->Highlighted.texture);
  at([](platform::InputService& in) { in.PressButton(); });
  // The press wins over the hover, though the pointer has not moved.
  EXPECT_EQ(shown(), header->Pressed.texture);
  at([](platform::InputService& in) { in.ReleaseButton(); });
  EXPECT_EQ(shown(), header->Normal.texture);
  at([](platform::InputService& in) { in.MovePointer({5.0f, 5.0f}); });
  EXPECT_EQ(shown(), header->Normal.texture);
  // The keyboard focus highlights it too (the press above had given it the focus already).
  Engine().Widgets().SetSelected(nullptr);
  Engine().Widgets().SetSelected(&tile);
  // No frame is stepped in between: a change of focus has to swap the picture within the call
  // itself.
  EXPECT_EQ(shown(), header->Highlighted.texture);
  Engine().Widgets().SetSelected(nullptr);
  EXPECT_EQ(shown(), header->Normal.texture);
}

// Months are counted from 1. A language without names of its own, here "pt-BR", falls back to
// English, and a month outside 1 to 12 throws and does not wrap round.
TEST(MainMenuMonthNames, FullNamesByLanguage) {
  struct Case {
    const char* language;
    unsigned month;
    const char* name;
  };
  for (const Case& c : std::vector<Case>{{"en", 1, "January"}, {"ru", 3, "Март"}, {"de", 3, "März"}, {"fr", 8, "août"},
                                         {"es", 12, "diciembre"}, {"pt-BR", 5, "May"}}) {
    EXPECT_EQ(MMUI::ScrollableMainMenu::FullMonthName(c.language, c.month), c.name) << c.language << " " << c.month;
  }
  EXPECT_THROW(MMUI::ScrollableMainMenu::FullMonthName("en", 13), std::out_of_range);
  EXPECT_THROW(MMUI::ScrollableMainMenu::FullMonthName("en", 0), std::out_of_range);
}

// A vertical list 1000 tall in a 400 tall viewport, ten entries of 100 from the top.
class FocusedEntryTest : public viewstest::ViewsTest {
 protected:
  // Builds the list by hand and wires it as the game does: an entry that gains focus tells its
  // SelectionItem, whose event asks the keeper to scroll.
  FocusedEntryTest() {
    platform::SceneObject& list = World().CreateObject("List", &canvas->Object());
    auto& listRect = platform::RectTransform::Of(list);
    listRect.sizeDelta = {300.0f, 400.0f};
    platform::SceneObject& content = World().CreateObject("Content", &list);
    auto& contentRect = platform::RectTransform::Of(content);
    // Anchored and pivoted at the top edge, so the content hangs down from the top of the list and
    // positions inside it are negative.
    contentRect.anchorMin = {0.0f, 1.0f};
    contentRect.anchorMax = {1.0f, 1.0f};
    contentRect.pivot = {0.5f, 1.0f};
    contentRect.sizeDelta = {0.0f, 1000.0f};
    for (int i = 0; i < 10; ++i) {
      platform::SceneObject& entry = World().CreateObject("Entry" + std::to_string(i), &content);
      auto& rect = platform::RectTransform::Of(entry);
      rect.anchorMin = {0.0f, 1.0f};
      rect.anchorMax = {1.0f, 1.0f};
      rect.pivot = {0.5f, 0.5f};
      // Centres lie at -50, -150 and so on to -950, so that entry i covers -100 i down to -100 i -
      // 100.
      rect.anchoredPosition = {0.0f, -50.0f - 100.0f * static_cast<float>(i)};
      rect.sizeDelta = {0.0f, 100.0f};
      entry.AddComponent<platform::Button>();
      auto& item = entry.AddComponent<::SelectionItem>();
      // Captures the fixture and not the keeper, which is still null here and is set only after
      // the loop; it is read when an entry gains focus.
      item.OnItemSelect.Subscribe([this](platform::SceneObject* selected) { keeper->OnUpdateSelected(selected); });
      entries.push_back(&entry);
    }
    scroll = &list.AddComponent<platform::ScrollRect>();
    scroll->content = &contentRect;
    scroll->horizontal = false;
    // Clamped keeps the content within the ends of the list, so the positions reached are exact
    // and nothing springs back.
    scroll->movementType = platform::ScrollRect::MovementType::Clamped;
    keeper = &list.AddComponent<::EventSensitiveScrollRect>();
    // One frame lets the layout settle before a test sets a scroll position.
    Step();
  }

  std::vector<platform::SceneObject*> entries;
  platform::ScrollRect* scroll = nullptr;
  ::EventSensitiveScrollRect* keeper = nullptr;
};

// An entry inside the visible band leaves the list alone. One outside moves it just far enough to
// show the entry with 30 to spare, and never beyond either end of the list.
TEST_F(FocusedEntryTest, FocusOutsideTheVisibleBandMovesTheList) {
  struct Case {
    const char* name;
    float from;
    int entry;
    float to;
  };
  // Band bottom c = 600 n - 1000; the entry's centre is -50 - 100 i.
  const std::vector<Case> cases = {
      {"below the band", 1.0f, 6, (1000.0f - 730.0f) / 600.0f},  // bottom -700, minus 30
      {"inside the band", 1.0f, 2, 1.0f},
      {"above the band", 0.0f, 3, (1000.0f - 670.0f) / 600.0f},  // top -300, less the viewport, plus 30
      {"last entry", 1.0f, 9, 0.0f},
      {"first entry from the bottom", 0.0f, 0, 1.0f},
  };
  // At n = 1 the band runs from 0 to -400. Entry 6 ends at -700, so the band's bottom goes to -730
  // and n to 270 / 600 = 0.45. Entry 3 starts at -300, so the band's top goes to -270, its bottom
  // to -670 and n to 0.55. For the last entry the bottom would be -1030, giving n = -0.05, which
  // is held at 0; the first is held at 1 in the same way.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scroll->SetVerticalNormalizedPosition(c.from);
    Step();
    // The focus moves through the platform's selection, as the keyboard moves it.
    Engine().Widgets().SetSelected(nullptr);
    // The selection was cleared just before, so this counts as a new focus even if the entry held
    // it already.
    Engine().Widgets().SetSelected(entries[static_cast<size_t>(c.entry)]);
    // Read without stepping a frame: the list moves inside the selection call.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.to, 1e-4f);
  }
}

}  // namespace
