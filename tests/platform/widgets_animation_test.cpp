// Animation clips on interface objects: alpha tracks fade a canvas group (or else the target's
// graphics), colour tracks tint the target's graphics, and both are put back like material tracks.
#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationController.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/TextWidget.h"
#include "support/EngineFixture.h"

namespace {

using platform::AnimatedProperty;
using platform::AnimationController;
using platform::Color;

// Track values are sampled at sums of frame times, so they are compared with a little room for
// rounding.
constexpr float kWidgetAnimNear = 1e-4f;

// A graph of one state that plays one track once over 0.2 s (restoring at its end), then idles.
platform::AnimationGraph WidgetAnimGraph(AnimatedProperty property, bool relative, std::string path,
                                         glm::vec4 from, glm::vec4 to) {
  platform::AnimationTrack track;
  track.property = property;
  track.relative = relative;
  track.path = std::move(path);
  track.propertyName = "_Color";
  // With straight lines between two keys the value at 0.1 s is the mean of both, which gives the
  // tests their half-way numbers.
  track.keys = {{0.0f, from, platform::Easing::Linear}, {0.2f, to, platform::Easing::Linear}};
  auto clip = std::make_shared<platform::AnimationClip>();
  clip->name = "show";
  clip->length = 0.2f;
  clip->tracks.push_back(track);
  platform::AnimationGraph graph;
  graph.states.push_back({"Show", 0.0f, false, "Idle", clip, true});
  // The idle state has no clip, so once it is reached nothing drives the property and the restored
  // value can be checked.
  graph.states.push_back({"Idle", 0.0f, true, "", nullptr, true});
  return graph;
}

class WidgetAnimationTest : public testsupport::EngineTest {
 protected:
  // Makes another canvas object on each call. The world owns it, so the reference is good only
  // until the object is destroyed.
  platform::SceneObject& Panel() {
    platform::SceneObject& panel = World().CreateObject("Panel");
    panel.AddComponent<platform::Canvas>();
    return panel;
  }
};

TEST_F(WidgetAnimationTest, AlphaTracksFadeTheCanvasGroupOrElseTheGraphics) {
  struct Case {
    bool group;
    bool relative;
    float groupMid;  // the group's alpha half-way
    float imageMid;  // the image's alpha half-way
  };
  const Color start(0.2f, 0.4f, 0.6f, 0.8f);
  // An absolute track puts its own value in place: 0.5 half-way. A relative one multiplies the
  // starting alpha: 0.8 * 0.5 = 0.4. With a group the image keeps its 0.8; the group value 1.0 in
  // the cases without one is never compared.
  for (const Case& c : {Case{true, false, 0.5f, 0.8f}, Case{true, true, 0.4f, 0.8f}, Case{false, false, 1.0f, 0.5f},
                        Case{false, true, 1.0f, 0.4f}}) {
    SCOPED_TRACE(testing::Message() << "group " << c.group << ", relative " << c.relative);
    platform::SceneObject& panel = Panel();
    auto& image = panel.AddComponent<platform::Image>();
    image.color = start;
    platform::CanvasGroup* group = c.group ? &panel.AddComponent<platform::CanvasGroup>() : nullptr;
    // The starting values are set before the graph, because the controller applies its first key
    // at once and later puts back what it found then.
    if (group) group->alpha = 0.8f;
    auto& anim = panel.AddComponent<AnimationController>();
    anim.SetGraph(WidgetAnimGraph(AnimatedProperty::Alpha, c.relative, "", glm::vec4(0.0f), glm::vec4(1.0f)));

    Step(6);  // 0.1 s: half-way
    if (group) {
      EXPECT_NEAR(group->alpha, c.groupMid, kWidgetAnimNear);
    }
    EXPECT_NEAR(image.color.a, c.imageMid, kWidgetAnimNear);
    EXPECT_NEAR(image.color.r, start.r, kWidgetAnimNear) << "an alpha track leaves the colour";

    // Someone else tints the image meanwhile: the clip puts back only its alpha.
    image.color.r = 1.0f;
    // Sixteen frames have now passed, about 0.27 s, so the 0.2 s clip is over and its values have
    // been put back.
    Step(10);
    EXPECT_EQ(anim.CurrentState(), "Idle");
    if (group) {
      EXPECT_NEAR(group->alpha, 0.8f, kWidgetAnimNear);
    }
    EXPECT_NEAR(image.color.a, 0.8f, kWidgetAnimNear);
    EXPECT_NEAR(image.color.r, 1.0f, kWidgetAnimNear);
    // Removed so that the next case starts with just its own panel.
    World().Destroy(panel);
  }
}

TEST_F(WidgetAnimationTest, ColourTracksTintTheTargetsGraphicsAndGoBackWhenDisabled) {
  platform::SceneObject& panel = Panel();
  auto& background = panel.AddComponent<platform::Image>();
  platform::SceneObject& label = World().CreateObject("Label", &panel);
  auto& text = label.AddComponent<platform::TextWidget>();
  // Green occurs in neither key, so a pure green afterwards can only be the restored colour.
  text.color = Color(0.0f, 1.0f, 0.0f, 1.0f);
  auto& anim = panel.AddComponent<AnimationController>();
  anim.SetGraph(WidgetAnimGraph(AnimatedProperty::Color, false, "Label", Color(1.0f, 0.0f, 0.0f, 1.0f),
                                Color(0.0f, 0.0f, 1.0f, 0.0f)));
  EXPECT_EQ(text.color, Color(1.0f, 0.0f, 0.0f, 1.0f)) << "the first key at once";
  // Half-way between opaque red and transparent blue: red, blue and alpha are each 0.5. A colour
  // track drives the alpha too.
  Step(6);
  EXPECT_NEAR(text.color.r, 0.5f, kWidgetAnimNear);
  EXPECT_NEAR(text.color.b, 0.5f, kWidgetAnimNear);
  EXPECT_NEAR(text.color.a, 0.5f, kWidgetAnimNear);
  EXPECT_EQ(background.color, Color(1.0f)) << "only the target's graphics";

  // The clip is stopped in the middle, so the colour must be put back by the disabling and not by
  // the clip reaching its end.
  anim.SetEnabled(false);
  EXPECT_EQ(text.color, Color(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(WidgetAnimationTest, AControllerMadeWithItsObjectShowsTheFirstPoseBeforeAnyFrame) {
  platform::SceneObject* panel = nullptr;
  platform::CanvasGroup* group = nullptr;
  {
    // While the batch is open the controller doesn't bind its targets. Its closing brace starts
    // the controller, with the whole object in place.
    platform::SceneGraph::Batch batch(World());
    panel = &World().CreateObject("Dialog");
    group = &panel->AddComponent<platform::CanvasGroup>();
    panel->AddComponent<AnimationController>().SetGraph(
        WidgetAnimGraph(AnimatedProperty::Alpha, true, "", glm::vec4(0.0f), glm::vec4(1.0f)));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "nothing is bound while the object is being made";
  }
  // No frame has run yet: the first key is already applied as the batch closes, 1.0 * 0 = 0, so
  // the dialog can't flash up at full alpha.
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  // Thirteen frames are about 0.217 s, just past the end of the clip, and the group is back at its
  // original alpha.
  Step(13);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

}  // namespace
