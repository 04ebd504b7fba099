// The controls: buttons, selection states and their transitions, focus moves, toggles and
// groups, sliders, scroll views and drop-downs, driven through their handlers and through
// scripted input frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"
#include "support/EngineFixture.h"

// A namespace of its own: the test files are compiled together.
namespace widgets_controls_test {

using platform::Color;
using platform::SceneObject;

// Fixture for all the control tests: a canvas on an 800 x 600 screen, helpers that place controls
// on it, and helpers that script input. An input helper schedules its events for the coming frame
// and then runs the frames itself, so a test can check the outcome as soon as the helper returns.
class ControlsTest : public testsupport::EngineTest {
 protected:
  ControlsTest() {
    // The literal points in the tests, such as {700, 500} for "away from the button", count on
    // this screen size.
    Engine().Input().SetScreenSize({800, 600});
    canvasObject = &World().CreateObject("Canvas");
    canvasObject->AddComponent<platform::Canvas>();
  }

  // An object covering at .. at + size of its parent's rectangle (of the screen, on the canvas).
  SceneObject& Place(const std::string& name, const glm::vec2& at, const glm::vec2& size, SceneObject* parent = nullptr) {
    // With no parent given the object goes under the canvas, so at is then a place on the screen.
    SceneObject& object = World().CreateObject(name, parent ? parent : canvasObject);
    auto& rect = platform::RectTransform::Of(object);
    // With both anchors and the pivot in the parent's lower-left corner, anchoredPosition is the
    // offset of the object's own lower-left corner and sizeDelta its whole size. A button at {100,
    // 100} of size {200, 50} covers 100..300 by 100..150, with its centre at (200, 125).
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return object;
  }
  // A control with an image (its target graphic and raycast target).
  template <typename T>
  T& Control(const std::string& name, const glm::vec2& at, const glm::vec2& size, SceneObject* parent = nullptr) {
    SceneObject& object = Place(name, at, size, parent);
    // The tests read this image to see the control's tint, sprite and dimming, and none of them
    // assigns a target graphic by hand.
    object.AddComponent<platform::Image>();
    return object.AddComponent<T>();
  }
  static glm::vec2 CentreOf(const platform::Component& c) {
    return platform::RectTransform::Of(c.Object()).ScreenRect().Center();
  }

  // The number of the frame that the next Step() runs. Input is scheduled by frame number, so this
  // must be read before stepping and afresh for each event.
  uint64_t NextFrame() { return Time().FrameCount() + 1; }
  void Click(const glm::vec2& at) {
    // Two frames are run after scheduling, so that the whole click has been handled before the
    // caller checks anything.
    Engine().Input().ScheduleClick(NextFrame(), at);
    Step(2);
  }
  void Press(platform::Key key) {
    Engine().Input().ScheduleKey(NextFrame(), key);
    Step(2);
  }
  void MoveTo(const glm::vec2& at) {
    // The point is captured by value because the callback runs later, inside Step().
    Engine().Input().Schedule(NextFrame(), [at](platform::InputService& input) { input.MovePointer(at); });
    Step();
  }
  void Wheel(const glm::vec2& at, float notches) {
    // The move and the scroll happen in one callback, so the wheel turns with the pointer already
    // at the given place. Negative notches go further down the content.
    Engine().Input().Schedule(NextFrame(), [at, notches](platform::InputService& input) {
      input.MovePointer(at);
      input.Scroll(notches);
    });
    Step();
  }
  // Presses at `from` and moves in equal steps, one a frame, to `to`, still holding.
  void DragHeld(const glm::vec2& from, const glm::vec2& to, int steps) {
    auto& input = Engine().Input();
    // The frame of the press. The moves are numbered from it, so all of them can be scheduled
    // before any frame runs.
    const uint64_t first = NextFrame();
    input.Schedule(first, [from](platform::InputService& in) {
      in.MovePointer(from);
      in.PressButton(0);
    });
    for (int i = 1; i <= steps; ++i) {
      // The last step lands exactly on the end point. From {200, 150} to {200, 350} in 5 steps
      // gives y = 190, 230, 270, 310 and 350. With equal ends and one step this is a press held in
      // place.
      const glm::vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      input.Schedule(first + static_cast<uint64_t>(i), [at](platform::InputService& in) { in.MovePointer(at); });
    }
    // One frame for the press and one for each move. The button is still down afterwards, so the
    // test has to call Release() to end the drag.
    Step(steps + 1);
  }
  void Release() {
    // No move comes with it: the button goes up wherever the pointer was last left.
    Engine().Input().Schedule(NextFrame(), [](platform::InputService& input) { input.ReleaseButton(0); });
    Step();
  }

  // Set in the constructor; the parent of whatever is placed without one.
  SceneObject* canvasObject = nullptr;
};

// ---- buttons and selection states ----

TEST_F(ControlsTest, AClickNotifiesOnceAndANonInteractableButtonNotAtAll) {
  struct Case {
    const char* what;
    bool interactable;
    // Set on the group above the button, while the button's own flag stays true, so the two ways
    // of blocking are tried separately.
    bool groupInteractable;
    // Notifications expected from one activation, not from the whole case.
    int clicks;
  };
  const Case cases[] = {
      {"interactable", true, true, 1},
      {"not interactable", false, true, 0},
      {"in a group that is not interactable", true, false, 0},
  };
  for (const Case& c : cases) {
    // The group covers the whole canvas from its corner, so the button's place within it is also
    // its place on the screen.
    SceneObject& group = Place("Group", {0, 0}, {800, 600});
    group.AddComponent<platform::CanvasGroup>().interactable = c.groupInteractable;
    auto& button = Control<platform::Button>("Button", {100, 100}, {200, 50}, &group);
    button.interactable = c.interactable;
    int clicks = 0;
    button.onClick.Subscribe([&] { ++clicks; });
    Click(CentreOf(button));
    // Further frames with no input would bring out a second notification that came late.
    Step(3);
    EXPECT_EQ(clicks, c.clicks) << c.what;
    // The handlers and the submit key answer the same way.
    button.OnPointerClick({});
    // The submit key goes to the focused object, so the button needs the focus before Enter is
    // pressed.
    button.Select();
    Press(platform::Key::Enter);
    // Three activations by now: the pointer click, the direct handler call and Enter. That makes 3
    // * 1 = 3 notifications, or 3 * 0 = 0 when blocked.
    EXPECT_EQ(clicks, 3 * c.clicks) << c.what;
    // The button goes with its group, and the frame after it lets the removal take effect before
    // the next case puts a button in the same place.
    World().Destroy(group);
    Step();
  }
}

TEST_F(ControlsTest, AReleaseAwayFromTheButtonIsNoClick) {
  auto& button = Control<platform::Button>("Button", {100, 100}, {200, 50});
  int clicks = 0;
  button.onClick.Subscribe([&] { ++clicks; });
  // The pointer goes from (200, 125) over (300, 250) and (400, 375) to (500, 500), well outside
  // the button, which ends at (300, 150).
  DragHeld(CentreOf(button), {500, 500}, 3);
  Release();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ControlsTest, TheTintFadesToTheColourOfEachState) {
  auto& button = Control<platform::Button>("Button", {100, 100}, {200, 50});
  // Five different colours, so that a tint taken from the wrong state cannot pass for the right
  // one.
  button.colors.normalColor = {1, 1, 1, 1};
  button.colors.highlightedColor = {0.8f, 0.8f, 0.8f, 1};
  button.colors.pressedColor = {0.4f, 0.4f, 0.4f, 1};
  button.colors.selectedColor = {0.6f, 0.6f, 1, 1};
  button.colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
  button.colors.fadeDuration = 0.1f;
  auto& image = *button.Object().GetComponent<platform::Image>();
  // Twelve frames have to outlast the fade of 0.1. A longer fadeDuration would need more frames
  // here, or the exact colour comparisons below would catch the tint on its way.
  const auto settle = [&] { Step(12); };

  MoveTo(CentreOf(button));
  EXPECT_EQ(button.CurrentState(), platform::SelectionState::Highlighted);
  // MoveTo() ran a single frame, so the tint must have left 1.0 without having reached 0.8 yet.
  EXPECT_LT(image.tint.r, 1.0f);
  EXPECT_GT(image.tint.r, 0.8f) << "half-way through the fade after one frame";
  settle();
  EXPECT_EQ(image.tint, button.colors.highlightedColor);

  // The press is held, with the pointer still over the button from the move above; Click() would
  // let go again.
  Engine().Input().Schedule(NextFrame(), [](platform::InputService& input) { input.PressButton(0); });
  settle();
  EXPECT_EQ(button.CurrentState(), platform::SelectionState::Pressed);
  EXPECT_EQ(image.tint, button.colors.pressedColor);

  Release();
  // The pointer has to leave the button, or hovering could hide the selected state that the press
  // left behind.
  MoveTo({700, 500});
  settle();
  EXPECT_EQ(button.CurrentState(), platform::SelectionState::Selected) << "the press gave it the focus";
  EXPECT_EQ(image.tint, button.colors.selectedColor);

  // With the pointer already elsewhere, dropping the focus leaves nothing but the normal state.
  Engine().Widgets().SetSelected(nullptr);
  settle();
  EXPECT_EQ(image.tint, button.colors.normalColor);

  // A plain field with no setter: the button notices the change in the frames that follow.
  button.interactable = false;
  settle();
  EXPECT_EQ(button.CurrentState(), platform::SelectionState::Disabled);
  EXPECT_EQ(image.tint, button.colors.disabledColor);
  // The drawn alpha is the disabled tint's 0.5 and nothing else. Dimming on top of the tint would
  // make the button fainter still.
  EXPECT_FLOAT_EQ(image.DrawnColor().a, 0.5f);
}

TEST_F(ControlsTest, ASpriteSwapShowsTheStateSpriteAndFallsBackToTheNormalOne) {
  auto& button = Control<platform::Button>("Button", {100, 100}, {200, 50});
  auto& image = *button.Object().GetComponent<platform::Image>();
  // Textures are compared by pointer, so two of the same size still count as different.
  const auto normal = std::make_shared<platform::Texture>("normal", 8, 8);
  const auto pressed = std::make_shared<platform::Texture>("pressed", 8, 8);
  image.sprite.texture = normal;
  button.transition = platform::SelectionTransition::SpriteSwap;
  // Only the pressed state gets a sprite; the other states have to fall back to the image's own.
  button.sprites.pressed.texture = pressed;

  MoveTo(CentreOf(button));
  EXPECT_EQ(image.sprite.texture, normal) << "no highlighted sprite: the normal one";
  Engine().Input().Schedule(NextFrame(), [](platform::InputService& input) { input.PressButton(0); });
  Step();
  EXPECT_EQ(image.sprite.texture, pressed);
  Release();
  // The pointer is still over the button, so it is not back in its normal state, yet no other
  // state has a sprite and the normal one returns.
  EXPECT_EQ(image.sprite.texture, normal);
  EXPECT_EQ(image.tint, Color(1.0f)) << "no tint with a sprite swap";

  // A sprite given while the button shows its normal state is the normal one from then on.
  MoveTo({700, 500});
  // The normal state needs both: the pointer away from the button and the focus taken off it after
  // the press.
  Engine().Widgets().SetSelected(nullptr);
  Step();
  ASSERT_EQ(button.CurrentState(), platform::SelectionState::Normal);
  const auto replaced = std::make_shared<platform::Texture>("replaced", 8, 8);
  // Set straight on the image, without telling the button. It has to take this sprite as its
  // normal one before it swaps in the pressed one, or the release would bring back the old
  // texture.
  image.sprite.texture = replaced;
  // A press held in place: both ends are the button's centre.
  DragHeld(CentreOf(button), CentreOf(button), 1);
  EXPECT_EQ(image.sprite.texture, pressed);
  Release();
  EXPECT_EQ(image.sprite.texture, replaced);
}

// A control that cannot be pressed looks dimmed: with a sprite swap that has no disabled sprite
// its background takes the disabled colour, and its content (icon, caption) does with every
// transition; a control inside it keeps its own look. Interactable again, all is as before.
TEST_F(ControlsTest, AControlThatIsNotInteractableLooksDimmedWithItsContent) {
  struct Case {
    const char* name;
    platform::SelectionTransition transition;
    // Whether the button gets a sprite for its disabled state; this matters for the background but
    // not for the content.
    bool disabledSprite;
  };
  const Case cases[] = {
      {"sprite swap without a disabled sprite", platform::SelectionTransition::SpriteSwap, false},
      {"sprite swap with a disabled sprite", platform::SelectionTransition::SpriteSwap, true},
      {"colour tint", platform::SelectionTransition::ColorTint, false},
      {"no transition", platform::SelectionTransition::None, false},
  };
  // Counts the cases to give each button its own place, since they are not destroyed between
  // cases: x = 20, 170, 320 and 470, each 120 wide.
  int at = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& button = Control<platform::Button>(c.name, {20.0f + 150.0f * at++, 100}, {120, 120});
    auto& background = *button.Object().GetComponent<platform::Image>();
    const auto normal = std::make_shared<platform::Texture>("normal", 8, 8);
    const auto disabled = std::make_shared<platform::Texture>("disabled", 8, 8);
    background.sprite.texture = normal;
    button.transition = c.transition;
    if (c.disabledSprite) button.sprites.disabled.texture = disabled;
    auto& icon = Place("Icon", {10, 10}, {40, 40}, &button.Object()).AddComponent<platform::Image>();
    // The holder has no graphic of its own. It puts the caption two levels below the button, so
    // dimming must reach further than the direct children.
    SceneObject& captionHolder = Place("Caption", {0, 60}, {120, 40}, &button.Object());
    auto& caption = Place("Key", {0, 0}, {120, 40}, &captionHolder).AddComponent<platform::TextWidget>();
    // A control inside the button, with its own image: the dimming has to stop here.
    auto& inner = Control<platform::Toggle>("Inner", {60, 10}, {40, 40}, &button.Object());
    auto& innerImage = *inner.Object().GetComponent<platform::Image>();
    Step();
    // Without a transition the button shows no state at all, so its content is not dimmed either.
    const bool dimmable = c.transition != platform::SelectionTransition::None;
    // Kept from before the button is switched off, to compare with when dimmed and again once it
    // is restored.
    const Color full = background.DrawnColor();
    ASSERT_EQ(icon.DrawnColor(), Color(1.0f));

    button.interactable = false;
    Step(12);  // past the tint's fade
    const Color off = button.colors.disabledColor;
    EXPECT_EQ(icon.dim, dimmable ? off : Color(1.0f));
    EXPECT_EQ(caption.dim, dimmable ? off : Color(1.0f));
    EXPECT_EQ(innerImage.dim, Color(1.0f)) << "a control of its own is not content";
    if (c.transition == platform::SelectionTransition::SpriteSwap) {
      EXPECT_EQ(background.sprite.texture, c.disabledSprite ? disabled : normal);
      // A disabled sprite already shows the state, so the background is not dimmed as well; the
      // icon and the caption still are.
      EXPECT_EQ(background.dim, c.disabledSprite ? Color(1.0f) : off);
    } else {
      EXPECT_EQ(background.dim, Color(1.0f)) << "the tint (or nothing) shows the state";
    }
    // Two cases are left here: the sprite swap without a sprite, which gets fainter through dim,
    // and the colour tint, which does so through tint. A disabled sprite is drawn in full colour.
    if (dimmable && !c.disabledSprite) {
      EXPECT_LT(background.DrawnColor().a, full.a);
    }

    button.interactable = true;
    // As many frames as on the way down, because the tint fades back as well.
    Step(12);
    // The drawn colour is compared exactly, so neither a rest of the tint nor of the dimming may
    // remain.
    EXPECT_EQ(background.DrawnColor(), full);
    EXPECT_EQ(icon.DrawnColor(), Color(1.0f));
    EXPECT_EQ(caption.dim, Color(1.0f));
    EXPECT_EQ(background.sprite.texture, normal);
  }
}

// A canvas group that lets nothing be pressed dims its controls as well.
TEST_F(ControlsTest, ACanvasGroupThatBlocksInteractionDimsItsControls) {
  SceneObject& panel = Place("Panel", {0, 0}, {400, 400});
  auto& group = panel.AddComponent<platform::CanvasGroup>();
  auto& button = Control<platform::Button>("Button", {20, 20}, {120, 120}, &panel);
  button.transition = platform::SelectionTransition::SpriteSwap;
  auto& icon = Place("Icon", {10, 10}, {40, 40}, &button.Object()).AddComponent<platform::Image>();
  Step();
  // The button's own interactable stays true; the group alone disables it.
  group.interactable = false;
  Step(2);
  EXPECT_EQ(button.CurrentState(), platform::SelectionState::Disabled);
  EXPECT_EQ(icon.dim, button.colors.disabledColor);
  // No disabled sprite is set, so the background is dimmed together with the icon.
  EXPECT_EQ(button.Object().GetComponent<platform::Image>()->dim, button.colors.disabledColor);
  group.interactable = true;
  Step(2);
  EXPECT_EQ(icon.dim, Color(1.0f));
}

TEST_F(ControlsTest, ArrowsMoveTheFocusToTheNearestInteractableSelectableThatWay) {
  //        up
  // left centre middle right
  //       down
  auto& centre = Control<platform::Button>("Centre", {300, 300}, {50, 50});
  auto& middle = Control<platform::Button>("Middle", {400, 300}, {50, 50});
  auto& right = Control<platform::Button>("Right", {500, 300}, {50, 50});
  auto& left = Control<platform::Button>("Left", {100, 300}, {50, 50});
  auto& up = Control<platform::Button>("Up", {320, 450}, {50, 50});
  auto& down = Control<platform::Button>("Down", {280, 150}, {50, 50});
  // Up and to the right of Centre, by (100, 200) between the centres. Up lies nearer and
  // straighter, by (20, 150), so it must win for that direction.
  auto& farAside = Control<platform::Button>("Aside", {400, 500}, {50, 50});
  (void)farAside;
  EXPECT_EQ(centre.FindSelectable(platform::MoveDirection::Right), &middle);
  EXPECT_EQ(centre.FindSelectable(platform::MoveDirection::Left), &left);
  EXPECT_EQ(centre.FindSelectable(platform::MoveDirection::Up), &up);
  EXPECT_EQ(centre.FindSelectable(platform::MoveDirection::Down), &down);
  // Nothing lies further left, and the search does not wrap round to the other side.
  EXPECT_EQ(left.FindSelectable(platform::MoveDirection::Left), nullptr);

  middle.interactable = false;
  EXPECT_EQ(centre.FindSelectable(platform::MoveDirection::Right), &right) << "past the one that is not interactable";
  // From here Middle is out of the list altogether, while before it was listed but passed over.
  middle.Object().SetActive(false);
  const auto all = platform::Selectable::AllActive();
  EXPECT_EQ(std::count(all.begin(), all.end(), &middle), 0) << "inactive objects are not listed";
  // Centre was the first control created; its place on the screen does not matter for this order.
  EXPECT_EQ(all.front(), &centre) << "in creation order";

  centre.Select();
  Press(platform::Key::Right);
  EXPECT_EQ(Engine().Widgets().Selected(), &right.Object());
  // Right lies beyond Centre, so the way to Left takes two presses: Right to Centre, then Centre
  // to Left.
  Press(platform::Key::Left);
  Press(platform::Key::Left);
  EXPECT_EQ(Engine().Widgets().Selected(), &left.Object());
}

// ---- toggles ----

struct Switch {
  platform::Toggle* toggle;
  platform::Image* check;
  // The values reported by onValueChanged, in order. An empty list means the toggle never
  // notified.
  std::vector<bool> changes;
};

TEST_F(ControlsTest, AToggleGroupKeepsOneOnUnlessItAllowsSwitchingOff) {
  SceneObject& groupObject = Place("Group", {0, 0}, {800, 600});
  auto& group = groupObject.AddComponent<platform::ToggleGroup>();
  // Sized once and never grown: the subscriptions below hold references to the elements, which
  // would dangle if the vector moved them.
  std::vector<Switch> switches(3);
  for (int i = 0; i < 3; ++i) {
    Switch& s = switches[static_cast<size_t>(i)];
    s.toggle = &Control<platform::Toggle>("Toggle", {100.0f + 150.0f * static_cast<float>(i), 100}, {100, 40}, &groupObject);
    s.check = &Place("Check", {0, 0}, {20, 20}, &s.toggle->Object()).AddComponent<platform::Image>();
    // The toggle shows its state by enabling and disabling this image.
    s.toggle->graphic = s.check;
    s.toggle->group = &group;
    s.toggle->onValueChanged.Subscribe([&s](bool on) { s.changes.push_back(on); });
  }
  // A change from code notifies like a click, so this puts the first true into
  // switches[0].changes.
  switches[0].toggle->SetIsOn(true);
  Step();
  // Checks the value and the check mark together, so the two cannot drift apart unnoticed.
  const auto shows = [&](std::vector<bool> expected) {
    for (size_t i = 0; i < switches.size(); ++i) {
      EXPECT_EQ(switches[i].toggle->IsOn(), expected[i]) << i;
      EXPECT_EQ(switches[i].check->Enabled(), expected[i]) << "check mark " << i;
    }
  };
  shows({true, false, false});

  Click(CentreOf(*switches[1].toggle));
  shows({false, true, false});
  // On from the code above, then off because the group switched it off when the second toggle was
  // clicked. The toggle that loses its place is notified too.
  EXPECT_EQ(switches[0].changes, (std::vector<bool>{true, false}));
  EXPECT_EQ(switches[1].changes, (std::vector<bool>{true}));
  EXPECT_TRUE(switches[2].changes.empty());
  EXPECT_EQ(group.ActiveToggles(), (std::vector<platform::Toggle*>{switches[1].toggle}));

  // A click on the toggle that is already on would leave the group with none on, so it is refused
  // without a notification.
  Click(CentreOf(*switches[1].toggle));
  shows({false, true, false});
  EXPECT_EQ(switches[1].changes.size(), 1u) << "the last one on stays on";

  // The same click as before now goes through, and the group may end up with nothing on.
  group.allowSwitchOff = true;
  Click(CentreOf(*switches[1].toggle));
  shows({false, false, false});
  EXPECT_TRUE(group.ActiveToggles().empty());

  // Without a group a toggle just flips; notify = false changes it quietly.
  switches[2].toggle->group = nullptr;
  // Taken out of the group first, so that switching on toggle 1 below leaves this one on.
  switches[2].toggle->SetIsOn(true, false);
  switches[1].toggle->SetIsOn(true);
  // No frame has run since the changes: the check marks follow within SetIsOn() itself, also when
  // it is called quietly.
  shows({false, true, true});
  EXPECT_TRUE(switches[2].changes.empty());
}

// ---- sliders ----

class SliderTest : public ControlsTest {
 protected:
  // A slider over (100, 100) .. (500, 140), its fill and handle areas covering it.
  platform::Slider& MakeSlider(platform::Slider::Direction direction, const glm::vec2& size = {400, 40}) {
    auto& slider = Control<platform::Slider>("Slider", {100, 100}, size);
    slider.direction = direction;
    SceneObject& fillArea = Place("Fill Area", {0, 0}, size, &slider.Object());
    // The fill has no size of its own, so its extent comes wholly from the anchors that the slider
    // sets.
    slider.fillRect = &platform::RectTransform::Of(Place("Fill", {0, 0}, {0, 0}, &fillArea));
    SceneObject& handleArea = Place("Handle Slide Area", {0, 0}, size, &slider.Object());
    // The handle keeps its 20 x 20 size because its two anchors coincide; the slider moves it by
    // shifting both.
    slider.handleRect = &platform::RectTransform::Of(Place("Handle", {0, 0}, {20, 20}, &handleArea));
    return slider;
  }
};

TEST_F(SliderTest, APressSetsTheValueFromItsPlaceAlongTheSlider) {
  using Direction = platform::Slider::Direction;
  struct Case {
    Direction direction;
    glm::vec2 size;
    glm::vec2 press;  // from the slider's lower-left corner
    // The share of the range, from 0 to 1; the range in the test is ten times as long.
    float value;
    // Index into a glm::vec2: 0 for the horizontal sliders and 1 for the vertical ones.
    int axis;
  };
  const Case cases[] = {
      {Direction::LeftToRight, {400, 40}, {100, 20}, 0.25f, 0},
      {Direction::RightToLeft, {400, 40}, {100, 20}, 0.75f, 0},
      {Direction::BottomToTop, {40, 400}, {20, 300}, 0.75f, 1},
      {Direction::TopToBottom, {40, 400}, {20, 300}, 0.25f, 1},
      {Direction::LeftToRight, {400, 40}, {399, 20}, 0.9975f, 0},
  };
  // A press 100 along a slider 400 long is at 0.25, which gives 2.5. From right to left it counts
  // from the other end: 1 - 0.25 = 0.75, so 7.5. Likewise 300 of 400 gives 7.5 going up and 2.5
  // going down.
  for (const Case& c : cases) {
    auto& slider = MakeSlider(c.direction, c.size);
    slider.minValue = 0.0f;
    slider.maxValue = 10.0f;
    std::vector<float> seen;
    slider.onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    // A quiet start at a value that no case expects, so the press must change it, and seen holds
    // nothing but what the press reports.
    slider.SetValue(5.0f, false);
    Engine().Input().ScheduleClick(NextFrame(), glm::vec2(100, 100) + c.press);
    Step(2);
    const std::string what = "direction " + std::to_string(static_cast<int>(c.direction)) + " press " +
                             std::to_string(c.press.x) + "," + std::to_string(c.press.y);
    EXPECT_NEAR(slider.Value(), 10.0f * c.value, 1e-4f) << what;
    // One notification for the press; the release in the same place does not change the value
    // again.
    EXPECT_EQ(seen.size(), 1u) << what;
    // The fill and the handle follow the value along the slider's axis.
    const bool reversed = c.direction == Direction::RightToLeft || c.direction == Direction::TopToBottom;
    const float n = slider.NormalizedValue();
    // The fill runs from the end where the value is lowest. With n = 0.75 it spans 0 to 0.75, or
    // 0.25 to 1 when reversed, and the handle then sits at 0.25.
    EXPECT_NEAR(slider.fillRect->anchorMin[c.axis], reversed ? 1.0f - n : 0.0f, 1e-5f) << what;
    EXPECT_NEAR(slider.fillRect->anchorMax[c.axis], reversed ? 1.0f : n, 1e-5f) << what;
    EXPECT_NEAR(slider.handleRect->anchorMin[c.axis], reversed ? 1.0f - n : n, 1e-5f) << what;
    EXPECT_EQ(slider.handleRect->anchorMin, slider.handleRect->anchorMax) << what;
    // The next slider goes in the same place, so this one must be gone first.
    World().Destroy(slider.Object());
    Step();
  }
}

TEST_F(SliderTest, DraggingFollowsThePointerAndTheArrowsStepTheValue) {
  auto& slider = MakeSlider(platform::Slider::Direction::LeftToRight);
  // The range is set before the first frame, while the value still lies below it; the Step() below
  // brings it up to 2.
  slider.minValue = 2.0f;
  slider.maxValue = 12.0f;
  Step();
  EXPECT_EQ(slider.Value(), 2.0f) << "a value below the range is clamped at the start";
  std::vector<float> seen;
  slider.onValueChanged.Subscribe([&](float v) { seen.push_back(v); });

  // Over 400 units the range of 10 gives 0.025 a unit. The press at x = 200 stands for 2 + 2.5 =
  // 4.5, and the drag ends at x = 400, which is 2 + 7.5 = 9.5.
  DragHeld({200, 120}, {400, 120}, 4);
  EXPECT_NEAR(slider.Value(), 9.5f, 1e-4f);
  // A lower bound, so that not every one of the five pointer positions has to be reported
  // separately.
  EXPECT_GE(seen.size(), 3u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  Release();

  // The slider has the focus now: the arrows along its axis step a tenth of the range.
  EXPECT_EQ(Engine().Widgets().Selected(), &slider.Object());
  // A tenth of the range 2..12 is 1, so 9.5 becomes 10.5.
  Press(platform::Key::Right);
  EXPECT_NEAR(slider.Value(), 10.5f, 1e-4f);
  Press(platform::Key::Left);
  Press(platform::Key::Left);
  EXPECT_NEAR(slider.Value(), 8.5f, 1e-4f);
  // Four steps up from 8.5 pass 9.5, 10.5 and 11.5; the fourth would reach 12.5 and is held at 12.
  Press(platform::Key::Right);
  Press(platform::Key::Right);
  Press(platform::Key::Right);
  Press(platform::Key::Right);
  EXPECT_EQ(slider.Value(), 12.0f) << "clamped at the end";
  seen.clear();
  slider.SetValue(12.0f);
  EXPECT_TRUE(seen.empty()) << "no change, no notification";

  slider.wholeNumbers = true;
  // Rounded to the nearest whole number.
  slider.SetValue(4.4f);
  EXPECT_EQ(slider.Value(), 4.0f);
  Press(platform::Key::Right);
  EXPECT_EQ(slider.Value(), 5.0f) << "one step with whole numbers";

  // Across its axis the arrows move the focus, once the keys have it (the pointer gave it here:
  // then they do not, the arrows belong to the game).
  auto& above = Control<platform::Button>("Above", {250, 300}, {100, 40});
  Press(platform::Key::Up);
  EXPECT_EQ(Engine().Widgets().Selected(), &slider.Object());
  // The slider is already the focused object. What changes is how it got the focus: from here it
  // no longer counts as given by the pointer.
  slider.Select();
  Press(platform::Key::Up);
  EXPECT_EQ(Engine().Widgets().Selected(), &above.Object());
  // Moving across the axis must not step the value as well.
  EXPECT_EQ(slider.Value(), 5.0f);
}

// ---- scroll views ----

class ScrollTest : public ControlsTest {
 protected:
  // A 200 x 200 viewport at (100, 100) over content 1000 high, anchored at its top.
  void SetUp() override {
    SceneObject& view = Place("Scroll View", {100, 100}, {200, 200});
    view.AddComponent<platform::Image>();
    view.AddComponent<platform::RectMask>();
    scroll = &view.AddComponent<platform::ScrollRect>();
    // Not made with Place(), which anchors at the lower-left corner: the content hangs from the
    // top of the view.
    SceneObject& contentObject = World().CreateObject("Content", &view);
    content = &platform::RectTransform::Of(contentObject);
    // With anchors and pivot in the top-left corner, anchoredPosition.y is 0 at the top and grows
    // as the content moves up. It is the distance scrolled, from 0 to 1000 - 200 = 800.
    content->anchorMin = content->anchorMax = content->pivot = glm::vec2(0.0f, 1.0f);
    content->sizeDelta = {200, 1000};
    scroll->content = content;
    // The content is as wide as the view, so the tests look at the vertical axis alone.
    scroll->horizontal = false;
    scroll->onValueChanged.Subscribe([this](const glm::vec2& p) { reported.push_back(p.y); });
    Step();
  }
  // 1 at the top and 0 at the bottom, which is 1 - y / 800 for the content set up above.
  float Vertical() const { return scroll->VerticalNormalizedPosition(); }

  platform::ScrollRect* scroll = nullptr;
  platform::RectTransform* content = nullptr;
  // The vertical part of the positions reported by onValueChanged, in order.
  std::vector<float> reported;
};

TEST_F(ScrollTest, TheNormalizedPositionFollowsADragAndAWheelTurn) {
  // Without inertia the content stays where the drag left it, so the positions can be worked out
  // exactly.
  scroll->inertia = false;
  EXPECT_EQ(scroll->NormalizedPosition(), glm::vec2(0.0f, 1.0f)) << "at the top; no horizontal room";
  // The hand moves up by 200, so the content is scrolled by 200 of 800: 1 - 0.25 = 0.75.
  DragHeld({200, 150}, {200, 350}, 5);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 200.0f) << "the content follows the hand from the press";
  EXPECT_FLOAT_EQ(Vertical(), 0.75f);
  Release();
  Step(5);
  EXPECT_FLOAT_EQ(Vertical(), 0.75f) << "no inertia: it stays";
  ASSERT_FALSE(reported.empty());
  EXPECT_FLOAT_EQ(reported.back(), 0.75f);

  // Two notches add 80 to the 200 scrolled so far: 1 - 280 / 800 = 0.65. One notch back leaves
  // 240, which reads 0.7.
  Wheel({200, 200}, -2.0f);  // towards the user: further down the content
  EXPECT_FLOAT_EQ(Vertical(), 0.65f) << "40 units a notch of 800 to scroll";
  Wheel({200, 200}, 1.0f);
  EXPECT_FLOAT_EQ(Vertical(), 0.7f);
  // Twenty notches are worth 800 units, far more than the 240 left above.
  Wheel({200, 200}, 20.0f);
  EXPECT_FLOAT_EQ(Vertical(), 1.0f) << "the wheel stops at the top";
  // The view ends at x = 300, so the pointer is outside it.
  Wheel({600, 200}, -1.0f);
  EXPECT_FLOAT_EQ(Vertical(), 1.0f) << "not over the view";

  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 400.0f);
  EXPECT_FLOAT_EQ(Vertical(), 0.5f);
}

// Tab to a control further down the list scrolls it into view, the least way; back to the
// first control scrolls up again.
TEST_F(ScrollTest, TheKeyboardFocusScrollsItsControlIntoView) {
  // The last row begins at 900 and is 80 high, so the content ends with it at 980. That leaves 780
  // to scroll.
  content->sizeDelta = {200, 980};
  std::vector<platform::Button*> rows;
  for (int i = 0; i < 10; ++i) {
    // Rows of 80 from the top of the content, 100 apart: the last one ends the content.
    SceneObject& row = Place("Row" + std::to_string(i), {0, 0}, {200, 80}, &content->Object());
    auto& rect = platform::RectTransform::Of(row);
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f, 1.0f);
    rect.anchoredPosition = {0.0f, -100.0f * i};
    row.AddComponent<platform::Image>();
    rows.push_back(&row.AddComponent<platform::Button>());
  }
  Step();
  // Checks the vertical extent alone; the small tolerance takes up rounding in the rectangles.
  auto inView = [&](const platform::Button& row) {
    const platform::Rect box = platform::RectTransform::Of(row.Object()).ScreenRect();
    const platform::Rect view = platform::RectTransform::Of(scroll->Object()).ScreenRect();
    return box.min.y >= view.min.y - 0.01f && box.max.y <= view.max.y + 0.01f;
  };
  // The first Tab comes with nothing focused and picks row 0; each further one takes the next row.
  // Rows 0 and 1 fit from the start. Row 2 ends at 280, so the content must move up by 80.
  for (int i = 0; i < 10; ++i) {
    Press(platform::Key::Tab);
    ASSERT_EQ(Engine().Widgets().Selected(), &rows[i]->Object());
    EXPECT_TRUE(inView(*rows[i])) << "row " << i;
  }
  // Showing row 9 takes 980 - 200 = 780 units, which is all the room there is.
  EXPECT_FLOAT_EQ(Vertical(), 0.0f) << "the last row lies at the end";
  // Tab after the last row wraps round to the first one.
  Press(platform::Key::Tab);
  EXPECT_TRUE(inView(*rows[0]));
  EXPECT_FLOAT_EQ(Vertical(), 1.0f);
}

TEST_F(ScrollTest, ContentThatFitsRestsAtTheTopAndReadsOne) {
  // Lower than the view's 200, so there is nothing to scroll, and asking for the bottom moves
  // nothing.
  content->sizeDelta = {200, 150};
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_EQ(content->anchoredPosition, glm::vec2(0.0f));
  EXPECT_EQ(scroll->NormalizedPosition(), glm::vec2(0.0f, 1.0f));
  // Pulls the content down by 100 and lets go; the frames below give it time to return.
  DragHeld({200, 250}, {200, 150}, 4);
  Release();
  Step(60);
  EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 1e-3f) << "it springs back to the top";
}

TEST_F(ScrollTest, ClampedContentStopsAtItsEdgeAndElasticContentSpringsBack) {
  scroll->inertia = false;
  // Pulling the content down while it is at the top.
  scroll->movementType = platform::ScrollRect::MovementType::Clamped;
  DragHeld({200, 250}, {200, 150}, 4);
  EXPECT_FLOAT_EQ(Vertical(), 1.0f);
  // Compared exactly: clamped content may not leave its edge even while the button is held.
  EXPECT_EQ(content->anchoredPosition.y, 0.0f);
  Release();

  scroll->movementType = platform::ScrollRect::MovementType::Elastic;
  DragHeld({200, 250}, {200, 150}, 4);
  // Content pulled below its top has a negative position; the sign is turned to get the distance.
  const float pulled = -content->anchoredPosition.y;
  EXPECT_GT(pulled, 10.0f) << "past the edge";
  EXPECT_LT(pulled, 100.0f) << "less than the hand moved";
  // The normalized position is not cut off at 1 during the pull, so a reader of it must expect
  // values outside 0..1.
  EXPECT_GT(Vertical(), 1.0f);
  Release();
  // Three frames are too few for the whole way back, so the content is caught in motion.
  Step(3);
  EXPECT_LT(-content->anchoredPosition.y, pulled) << "on its way back";
  EXPECT_GT(-content->anchoredPosition.y, 0.0f);
  Step(60);
  EXPECT_NEAR(Vertical(), 1.0f, 1e-4f);
  // Exactly zero: the spring comes to a stop and does not creep on for ever.
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
}

TEST_F(ScrollTest, InertiaCarriesTheContentOnAndDecays) {
  // Ten units a frame, upwards, to give the content a steady speed before the release.
  DragHeld({200, 150}, {200, 210}, 6);
  Release();
  float position = content->anchoredPosition.y;
  float speed = scroll->velocity().y;
  EXPECT_GT(speed, 100.0f) << "the hand's speed on release";
  // Each frame is compared with the one before: the content must still move on while its speed
  // drops.
  for (int frame = 0; frame < 10; ++frame) {
    Step();
    EXPECT_GT(content->anchoredPosition.y, position) << frame;
    EXPECT_LT(scroll->velocity().y, speed) << frame;
    position = content->anchoredPosition.y;
    speed = scroll->velocity().y;
  }
  // Long enough for the speed to reach exactly zero, after which the position may not change at
  // all.
  Step(600);
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
  position = content->anchoredPosition.y;
  Step(10);
  EXPECT_EQ(content->anchoredPosition.y, position) << "stopped";
  // More than 200 of the 800 units, though the hand moved just 60: the rest is the coasting.
  EXPECT_LT(Vertical(), 0.75f);

  // A press catches the coasting content.
  DragHeld({200, 150}, {200, 250}, 5);
  Release();
  Step(2);
  // A press without movement, made while the content still coasts from the drag above.
  DragHeld({200, 200}, {200, 200}, 1);
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
  position = content->anchoredPosition.y;
  // The button is still held here, so what is checked is that the content stays caught under the
  // hand.
  Step(5);
  EXPECT_EQ(content->anchoredPosition.y, position);
  Release();
}

// ---- drop-downs ----

class DropdownTest : public ControlsTest {
 protected:
  // A drop-down at (100, 400) .. (300, 440) with its template (a scroll view of one item)
  // hanging below it.
  void SetUp() override {
    dropdown = &Control<platform::Dropdown>("Dropdown", {100, 400}, {200, 40});
    caption = &Place("Label", {0, 0}, {200, 40}, &dropdown->Object()).AddComponent<platform::TextWidget>();
    dropdown->captionText = caption;

    SceneObject& shape = World().CreateObject("Template", &dropdown->Object());
    auto& shapeRect = platform::RectTransform::Of(shape);
    // Anchored along the whole bottom edge of the drop-down, with the pivot at its own top: it
    // hangs down from y = 400. A sizeDelta.x of 0 makes it as wide as the drop-down, and the
    // height of 150 takes it to y = 250.
    shapeRect.anchorMin = {0, 0};
    shapeRect.anchorMax = {1, 0};
    shapeRect.pivot = {0.5f, 1.0f};
    shapeRect.anchoredPosition = {0, 0};
    shapeRect.sizeDelta = {0, 150};
    shape.AddComponent<platform::Image>();
    auto& shapeScroll = shape.AddComponent<platform::ScrollRect>();
    SceneObject& viewport = World().CreateObject("Viewport", &shape);
    platform::RectTransform::Of(viewport).Stretch();
    viewport.AddComponent<platform::RectMask>();
    SceneObject& contentObject = World().CreateObject("Content", &viewport);
    auto& contentRect = platform::RectTransform::Of(contentObject);
    contentRect.anchorMin = {0, 1};
    contentRect.anchorMax = {1, 1};
    contentRect.pivot = {0.5f, 1.0f};
    // One item high. The template holds a single item, and the list made from it has one for each
    // option.
    contentRect.sizeDelta = {0, 30};
    shapeScroll.content = &contentRect;
    shapeScroll.viewport = &platform::RectTransform::Of(viewport);
    SceneObject& item = World().CreateObject("Item", &contentObject);
    auto& itemRect = platform::RectTransform::Of(item);
    itemRect.anchorMin = {0, 1};
    itemRect.anchorMax = {1, 1};
    itemRect.pivot = {0.5f, 1.0f};
    itemRect.sizeDelta = {0, 30};
    item.AddComponent<platform::Image>();
    auto& toggle = item.AddComponent<platform::Toggle>();
    // The tests find the text of an item by this name.
    Place("Item Label", {0, 0}, {200, 30}, &item).AddComponent<platform::TextWidget>();
    toggle.graphic = &Place("Item Checkmark", {0, 0}, {20, 20}, &item).AddComponent<platform::Image>();

    dropdown->options = {{"Red", {}}, {"Green", {}}, {"Blue", {}}};
    dropdown->onValueChanged.Subscribe([this](int v) { chosen.push_back(v); });
    // The first frame lets the drop-down hide its template and show the caption of option 0.
    Step();
  }
  // The open list is a child of the canvas, not of the drop-down, and is found by name. Null while
  // the drop-down is closed.
  SceneObject* List() const { return canvasObject->FindChild("Dropdown List"); }

  platform::Dropdown* dropdown = nullptr;
  platform::TextWidget* caption = nullptr;
  // The values reported by onValueChanged, in order.
  std::vector<int> chosen;
};

TEST_F(DropdownTest, TheListOpensWithAnItemPerOptionAndClosesOnAChoice) {
  EXPECT_EQ(caption->Text(), "Red");
  SceneObject* shape = dropdown->Object().FindChild("Template");
  ASSERT_NE(shape, nullptr);
  EXPECT_FALSE(shape->ActiveSelf()) << "the template is hidden";
  Click(CentreOf(*dropdown));
  ASSERT_TRUE(dropdown->IsExpanded());
  SceneObject* list = List();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(canvasObject->FindChild("Blocker"), nullptr);
  // Later siblings are drawn on top, so the list has to be the canvas's last child.
  EXPECT_EQ(list->SiblingIndex(), canvasObject->ChildCount() - 1) << "drawn above everything";

  const std::vector<SceneObject*> items = dropdown->Items();
  ASSERT_EQ(items.size(), 3u);
  const char* names[] = {"Red", "Green", "Blue"};
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_TRUE(items[i]->IsChildOf(*list));
    EXPECT_EQ(items[i]->FindChild("Item Label")->GetComponent<platform::TextWidget>()->Text(), names[i]);
    // The item of the current value, 0 at first, is the one switched on.
    EXPECT_EQ(items[i]->GetComponent<platform::Toggle>()->IsOn(), i == 0) << i;
    const platform::Rect rect = platform::RectTransform::Of(*items[i]).ScreenRect();
    // Items 30 high, one below the other: their tops lie at 400, 370 and 340.
    EXPECT_FLOAT_EQ(rect.max.y, 400.0f - 30.0f * static_cast<float>(i)) << "top to bottom below the opener";
    EXPECT_FLOAT_EQ(rect.min.x, 100.0f);
    EXPECT_FLOAT_EQ(rect.max.x, 300.0f);
  }
  // Three items take 90 of the template's 150, so the list ends at 400 - 90 = 310.
  EXPECT_FLOAT_EQ(platform::RectTransform::Of(*list).ScreenRect().min.y, 310.0f) << "the list shrinks to its items";
  // The copy's references point into the copy.
  auto* listScroll = list->GetComponent<platform::ScrollRect>();
  ASSERT_NE(listScroll, nullptr);
  // A reference left pointing at the template would scroll the hidden original instead of the open
  // list.
  EXPECT_TRUE(listScroll->content->Object().IsChildOf(*list));
  EXPECT_EQ(items[0]->GetComponent<platform::Toggle>()->graphic->Object().Parent(), items[0]);

  Click(CentreOf(*items[2]->GetComponent<platform::Toggle>()));
  EXPECT_EQ(dropdown->Value(), 2);
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_EQ(caption->Text(), "Blue");
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_TRUE(dropdown->Items().empty());
  // Looked up again by name: list still points at the object that the choice has closed.
  EXPECT_EQ(List(), nullptr);
  EXPECT_EQ(canvasObject->FindChild("Blocker"), nullptr);

  // Opened again, the chosen option is the one on.
  Click(CentreOf(*dropdown));
  // The items belong to the newly opened list, so they are fetched again; the old items vector is
  // out of date.
  ASSERT_EQ(dropdown->Items().size(), 3u);
  EXPECT_TRUE(dropdown->Items()[2]->GetComponent<platform::Toggle>()->IsOn());
  EXPECT_FALSE(dropdown->Items()[0]->GetComponent<platform::Toggle>()->IsOn());
}

TEST_F(DropdownTest, APressBesideTheListClosesItThroughTheBlockerAndChoosesNothing) {
  Click(CentreOf(*dropdown));
  ASSERT_TRUE(dropdown->IsExpanded());
  int behind = 0;
  auto& button = Control<platform::Button>("Behind", {500, 100}, {100, 100});
  // Created after the blocker, the button would lie above it and take the click itself. As the
  // first child it is behind.
  button.Object().SetSiblingIndex(0);
  button.onClick.Subscribe([&] { ++behind; });
  Click(CentreOf(button));
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(List(), nullptr);
  EXPECT_EQ(behind, 0) << "the blocker took the click";
  EXPECT_TRUE(chosen.empty());
  // Closing this way leaves the value as it was.
  EXPECT_EQ(dropdown->Value(), 0);

  // The keyboard opens it too; a dropdown that is not interactable does not open.
  dropdown->Select();
  Press(platform::Key::Enter);
  EXPECT_TRUE(dropdown->IsExpanded());
  // The value is still 0, so the chosen item is the first one.
  EXPECT_EQ(Engine().Widgets().Selected(), dropdown->Items().at(0)) << "the focus goes to the chosen item";
  dropdown->SetEnabled(false);
  Step();
  EXPECT_FALSE(dropdown->IsExpanded()) << "a disabled drop-down closes its list";
  // Enabled again before interactable is cleared, so that this flag is the one thing that keeps
  // the list closed.
  dropdown->SetEnabled(true);
  dropdown->interactable = false;
  Click(CentreOf(*dropdown));
  EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(DropdownTest, ValuesAreClampedToTheOptions) {
  // Three options allow 0 to 2, so 7 becomes 2 and -3 below becomes 0.
  dropdown->SetValue(7);
  EXPECT_EQ(dropdown->Value(), 2);
  EXPECT_EQ(caption->Text(), "Blue");
  dropdown->SetValue(-3, false);
  EXPECT_EQ(dropdown->Value(), 0);
  EXPECT_EQ(chosen, std::vector<int>{2}) << "quietly the second time";
  dropdown->options.clear();
  // The options are a plain vector, so after changing them the caption is brought up to date by
  // this call.
  dropdown->RefreshShownValue();
  EXPECT_EQ(caption->Text(), "");
  Click(CentreOf(*dropdown));
  // With no options there is nothing to choose from, and a click must cope with that.
  EXPECT_TRUE(dropdown->Items().empty());
}

}  // namespace widgets_controls_test
