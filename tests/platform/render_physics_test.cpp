#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "platform/anim/AnimationController.h"
#include "platform/audio/Audio.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"

namespace {

using platform::BoxHitVolume;
using platform::Material;

class RenderPhysicsTest : public testsupport::EngineTest {
 protected:
  // The default edge of 0.95 leaves a gap of 0.05 between boxes whose centres are one unit apart,
  // so neighbours never touch. The position is local to the parent, and the size is set after the
  // component is attached, so queries have to honour later changes to it.
  BoxHitVolume& Box(const glm::vec3& at, platform::SceneObject* parent = nullptr, glm::vec3 size = glm::vec3(0.95f)) {
    auto& o = World().CreateObject("box", parent);
    o.SetLocalPosition(at);
    auto& v = o.AddComponent<BoxHitVolume>();
    v.size = size;
    return v;
  }
  // Sorting by address gives a repeatable order within one run but says nothing about distance, so
  // callers check the count or search for a pointer.
  std::vector<BoxHitVolume*> Near(const glm::vec3& c, float r) {
    auto found = Engine().Physics().OverlapSphere(c, r);
    std::sort(found.begin(), found.end());
    return found;
  }
};

TEST_F(RenderPhysicsTest, WritingThroughARendererLeavesSharedMaterialsAlone) {
  auto prepared = std::make_shared<Material>("Custom/BloomedDiffuse");
  prepared->SetFloat("_Bloom", 0.0f);
  prepared->SetTextureScale("_MainTex", {0.125f, -0.14285715f});
  auto& a = World().CreateObject("a").AddComponent<platform::MeshRenderer>();
  auto& b = World().CreateObject("b").AddComponent<platform::MeshRenderer>();
  a.SetSharedMaterials({prepared});
  b.SetSharedMaterials({prepared});
  // Asking for the own material splits this renderer off from the shared one. The 0.3 shows up in
  // a, while the prepared material keeps 0 and b still points to it.
  a.OwnMaterial()->SetFloat("_Bloom", 0.3f);
  EXPECT_FLOAT_EQ(a.Materials()[0]->GetFloat("_Bloom"), 0.3f);
  EXPECT_FLOAT_EQ(prepared->GetFloat("_Bloom"), 0.0f);
  EXPECT_EQ(b.SharedMaterials()[0], prepared);
  // Values that were not written through the renderer carry over from the prepared material.
  EXPECT_FLOAT_EQ(a.OwnMaterial()->GetTextureScale("_MainTex").y, -0.14285715f);
  // Setting the shared list again puts the prepared, unlit material back.
  a.SetSharedMaterials({prepared});
  // The earlier 0.3 is gone because the own material starts again from the shared list.
  EXPECT_FLOAT_EQ(a.OwnMaterial()->GetFloat("_Bloom"), 0.0f);
}

TEST_F(RenderPhysicsTest, OverlapSphereFindsNeighboursOneUnitAwayNotTwoAndFollowsMovesAndSwitches) {
  auto& centre = Box({0, 0, 0});
  auto& right = Box({1, 0, 0});
  auto& far = Box({2, 0, 0});
  auto& above = Box({0, 1, 0});
  // A box reaches 0.475 from its centre, so the neighbours begin at 0.525, inside the radius of
  // 1.2, and the box at 2 begins at 1.525, outside it. That leaves the centre, right and above.
  auto found = Near({0, 0, 0}, 1.2f);
  EXPECT_EQ(found.size(), 3u);
  EXPECT_NE(std::find(found.begin(), found.end(), &right), found.end());
  EXPECT_EQ(std::find(found.begin(), found.end(), &far), found.end());

  above.SetEnabled(false);
  EXPECT_EQ(Near({0, 0, 0}, 1.2f).size(), 2u);
  // No frame runs between the move and the query, so the overlap has to use the current transform.
  // Centre, right and far now count.
  far.Object().SetLocalPosition({0, 0, 1});  // moved next to the centre
  EXPECT_EQ(Near({0, 0, 0}, 1.2f).size(), 3u);
  right.Object().SetActive(false);
  EXPECT_EQ(Near({0, 0, 0}, 1.2f).size(), 2u);
  World().Destroy(centre.Object());
  // Destroying outside a frame takes effect at once. One volume is left, far, because the count
  // also leaves out the disabled above and the inactive right.
  EXPECT_EQ(Engine().Physics().VolumeCount(), 1u);
}

TEST_F(RenderPhysicsTest, BoxesTurnAndScaleWithTheirParents) {
  auto& root = World().CreateObject("root");
  root.SetLocalPosition({10, 0, 0});
  // A turn of 45 degrees about y carries the x axis to (1, 0, -1) normalised, the direction used
  // below.
  root.SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
  auto& long_ = Box({0, 0, 0}, &root, {4, 0.2f, 0.2f});
  // Along the turned long axis the box reaches 2 units; across it only 0.1.
  const glm::vec3 along = glm::normalize(glm::vec3(1, 0, -1));
  // The sphere's centre is 2.3 out and the box ends at 2, a gap of 0.3 against a radius of 0.4.
  // Across the box the gap is 0.6 - 0.1 = 0.5, so that sphere misses.
  EXPECT_EQ(Near(glm::vec3(10, 0, 0) + along * 2.3f, 0.4f).size(), 1u);
  EXPECT_EQ(Near(glm::vec3(10, 0, 0) + glm::normalize(glm::vec3(1, 0, 1)) * 0.6f, 0.4f).size(), 0u);
  // Half the scale shortens the reach to 1, and the gap grows to 1.3.
  root.SetLocalScale(glm::vec3(0.5f));
  EXPECT_EQ(Near(glm::vec3(10, 0, 0) + along * 2.3f, 0.4f).size(), 0u);

  platform::RayHit hit;
  ASSERT_TRUE(Engine().Physics().Raycast({10, 5, 0}, {0, -1, 0}, 100.0f, hit));
  EXPECT_EQ(hit.volume, &long_);
  // The height of 0.2 is halved by the parent's scale, so the top face lies 0.05 above the centre.
  EXPECT_NEAR(hit.distance, 5.0f - 0.05f, 1e-4f);
  EXPECT_FALSE(Engine().Physics().Raycast({10, 5, 0}, {0, 1, 0}, 100.0f, hit));
}

// A trigger reports, once per entry and a frame after the move, a volume that starts to
// overlap it; queries never find the trigger itself.
TEST_F(RenderPhysicsTest, ATriggerReportsEachEntryOnceAndIsFoundByNoQuery) {
  auto& trigger = Box({0, 5, 0}, nullptr, {4, 1, 4});
  trigger.SetTrigger(true);
  std::vector<BoxHitVolume*> entered;
  trigger.OnTriggerEnter.Subscribe([&](BoxHitVolume& v) { entered.push_back(&v); });
  auto& root = World().CreateObject("tower");
  auto& top = Box({0, 3, 0}, &root);     // its top edge at 3.475
  auto& lower = Box({0, 2, 0}, &root);
  auto& beside = Box({6, 5, 0});         // at the trigger's height, far to its side
  Step();
  EXPECT_TRUE(entered.empty());
  EXPECT_TRUE(Near({0, 5, 0}, 1.0f).empty()) << "a trigger is no hit volume";
  platform::RayHit hit;
  EXPECT_FALSE(Engine().Physics().Raycast({0, 10, 0}, {0, -1, 0}, 5.5f, hit));
  EXPECT_EQ(Engine().Physics().TriggerCount(), 1u);

  // The tower rises a frame at a time: the top tile touches the trigger's bottom (4.5) once
  // its top edge passes it, and is reported once however long it stays.
  int frameOfEntry = 0;
  for (int frame = 1; frame <= 120 && entered.empty(); ++frame) {
    root.SetLocalPosition(root.LocalPosition() + glm::vec3(0, 0.02f, 0));
    Step();
    frameOfEntry = frame;
  }
  ASSERT_EQ(entered, std::vector<BoxHitVolume*>{&top});
  EXPECT_NEAR(3.475f + 0.02f * static_cast<float>(frameOfEntry), 4.5f, 0.021f);
  Step(5);
  EXPECT_EQ(entered.size(), 1u);

  // The next tile enters in its turn; a disabled volume is not reported.
  lower.SetEnabled(false);
  root.SetLocalPosition({0, 2.5f, 0});
  Step();
  EXPECT_EQ(entered.size(), 1u);
  lower.SetEnabled(true);
  Step();
  ASSERT_EQ(entered.size(), 2u);
  EXPECT_EQ(entered.back(), &lower);

  // Leaving and coming back is a new entry; a volume removed inside it is forgotten.
  root.SetLocalPosition({0, -10, 0});
  Step();
  root.SetLocalPosition({0, 2.5f, 0});
  Step();
  EXPECT_EQ(entered.size(), 4u);
  World().Destroy(top.Object());
  Step(2);
  EXPECT_EQ(entered.size(), 4u);

  // Disabled, the trigger reports nothing; enabled again it reports what is inside it anew.
  trigger.SetEnabled(false);
  beside.Object().SetLocalPosition({1, 5, 1});
  Step();
  EXPECT_EQ(entered.size(), 4u);
  trigger.SetEnabled(true);
  Step();
  EXPECT_EQ(entered.size(), 6u);
  EXPECT_NE(std::find(entered.begin() + 4, entered.end(), &beside), entered.end());
}

// A handler may disable its trigger at once (a loss reported once): the other entries of that
// frame are not reported.
TEST_F(RenderPhysicsTest, ATriggerDisabledByItsHandlerStopsReporting) {
  auto& trigger = Box({0, 0, 0}, nullptr, {3, 1, 3});
  trigger.SetTrigger(true);
  int reports = 0;
  trigger.OnTriggerEnter.Subscribe([&](BoxHitVolume&) {
    ++reports;
    trigger.SetEnabled(false);
  });
  for (int x = -1; x <= 1; ++x) Box({static_cast<float>(x), 0, 0});
  Step(3);
  EXPECT_EQ(reports, 1);
}

// The separating-axis test on turned boxes: corners that miss and edges that touch.
TEST(BoxesIntersect, TurnedBoxesMeetOnlyWhereTheyReallyOverlap) {
  using platform::PhysicsWorld;
  const auto box = [](glm::vec3 c, float angle, glm::vec3 half) {
    BoxHitVolume::WorldBox b;
    b.center = c;
    const glm::quat q = glm::angleAxis(glm::radians(angle), glm::vec3(0, 1, 0));
    for (int i = 0; i < 3; ++i) {
      glm::vec3 axis(0.0f);
      axis[i] = 1.0f;
      b.axes[i] = q * axis;
    }
    b.halfExtents = half;
    return b;
  };
  const auto unit = box({0, 0, 0}, 0.0f, glm::vec3(0.5f));
  struct Case {
    glm::vec3 center;
    float angle;
    bool meets;
  };
  const Case cases[] = {
      {{0.9f, 0, 0}, 0.0f, true},     // side by side, overlapping
      {{1.1f, 0, 0}, 0.0f, false},    // apart
      {{1.1f, 0, 0}, 45.0f, true},    // the turned box's corner reaches 1.1 - 0.707
      {{1.0f, 0, 1.0f}, 0.0f, true},  // corners touch
      {{1.3f, 0, 1.3f}, 45.0f, false},  // near the corner, yet apart: a face axis of the turned box separates
      {{0, 1.2f, 0}, 30.0f, false},   // above
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PhysicsWorld::BoxesIntersect(unit, box(c.center, c.angle, glm::vec3(0.5f))), c.meets)
        << c.center.x << "," << c.center.y << "," << c.center.z << " at " << c.angle;
  }
}

TEST_F(RenderPhysicsTest, AnimationTriggersMoveStatesAndClipEndsRaiseTheHook) {
  auto& anim = World().CreateObject("tile").AddComponent<platform::AnimationController>();
  platform::AnimationGraph graph;
  // Shake hands over to Idle after its 0.3 s, while Destroy stays current once its 0.5 s have run
  // out.
  graph.states = {{"Idle", 1.0f, true, ""}, {"Shake", 0.3f, false, "Idle"}, {"Destroy", 0.5f, false, ""}};
  graph.transitions = {{"", "Shake", "shake", "", {}, {}}, {"", "Destroy", "destroy", "", {}, {}}};
  anim.SetGraph(graph);
  std::vector<std::string> ended;
  anim.ClipEnded.Subscribe([&](const std::string& s) { ended.push_back(s); });
  // The trigger changes the state within the call, before any frame has run.
  anim.SetTrigger("shake");
  EXPECT_EQ(anim.CurrentState(), "Shake");
  Step(3, 0.1);  // frames of 0.1 s: 0.3 s reached in the third
  EXPECT_EQ(ended, (std::vector<std::string>{"Shake"}));
  EXPECT_EQ(anim.CurrentState(), "Idle");
  anim.SetTrigger("destroy");
  // A full second is twice the clip's length, yet its end is reported once and not again in the
  // later frames.
  Step(10, 0.1);
  EXPECT_EQ(ended, (std::vector<std::string>{"Shake", "Destroy"}));
  EXPECT_EQ(anim.CurrentState(), "Destroy");
  EXPECT_EQ(anim.TriggerHistory(), (std::vector<std::string>{"shake", "destroy"}));
}

TEST_F(RenderPhysicsTest, SoundsGoThroughTheirMixerGroupAndAreRecorded) {
  auto& audio = Engine().Audio();
  auto& tiles = audio.AddGroup("Tiles");
  EXPECT_EQ(audio.FindGroup("Tiles"), &tiles);
  EXPECT_EQ(audio.FindGroup("Music"), nullptr);
  auto& source = World().CreateObject("s").AddComponent<platform::AudioSource>();
  source.outputGroup = &tiles;
  source.volume = 0.5f;
  auto clip = std::make_shared<platform::AudioClip>("select", 0.2f);
  // The recorded volume is the source's times the shot's: 0.5 * 0.3 = 0.15. The null clip after it
  // is ignored and leaves no entry in the history.
  source.PlayOneShot(clip, 0.3f);
  source.PlayOneShot(nullptr);
  ASSERT_EQ(audio.History().size(), 1u);
  EXPECT_EQ(audio.History()[0].clip, "select");
  EXPECT_FLOAT_EQ(audio.History()[0].volume, 0.15f);
  EXPECT_EQ(audio.History()[0].group, "Tiles");

  audio.AddSnapshot("Paused", {{"MusicVolume", -20.0f}});
  // The snapshot's value can be read right after the transition, without a frame in between. An
  // unknown name returns false.
  EXPECT_TRUE(audio.TransitionTo("Paused"));
  EXPECT_FLOAT_EQ(audio.GetFloat("MusicVolume"), -20.0f);
  EXPECT_FALSE(audio.TransitionTo("Nowhere"));
}

TEST_F(RenderPhysicsTest, MediaFilesAreMeasuredAndMissingOnesLogged) {
  // A 44-byte WAV header plus one second of 8 kHz mono 8-bit samples.
  std::string wav = "RIFF";
  // WAV numbers are little-endian, so the low byte goes first: 8036 becomes 64 1f 00 00 in hex.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint16_t v) {
    wav.push_back(static_cast<char>(v & 0xff));
    wav.push_back(static_cast<char>(v >> 8));
  };
  // The RIFF size leaves out its own field and the four bytes before it, hence 44 - 8 = 36 plus
  // the samples.
  u32(36 + 8000);
  wav += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  // Bytes per second are rate * channels * bytes per sample, here 8000 * 1 * 1.
  u32(8000);
  u16(1);
  u16(8);
  wav += "data";
  u32(8000);
  // Unsigned 8-bit samples are silent at 0x80, and 8000 of them at 8000 per second last 1 s.
  wav += std::string(8000, '\x80');
  WriteContent("sounds/select.wav", wav);
  auto clip = Engine().Content().LoadAudioClip("sounds/select");
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
  // A second load returns the same clip object, not another copy.
  EXPECT_EQ(Engine().Content().LoadAudioClip("sounds/select"), clip);
  EXPECT_EQ(Engine().Content().LoadAudioClip("sounds/none"), nullptr);
  // This file exists but cannot be decoded, which gives null and an error in the log.
  WriteContent("textures/fake.png", "not a picture");
  EXPECT_EQ(Engine().Content().LoadTexture("textures/fake"), nullptr);
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "Texture 'textures/fake' is not a picture"));
}

}  // namespace
