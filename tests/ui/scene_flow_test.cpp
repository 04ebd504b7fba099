// The scene flow through the loading scene: the start path, the ad moment on the way back to a
// menu (with the first due interstitial of a run let go), the loading animation's look and
// caption per target, the transition record's preparation and lifetime, the start actions once
// per engine, and the game screen's way out. The menus and the game are small stand-in scenes;
// the loading scene has a real loading screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modes/BasicGameModeInfo.h"
#include "modes/DashGameModeInfo.h"
#include "modes/GameModesController.h"
#include "modes/OriginsGameModeInfo.h"
#include "modes/RelaxationGameModeInfo.h"
#include "modes/TutorialGameModeInfo.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/AnimatorAsset.h"
#include "platform/device/DeviceInfo.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Push.h"
#include "platform/widgets/TextWidget.h"
#include "services/Ads/AdUnitIDs.h"
#include "services/Ads/AdsManager.h"
#include "services/Push/PushNotificationsController.h"
#include "support/EngineFixture.h"
#include "ui/AsEarlyAsPossible.h"
#include "ui/GameView.h"
#include "ui/LoadingScreen.h"
#include "ui/ScenesController.h"
#include "ui/ViewsFixture.h"

namespace {

namespace SF = Velonti::Mosaro;
namespace SFUI = Velonti::Mosaro::UI;
using SF::ScenesController;

// Starts the transitions of a stand-in scene.
class SceneFlowCaller : public platform::Component {};

// An ads provider that always has an interstitial; it finishes when the test says so.
class SceneFlowAds : public platform::RecordingAdsService {
 public:
  bool IsInterstitialReady() const override { return ready; }
  // Counts the call and lets the base class record it. The ad then stays open until a test invokes
  // InterstitialClosed, which is how a test decides how long the loading scene has to wait.
  void ShowInterstitial(const std::string& placement) override {
    ++shown;
    RecordingAdsService::ShowInterstitial(placement);
  }
  bool ready = true;
  int shown = 0;
};

// A mode of another kind (like the daily challenges).
class SceneFlowOtherModeInfo : public SF::BasicGameModeInfo {};

// A record whose preparation takes two seconds.
class SceneFlowSlowRecord : public SF::MainMenuTransitionInfo {
 public:
  platform::Routine LoadingRoutine(platform::Engine& /*engine*/) override {
    co_await platform::WaitSeconds{2.0f};
    prepared = true;
  }
  bool prepared = false;
};

// Each key gets its own name in brackets as its text, so a caption such as "[ZenMode]" shows which
// key was looked up and that it went through the localization.
constexpr const char* kSceneFlowKeys[] = {"LoadingTitle", "EndlessMode.Tag", "OriginalMode.Tag", "ZenMode", "Tutorial.Tag"};

class SceneFlowTest : public testsupport::EngineTest {
 protected:
  SceneFlowTest() {
    // The scene flow and the start actions keep static state that outlasts a test, so both are
    // reset before anything is loaded.
    ScenesController::Reset();
    SFUI::AsEarlyAsPossible::Reset();
    ads = std::make_shared<SceneFlowAds>();
    // The recorders are installed before any scene loads, because the start actions already use
    // the push service in the loading scene's first frame.
    SF::AdsManager::UseProvider(ads);
    push = std::make_shared<platform::RecordingPushService>();
    SF::PushNotificationsController::UseProvider(push);
    viewstest::RegisterDialogTypes(Engine());
    viewstest::WriteTestLocalization(ContentDir(), Engine(), viewstest::BracketedKeyTexts(kSceneFlowKeys));
    RegisterStandIns();
  }
  ~SceneFlowTest() override {
    SF::AdsManager::UseProvider(nullptr);
    SF::PushNotificationsController::UseProvider(nullptr);
    // The mode infos made by Mode belong to the engine's content, so the controller must not keep
    // a pointer to one after the test.
    SF::GameModesController::Instance().ModeInfo = nullptr;
    ScenesController::Reset();
    platform::DeviceInfo::Current().SetLanguageOverride(std::nullopt);
  }

  void RegisterStandIns() {
    // The flow's four targets need nothing but an object that can run the next transition's
    // routine.
    for (const char* name : {ScenesController::SCENE_MAIN_MENU, ScenesController::SCENE_GAME,
                             ScenesController::SCENE_ORIGIN_MENU, ScenesController::SCENE_SCROLLED_TUTORIAL}) {
      World().RegisterScene(name, [](platform::SceneGraph& world) {
        world.CreateObject("Caller").AddComponent<SceneFlowCaller>();
      });
    }
    // The loading screen with a bare animation controller and a caption.
    World().RegisterScene(ScenesController::SCENE_LOADING, [](platform::SceneGraph& world) {
      // The animation and caption objects are already in place when LoadingScreen is added as the
      // last component; Caption and AnimationType later read them through its _text and _animator.
      platform::SceneObject& screen = world.CreateObject("LoadingScreen");
      world.CreateObject("Animation", &screen).AddComponent<platform::AnimationController>();
      world.CreateObject("Caption", &screen).AddComponent<platform::TextWidget>();
      screen.AddComponent<SFUI::LoadingScreen>();
    });
  }

  // Opens a stand-in scene as if the flow had brought the game there.
  void Open(const char* scene) {
    // Loads directly, past ScenesController, so no previous scene, target or record is noted. A
    // test that opens the game scene this way and then leaves it still sees an empty
    // PreviousSceneName.
    World().LoadScene(scene);
    Step();
  }
  void Go(platform::Routine routine) {
    // Looked up on each call, because every scene change replaces the caller with the one of the
    // new scene. A failed assertion here leaves only Go, not the test that called it.
    SceneFlowCaller* caller = World().FindObjectOfType<SceneFlowCaller>();
    ASSERT_NE(caller, nullptr) << "no stand-in scene is open";
    caller->StartRoutine(std::move(routine));
  }
  // Frames until the scene is active; false after the time is up.
  bool RunUntilScene(const std::string& scene, double seconds = 5.0) {
    // The seconds are game time, counted as kFrame per Step, not time on the wall. The scene is
    // checked before each step, so one that is already active costs no frame, and once more at the
    // end to catch a change made by the last step.
    for (double t = 0.0; t < seconds; t += kFrame) {
      if (World().ActiveSceneName() == scene) return true;
      Step();
    }
    return World().ActiveSceneName() == scene;
  }
  // Through the loading scene to the target.
  void Travel(platform::Routine routine, const char* target) {
    Go(std::move(routine));
    // The loading scene has to be seen first. Without this, a trip to a scene that is still active
    // would count as finished before it had begun.
    ASSERT_TRUE(RunUntilScene(ScenesController::SCENE_LOADING));
    ASSERT_TRUE(RunUntilScene(target)) << "stuck in " << World().ActiveSceneName();
  }
  SFUI::LoadingScreen* Screen() { return World().FindObjectOfType<SFUI::LoadingScreen>(); }
  std::string Caption() {
    SFUI::LoadingScreen* screen = Screen();
    return screen && screen->_text ? screen->_text->Text() : std::string("<none>");
  }
  int AnimationType() {
    SFUI::LoadingScreen* screen = Screen();
    return screen && screen->_animator ? screen->_animator->GetInteger("type") : -1;
  }
  template <typename T>
  T* Mode(const char* path) {
    // Adopt takes ownership, so the pointer is good only as long as this engine's content. The
    // cast down is valid because the adopted object was created as a T on the same line.
    return static_cast<T*>(&Engine().Content().Adopt(path, std::make_unique<T>()));
  }

  std::shared_ptr<SceneFlowAds> ads;
  std::shared_ptr<platform::RecordingPushService> push;
};

TEST_F(SceneFlowTest, StartShowsTheTitleThenOpensTheMainMenuAfterASecondWithoutAnAd) {
  SF::AdsManager::Instance();  // an interstitial would be ready
  World().LoadScene(ScenesController::SCENE_LOADING);
  Step();
  ASSERT_NE(Screen(), nullptr);
  EXPECT_TRUE(Screen()->_animator->GetBool("enabled"));
  EXPECT_EQ(AnimationType(), 1);
  EXPECT_EQ(Caption(), "[LoadingTitle]");
  // On the start path nobody has chosen a target; the loading scene goes to the main menu all the
  // same.
  EXPECT_FALSE(ScenesController::TargetScene().has_value());

  Step(50);  // well under a second
  EXPECT_EQ(World().ActiveSceneName(), ScenesController::SCENE_LOADING);
  EXPECT_TRUE(RunUntilScene(ScenesController::SCENE_MAIN_MENU, 0.5));
  // An interstitial was ready, so the silence shows that the start does not count as an ad moment
  // at all, not that an ad was lacking.
  EXPECT_FALSE(log.Contains("its moment for ads"));
  EXPECT_EQ(ads->shown, 0);
}

TEST_F(SceneFlowTest, AdMomentOnlyOnTheWayBackToAMenu) {
  struct Case {
    std::optional<std::string> previous;
    std::string target;
    bool due;
  };
  const std::string main = ScenesController::SCENE_MAIN_MENU, origin = ScenesController::SCENE_ORIGIN_MENU,
                    game = ScenesController::SCENE_GAME, tutorial = ScenesController::SCENE_SCROLLED_TUTORIAL;
  // An ad is due when the target is a menu and the player comes from the game or the tutorial, and
  // also from main menu to main menu. Changing between the two menus, starting up, or heading into
  // a game or tutorial is not an ad moment: game to origin is due, origin to main is not.
  const Case cases[] = {
      {std::nullopt, main, false}, {std::nullopt, origin, false}, {game, main, true},      {tutorial, main, true},
      {origin, main, false},       {main, main, true},            {game, origin, true},    {tutorial, origin, true},
      {main, origin, false},       {main, game, false},           {origin, game, false},   {game, game, false},
      {main, tutorial, false},     {game, tutorial, false},
  };
  for (const Case& c : cases) {
    // Setting the previous scene by hand lets the rule be checked for each pair without loading
    // any scene.
    ScenesController::SetPreviousSceneName(c.previous);
    EXPECT_EQ(ScenesController::IsAdMoment(c.target), c.due) << c.previous.value_or("<none>") << " -> " << c.target;
  }
}

TEST_F(SceneFlowTest, FirstDueInterstitialIsLetGoAndTheNextWaitsForTheAdToFinish) {
  SF::AdsManager::Instance();  // made by the main menu: sets the first-level flag
  ASSERT_TRUE(SF::AdUnitIDs::IsFirstLevel(Engine().Prefs()));
  Open(ScenesController::SCENE_MAIN_MENU);

  // Main menu and collection menu: never an ad.
  Travel(ScenesController::LoadOriginScene(SF::OriginTransitionInfo::CollectionsMode()), ScenesController::SCENE_ORIGIN_MENU);
  Travel(ScenesController::LoadMainMenuScene(SF::MainMenuTransitionInfo::ModePickerPoint()), ScenesController::SCENE_MAIN_MENU);
  EXPECT_FALSE(log.Contains("its moment for ads"));

  // Into a game and back: due, ready, and let go (the flag is cleared).
  Travel(ScenesController::LoadGameScene(nullptr), ScenesController::SCENE_GAME);
  EXPECT_FALSE(log.Contains("its moment for ads"));
  Travel(ScenesController::LoadMainMenuScene(SF::MainMenuTransitionInfo::ModePickerPoint()), ScenesController::SCENE_MAIN_MENU);
  EXPECT_EQ(log.Count("its moment for ads"), 1u);
  EXPECT_EQ(log.Count("ad is ready"), 1u);
  EXPECT_EQ(log.Count("ad is finished"), 1u);
  EXPECT_FALSE(log.Contains("show onterstitial"));
  EXPECT_EQ(ads->shown, 0);
  EXPECT_FALSE(SF::AdUnitIDs::IsFirstLevel(Engine().Prefs()));

  // The next due one is shown, and the scene waits for it however long it takes.
  Travel(ScenesController::LoadGameScene(nullptr), ScenesController::SCENE_GAME);
  Go(ScenesController::LoadOriginScene(SF::OriginTransitionInfo::LevelsMode()));
  ASSERT_TRUE(RunUntilScene(ScenesController::SCENE_LOADING));
  EXPECT_FALSE(RunUntilScene(ScenesController::SCENE_ORIGIN_MENU, 8.0));
  EXPECT_TRUE(log.Contains("show onterstitial"));
  EXPECT_EQ(ads->shown, 1);
  EXPECT_EQ(log.Count("ad is finished"), 1u);

  ads->InterstitialClosed.Invoke();
  EXPECT_EQ(log.Count("ad is finished"), 2u);
  Step();
  EXPECT_EQ(World().ActiveSceneName(), ScenesController::SCENE_ORIGIN_MENU);
  // The handler went with the ad: a later close changes nothing.
  ads->InterstitialClosed.Invoke();
  EXPECT_EQ(log.Count("ad is finished"), 2u);
}

TEST_F(SceneFlowTest, LoadingLookFollowsTheTargetAndTheChosenMode) {
  auto* endless = Mode<SF::DashGameModeInfo>("Modes/Endless");
  auto* collection = Mode<SF::OriginsGameModeInfo>("Modes/Collection");
  auto* relaxation = Mode<SF::RelaxationGameModeInfo>("Modes/Relaxation");
  auto* tutorial = Mode<SF::TutorialGameModeInfo>("Modes/Tutorial");
  auto* daily = Mode<SceneFlowOtherModeInfo>("Modes/Daily");
  struct Case {
    // A function and not a finished routine, so that each case builds its transition when it runs,
    // after its mode has been set.
    std::function<platform::Routine()> go;
    SF::BasicGameModeInfo* mode;
    int type;
    const char* caption;
  };
  // The chosen mode decides the look only on the way into the game. With the endless mode set, the
  // game gets type 0, the tutorial scene 4 and the main menu 1. A mode of an unlisted kind, or
  // none, falls back to type 1 and the general title.
  const Case cases[] = {
      {[] { return ScenesController::LoadGameScene(nullptr); }, endless, 0, "[EndlessMode.Tag]"},
      {[] { return ScenesController::LoadGameScene(nullptr); }, collection, 2, "[OriginalMode.Tag]"},
      {[] { return ScenesController::LoadGameScene(nullptr); }, relaxation, 3, "[ZenMode]"},
      {[] { return ScenesController::LoadGameScene(nullptr); }, tutorial, 4, "[Tutorial.Tag]"},
      {[] { return ScenesController::LoadGameScene(nullptr); }, daily, 1, "[LoadingTitle]"},
      {[] { return ScenesController::LoadGameScene(nullptr); }, nullptr, 1, "[LoadingTitle]"},
      {[] { return ScenesController::LoadTutorialScene(nullptr); }, endless, 4, "[Tutorial.Tag]"},
      {[] { return ScenesController::LoadMainMenuScene(nullptr); }, endless, 1, "[LoadingTitle]"},
      {[] { return ScenesController::LoadOriginScene(nullptr); }, collection, 1, "[LoadingTitle]"},
  };
  for (const Case& c : cases) {
    Open(ScenesController::SCENE_MAIN_MENU);
    SF::GameModesController::Instance().ModeInfo = c.mode;
    Go(c.go());
    ASSERT_TRUE(RunUntilScene(ScenesController::SCENE_LOADING));
    // The loading scene has only just become active; its screen needs a frame to set the type and
    // the caption that are read next.
    Step();
    EXPECT_EQ(AnimationType(), c.type) << c.caption;
    EXPECT_EQ(Caption(), c.caption);
  }
}

TEST_F(SceneFlowTest, RecordIsPreparedFirstAndStaysUntilTheNextTransition) {
  Open(ScenesController::SCENE_GAME);
  auto record = std::make_shared<SceneFlowSlowRecord>();
  Go(ScenesController::LoadMainMenuScene(record));
  ASSERT_TRUE(RunUntilScene(ScenesController::SCENE_LOADING));
  // A second of animation, then two of preparation.
  EXPECT_FALSE(RunUntilScene(ScenesController::SCENE_MAIN_MENU, 2.8));
  EXPECT_FALSE(record->prepared);
  EXPECT_TRUE(RunUntilScene(ScenesController::SCENE_MAIN_MENU, 0.5));
  EXPECT_TRUE(record->prepared);

  // A request names the type it wants and gets null when the record is of another kind. Asking by
  // its own type or by the base type finds it, and asking does not use it up, as the repeated
  // request shows.
  EXPECT_EQ(ScenesController::RequestLoadInfo<SF::OriginTransitionInfo>(), nullptr);
  EXPECT_EQ(ScenesController::RequestLoadInfo<SF::MainMenuTransitionInfo>(), record);
  EXPECT_EQ(ScenesController::RequestLoadInfo<SF::ScenesTransitionInfo>(), record);
  EXPECT_EQ(ScenesController::RequestLoadInfo<SF::MainMenuTransitionInfo>(), record);
  EXPECT_EQ(ScenesController::PreviousSceneName(), std::nullopt);
  EXPECT_EQ(ScenesController::TargetScene(), ScenesController::SCENE_MAIN_MENU);

  Travel(ScenesController::LoadGameScene(nullptr), ScenesController::SCENE_GAME);
  // The new transition carried no record, and that replaces the old one: the menu's record is not
  // kept for a later scene.
  EXPECT_EQ(ScenesController::RequestLoadInfo<SF::ScenesTransitionInfo>(), nullptr);
  EXPECT_EQ(ScenesController::PreviousSceneName(), ScenesController::SCENE_MAIN_MENU);
  EXPECT_EQ(ScenesController::TargetScene(), ScenesController::SCENE_GAME);
}

TEST_F(SceneFlowTest, StartActionsRunOncePerEngine) {
  World().LoadScene(ScenesController::SCENE_LOADING);
  Step();
  ASSERT_TRUE(push->Registered());
  const std::vector<std::string> firstStart = push->Requests();
  // The permission is the game's own question, put after a first finished game.
  EXPECT_EQ(firstStart.back(), "ForegroundDisplay SystemNotification");
  EXPECT_TRUE(Engine().Prefs().HasKey("logedInDaysRow"));
  ASSERT_TRUE(RunUntilScene(ScenesController::SCENE_MAIN_MENU));
  Travel(ScenesController::LoadGameScene(nullptr), ScenesController::SCENE_GAME);
  SFUI::AsEarlyAsPossible::onApplicationStart();
  EXPECT_EQ(push->Requests(), firstStart);

  // A new engine is a new run.
  Restart();
  auto again = std::make_shared<platform::RecordingPushService>();
  SF::PushNotificationsController::UseProvider(again);
  EXPECT_FALSE(SFUI::AsEarlyAsPossible::HasStarted());
  SFUI::AsEarlyAsPossible::onApplicationStart();
  EXPECT_TRUE(again->Registered());
}

TEST_F(SceneFlowTest, LeavingAGameGoesToTheMenuItsRecordNames) {
  struct Case {
    SF::TransitionInfoPtr record;
    const char* target;
  };
  // The kind of the record picks the menu: an OriginTransitionInfo leads to the origin menu, a
  // MainMenuTransitionInfo to the main menu. What it holds, such as a pack and a level or a picker
  // point, makes no difference to the target.
  const Case cases[] = {
      {SF::OriginTransitionInfo::LevelsMode(), ScenesController::SCENE_ORIGIN_MENU},
      {SF::OriginTransitionInfo::LevelsMode("Pack_A", 3), ScenesController::SCENE_ORIGIN_MENU},
      {SF::MainMenuTransitionInfo::ModePickerPoint(), ScenesController::SCENE_MAIN_MENU},
      {SF::MainMenuTransitionInfo::TutorialPickerPoint(), ScenesController::SCENE_MAIN_MENU},
      {SF::MainMenuTransitionInfo::DailyPickerPoint(), ScenesController::SCENE_MAIN_MENU},
  };
  // Going from the game to a menu is an ad moment, and nothing here would close an ad once it was
  // shown.
  ads->ready = false;  // no ad holds up the way back
  for (const Case& c : cases) {
    Open(ScenesController::SCENE_GAME);
    auto& view = World().CreateObject("GameScreen").AddComponent<SFUI::GameView>();
    view.LeaveScene(c.record);
    EXPECT_TRUE(RunUntilScene(ScenesController::SCENE_LOADING));
    EXPECT_TRUE(RunUntilScene(c.target));
    // The menu must find the very record that LeaveScene was given, not an equal copy: the
    // comparison is between pointers.
    EXPECT_EQ(ScenesController::RequestLoadInfo<SF::ScenesTransitionInfo>(), c.record);
  }
}

// The real loading screen: each animation type reaches its own look.
TEST_F(SceneFlowTest, LoadingScreenLayoutHasALookPerType) {
  namespace fs = std::filesystem;
  viewstest::CopyDialogContent(ContentDir());
  const fs::path backdrops = fs::path(MOSARO_BINARY_DIR) / "content" / "textures" / "backdrops";
  const bool built = fs::exists(backdrops);
  if (built) {
    fs::copy(backdrops, ContentDir() / "textures" / "backdrops", fs::copy_options::recursive);
    // The tiles on the screen show faces of the tiles' atlas.
    fs::copy(fs::path(MOSARO_BINARY_DIR) / "content" / "textures" / "tiles", ContentDir() / "textures" / "tiles",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  const std::filesystem::path source = std::filesystem::path(MOSARO_SOURCE_DIR) / "content" / "Animations" / "Loading.json";
  std::filesystem::copy(source, ContentDir() / "Animations" / "Loading.json", std::filesystem::copy_options::overwrite_existing);
  const char* looks[] = {"Endless", "Other", "Collection", "Relaxation", "Tutorial"};
  for (int type = 0; type < 5; ++type) {
    World().DestroyEverything();
    platform::Canvas& canvas = viewstest::MakeRootCanvas(Engine());
    const platform::ObjectTemplate* layout = Engine().Content().LoadTemplate("UI/LoadingScreen");
    ASSERT_NE(layout, nullptr);
    platform::SceneObject& screen = layout->Instantiate(World(), &canvas.Object());
    auto* loading = screen.GetComponent<SFUI::LoadingScreen>();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->_animator.Get(), nullptr);
    ASSERT_NE(loading->_text.Get(), nullptr);
    Step();  // the screen has started: the start's look
    loading->_animator->SetInteger("type", type);
    Step(30);  // past the intro into the looping look
    EXPECT_EQ(loading->_animator->CurrentState(), looks[type]) << "type " << type;
  }
  // Every picture is there once the content has been built.
  if (built) {
    EXPECT_FALSE(log.Contains(platform::log::Level::Error, "Loading"));
  }
}

}  // namespace
