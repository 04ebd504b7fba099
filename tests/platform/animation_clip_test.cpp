/*
 * Tests keyframed clips from the sampling of a single track up to whole animator graphs read from
 * JSON. A clip belongs to a state of an AnimationGraph; once SetGraph has installed the graph,
 * triggers and parameters switch states at once, and Step moves the playing clip forward. The
 * fixture's tile has a Mesh child whose material is shared with a second renderer, so writes that
 * leak into the shared material can be seen. Much of the file is about putting things back: when a
 * state ends, is left or is disabled, its clip's changes are undone before the end-of-clip hook
 * runs, unless the state is told to keep its pose.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/AnimatorAsset.h"
#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"

namespace {

using platform::AnimatedProperty;
using platform::AnimationClip;
using platform::AnimationController;
using platform::AnimationGraph;
using platform::AnimationTrack;
using platform::Easing;
using platform::Keyframe;
using platform::log::Level;

// Allows for float rounding when frame times of 0.1 s, which have no exact binary form, are added
// up.
constexpr float kEps = 1e-4f;

AnimationTrack Track(AnimatedProperty property, std::vector<Keyframe> keys, std::string path = "", bool relative = false,
                     std::string name = "") {
  AnimationTrack track;
  track.property = property;
  track.keys = std::move(keys);
  track.path = std::move(path);
  track.relative = relative;
  // Colour and alpha tracks fall back to "_Color" when no name is given. A MaterialFloat track
  // gets no such default, so its property has to be passed in.
  track.propertyName = name.empty() && (property == AnimatedProperty::Color || property == AnimatedProperty::Alpha)
                           ? "_Color"
                           : std::move(name);
  return track;
}

platform::AnimationClipPtr Clip(float length, std::vector<AnimationTrack> tracks) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "clip";
  // The length is set by hand here and is independent of the keys; for clips read from JSON it can
  // come from the last key.
  clip->length = length;
  clip->tracks = std::move(tracks);
  return clip;
}

TEST(AnimationTrackTest, SamplesEaseBetweenKeysAndHoldTheEnds) {
  struct Case {
    Easing easing;
    float at;
    float expected;
  };
  // Over a span of 10, the ease-in values follow t squared (0.25 gives 0.625), ease-out mirrors
  // them (0.25 gives 4.375), and ease-in-out joins the two at the middle, with 1.25 at a quarter
  // and 8.75 at three quarters.
  const Case cases[] = {
      {Easing::Linear, 0.25f, 2.5f},   {Easing::Linear, 0.5f, 5.0f},     {Easing::EaseIn, 0.5f, 2.5f},
      {Easing::EaseIn, 0.25f, 0.625f}, {Easing::EaseOut, 0.5f, 7.5f},    {Easing::EaseOut, 0.25f, 4.375f},
      {Easing::EaseInOut, 0.25f, 1.25f}, {Easing::EaseInOut, 0.5f, 5.0f}, {Easing::EaseInOut, 0.75f, 8.75f},
  };
  for (const Case& c : cases) {
    // The first key's easing shapes the way to the second; a third key follows after a hold.
    const AnimationTrack track = Track(AnimatedProperty::LocalPosition,
                                       {{1.0f, glm::vec4(0.0f), c.easing}, {2.0f, glm::vec4(10.0f), Easing::Linear},
                                        {3.0f, glm::vec4(20.0f), Easing::Linear}});
    // The first key sits at 1 s, so the offset in the table is added to it.
    EXPECT_NEAR(track.Sample(1.0f + c.at).x, c.expected, kEps) << static_cast<int>(c.easing) << " at " << c.at;
    EXPECT_NEAR(track.Sample(0.0f).x, 0.0f, kEps);   // before the first key
    // Half-way from 10 to 20. The second key's own easing governs this stretch, whatever easing
    // the case gave the first key.
    EXPECT_NEAR(track.Sample(2.5f).x, 15.0f, kEps);  // the second segment is linear
    EXPECT_NEAR(track.Sample(9.0f).x, 20.0f, kEps);  // after the last key
  }
}

class AnimationClipTest : public testsupport::EngineTest {
 protected:
  AnimationClipTest() {
    // The mesh starts away from the origin, so a relative track and an absolute one end up in
    // different places.
    mesh.SetLocalPosition({2.0f, 1.0f, 0.0f});
    renderer.SetSharedMaterials({shared});
    shared->SetFloat("_Bloom", 0.1f);
    shared->SetColor("_Color", {0.5f, 0.5f, 0.5f, 1.0f});
    // Both renderers hold the same material object, so a write to it would show on the other one
    // too.
    other.SetSharedMaterials({shared});
  }

  // A graph of Idle, one clip state entered by "go" that exits to Idle, and "Other" by "other".
  void Play(platform::AnimationClipPtr clip, bool restore = true) {
    AnimationGraph graph;
    // The 5 s given to Go is a decoy: a state with a clip takes the clip's length. The last field
    // decides whether leaving the state undoes the clip.
    graph.states = {{"Idle", 0.0f, true, ""}, {"Go", 5.0f, false, "Idle", std::move(clip), restore}, {"Other", 1.0f, true, ""}};
    // An empty source lets a transition fire from whichever state is current, so "other" can
    // interrupt Go in the middle of its clip.
    graph.transitions = {{"", "Go", "go", "", {}, {}}, {"", "Other", "other", "", {}, {}}};
    anim.SetGraph(graph);
    anim.SetTrigger("go");
  }

  // The order of these members matters: root must exist before mesh is created under it, and both
  // before components are added to them.
  platform::SceneObject& root = World().CreateObject("tile");
  platform::SceneObject& mesh = World().CreateObject("Mesh", &root);
  platform::MeshRenderer& renderer = mesh.AddComponent<platform::MeshRenderer>();
  platform::MeshRenderer& other = World().CreateObject("other").AddComponent<platform::MeshRenderer>();
  platform::MaterialPtr shared = std::make_shared<platform::Material>("Custom/BloomedDiffuse");
  AnimationController& anim = root.AddComponent<AnimationController>();
};

TEST_F(AnimationClipTest, RelativeAndAbsoluteTracksMoveChildrenAndGoBackWhenTheClipEnds) {
  // A scale other than 1 shows that a relative scale track multiplies the object's own scale
  // instead of replacing it.
  root.SetLocalScale(glm::vec3(2.0f));
  Play(Clip(1.0f, {Track(AnimatedProperty::LocalPosition, {{0, glm::vec4(0)}, {1, glm::vec4(1, 0, 0, 0)}}, "Mesh", true),
                   Track(AnimatedProperty::LocalScale, {{0, glm::vec4(1)}, {1, glm::vec4(3)}}, "", true),
                   Track(AnimatedProperty::LocalRotation, {{0, glm::vec4(0)}, {1, glm::vec4(0, 90, 0, 0)}}, "Mesh")}));
  EXPECT_FLOAT_EQ(anim.Graph().states[1].length, 1.0f);  // the clip's length, not the state's
  Step(5, 0.1);
  // At 0.5 s the relative track adds half of its 1 unit to the starting x of 2.
  EXPECT_NEAR(mesh.LocalPosition().x, 2.5f, kEps);  // wherever the mesh stood, plus half the way
  EXPECT_NEAR(mesh.LocalPosition().y, 1.0f, kEps);
  EXPECT_NEAR(root.LocalScale().x, 4.0f, kEps);  // 2 × 2
  // This track is not relative, so the angle is the sampled value itself, half of 90.
  EXPECT_NEAR(mesh.LocalEulerAngles().y, 45.0f, 0.01f);

  std::vector<glm::vec3> seenByTheHook;
  // Records the position from inside the hook, which is how the test can tell that the restore
  // comes first.
  anim.ClipEnded.Subscribe([&](const std::string& state) {
    EXPECT_EQ(state, "Go");
    seenByTheHook.push_back(mesh.LocalPosition());
  });
  Step(5, 0.1);
  ASSERT_EQ(seenByTheHook.size(), 1u);
  // The hook sees the object as it was before the clip, and the controller went on to Idle.
  EXPECT_NEAR(seenByTheHook[0].x, 2.0f, kEps);
  EXPECT_EQ(anim.CurrentState(), "Idle");
  EXPECT_NEAR(root.LocalScale().x, 2.0f, kEps);
  EXPECT_NEAR(mesh.LocalEulerAngles().y, 0.0f, 0.01f);
  Step(5, 0.1);
  // Further frames in Idle must not raise the end of the clip a second time.
  EXPECT_EQ(seenByTheHook.size(), 1u);
}

TEST_F(AnimationClipTest, MaterialTracksWriteTheRenderersOwnCopiesOnly) {
  // The root has no renderer of its own, so a material track with an empty path has to reach the
  // renderer on its Mesh child.
  Play(Clip(1.0f, {Track(AnimatedProperty::MaterialFloat, {{0, glm::vec4(0.3f)}, {1, glm::vec4(1.3f)}}, "", false, "_Bloom"),
                   Track(AnimatedProperty::Color, {{0, glm::vec4(1)}, {1, glm::vec4(2, 1, 1, 1)}}, "Mesh", true),
                   Track(AnimatedProperty::Alpha, {{0, glm::vec4(1)}, {1, glm::vec4(0)}}, "", true)}));
  Step(5, 0.1);
  ASSERT_TRUE(renderer.OwnsMaterials());
  // The reference is kept past the end of the clip, to check that the restore puts the values back
  // into this same copy.
  platform::Material& own = *renderer.Materials()[0];
  // An absolute track: half-way from 0.3 to 1.3, regardless of the 0.1 the material started with.
  EXPECT_NEAR(own.GetFloat("_Bloom"), 0.8f, kEps);
  // The colour and alpha tracks both multiply "_Color". The colour keys hold alpha at 1, so the
  // alpha track alone halves it.
  EXPECT_NEAR(own.GetColor("_Color").a, 0.5f, kEps);
  EXPECT_NEAR(own.GetColor("_Color").r, 0.75f, kEps);  // 0.5 × 1.5
  // The prepared material and the other renderer that shares it are untouched.
  EXPECT_FLOAT_EQ(shared->GetFloat("_Bloom"), 0.1f);
  EXPECT_EQ(shared->GetColor("_Color"), platform::Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_FALSE(other.OwnsMaterials());

  // Six more frames bring the total to 1.1 s, past the 1 s clip, so rounding cannot leave it just
  // short of its end.
  Step(6, 0.1);
  EXPECT_EQ(anim.CurrentState(), "Idle");
  EXPECT_NEAR(own.GetFloat("_Bloom"), 0.1f, kEps);
  EXPECT_EQ(own.GetColor("_Color"), platform::Color(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(AnimationClipTest, AnOwnerThatPutItsMaterialsBackKeepsThem) {
  // Mid-clip the owner gives its renderer the prepared materials again and moves the controller
  // on: the restore must not write into the prepared material.
  Play(Clip(0.5f, {Track(AnimatedProperty::MaterialFloat, {{0, glm::vec4(0.3f)}, {0.5f, glm::vec4(2.0f)}}, "Mesh", false, "_Bloom")}));
  Step(3, 0.1);
  // At 0.3 s of 0.5 s the value is 0.3 + 0.6 x 1.7 = 1.32, which proves that the clip was writing
  // before the owner steps in.
  EXPECT_GT(renderer.Materials()[0]->GetFloat("_Bloom"), 1.0f);
  renderer.SetSharedMaterials({shared});
  anim.SetTrigger("other");
  // Leaving the state must not create a new copy either, so ownership is checked along with the
  // value.
  EXPECT_FALSE(renderer.OwnsMaterials());
  EXPECT_EQ(renderer.SharedMaterials()[0], shared);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Bloom"), 0.1f);
  // And a clip ending puts back what it changed before the end-of-clip hook runs, so the
  // hook's own reset stands.
  anim.SetTrigger("go");
  anim.ClipEnded.Subscribe([&](const std::string&) {
    EXPECT_NEAR(renderer.Materials()[0]->GetFloat("_Bloom"), 0.1f, kEps);
    renderer.SetSharedMaterials({shared});
  });
  Step(6, 0.1);
  EXPECT_EQ(anim.CurrentState(), "Idle");
  EXPECT_FALSE(renderer.OwnsMaterials());
  EXPECT_FLOAT_EQ(shared->GetFloat("_Bloom"), 0.1f);
}

TEST_F(AnimationClipTest, LeavingEarlyOrBeingDisabledRestoresUnlessTheStateKeepsItsPose) {
  auto slide = Clip(1.0f, {Track(AnimatedProperty::LocalPosition, {{0, glm::vec4(0)}, {1, glm::vec4(0, 4, 0, 0)}}, "Mesh", true)});
  Play(slide);
  Step(5, 0.1);
  // The slide is relative: the starting y of 1 plus half of 4.
  EXPECT_NEAR(mesh.LocalPosition().y, 3.0f, kEps);
  // The restore happens inside this call; no frame runs before the next check.
  anim.SetTrigger("other");
  EXPECT_NEAR(mesh.LocalPosition().y, 1.0f, kEps);

  anim.SetTrigger("go");
  Step(5, 0.1);
  // Deactivating the object has to undo the clip as well, or a pooled tile would come back
  // displaced.
  root.SetActive(false);  // back to a pool, mid-clip
  EXPECT_NEAR(mesh.LocalPosition().y, 1.0f, kEps);
  root.SetActive(true);

  // Play installs a new graph with the same clip, this time with the restore turned off.
  Play(slide, /*restore=*/false);
  Step(12, 0.1);
  EXPECT_EQ(anim.CurrentState(), "Idle");
  // The starting y of 1 plus the full 4 of the last key remains after the controller has gone back
  // to Idle.
  EXPECT_NEAR(mesh.LocalPosition().y, 5.0f, kEps);  // the end pose stays
}

TEST_F(AnimationClipTest, LoopingClipsWrapAround) {
  AnimationGraph graph;
  // The state's own length is 0, so the wrap has to come from the 1 s clip.
  graph.states = {{"Spin", 0.0f, true, "", Clip(1.0f, {Track(AnimatedProperty::LocalPosition, {{0, glm::vec4(0)}, {1, glm::vec4(10)}})})}};
  anim.SetGraph(graph);
  std::vector<std::string> ended;
  anim.ClipEnded.Subscribe([&](const std::string& s) { ended.push_back(s); });
  Step(13, 0.1);
  // 1.3 s wraps to 0.3 s, which is 3 on a track from 0 to 10. The tolerance is wider because the
  // rounding of thirteen frame times is multiplied by that span.
  EXPECT_NEAR(root.LocalPosition().x, 3.0f, 1e-3f);
  // A wrap is not an end, so a looping clip raises no ClipEnded.
  EXPECT_TRUE(ended.empty());
}

TEST_F(AnimationClipTest, AnimatorAssetsComeFromJsonWithClipsInlineNamedOrInFilesOfTheirOwn) {
  // Gives no length, so the clip has to take it from its last key at 0.4 s.
  WriteContent("Animations/Clips/Rise.json", R"({"type": "AnimationClipAsset", "tracks": [
      {"path": "Mesh", "property": "position", "relative": true,
       "keys": [{"time": 0, "value": [0, 0, 0], "easing": "ease-out"}, {"time": 0.4, "value": [0, 2, 0]}]}]})");
  // Covers the three ways to name a clip: Rise by the path of a file, Flash by its entry in this
  // asset's "clips", and Fade written in place. Wait has no clip and relies on its own length.
  WriteContent("Animations/Test.json", R"({"type": "AnimatorAsset",
    "states": [{"name": "Idle", "loop": true},
               {"name": "Rise", "clip": "Animations/Clips/Rise", "exit": "Idle"},
               {"name": "Flash", "clip": "Flash", "exit": "Idle", "restore": false},
               {"name": "Fade", "clip": {"tracks": [{"property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.2, "value": 0}]}]}},
               {"name": "Wait", "length": 0.7}],
    "transitions": [{"from": "Idle", "to": "Rise", "trigger": "rise"},
                    {"to": "Flash", "parameter": "Lit", "bool": true},
                    {"to": "Wait", "parameter": "Level", "int": 2}],
    "clips": {"Flash": {"length": 0.5, "tracks": [{"path": "Mesh", "property": "float", "name": "_Bloom",
                                                    "keys": [{"time": 0, "value": 1}]}]}}})");
  auto graph = platform::LoadAnimationGraph("Animations/Test");
  ASSERT_TRUE(graph.has_value());
  EXPECT_FALSE(log.Contains(Level::Warning, "Animator"));
  ASSERT_EQ(graph->states.size(), 5u);
  EXPECT_FLOAT_EQ(graph->states[1].length, 0.4f);  // the last key of the clip's file
  // The explicit 0.5 wins over the last key, which is at 0.
  EXPECT_FLOAT_EQ(graph->states[2].length, 0.5f);
  EXPECT_FALSE(graph->states[2].restore);
  // Fade states no length anywhere, so its last key at 0.2 s decides, even for a clip written in
  // place.
  EXPECT_FLOAT_EQ(graph->states[3].length, 0.2f);
  EXPECT_FLOAT_EQ(graph->states[4].length, 0.7f);
  ASSERT_EQ(graph->transitions.size(), 3u);
  // These indices follow the order in the JSON: the bool condition belongs to the move to Flash,
  // the int condition to the move to Wait.
  EXPECT_EQ(graph->transitions[1].boolEquals, std::optional<bool>(true));
  EXPECT_EQ(graph->transitions[2].intEquals, std::optional<int>(2));

  anim.SetGraph(*Engine().Content().Load<platform::AnimatorAsset>("Animations/Test"));
  anim.SetTrigger("rise");
  Step(1, 0.2);
  // Half of the 0.4 s clip eased out gives 0.75, so y is 1 + 0.75 x 2.
  EXPECT_NEAR(mesh.LocalPosition().y, 2.5f, kEps);  // eased out: three quarters of the way at half time
  Step(1, 0.2);
  EXPECT_EQ(anim.CurrentState(), "Idle");
  EXPECT_NEAR(mesh.LocalPosition().y, 1.0f, kEps);
  // Setting a parameter can change the state without a frame. Neither of these transitions names a
  // source, so Flash can then take over from Wait.
  anim.SetInteger("Level", 2);
  EXPECT_EQ(anim.CurrentState(), "Wait");
  anim.SetBool("Lit", true);
  EXPECT_EQ(anim.CurrentState(), "Flash");

  // No engine content for a path that is not there: quietly none.
  log.Clear();
  EXPECT_FALSE(platform::LoadAnimationGraph("Animations/Missing").has_value());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimationClipTest, BadAnimatorDataIsLoggedAndLeftOut) {
  struct Case {
    const char* name;
    const char* json;
    // In the other cases the faulty part is dropped and the rest of the asset is still loaded.
    size_t states;  // 0: the asset gives no graph
    const char* logged;
  };
  // Several rows hold more than one fault but look for a single message. NamelessState loses its
  // unnamed entry and keeps A despite the wrong "loop", so one state remains; the faulty
  // transitions, clips, tracks and keys cost no state.
  const Case cases[] = {
      {"NotJson", "{ states: [", 0, "is not a JSON object"},
      {"NoStates", R"({"type": "AnimatorAsset", "states": 3})", 0, "has no list of \"states\""},
      {"NamelessState", R"({"type": "AnimatorAsset", "states": [{"loop": true}, {"name": "A", "loop": 1}]})", 1,
       "\"loop\" has the wrong kind"},
      {"UnknownExit", R"({"type": "AnimatorAsset", "states": [{"name": "A", "exit": "Nowhere"}]})", 1,
       "the exit state 'Nowhere' does not exist"},
      {"BadTransition", R"({"type": "AnimatorAsset", "states": [{"name": "A"}], "transitions": [{"to": "B", "trigger": "t"}, {"to": "A"}, 7]})", 1,
       "transition 0 needs known states"},
      {"MissingClip", R"({"type": "AnimatorAsset", "states": [{"name": "A", "clip": "Animations/None"}]})", 1,
       "the clip 'Animations/None' was not found"},
      {"BadTrack", R"({"type": "AnimatorAsset", "states": [{"name": "A", "clip": {"tracks": [{"property": "wobble", "keys": []}, {"property": 4}]}}]})", 1,
       "unknown property 'wobble'"},
      {"BadKeys", R"({"type": "AnimatorAsset", "states": [{"name": "A", "clip": {"tracks": [{"property": "scale", "keys": [{"time": -1, "value": 1}, {"time": 0.5, "value": [1, "x"]}, {"time": 0.2, "value": 2, "easing": "bouncy"}]}]}}]})", 1,
       "an unknown easing"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so a message left by an earlier row cannot satisfy this one.
    log.Clear();
    const std::string path = std::string("Animations/Bad") + c.name;
    WriteContent(path + ".json", c.json);
    const auto graph = platform::LoadAnimationGraph(path);
    EXPECT_EQ(graph ? graph->states.size() : 0u, c.states) << c.name;
    EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    if (graph) anim.SetGraph(*graph);
    // Runs 0.6 s on whatever was salvaged, to show that a partly loaded graph can be played.
    Step(2, 0.3);  // and the controller runs on
  }
}

TEST_F(AnimationClipTest, TheTileAnimationsOfTheGameContentReadCleanly) {
  // Reads the game's own file from the source tree and copies it into the test's content, so a
  // change to Tile.json that breaks these expectations fails here.
  std::ifstream file(std::string(MOSARO_SOURCE_DIR) + "/content/Animations/Tile.json");
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  WriteContent("Animations/Tile.json", text.str());
  log.Clear();
  const auto graph = platform::LoadAnimationGraph("Animations/Tile");
  ASSERT_TRUE(graph.has_value());
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // log.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  ASSERT_EQ(graph->states.size(), 3u);
  EXPECT_EQ(graph->states[1].name, "Shake");
  EXPECT_NEAR(graph->states[1].length, 0.3f, kEps);
  EXPECT_EQ(graph->states[2].name, "Destroy");
  EXPECT_NEAR(graph->states[2].length, 0.35f, kEps);

  // The shake moves the mesh sideways only and ends where it began; the destroy clip ends
  // vanished, but the restore leaves the tile as it was, ready for its pool.
  anim.SetGraph(*graph);
  anim.SetTrigger("shake");
  float widest = 0.0f;
  // Eighteen frames at 60 per second cover the 0.3 s of the shake; the widest distance from the
  // resting x of 2 is kept.
  for (int i = 0; i < 18; ++i) {
    Step(1, 1.0 / 60.0);
    widest = std::max(widest, std::abs(mesh.LocalPosition().x - 2.0f));
    EXPECT_NEAR(mesh.LocalPosition().y, 1.0f, kEps);
  }
  EXPECT_GT(widest, 0.05f);
  // Two extra frames carry the clip past its end even if the summed frame times fall slightly
  // short of 0.3 s.
  Step(2, 1.0 / 60.0);
  EXPECT_EQ(anim.CurrentState(), "Idle");
  EXPECT_NEAR(mesh.LocalPosition().x, 2.0f, kEps);

  float scaleBeforeEnd = 1.0f;
  // Samples the scale inside the hook, where the restore must already have brought it back to 1.
  anim.ClipEnded.Subscribe([&](const std::string&) { scaleBeforeEnd = root.LocalScale().x; });
  anim.SetTrigger("destroy");
  // Twenty frames stop just short of the 0.35 s clip, so the tile is nearly gone but not yet
  // restored; two more reach 0.367 s and end it.
  Step(20, 1.0 / 60.0);  // 0.333 s
  EXPECT_LT(root.LocalScale().x, 0.3f);
  EXPECT_GT(renderer.Materials()[0]->GetFloat("_Bloom"), 0.3f);
  Step(2, 1.0 / 60.0);
  EXPECT_EQ(anim.CurrentState(), "Idle");
  EXPECT_NEAR(scaleBeforeEnd, 1.0f, kEps);
  EXPECT_NEAR(root.LocalScale().x, 1.0f, kEps);
  EXPECT_NEAR(renderer.Materials()[0]->GetFloat("_Bloom"), 0.1f, kEps);
}

}  // namespace
