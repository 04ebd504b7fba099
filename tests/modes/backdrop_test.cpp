// Scene backdrops: the picture switching every few levels with its cross-fade, the screen
// holder's scaling to the screen's shape, the fit to the camera's view, and the backdrop
// templates described as content.
#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "modes/backdrops/BaseEnvironment.h"
#include "modes/backdrops/EnvironmentPlaceHelper.h"
#include "modes/backdrops/EnvironmentTemplates.h"
#include "modes/backdrops/LookAtTarget.h"
#include "modes/backdrops/ParallaxHolder.h"
#include "modes/backdrops/SpriteScreenPlaceHolder.h"
#include "modes/backdrops/SwitchSpritesEnvironment.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneGraph.h"
#include "support/GameHarness.h"

namespace {

namespace M = Velonti::Mosaro;
using testsupport::PngHeader;

// A game whose backdrop switches among three pictures ("b0", "b1", "b2", 1024 x 576) every
// five levels, starting with "start".
class SwitchingBackdropTest : public testsupport::GameHarness {
 protected:
  // Writes the pictures and the template, then starts a game and waits for its first level,
  // because the environment object is looked up through the running mode. The content has to be on
  // disk before BuildScene, whose configuration names the template by path.
  void Build(const nlohmann::json& environment) {
    for (const char* name : {"start", "b0", "b1", "b2"}) WriteContent(std::string("textures/") + name + ".png", PngHeader(1024, 576));
    M::RegisterEnvironmentTemplates(Engine().Content());
    nlohmann::json data = {{"type", "ObjectTemplate"},
                           {"builder", M::kEnvironmentBuilder},
                           {"environment", "SwitchSpritesEnvironment"},
                           {"levelMilestone", 5},
                           {"changeSpriteDuration", 1.0},
                           {"sprites", {"textures/b0", "textures/b1", "textures/b2"}},
                           {"layers", {{{"name", "sprite"}, {"sprite", "textures/start"}, {"DistanceToCamera", 40},
                                        {"color", {0.5, 0.6, 0.7, 1.0}}, {"flipX", true}}}}};
    // Replaces top-level keys whole: an empty "sprites" array takes the place of the three names
    // and is not merged with them. Build({}) passes a JSON null, which is not an object, so the
    // defaults stand.
    if (environment.is_object()) data.update(environment);
    WriteContent("Environments/Test.json", data.dump());
    BuildScene(&Configuration("Switching", {{"EnvironmentResourcesPath", "Environments/Test"}}));
    controller->StartGame();
    ASSERT_TRUE(RunUntilLevelStarted());
    environmentObject = Mode().EnvironmentObject();
    ASSERT_NE(environmentObject, nullptr);
    backdrop = environmentObject->GetComponent<M::SwitchSpritesEnvironment>();
    ASSERT_NE(backdrop, nullptr);
  }

  // The mode has reached a level and announces a cleared board.
  void PassTo(int level) {
    // The level is set before the event is raised, so a listener that reads CurrentLevel sees the
    // new one. The backdrop reacts within the call: the cross-fade test counts two pictures right
    // after it, with no frame in between.
    Mode().CurrentLevel = level;
    controller->EventsBroadcaster->RaiseOnLevelPassed();
  }
  // Follows sRenderer, which stays on the outgoing picture until a fade ends, so in mid-fade this
  // names the old picture. A renderer without a texture gives "no picture", which is a different
  // result from having no renderer.
  std::string Shown() const {
    const platform::SpriteRenderer* renderer = backdrop->sRenderer.Get();
    if (!renderer) return "no renderer";
    return renderer->sprite.texture ? renderer->sprite.texture->Name() : "no picture";
  }
  // The template has a single layer, so the count is 1 at rest and 2 while a cross-fade runs.
  size_t Pictures() const { return environmentObject->ChildCount(); }
  void FinishFade() { Step(61); }

  // Both pointers are borrowed from the scene and stay null until Build has seen the first level
  // start.
  platform::SceneObject* environmentObject = nullptr;
  M::SwitchSpritesEnvironment* backdrop = nullptr;
};

TEST_F(SwitchingBackdropTest, ThePictureChangesEveryFiveLevelsAndARestartFadesBackToTheFirst) {
  Build({});
  EXPECT_EQ(backdrop->GameMode(), &Mode());
  EXPECT_EQ(Shown(), "start");
  struct Case {
    int level;
    std::string shown;
  };
  // Within a milestone step nothing is made; at 6, 11 and 16 the pictures come in turn.
  const std::vector<Case> cases = {{2, "start"}, {5, "start"}, {6, "b1"}, {10, "b1"}, {11, "b2"}, {16, "b0"}};
  // The expected pictures fit a step of (level - 1) / 5, taken modulo the three sprites: level 5
  // gives 0, level 6 gives 1, level 11 gives 2, and level 16 gives 3, which wraps to b0. Levels 2
  // and 5 still show "start" because step 0 is already current and no change is due.
  for (const Case& c : cases) {
    PassTo(c.level);
    FinishFade();
    EXPECT_EQ(Shown(), c.shown) << "level " << c.level;
    EXPECT_EQ(Pictures(), 1u) << "level " << c.level;
  }
  // Going down from 16 to 8 is a change as well, to step 1. It also gives the restart a step other
  // than 0 to come back from.
  PassTo(8);
  FinishFade();
  ASSERT_EQ(Shown(), "b1");
  // The restart goes back to level 1, initialises the backdrop again and announces itself:
  // one cross-fade back to the first picture.
  controller->RestartGame();
  EXPECT_EQ(Mode().CurrentLevel, 1);
  FinishFade();
  // The picture is b0 and not "start": the layer's own sprite is shown until the first change, and
  // from then on pictures come from the list.
  EXPECT_EQ(Shown(), "b0");
  EXPECT_EQ(backdrop->CurrentStep(), 0);
  EXPECT_EQ(Pictures(), 1u);
}

TEST_F(SwitchingBackdropTest, TheCrossFadeBlendsOverItsDurationAndThenRemovesTheOldPicture) {
  Build({{"changeSpriteDuration", 1.0}});
  platform::SpriteRenderer* old = backdrop->sRenderer.Get();
  ASSERT_NE(old, nullptr);
  // The handle turns false once the renderer is destroyed, which the raw pointer cannot show. It
  // is therefore checked before the pointer is read in the loop, and again after the last quarter.
  const platform::Handle<platform::SpriteRenderer> oldHandle(old);
  const glm::vec3 oldPosition = old->Object().Position();
  const glm::vec3 oldScale = old->Object().LocalScale();

  PassTo(6);
  ASSERT_EQ(Pictures(), 2u);
  // Child 0 is the old picture, and the incoming one is added after it.
  platform::SceneObject& made = environmentObject->Child(1);
  EXPECT_EQ(made.Name(), "sprite");
  auto* incoming = made.GetComponent<platform::SpriteRenderer>();
  ASSERT_NE(incoming, nullptr);
  ASSERT_NE(made.GetComponent<M::SpriteScreenPlaceHolder>(), nullptr);
  EXPECT_EQ(incoming->sprite.texture->Name(), "b1");
  // The newcomer takes the flip and the tint of the picture it replaces. Alpha alone differs,
  // starting at 0 although the layer's colour has 1.
  EXPECT_TRUE(incoming->flipX);
  EXPECT_FLOAT_EQ(incoming->color.r, 0.5f);
  EXPECT_FLOAT_EQ(incoming->color.a, 0.0f);
  const glm::vec3 madePosition = made.Position();
  // Depth and scale match the old picture, so the two cover the same area while they blend.
  EXPECT_NEAR(madePosition.z, oldPosition.z, 1e-4f);
  EXPECT_NEAR(made.LocalScale().x, oldScale.x, 1e-4f);
  EXPECT_NEAR(made.LocalScale().y, oldScale.y, 1e-4f);

  // Quarter-second frames over a one-second fade: after the third, the new picture is at 0.75 and
  // the old at 0.25, so the two alphas add up to 1. The backdrop's current renderer is still the
  // old one.
  for (int quarter = 1; quarter <= 3; ++quarter) {
    Step(1, 0.25);
    EXPECT_NEAR(incoming->color.a, 0.25f * static_cast<float>(quarter), 1e-4f) << quarter;
    ASSERT_TRUE(oldHandle);
    EXPECT_NEAR(old->color.a, 1.0f - 0.25f * static_cast<float>(quarter), 1e-4f) << quarter;
    EXPECT_EQ(backdrop->sRenderer.Get(), old);
  }
  // The fourth quarter completes the second. In that same frame the old object goes, and both the
  // renderer and the screen holder move on to the new picture.
  Step(1, 0.25);
  EXPECT_FALSE(oldHandle) << "the old picture's object goes at the end of the fade";
  EXPECT_EQ(backdrop->sRenderer.Get(), incoming);
  EXPECT_FLOAT_EQ(incoming->color.a, 1.0f);
  EXPECT_EQ(backdrop->ScreenHolder(), made.GetComponent<M::SpriteScreenPlaceHolder>());
}

TEST_F(SwitchingBackdropTest, ANewStepDuringAFadeFinishesThatFadeFirst) {
  // With two seconds to run, the quarter-second step below leaves the first fade at an eighth when
  // the next change arrives.
  Build({{"changeSpriteDuration", 2.0}});
  PassTo(6);
  Step(1, 0.25);
  PassTo(11);
  // The half-done picture became current and the oldest one went; one fade runs.
  Step(1);
  // The two are b1, now current, and b2 fading in. Had the first fade been left running, "start"
  // would make three.
  EXPECT_EQ(Pictures(), 2u);
  EXPECT_EQ(Shown(), "b1");
  // Two hundred frames outlast the two-second fade, for which FinishFade's 61 would be too few.
  Step(200);
  EXPECT_EQ(Shown(), "b2");
  EXPECT_EQ(Pictures(), 1u);
}

TEST_F(SwitchingBackdropTest, WithoutPicturesItLogsAndFadesToNone) {
  Build({{"sprites", nlohmann::json::array()}, {"levelMilestone", 0}});
  // A zero milestone keeps the first step whatever the level.
  PassTo(30);
  FinishFade();
  EXPECT_EQ(backdrop->CurrentStep(), 0);
  EXPECT_EQ(Shown(), "start");
  // An empty list is no error in itself. It is reported when a change of step asks for a picture,
  // and none has been asked for yet.
  EXPECT_FALSE(log.Contains("Empty sprites array!"));

  // Changed on the live component, so level 6 now falls in step 1 and a picture is needed.
  backdrop->levelMilestone = 5;
  PassTo(6);
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "Empty sprites array!"));
  FinishFade();
  // The fade runs in spite of the error and ends on a renderer without a texture, with the old
  // picture's object removed as usual.
  EXPECT_EQ(Shown(), "no picture");
  EXPECT_EQ(Pictures(), 1u);
}

// A main camera (fov 60, at the origin looking along +z) on a screen of the given size.
class PlacementTest : public testsupport::EngineTest {
 protected:
  PlacementTest() {
    platform::SceneObject& eye = World().CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    camera = &eye.AddComponent<platform::Camera>();
    // The angle is vertical, so the view at distance d is 2 * d * tan(30 degrees) high, the
    // formula the tests below use for their expected sizes.
    camera->fieldOfView = 60.0f;
  }
  void Screen(int w, int h) { Engine().Input().SetScreenSize({w, h}); }

  platform::Camera* camera = nullptr;
};

TEST_F(PlacementTest, RecalculateScaleGrowsThePictureForWiderAndTallerScreens) {
  struct Case {
    int w, h;
    bool keepAspect;
    float x, y;  // growth of the base scale
  };
  const float wide = (2436.0f / 1125.0f) / (1024.0f / 576.0f);  // about 1.218
  const float tall = (2436.0f / 1125.0f) / (576.0f / 1024.0f);  // h/w over the base h/w, about 3.85
  // An axis grows by the screen's ratio over the base ratio and is held at 1 when that is smaller:
  // 1125x2436 would give x about 0.26 and keeps 1. 2048x1152 and 800x450 have the base shape, so
  // their pixel counts change nothing. With KeepAspect the growth in width serves both axes, hence
  // the tall screen grows neither.
  const std::vector<Case> cases = {
      {2048, 1152, false, 1.0f, 1.0f}, {2436, 1125, false, wide, 1.0f}, {1125, 2436, false, 1.0f, tall},
      {2436, 1125, true, wide, wide},  {1125, 2436, true, 1.0f, 1.0f},  {800, 450, false, 1.0f, 1.0f},
  };
  // Ties the formula to a number worked out by hand, as the expected scales in the loop are built
  // from the same constant.
  EXPECT_NEAR(wide, 1.218f, 1e-3f);
  for (const Case& c : cases) {
    Screen(c.w, c.h);
    platform::SceneObject& picture = World().CreateObject("picture");
    // Three different values, so a mix-up of axes would show. On 2436x1125 without KeepAspect the
    // result is about 2.436, 3 and 4.
    picture.SetLocalScale({2.0f, 3.0f, 4.0f});
    auto& holder = picture.AddComponent<M::SpriteScreenPlaceHolder>();
    holder.KeepAspect = c.keepAspect;
    holder.RecalculateScale();
    const glm::vec3 scale = picture.LocalScale();
    EXPECT_NEAR(scale.x, 2.0f * c.x, 1e-3f) << c.w << "x" << c.h << " keep " << c.keepAspect;
    EXPECT_NEAR(scale.y, 3.0f * c.y, 1e-3f) << c.w << "x" << c.h << " keep " << c.keepAspect;
    EXPECT_FLOAT_EQ(scale.z, 4.0f);
    // The base is still 2 after the picture has grown, so a further recalculation starts from it
    // and does not compound.
    EXPECT_FLOAT_EQ(holder.BaseScale().x, 2.0f);
    World().Destroy(picture);
    // Destruction is deferred, so a frame is run to clear the picture before the next case.
    Step();
  }
}

TEST_F(PlacementTest, TheScreenHolderFollowsTheScreenOnlyWhenAskedAndCopiesItsBaseScale) {
  Screen(2048, 1152);
  platform::SceneObject& picture = World().CreateObject("picture");
  picture.SetPosition({0.0f, 0.0f, 25.0f});
  picture.SetLocalScale({2.0f, 2.0f, 1.0f});
  auto& holder = picture.AddComponent<M::SpriteScreenPlaceHolder>();
  // Nothing sets the distance here: it follows from the picture standing 25 units from the camera
  // at the origin.
  EXPECT_NEAR(holder.DistanceToCamera(), 25.0f, 1e-4f);
  EXPECT_NEAR(holder.BaseAspects().x, 1024.0f / 576.0f, 1e-5f);

  Screen(2436, 1125);
  Step();
  EXPECT_FLOAT_EQ(picture.LocalScale().x, 2.0f) << "no rescale without ChangeEveryFrame";
  holder.ChangeEveryFrame = true;
  Step();
  EXPECT_NEAR(picture.LocalScale().x, 2.0f * 1.218f, 1e-2f);
  holder.ReScale = false;
  // This screen has the base shape and would bring the scale back to 2, so a scale that stays at
  // 2.436 shows that no scaling took place.
  Screen(2048, 1152);
  Step();
  EXPECT_NEAR(picture.LocalScale().x, 2.0f * 1.218f, 1e-2f) << "ReScale off stops the scaling";

  // A copy made at the grown scale is sized from the copied base scale, not grown twice.
  holder.ReScale = true;
  holder.KeepAspect = true;
  Screen(2436, 1125);
  platform::SceneObject& copy = World().CreateObject("copy");
  // The copy starts at about 2.436. Taken as a base, that would grow again to about 2.97 on this
  // screen.
  copy.SetLocalScale(picture.LocalScale());
  auto& copied = copy.AddComponent<M::SpriteScreenPlaceHolder>();
  // The copy is rescaled inside this call, as no frame runs before the checks. Its y was 2 until
  // now, because the original has not been rescaled since KeepAspect was switched on, and
  // KeepAspect brings it to 2.436.
  copied.CopyParameters(holder);
  EXPECT_TRUE(copied.KeepAspect);
  EXPECT_TRUE(copied.ChangeEveryFrame);
  EXPECT_FLOAT_EQ(copied.BaseScale().x, 2.0f);
  EXPECT_NEAR(copy.LocalScale().x, 2.0f * 1.218f, 1e-2f);
  EXPECT_NEAR(copy.LocalScale().y, 2.0f * 1.218f, 1e-2f);
}

TEST_F(PlacementTest, FitSpriteToScreenCoversTheViewAtItsDistance) {
  auto texture = std::make_shared<platform::Texture>("backdrop", 1024, 576);  // 10.24 x 5.76 units
  const float viewHeight = 2.0f * 10.0f * std::tan(glm::radians(30.0f));      // 11.547 at distance 10
  struct Case {
    int w, h;
    float scale;
  };
  // The fit takes the larger of the two ratios of view to picture. At 1920x1080 that is 11.547 /
  // 5.76, about 2.005. At 2520x1080 the view is about 26.94 wide, and 26.94 / 10.24 gives about
  // 2.631, which also more than covers the height.
  const std::vector<Case> cases = {
      {1920, 1080, viewHeight / 5.76f},                    // the picture's own shape
      {1024, 768, viewHeight / 5.76f},                     // taller: heights match, the sides overflow
      {2520, 1080, viewHeight * 2520.0f / 1080.0f / 10.24f},  // wider: widths match
  };
  for (const Case& c : cases) {
    Screen(c.w, c.h);
    platform::SceneObject& picture = World().CreateObject("picture");
    picture.SetPosition({0.0f, 0.0f, 10.0f});
    picture.AddComponent<platform::SpriteRenderer>().sprite.texture = texture;
    auto& helper = picture.AddComponent<M::EnvironmentPlaceHelper>();
    helper.DistanceToCamera = 10.0f;
    // More than one frame is run because a fit that measured the already scaled picture would
    // drift from the second frame on.
    Step(3);  // fitted on the first frame and kept so
    const glm::vec3 scale = picture.LocalScale();
    EXPECT_NEAR(scale.x, c.scale, 1e-3f) << c.w << "x" << c.h;
    EXPECT_NEAR(scale.y, c.scale, 1e-3f) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
    // Where the fit is exact on an axis, rounding can leave the picture a hair short, hence the
    // small allowance.
    EXPECT_GE(10.24f * scale.x + 1e-3f, viewHeight * camera->Aspect()) << "covers the width";
    EXPECT_GE(5.76f * scale.y + 1e-3f, viewHeight) << "covers the height";
    World().Destroy(picture);
    Step();
  }
}

TEST_F(PlacementTest, LookAtTargetTurnsTowardsItsPointUnlessThatIsTheOrigin) {
  platform::SceneObject& object = World().CreateObject("looker");
  object.SetPosition({2.0f, 1.0f, 0.0f});
  auto& look = object.AddComponent<M::LookAtTarget>();
  struct Case {
    glm::vec3 point;
    glm::vec3 forward;  // expected, after a frame
  };
  // The expected direction is the point minus the looker's position (2, 1, 0): for (2, 4, 3) it is
  // (0, 3, 3), normalised. The order matters, since the object is not reset between cases and the
  // origin case expects the turn left by the one before it.
  const std::vector<Case> cases = {
      {{2.0f, 1.0f, 10.0f}, {0.0f, 0.0f, 1.0f}},
      {{-8.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
      {{2.0f, 4.0f, 3.0f}, glm::normalize(glm::vec3(0.0f, 3.0f, 3.0f))},
      {{0.0f, 0.0f, 0.0f}, glm::normalize(glm::vec3(0.0f, 3.0f, 3.0f))},  // the origin: no target, no turn
  };
  for (const Case& c : cases) {
    look.LootAtPoint = c.point;
    Step();
    const glm::vec3 forward = object.TransformDirection({0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(glm::distance(forward, c.forward), 0.0f, 1e-4f) << c.point.x << "," << c.point.y << "," << c.point.z;
    // The object's right axis stays level even when it looks up at 45 degrees, so the turn adds no
    // roll.
    EXPECT_NEAR(object.TransformDirection({1.0f, 0.0f, 0.0f}).y, 0.0f, 1e-4f) << "kept upright";
  }
}

TEST_F(PlacementTest, ATemplateStandsItsLayersInFrontOfTheCameraWithRoomForTheParallax) {
  Screen(1920, 1080);
  // Moved off the origin before the template is instantiated, so that positions measured from the
  // world's origin instead of the camera would fail.
  camera->Object().SetPosition({1.0f, 2.0f, -5.0f});
  WriteContent("textures/sky.png", PngHeader(1024, 576));
  WriteContent("textures/hills.png", PngHeader(2048, 576));
  M::RegisterEnvironmentTemplates(Engine().Content());
  // Sky and Hills name a group and take their depth from StartingZ and DistanceBetweenGroups.
  // Fitted names none and gives its own distance, and its "fit" of "view" gets it an
  // EnvironmentPlaceHelper.
  const nlohmann::json data = {
      {"type", "ObjectTemplate"},
      {"builder", M::kEnvironmentBuilder},
      {"ParallaxLimit", 4},
      {"StartingZ", 30},
      {"DistanceBetweenGroups", -10},
      {"layers",
       {{{"name", "Sky"}, {"sprite", "textures/sky"}, {"group", 0}},
        {{"name", "Hills"}, {"sprite", "textures/hills"}, {"group", 1}, {"Offset", {0, -3}}, {"KeepAspect", true}},
        {{"name", "Fitted"}, {"sprite", "textures/sky"}, {"DistanceToCamera", 12}, {"fit", "view"}}}}};
  WriteContent("Environments/Menu.json", data.dump());
  const platform::ObjectTemplate* made = Engine().Content().LoadTemplate("Environments/Menu");
  ASSERT_NE(made, nullptr);
  // The limit can be read from the template itself, before an instance exists.
  EXPECT_FLOAT_EQ(M::EnvironmentParallaxLimit(*made), 4.0f);
  platform::SceneObject& root = made->Instantiate(World());
  ASSERT_NE(root.GetComponent<M::BaseEnvironment>(), nullptr);
  auto* holder = root.GetComponent<M::ParallaxHolder>();
  ASSERT_NE(holder, nullptr);
  // Fitted has no group, so it is not counted among the parallax groups.
  EXPECT_EQ(holder->Groups.size(), 2u);

  platform::SceneObject* sky = root.FindChild("Sky");
  platform::SceneObject* hills = root.FindChild("Hills");
  ASSERT_TRUE(sky && hills);
  // Depth is the camera's z plus StartingZ plus the group times the distance between groups: -5 +
  // 30 + 0 = 25 for the sky and -5 + 30 - 10 = 15 for the hills. The hills' Offset also lowers
  // them from y 2 to -1.
  EXPECT_NEAR(glm::distance(sky->Position(), glm::vec3(1.0f, 2.0f, 25.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(hills->Position(), glm::vec3(1.0f, -1.0f, 15.0f)), 0.0f, 1e-4f);
  // The sky covers the 16:9 view at 30 units plus 4 units each side for the camera's travel.
  const float height = 2.0f * 30.0f * std::tan(glm::radians(30.0f));
  // The height is about 34.64, so the width is 61.58 + 8 = 69.58 units and the scale about 6.8.
  // The same scale on y keeps the picture's shape.
  const float width = height * 1024.0f / 576.0f + 8.0f;
  EXPECT_NEAR(sky->LocalScale().x, width / 10.24f, 1e-3f);
  EXPECT_NEAR(sky->LocalScale().y, width / 10.24f, 1e-3f);
  EXPECT_TRUE(hills->GetComponent<M::SpriteScreenPlaceHolder>()->KeepAspect);
  EXPECT_NE(root.FindChild("Fitted")->GetComponent<M::EnvironmentPlaceHelper>(), nullptr);
}

}  // namespace

namespace {

// A menu scene made by its builder (its camera is not yet enabled while the backdrop is made):
// the layers stand at their depths and cover the view wherever the camera moves within the
// parallax limit, on a wide and on a tall screen.
class LayeredBackdropSceneTest : public testsupport::EngineTest {};

TEST_F(LayeredBackdropSceneTest, TheLayersCoverTheViewWhereverTheCameraMovesWithinTheLimit) {
  WriteContent("textures/far.png", PngHeader(1024, 576));
  WriteContent("textures/near.png", PngHeader(1024, 576));
  M::RegisterEnvironmentTemplates(Engine().Content());
  const float limit = 5.0f;
  const nlohmann::json data = {{"type", "ObjectTemplate"},
                               {"builder", M::kEnvironmentBuilder},
                               {"ParallaxLimit", limit},
                               {"StartingZ", 50},
                               {"DistanceBetweenGroups", -30},
                               {"layers",
                                {{{"name", "Far"}, {"sprite", "textures/far"}, {"group", 0}, {"ChangeEveryFrame", true}},
                                 {{"name", "Near"}, {"sprite", "textures/near"}, {"group", 1}, {"ChangeEveryFrame", true}}}}};
  WriteContent("Environments/Layered.json", data.dump());
  platform::Camera* camera = nullptr;
  // Registered once and run again by each LoadScene below, which points the captured local at that
  // scene's new camera. The local has to outlive those loads.
  World().RegisterScene("menu", [&](platform::SceneGraph& graph) {
    platform::SceneObject& eye = graph.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    camera = &eye.AddComponent<platform::Camera>();
    camera->fieldOfView = 50.0f;
    Engine().Content().LoadTemplate("Environments/Layered")->Instantiate(graph);
  });

  for (const glm::ivec2 screen : {glm::ivec2(1920, 1080), glm::ivec2(2436, 1125), glm::ivec2(1024, 768)}) {
    // Set before the scene is loaded, so the layers are made for this screen and not for the
    // previous one.
    Engine().Input().SetScreenSize(screen);
    World().LoadScene("menu");
    Step(2);
    ASSERT_NE(camera, nullptr);
    for (const char* name : {"Far", "Near"}) {
      // Looked up afresh, since the scene has been loaded again for this screen size.
      const auto* holder = World().FindObjectOfType<M::ParallaxHolder>();
      ASSERT_NE(holder, nullptr);
      platform::SceneObject* layer = nullptr;
      for (const auto& group : holder->Groups) {
        if (group && group->Object().Name() == name) layer = &group->Object();
      }
      ASSERT_NE(layer, nullptr) << name;
      const float depth = layer->Position().z;
      // The camera stands at z 0, so a layer's z is also its distance: 50 for group 0 and 50 - 30
      // = 20 for group 1.
      EXPECT_FLOAT_EQ(depth, std::string(name) == "Far" ? 50.0f : 20.0f);
      // Half of the 50 degree field of view.
      const float viewHeight = 2.0f * depth * std::tan(glm::radians(25.0f));
      const float viewWidth = viewHeight * camera->Aspect();
      const glm::vec3 scale = layer->LocalScale();
      // Camera at +-limit: the picture's half width still reaches past the view's edge.
      EXPECT_GE(10.24f * scale.x / 2.0f, viewWidth / 2.0f + limit - 1e-3f) << name << " " << screen.x << "x" << screen.y;
      EXPECT_GE(5.76f * scale.y + 1e-3f, viewHeight) << name << " " << screen.x << "x" << screen.y;
    }
  }
}

}  // namespace
