// The two application-wide singleton patterns: scene services and configuration assets.
#include <gtest/gtest.h>

#include <string>

#include "core/AssetSingleton.h"
#include "core/ServiceSingleton.h"
#include "support/EngineFixture.h"

namespace Velonti::Mosaro {
namespace {

using platform::SceneGraph;
using platform::SceneObject;

// A service that survives scene changes, as the ads service does.
struct AdsManager : ServiceSingleton<AdsManager> {
  static constexpr const char* kTypeName = "AdsManager";
  void OnCreate() override {
    // Set before the base hook runs, so the hook already finds the flag in place. MenuMusic leaves
    // the flag alone and goes with its scene.
    DontDestroy = true;
    ServiceSingleton::OnCreate();
  }
};

// A service that belongs to its scene.
struct MenuMusic : ServiceSingleton<MenuMusic> {
  static constexpr const char* kTypeName = "MenuMusic";
};

class ServiceSingletonTest : public testsupport::EngineTest {
 protected:
  // A scene holding one ads service on an object of the given name.
  void RegisterAdsScene(const std::string& scene, const std::string& objectName, bool forceSingleton) {
    // The name and flag are captured by copy because the builder runs at LoadScene, when the
    // arguments of this call are already gone.
    World().RegisterScene(scene, [objectName, forceSingleton](SceneGraph& graph) {
      // Scene data is applied before the creation hooks run.
      graph.CreateObject(objectName).AddComponent<AdsManager>().forceSingleton = forceSingleton;
    });
  }
};

TEST_F(ServiceSingletonTest, InstanceMakesANamedObjectWhenThereIsNone) {
  AdsManager& ads = AdsManager::Instance();
  EXPECT_EQ(ads.Object().Name(), "Singleton object (AdsManager)");
  EXPECT_EQ(ads.Object().Parent(), nullptr);
  // Counted after the first call, so a second call that made another object would show as a
  // difference.
  const size_t objects = World().ObjectCount();
  EXPECT_EQ(&AdsManager::Instance(), &ads);
  EXPECT_EQ(World().ObjectCount(), objects);
}

TEST_F(ServiceSingletonTest, InstanceIsTheOneInTheScene) {
  RegisterAdsScene("Menu", "Ads", false);
  World().LoadScene("Menu");
  AdsManager& ads = AdsManager::Instance();
  EXPECT_EQ(ads.Object().Name(), "Ads");
  // A fallback object made next to the scene's own service would be found here by its generated
  // name.
  EXPECT_EQ(World().Find("Singleton object (AdsManager)"), nullptr);
}

struct LaterSceneCase {
  const char* name;
  bool forceSingleton;
};

class ServiceSingletonLaterScene : public ServiceSingletonTest,
                                   public ::testing::WithParamInterface<LaterSceneCase> {};

// The first service comes along from the Loading scene and meets a second one that the Menu scene
// creates. Only the flag on the newcomer differs between the cases, so it alone decides which of
// the two Instance returns.
TEST_P(ServiceSingletonLaterScene, SecondServiceGoesUnlessItForcesItself) {
  const bool force = GetParam().forceSingleton;
  RegisterAdsScene("Loading", "Ads A", false);
  RegisterAdsScene("Menu", "Ads B", force);
  World().LoadScene("Loading");
  // A handle is used instead of a reference because it can be asked after the scene change whether
  // the service still exists.
  platform::Handle<AdsManager> first = &AdsManager::Instance();
  ASSERT_EQ(first->Object().Name(), "Ads A");

  World().LoadScene("Menu");
  ASSERT_TRUE(first) << "the first one survives scene changes";
  // The lookup is by object name, so it tells whether the whole object went and not just its
  // component. In the forced case both services stay alive and Instance merely points at the newer
  // one.
  SceneObject* second = World().Find("Ads B");
  if (force) {
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(&AdsManager::Instance(), second->GetComponent<AdsManager>());
  } else {
    EXPECT_EQ(second, nullptr) << "the newcomer's object is destroyed";
    EXPECT_EQ(&AdsManager::Instance(), first.Get());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ServiceSingletonLaterScene,
                         ::testing::Values(LaterSceneCase{"Plain", false}, LaterSceneCase{"Forced", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Forcing the second service does not remove the first, so once the forced one is destroyed
// Instance has a live service to return and must not build a new object.
TEST_F(ServiceSingletonTest, InstanceFallsBackToOneStillInTheScene) {
  RegisterAdsScene("Loading", "Ads A", false);
  RegisterAdsScene("Menu", "Ads B", true);
  World().LoadScene("Loading");
  World().LoadScene("Menu");
  SceneObject* forced = World().Find("Ads B");
  ASSERT_NE(forced, nullptr);
  ASSERT_EQ(&AdsManager::Instance(), forced->GetComponent<AdsManager>());

  // No frame runs between the destruction and the next Instance call, so the lookup must pass over
  // the destroyed service at once.
  World().Destroy(*forced);
  SceneObject* first = World().Find("Ads A");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(&AdsManager::Instance(), first->GetComponent<AdsManager>());
  EXPECT_EQ(World().Find("Singleton object (AdsManager)"), nullptr);
}

// A component that makes a second ads service while a frame runs.
struct AdsSpawner : platform::Component {
  // Turns false when the object is destroyed, which is how the test learns that the newcomer is
  // gone.
  platform::ObjectHandle made;
  AdsManager* instanceSeen = nullptr;
  void OnUpdate() override {
    // Keeps the spawner from making another service while its last one lives. After that one is
    // destroyed the handle is empty again, so a further frame would spawn anew; the test runs a
    // single Step.
    if (made) return;
    SceneObject& object = Object().Graph().CreateObject("Ads B");
    object.AddComponent<AdsManager>();
    made = object;
    // Read inside the same update, while the second service still exists, to catch a newcomer that
    // takes over for the rest of the frame.
    instanceSeen = &AdsManager::Instance();
  }
};

// The first service is made before the spawner, so the one added during the update is the surplus.
// Its object stays usable until the update is over and is gone when Step returns.
TEST_F(ServiceSingletonTest, SecondServiceMadeDuringAFrameGoesAtItsEnd) {
  AdsManager& ads = AdsManager::Instance();
  auto& spawner = World().CreateObject("Spawner").AddComponent<AdsSpawner>();
  Step();
  EXPECT_EQ(spawner.instanceSeen, &ads);
  EXPECT_FALSE(spawner.made);
  EXPECT_EQ(&AdsManager::Instance(), &ads);
}

TEST_F(ServiceSingletonTest, OnlyDontDestroyServicesOutliveTheirScene) {
  // Both scenes are empty, so the services can only come from the Instance calls, and each is
  // created while Menu is the loaded scene.
  World().RegisterScene("Menu", [](SceneGraph&) {});
  World().RegisterScene("Game", [](SceneGraph&) {});
  World().LoadScene("Menu");
  platform::Handle<AdsManager> ads = &AdsManager::Instance();
  platform::Handle<MenuMusic> music = &MenuMusic::Instance();

  World().LoadScene("Game");
  EXPECT_TRUE(ads);
  EXPECT_EQ(&AdsManager::Instance(), ads.Get());
  EXPECT_FALSE(music);
  // Asked before Instance is called again, since that call would create a service and hide whether
  // the old one was forgotten.
  EXPECT_FALSE(MenuMusic::HasInstance());
  MenuMusic& again = MenuMusic::Instance();
  EXPECT_EQ(again.Object().Name(), "Singleton object (MenuMusic)");
}

// ---------------------------------------------------------------------------------------------

struct GameTuning : AssetSingleton<GameTuning> {
  static constexpr const char* kTypeName = "GameTuning";
  // These initial values are what the fallback cases expect when no packaged file can be used.
  int Lives = 3;
  std::string Title = "untitled";
  void Read(const nlohmann::json& data) override {
    // The base part reads ForceSingleton. Without this call the forced asset in
    // ReplacesTheInstanceOnlyWhenForced would keep the flag at false.
    AssetSingleton::Read(data);
    platform::fields::Read(data, "Lives", Lives);
    platform::fields::Read(data, "Title", Title);
  }
};

using AssetSingletonTest = testsupport::EngineTest;

// One way for the packaged file to be unusable, with the text that the log must contain for it.
struct UnusableAssetCase {
  const char* name;
  const char* text;  // the packaged file, none when null
  const char* logged;
};

class AssetSingletonFallback : public testsupport::EngineTest,
                               public ::testing::WithParamInterface<UnusableAssetCase> {};

// A missing, broken or mistyped file must neither throw nor leave the game without an instance;
// the cause goes to the log and the defaults stand in.
TEST_P(AssetSingletonFallback, GivesOneDefaultAsset) {
  if (GetParam().text) WriteContent("GameTuning.json", GetParam().text);
  GameTuning* first = nullptr;
  ASSERT_NO_THROW(first = &GameTuning::Instance());
  // In the OtherType case the file says 9, so a 3 here also shows that nothing was taken from the
  // rejected file.
  EXPECT_EQ(first->Lives, 3);
  EXPECT_EQ(first->Title, "untitled");
  EXPECT_FALSE(first->ForceSingleton);
  EXPECT_TRUE(log.Contains(GetParam().logged));
  // The default asset has to be kept: building a new one per call would lose changes made through
  // an earlier reference.
  EXPECT_EQ(&GameTuning::Instance(), first);
  EXPECT_EQ(&GameTuning::Instance(), first);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetSingletonFallback,
    ::testing::Values(UnusableAssetCase{"Missing", nullptr, "Resource 'GameTuning' was not found"},
                      UnusableAssetCase{"Malformed", "{\"type\": \"GameTuning\", \"Lives\": ", "not a JSON object"},
                      UnusableAssetCase{"OtherType", "{\"type\": \"Nothing\", \"Lives\": 9}", "unknown type"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssetSingletonTest, LoadsThePackagedAssetNamedAfterItsType) {
  WriteContent("GameTuning.json", R"({"type": "GameTuning", "Lives": 7, "Title": "Hard"})");
  GameTuning& tuning = GameTuning::Instance();
  EXPECT_EQ(tuning.Lives, 7);
  EXPECT_EQ(tuning.Title, "Hard");
  EXPECT_EQ(tuning.Name(), "GameTuning");
  EXPECT_EQ(&GameTuning::Instance(), &tuning);
  // Loading by path gives the same object, so the singleton and the resource cache share one asset
  // instead of holding two copies.
  EXPECT_EQ(platform::Resources::Current().Load<GameTuning>("GameTuning"), &tuning);
}

struct LaterAssetCase {
  const char* name;
  bool forceSingleton;
};

class AssetSingletonLaterAsset : public testsupport::EngineTest,
                                 public ::testing::WithParamInterface<LaterAssetCase> {};

TEST_P(AssetSingletonLaterAsset, ReplacesTheInstanceOnlyWhenForced) {
  const bool force = GetParam().forceSingleton;
  WriteContent("GameTuning.json", R"({"type": "GameTuning", "Lives": 7})");
  WriteContent("modes/Hard.json", std::string(R"({"type": "GameTuning", "Lives": 1, "ForceSingleton": )") +
                                      (force ? "true" : "false") + "}");
  // Asking for the instance first settles it on the packaged asset, so the later load really has
  // something to replace.
  GameTuning& packaged = GameTuning::Instance();
  ASSERT_EQ(packaged.Lives, 7);

  // Loading is enough to contest the instance; nothing else announces the new asset. With the flag
  // the instance moves from the asset with 7 lives to the one with 1, without it the packaged
  // asset stays.
  GameTuning* later = platform::Resources::Current().Load<GameTuning>("modes/Hard");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->ForceSingleton, force);
  EXPECT_EQ(&GameTuning::Instance(), force ? later : &packaged);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssetSingletonLaterAsset,
                         ::testing::Values(LaterAssetCase{"Plain", false}, LaterAssetCase{"Forced", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The packaged file exists too, but it is not consulted once an asset of the type is loaded: the
// instance is the one with 5 lives, even though that asset does not force itself.
TEST_F(AssetSingletonTest, AnAssetLoadedFirstFromElsewhereBecomesTheInstance) {
  WriteContent("GameTuning.json", R"({"type": "GameTuning", "Lives": 7})");
  WriteContent("modes/Easy.json", R"({"type": "GameTuning", "Lives": 5})");
  GameTuning* easy = platform::Resources::Current().Load<GameTuning>("modes/Easy");
  ASSERT_NE(easy, nullptr);
  EXPECT_EQ(&GameTuning::Instance(), easy);
}

}  // namespace
}  // namespace Velonti::Mosaro
