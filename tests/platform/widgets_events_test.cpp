// The widget system: raycasts over the canvases, pointer event routing, clicks and drags, the
// wheel, the scene blocker, and keyboard focus.
#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/PointerEvents.h"
#include "platform/physics/BoxHitVolume.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/WidgetBatcher.h"
#include "platform/widgets/WidgetEvents.h"
#include "support/EngineFixture.h"

namespace {

using platform::InputService;
using platform::Key;
using platform::SceneObject;
using platform::WidgetPointerEvent;
using EventLines = std::vector<std::string>;

// Small handlers that write what they get into a shared journal, as "<object> <event>".
struct EventRecorder : platform::Component {
  // Stays null until Record sets it, and Note uses it without a check, so a recorder has to be
  // attached through Record before any event can reach it.
  EventLines* journal = nullptr;
  // The object's name comes first because all recorders of a test write to one journal, which lets
  // a single comparison check the order of events across objects.
  void Note(const std::string& what) { journal->push_back(Object().Name() + " " + what); }
};

struct EventPointerRecorder : EventRecorder, platform::WidgetPointerHandler {
  // A copy of the whole event, for fields the journal text does not carry, such as which object
  // was pressed.
  WidgetPointerEvent lastUp;
  void OnPointerEnter(const WidgetPointerEvent&) override { Note("enter"); }
  void OnPointerExit(const WidgetPointerEvent&) override { Note("exit"); }
  void OnPointerDown(const WidgetPointerEvent&) override { Note("down"); }
  void OnPointerUp(const WidgetPointerEvent& e) override {
    lastUp = e;
    Note("up");
  }
  void OnPointerClick(const WidgetPointerEvent&) override { Note("click"); }
};

struct EventDragRecorder : EventRecorder, platform::WidgetDragHandler {
  // Keeps only the latest drag event, so a test reads its delta or press position before it makes
  // the next move.
  WidgetPointerEvent lastDrag;
  void OnInitializePotentialDrag(const WidgetPointerEvent&) override { Note("potential"); }
  void OnBeginDrag(const WidgetPointerEvent&) override { Note("begin"); }
  void OnDrag(const WidgetPointerEvent& e) override {
    lastDrag = e;
    Note("drag");
  }
  void OnEndDrag(const WidgetPointerEvent&) override { Note("end"); }
};

struct EventScrollRecorder : EventRecorder, platform::WidgetScrollHandler {
  // The cast drops any fraction: a delta of 1.0 is written as "scroll 1", and 0.5 would be written
  // as "scroll 0". Tests should turn the wheel by whole notches.
  void OnScroll(const WidgetPointerEvent& e) override { Note("scroll " + std::to_string(static_cast<int>(e.scrollDelta))); }
};

struct EventSelectRecorder : EventRecorder, platform::WidgetSelectHandler {
  void OnSelect() override { Note("select"); }
  void OnDeselect() override { Note("deselect"); }
  void OnMove(platform::MoveDirection d) override {
    // Indexed by the numeric value of the direction, so this order has to match the order of the
    // enum. A new direction needs an entry here, or the lookup reads past the end.
    const char* names[] = {"left", "up", "right", "down"};
    Note(std::string("move ") + names[static_cast<int>(d)]);
  }
  void OnSubmit() override { Note("submit"); }
};

class WidgetEventsTest : public testsupport::EngineTest {
 protected:
  // Every test starts from an 800 by 600 screen with one canvas of sorting order 0. The literal
  // points in the tests depend on that size.
  WidgetEventsTest() {
    Engine().Input().SetScreenSize({800, 600});
    canvasObject = &MakeCanvas("Canvas", 0);
  }

  SceneObject& MakeCanvas(const std::string& name, int sortingOrder) {
    SceneObject& object = World().CreateObject(name);
    platform::RectTransform::Of(object);
    object.AddComponent<platform::Canvas>().sortingOrder = sortingOrder;
    return object;
  }
  // An image from `min`, of `size` pixels (the canvases have a scale of 1), in canvas
  // coordinates whatever the parent.
  SceneObject& Panel(SceneObject& parent, const std::string& name, const glm::vec2& min, const glm::vec2& size) {
    SceneObject& object = World().CreateObject(name, &parent);
    auto& rect = platform::RectTransform::Of(object);
    // With both anchors and the pivot at the zero corner, sizeDelta is the plain size and
    // anchoredPosition is the distance from the parent's min corner to this one's.
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
    rect.sizeDelta = size;
    rect.anchoredPosition = min;
    // Turns the canvas position into one relative to the parent: a badge asked for at {150, 150}
    // inside a parent at {100, 100} gets {50, 50}. The parent's rectangle is read now, so the
    // parent must be placed before its children are made.
    if (const auto* up = rect.ParentRect()) rect.anchoredPosition -= up->CanvasRect().min;
    // The image is what a raycast can hit, so each panel is a target unless the test switches that
    // off.
    object.AddComponent<platform::Image>();
    return object;
  }
  template <typename T>
  T& Record(SceneObject& object) {
    T& recorder = object.AddComponent<T>();
    recorder.journal = &journal;
    return recorder;
  }

  // Input in the next frame, then that frame.
  void Next(std::function<void(InputService&)> action) {
    Engine().Input().Schedule(Time().FrameCount() + 1, std::move(action));
    Step();
  }
  void MoveTo(const glm::vec2& p) {
    Next([p](InputService& in) { in.MovePointer(p); });
  }
  void PressAt(const glm::vec2& p) {
    Next([p](InputService& in) {
      in.MovePointer(p);
      in.PressButton(0);
    });
  }
  void Release() {
    Next([](InputService& in) { in.ReleaseButton(0); });
  }
  void Keys(std::vector<Key> keys) {
    Next([keys](InputService& in) {
      for (Key k : keys) in.PressKey(k);
    });
    Next([keys](InputService& in) {
      for (Key k : keys) in.ReleaseKey(k);
    });
  }
  // A camera and a tile of the scene in front of it that notes its pointer events ("Tile enter",
  // "Tile down"); the tile's point on the screen.
  glm::vec2 SceneTile() {
    auto& cameraObject = World().CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.SetLocalPosition({0, 0, -20});
    auto& camera = cameraObject.AddComponent<platform::Camera>();
    struct Tile : platform::Component, platform::PointerHandler {
      EventLines* journal = nullptr;
      void OnPointerEnter(const platform::PointerEventData&) override { journal->push_back("Tile enter"); }
      void OnPointerDown(const platform::PointerEventData&) override { journal->push_back("Tile down"); }
    };
    auto& tileObject = World().CreateObject("Tile");
    tileObject.AddComponent<platform::BoxHitVolume>();
    tileObject.AddComponent<Tile>().journal = &journal;
    return glm::vec2(camera.WorldToScreenPoint({0, 0, 0}));
  }
  std::string NameAt(const glm::vec2& p) {
    SceneObject* hit = Engine().Widgets().Raycast(p);
    return hit ? hit->Name() : "none";
  }

  SceneObject* canvasObject = nullptr;
  EventLines journal;
};

TEST_F(WidgetEventsTest, RaycastFindsTheTopmostTargetAcrossSiblingsCanvasesMasksAndGroups) {
  SceneObject& back = Panel(*canvasObject, "Back", {0, 0}, {400, 300});
  SceneObject& front = Panel(back, "Front", {100, 100}, {200, 100});
  Panel(front, "Badge", {150, 150}, {50, 30});
  // Lies over the right part of Back, so the point {350, 50} is inside both and has to fall
  // through to Back.
  Panel(*canvasObject, "Glass", {300, 0}, {100, 100}).GetComponent<platform::Image>()->raycastTarget = false;
  Panel(*canvasObject, "Hidden", {0, 200}, {100, 100}).SetActive(false);
  SceneObject& ghost = Panel(*canvasObject, "Ghost", {0, 0}, {100, 100});
  ghost.AddComponent<platform::CanvasGroup>().blocksRaycasts = false;
  // A raycast target in its own right, which shows that the group's flag also covers the children.
  Panel(ghost, "GhostChild", {0, 0}, {100, 100});
  // Built by hand rather than with Panel so that it has no image: it clips its children but is no
  // target itself.
  SceneObject& viewport = World().CreateObject("Viewport", canvasObject);
  auto& view = platform::RectTransform::Of(viewport);
  view.anchorMin = view.anchorMax = view.pivot = glm::vec2(0.0f);
  view.anchoredPosition = {500, 0};
  view.sizeDelta = {100, 100};
  viewport.AddComponent<platform::RectMask>();
  // Spans x from 500 to 700 while the mask ends at 600, so {650, 50} is inside this rectangle but
  // clipped away.
  Panel(viewport, "Spill", {500, 0}, {200, 100});
  // A later canvas with a lower sorting order lies below.
  SceneObject& lower = MakeCanvas("Lower", -1);
  Panel(lower, "Under", {0, 0}, {400, 300});
  Panel(lower, "Floor", {400, 0}, {400, 300});

  struct Case {
    glm::vec2 point;
    const char* hit;
  };
  const Case cases[] = {
      {{150, 120}, "Front"},  // the later sibling's child over the earlier sibling
      {{160, 160}, "Badge"},  // the child over its parent
      {{350, 50}, "Back"},    // not a raycast target
      {{50, 250}, "Back"},    // inactive
      {{50, 50}, "Back"},     // a group that lets raycasts through, with its children
      {{550, 50}, "Spill"},   // inside the mask
      {{650, 50}, "Floor"},   // outside the mask: the lower canvas
      {{700, 500}, "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameAt(c.point), c.hit) << c.point.x << "," << c.point.y;
    // With no press held, blocking a point means the same as hitting a widget there. During a
    // press the two can differ, as the scene blocking test shows.
    EXPECT_EQ(Engine().Widgets().BlocksPoint(c.point), std::string(c.hit) != "none");
  }
  // Both changes take effect on the next raycast, with no frame run in between. Under also covers
  // {160, 160}, so raising its canvas hides Badge, and disabling that canvas brings Badge back.
  lower.GetComponent<platform::Canvas>()->sortingOrder = 1;
  EXPECT_EQ(NameAt({160, 160}), "Under");
  lower.GetComponent<platform::Canvas>()->SetEnabled(false);
  EXPECT_EQ(NameAt({160, 160}), "Badge");
}

// What the raycast should find, worked out the long way: every graphic tested on its own (its
// rectangle and the masks above it, each found up its chain), the tree walked in drawing order.
SceneObject* RaycastTheLongWay(SceneObject& object, const glm::vec2& screen) {
  if (!object.ActiveInHierarchy()) return nullptr;
  const auto* group = object.GetComponent<platform::CanvasGroup>();
  if (group && group->Enabled() && !group->blocksRaycasts) return nullptr;
  const auto* mask = object.GetComponent<platform::RectMask>();
  const auto* rect = object.GetComponent<platform::RectTransform>();
  if (mask && rect && !rect->ScreenRect().Contains(screen)) return nullptr;
  const std::vector<SceneObject*>& children = object.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (SceneObject* hit = RaycastTheLongWay(**it, screen)) return hit;
  }
  const auto* graphic = object.GetComponent<platform::Graphic>();
  return graphic && graphic->raycastTarget && graphic->HitTest(screen) ? &object : nullptr;
}

TEST_F(WidgetEventsTest, RaycastAgreesWithEachGraphicsOwnHitTestThroughScalesMasksAndNestedCanvases) {
  // A scaled canvas; rectangles placed by anchors and pivots (not only from the corner), with
  // local scales, masks inside masks, a nested canvas and an object without a rectangle between.
  auto& scaler = canvasObject->AddComponent<platform::CanvasScaler>();
  scaler.referenceResolution = {1000.0f, 500.0f};
  scaler.matchWidthOrHeight = 0.3f;
  SceneObject& frame = Panel(*canvasObject, "Frame", {40, 30}, {600, 400});
  auto& frameRect = platform::RectTransform::Of(frame);
  frameRect.pivot = {0.3f, 0.6f};
  frame.SetLocalScale({1.2f, 0.9f, 1.0f});
  frame.AddComponent<platform::RectMask>();
  SceneObject& stretched = World().CreateObject("Stretched", &frame);
  auto& stretchedRect = platform::RectTransform::Of(stretched);
  stretchedRect.anchorMin = {0.1f, 0.2f};
  stretchedRect.anchorMax = {0.8f, 0.9f};
  stretchedRect.sizeDelta = {-20.0f, 10.0f};
  stretchedRect.anchoredPosition = {15.0f, -5.0f};
  stretched.AddComponent<platform::Image>();
  SceneObject& bare = World().CreateObject("Bare", &stretched);  // no rectangle: its children use Stretched's
  SceneObject& inner = Panel(bare, "Inner", {0, 0}, {300, 120});
  auto& innerRect = platform::RectTransform::Of(inner);
  innerRect.anchorMin = innerRect.anchorMax = {0.5f, 0.5f};
  innerRect.anchoredPosition = {40.0f, 10.0f};
  inner.SetLocalScale({0.7f, 1.5f, 1.0f});
  inner.AddComponent<platform::RectMask>();
  Panel(inner, "Spill", {0, 0}, {900, 60});
  SceneObject& nested = World().CreateObject("Nested", &frame);
  platform::RectTransform::Of(nested).Stretch();
  nested.AddComponent<platform::Canvas>();
  SceneObject& corner = Panel(nested, "Corner", {0, 0}, {80, 80});
  platform::RectTransform::Of(corner).anchorMin = platform::RectTransform::Of(corner).anchorMax = {1.0f, 1.0f};
  platform::RectTransform::Of(corner).pivot = {1.0f, 1.0f};

  size_t hits = 0;
  for (float y = 0.0f; y <= 600.0f; y += 7.0f) {
    for (float x = 0.0f; x <= 800.0f; x += 7.0f) {
      SceneObject* expected = RaycastTheLongWay(*canvasObject, {x, y});
      ASSERT_EQ(Engine().Widgets().Raycast({x, y}), expected) << x << "," << y << " should hit " << (expected ? expected->Name() : "none");
      hits += expected && expected != &frame ? 1 : 0;
    }
  }
  EXPECT_GT(hits, 100u) << "the points reach the inner objects";
}

TEST_F(WidgetEventsTest, TheScenesPointerDispatchSeesWhatAWidgetHandlerChangedInTheSameFrame) {
  const glm::vec2 tile = SceneTile();
  // A cover that steps aside when the pointer comes onto it.
  struct Shy : EventRecorder, platform::WidgetPointerHandler {
    void OnPointerEnter(const WidgetPointerEvent&) override {
      Note("enter");
      Object().SetActive(false);
    }
  };
  Record<Shy>(Panel(*canvasObject, "Cover", tile - glm::vec2(20), {40, 40}));
  MoveTo(tile);
  EXPECT_EQ(journal, (EventLines{"Cover enter", "Tile enter"})) << "the cover left in this frame's widget handlers";
}

TEST_F(WidgetEventsTest, EventsBubbleToTheFirstAncestorWithAHandlerAndAClickNeedsTheReleaseOverIt) {
  SceneObject& button = Panel(*canvasObject, "Button", {100, 100}, {200, 100});
  auto& recorder = Record<EventPointerRecorder>(button);
  Panel(button, "Label", {120, 120}, {50, 50});  // no handler of its own
  Record<EventPointerRecorder>(Panel(button, "Icon", {250, 150}, {40, 40}));
  SceneObject& other = Panel(*canvasObject, "Other", {400, 100}, {100, 100});
  Record<EventPointerRecorder>(other);

  MoveTo({130, 130});
  // The pointer is over Label, yet the hovered object is the one whose handler gets the events.
  EXPECT_EQ(Engine().Widgets().Hovered(), &button);
  PressAt({130, 130});
  EXPECT_EQ(Engine().Widgets().Pressed(), &button);
  Release();
  // The up event still names the pressed object, although the press ends with it.
  EXPECT_EQ(recorder.lastUp.pressed, &button);
  MoveTo({260, 160});  // onto the icon, which handles its own events
  MoveTo({600, 500});
  EXPECT_EQ(journal, (EventLines{"Button enter", "Button down", "Button up", "Button click", "Button exit", "Icon enter", "Icon exit"}));

  // Released elsewhere: an up for the pressed object, and no click anywhere.
  journal.clear();
  PressAt({130, 130});
  // Hovering goes on during a press: Button is left and Other entered while the button is still
  // down. Other never saw the down, so the release sends it neither an up nor a click.
  MoveTo({450, 150});
  Release();
  EXPECT_EQ(journal, (EventLines{"Button enter", "Button down", "Button exit", "Other enter", "Button up"}));
  EXPECT_EQ(Engine().Widgets().Pressed(), nullptr);
}

TEST_F(WidgetEventsTest, ADragPastTheThresholdGoesToTheDragHandlerAndCancelsTheClick) {
  SceneObject& list = Panel(*canvasObject, "List", {0, 0}, {400, 400});
  auto& drags = Record<EventDragRecorder>(list);
  Record<EventScrollRecorder>(list);
  // Item handles the pointer and its parent handles drags, so one press involves two objects: Item
  // gets the down and List the potential drag.
  SceneObject& item = Panel(list, "Item", {0, 300}, {400, 100});
  Record<EventPointerRecorder>(item);
  // Gets the enter out of the way, so that the journals below start with the press.
  MoveTo({100, 350});
  journal.clear();

  // Within the threshold it is still a click.
  PressAt({100, 350});
  MoveTo({105, 350});
  Release();
  EXPECT_EQ(journal, (EventLines{"Item down", "List potential", "Item up", "Item click"}));

  journal.clear();
  PressAt({100, 350});
  // Six pixels from the press still starts nothing. The distance is counted from the press
  // position and not from the last move, so the next step of six makes twelve and begins the drag.
  // Item gets its up at that moment, which is why no click follows.
  MoveTo({106, 350});
  MoveTo({112, 350});  // 12 pixels from the press: a drag
  EXPECT_EQ(Engine().Widgets().Dragged(), &list);
  EXPECT_TRUE(drags.lastDrag.dragging);
  EXPECT_EQ(drags.lastDrag.pressPosition, glm::vec2(100, 350));
  Step();  // no movement, no drag event
  MoveTo({112, 300});
  // Measured from the previous pointer position, {112, 350}, and not from the press, which would
  // give {12, -50}.
  EXPECT_EQ(drags.lastDrag.delta, glm::vec2(0, -50));
  Release();  // still over the item, but the list took the drag
  EXPECT_EQ(journal, (EventLines{"Item down", "List potential", "List begin", "Item up", "List drag", "List drag", "List end"}));
  EXPECT_EQ(Engine().Widgets().Dragged(), nullptr);
}

TEST_F(WidgetEventsTest, WheelEventsReachTheScrollHandlerUnderThePointer) {
  SceneObject& list = Panel(*canvasObject, "List", {0, 0}, {400, 400});
  Record<EventScrollRecorder>(list);
  Panel(list, "Item", {0, 300}, {400, 100});
  Panel(*canvasObject, "Aside", {500, 0}, {100, 100});
  const glm::vec2 points[] = {{100, 350}, {550, 50}, {700, 500}, {100, 100}};
  // A different count for each point, so the number in the journal tells which point was heard: 1
  // is the item, 2 the aside, 3 empty space and 4 the list.
  float notches = 1.0f;
  for (const glm::vec2& p : points) {
    MoveTo(p);
    Next([notches](InputService& in) { in.Scroll(notches); });
    notches += 1.0f;
  }
  // Over the item (bubbled up to the list) and over the list itself; not beside it.
  EXPECT_EQ(journal, (EventLines{"List scroll 1", "List scroll 4"}));
}

TEST_F(WidgetEventsTest, AnObjectThatHandlesBothKeepsItsPressAndGetsTheClickAfterItsOwnDrag) {
  SceneObject& knob = Panel(*canvasObject, "Knob", {0, 0}, {200, 100});
  Record<EventPointerRecorder>(knob);
  Record<EventDragRecorder>(knob);
  PressAt({50, 50});
  // One move of 30 pixels both begins the drag and delivers the first drag event. Since the
  // pressed object is also the dragged one, its up waits for the release, which is still inside
  // the knob and so gives a click.
  MoveTo({80, 50});
  Release();
  EXPECT_EQ(journal, (EventLines{"Knob enter", "Knob down", "Knob potential", "Knob begin", "Knob drag", "Knob end", "Knob up", "Knob click"}));
}

TEST_F(WidgetEventsTest, WidgetsBlockTheScenesPointerEventsAndHoldThePointerWhilePressed) {
  const glm::vec2 tile = SceneTile();

  SceneObject& cover = Panel(*canvasObject, "Cover", tile - glm::vec2(20), {40, 40});
  Record<EventPointerRecorder>(cover);
  PressAt(tile);
  EXPECT_TRUE(Engine().Widgets().PointerCaptured());
  // Held from the widget and dragged over the scene: the scene still gets nothing.
  MoveTo(tile + glm::vec2(100, 0));
  EXPECT_TRUE(Engine().Widgets().BlocksPoint(tile + glm::vec2(100, 0)));
  Release();
  EXPECT_FALSE(Engine().Widgets().PointerCaptured());
  EXPECT_EQ(journal, (EventLines{"Cover enter", "Cover down", "Cover exit", "Cover up"}));

  journal.clear();
  cover.SetActive(false);
  PressAt(tile);
  EXPECT_FALSE(Engine().Widgets().PointerCaptured());
  EXPECT_EQ(journal, (EventLines{"Tile enter", "Tile down"}));
}

TEST_F(WidgetEventsTest, APressSelectsTheInteractableSelectableItLandsOnOrClearsTheSelection) {
  SceneObject& play = Panel(*canvasObject, "Play", {0, 0}, {100, 50});
  play.AddComponent<platform::Button>();
  Panel(play, "Caption", {10, 10}, {50, 20});
  SceneObject& locked = Panel(*canvasObject, "Locked", {200, 0}, {100, 50});
  locked.AddComponent<platform::Button>().interactable = false;
  Panel(*canvasObject, "Backdrop", {0, 300}, {800, 300});

  struct Case {
    glm::vec2 press;
    SceneObject* selected;
  };
  // Each row that expects nothing follows one that selects Play, so it proves that the press
  // cleared a selection and did not merely fail to make one.
  const Case cases[] = {
      {{30, 20}, &play},     // on the caption inside the button
      {{250, 20}, nullptr},  // a button that is not interactable
      {{30, 20}, &play},
      {{400, 400}, nullptr},  // a widget that is not selectable
      {{30, 20}, &play},
      {{700, 100}, nullptr},  // empty space
  };
  for (const Case& c : cases) {
    PressAt(c.press);
    Release();
    EXPECT_EQ(Engine().Widgets().Selected(), c.selected) << c.press.x << "," << c.press.y;
  }
}

TEST_F(WidgetEventsTest, TabWalksTheInteractableSelectablesInHierarchyOrder) {
  // Made in another order than they lie in the hierarchy; a canvas drawn below comes first.
  SceneObject& c = Panel(*canvasObject, "C", {0, 200}, {50, 50});
  SceneObject& a = Panel(*canvasObject, "A", {0, 0}, {50, 50});
  SceneObject& off = Panel(*canvasObject, "Off", {0, 300}, {50, 50});
  SceneObject& b = Panel(*canvasObject, "B", {0, 100}, {50, 50});
  for (SceneObject* o : {&a, &b, &c, &off}) o->AddComponent<platform::Button>();
  off.GetComponent<platform::Button>()->interactable = false;
  // The order of these two calls matters. The children start as C, A, Off, B; moving A to 0 gives
  // A, C, Off, B, and moving B to 1 then gives A, B, C, Off. Swapped, they would end as A, C, B,
  // Off.
  a.SetSiblingIndex(0);
  b.SetSiblingIndex(1);
  SceneObject& below = MakeCanvas("Below", -5);
  SceneObject& z = Panel(below, "Z", {400, 0}, {50, 50});
  z.AddComponent<platform::Button>();

  auto selectedName = [&] {
    SceneObject* s = Engine().Widgets().Selected();
    return s ? s->Name() : std::string("none");
  };
  EventLines forward;
  // Four buttons can be selected, so the fifth Tab wraps round to Z. Off is skipped.
  for (int i = 0; i < 5; ++i) {
    Keys({Key::Tab});
    forward.push_back(selectedName());
  }
  EXPECT_EQ(forward, (EventLines{"Z", "A", "B", "C", "Z"}));
  EventLines backward;
  // Starts from Z, where the forward walk ended: one step back wraps to C, and the next gives B.
  for (int i = 0; i < 2; ++i) {
    Keys({Key::LeftShift, Key::Tab});
    backward.push_back(selectedName());
  }
  EXPECT_EQ(backward, (EventLines{"C", "B"}));
  Engine().Widgets().SetSelected(nullptr);
  Keys({Key::RightShift, Key::Tab});
  EXPECT_EQ(selectedName(), "C");  // backwards from nothing: the last one

  // Enter presses the selected button.
  int clicks = 0;
  c.GetComponent<platform::Button>()->onClick.Subscribe([&] { ++clicks; });
  // C is still selected from the step above. The key goes down and up over two frames but counts
  // as one click.
  Keys({Key::Enter});
  EXPECT_EQ(clicks, 1);
}

// A dialog keeps the keyboard: while its focus scope is up, Tab and the arrows walk its own
// controls only, a control focused beneath it loses the focus (Enter presses nothing behind
// the dialog), and the newest of two scopes holds. Gone, the screen beneath has the keys again.
TEST_F(WidgetEventsTest, AFocusScopeKeepsTheKeysInsideIt) {
  SceneObject& a = Panel(*canvasObject, "A", {0, 0}, {50, 50});
  SceneObject& b = Panel(*canvasObject, "B", {100, 0}, {50, 50});
  int beneathClicks = 0;
  for (SceneObject* o : {&a, &b}) o->AddComponent<platform::Button>().onClick.Subscribe([&] { ++beneathClicks; });
  auto selectedName = [&] {
    SceneObject* selected = Engine().Widgets().Selected();
    return selected ? selected->Name() : std::string("none");
  };
  Keys({Key::Tab});
  ASSERT_EQ(selectedName(), "A");

  SceneObject& dialog = Panel(*canvasObject, "Dialog", {200, 200}, {300, 200});
  dialog.AddComponent<platform::FocusScope>();
  SceneObject& yes = Panel(dialog, "Yes", {220, 220}, {100, 50});
  SceneObject& no = Panel(dialog, "No", {360, 220}, {100, 50});
  yes.AddComponent<platform::Button>();
  no.AddComponent<platform::Button>();
  Keys({Key::Enter});
  EXPECT_EQ(beneathClicks, 0) << "the control behind the dialog kept the keys";
  EXPECT_EQ(selectedName(), "none");
  EventLines walked;
  for (int i = 0; i < 3; ++i) {
    Keys({Key::Tab});
    walked.push_back(selectedName());
  }
  EXPECT_EQ(walked, (EventLines{"Yes", "No", "Yes"}));
  Keys({Key::Left});
  EXPECT_EQ(selectedName(), "Yes") << "nothing of the dialog lies left of it, and the screen beneath is out of reach";
  Keys({Key::Right});
  EXPECT_EQ(selectedName(), "No");

  // A question over the dialog holds the keys until it goes.
  SceneObject& question = Panel(*canvasObject, "Question", {250, 400}, {200, 100});
  question.AddComponent<platform::FocusScope>();
  Panel(question, "Ok", {260, 410}, {80, 40}).AddComponent<platform::Button>();
  Keys({Key::Tab});
  EXPECT_EQ(selectedName(), "Ok");
  Keys({Key::Tab});
  EXPECT_EQ(selectedName(), "Ok");
  question.SetActive(false);
  Keys({Key::Tab});
  EXPECT_EQ(selectedName(), "Yes");

  dialog.SetActive(false);
  Keys({Key::Tab});
  Keys({Key::Tab});
  EXPECT_EQ(selectedName(), "B");
  Keys({Key::Enter});
  EXPECT_EQ(beneathClicks, 1);
}

// The focus the keys gave shows as a frame round the control, drawn above it; a press of the
// pointer (which moves the focus too) shows none and leaves the control no keys.
TEST_F(WidgetEventsTest, TheFocusTheKeysGaveShowsAsAFrame) {
  SceneObject& a = Panel(*canvasObject, "A", {100, 100}, {80, 40});
  a.AddComponent<platform::Button>();
  auto quads = [] {
    platform::WidgetDrawList list;
    platform::BuildWidgetDrawList(list);
    return list.indices.size() / 6;
  };
  auto covered = [] {
    platform::WidgetDrawList list;
    platform::BuildWidgetDrawList(list);
    platform::Rect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const platform::WidgetVertex& v : list.vertices) {
      box.min = glm::min(box.min, v.position);
      box.max = glm::max(box.max, v.position);
    }
    return box;
  };
  const size_t plain = quads();
  EXPECT_EQ(Engine().Widgets().ShownFocus(), nullptr);
  Keys({Key::Tab});
  EXPECT_EQ(Engine().Widgets().ShownFocus(), &a);
  EXPECT_GT(quads(), plain);
  const platform::Rect frame = covered();
  EXPECT_LT(frame.min.x, 100.0f);
  EXPECT_GT(frame.max.x, 180.0f);
  EXPECT_LT(frame.min.y, 100.0f);
  EXPECT_GT(frame.max.y, 140.0f);
  int clicks = 0;
  a.GetComponent<platform::Button>()->onClick.Subscribe([&] { ++clicks; });
  PressAt({120, 120});
  Release();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Engine().Widgets().Selected(), &a);
  EXPECT_EQ(Engine().Widgets().ShownFocus(), nullptr);
  EXPECT_EQ(quads(), plain);
  // What the pointer focused keeps no keys (Enter belongs to the game then); Tab gives them back.
  Keys({Key::Enter});
  EXPECT_EQ(clicks, 1);
  Keys({Key::Tab});
  EXPECT_EQ(Engine().Widgets().ShownFocus(), &a);
  Keys({Key::Enter});
  EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetEventsTest, TheSelectedObjectGetsSelectMoveAndSubmit) {
  SceneObject& first = Panel(*canvasObject, "First", {0, 0}, {50, 50});
  Record<EventSelectRecorder>(first);
  SceneObject& second = Panel(*canvasObject, "Second", {100, 0}, {50, 50});
  Record<EventSelectRecorder>(second);

  Keys({Key::Enter});  // nothing selected: nobody hears it
  Engine().Widgets().SetSelected(&first);
  Engine().Widgets().SetSelected(&first);  // again: no news
  Keys({Key::Left});
  Keys({Key::Up});
  Keys({Key::Enter});
  // The old object hears its deselect before the new one hears its select.
  Engine().Widgets().SetSelected(&second);
  Keys({Key::Right});
  Keys({Key::Down});
  // Space submits just as Enter does.
  Keys({Key::Space});
  EXPECT_EQ(journal, (EventLines{"First select", "First move left", "First move up", "First submit", "First deselect", "Second select",
                            "Second move right", "Second move down", "Second submit"}));
}

}  // namespace
