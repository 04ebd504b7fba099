#pragma once
// Pointer, drag, wheel and keyboard events for the interface, and the service that delivers them.
//
// Each frame, after input was polled, the widget system lays out every canvas (layout groups and
// size fitters), finds the topmost graphic under the pointer (raycast targets, canvases from the
// highest sorting order down, later-drawn objects first, inside their masks, skipping groups that
// do not block raycasts) and sends the events. An event goes to the first object from the hit
// object up its ancestors that has an enabled component handling that kind of event:
//   enter/exit       when the handler under the pointer changes
//   down             the primary button went down; the handler becomes the pressed one
//   potential drag   with the down, to the drag handler found the same way
//   begin drag, drag once the pointer moved dragThreshold pixels from the press point while held;
//                    the pressed object gets an up and no click when the drag handler is another
//   end drag         when the button goes up after a drag
//   up, click        the button went up: up to the pressed handler, click too when the pointer is
//                    still over it and no other handler took a drag
//   scroll           the wheel turned: to the scroll handler under the pointer
// A press selects the selectable it lands on (or clears the selection on empty space).
// Keys: Tab moves the selection to the next selectable in hierarchy order (Shift+Tab the previous
// one), the arrows send a move to the selected object, Enter and Space a submit.
//
// Where a raycast target lies under the pointer, or while a press that began on one is held, the
// pointer belongs to the interface: the scene's pointer dispatcher and the board's drag get nothing.
#include <glm/vec2.hpp>

#include <optional>

#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class Engine;

struct WidgetPointerEvent {
  glm::vec2 position{0.0f};       // screen pixels
  glm::vec2 pressPosition{0.0f};  // where the button went down
  glm::vec2 delta{0.0f};          // pointer movement since the last frame
  float scrollDelta = 0.0f;       // wheel notches (positive: away from the user)
  int button = 0;
  bool dragging = false;
  SceneObject* pressed = nullptr;  // the object that got the down
};

enum class MoveDirection { Left, Up, Right, Down };

class WidgetPointerHandler {
 public:
  virtual ~WidgetPointerHandler() = default;
  virtual void OnPointerEnter(const WidgetPointerEvent&) {}
  virtual void OnPointerExit(const WidgetPointerEvent&) {}
  virtual void OnPointerDown(const WidgetPointerEvent&) {}
  virtual void OnPointerUp(const WidgetPointerEvent&) {}
  virtual void OnPointerClick(const WidgetPointerEvent&) {}
};

class WidgetDragHandler {
 public:
  virtual ~WidgetDragHandler() = default;
  virtual void OnInitializePotentialDrag(const WidgetPointerEvent&) {}
  virtual void OnBeginDrag(const WidgetPointerEvent&) {}
  virtual void OnDrag(const WidgetPointerEvent&) {}
  virtual void OnEndDrag(const WidgetPointerEvent&) {}
};

class WidgetScrollHandler {
 public:
  virtual ~WidgetScrollHandler() = default;
  virtual void OnScroll(const WidgetPointerEvent&) {}
};

class WidgetSelectHandler {
 public:
  virtual ~WidgetSelectHandler() = default;
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  virtual void OnMove(MoveDirection) {}
  virtual void OnSubmit() {}
};

class WidgetSystem {
 public:
  float dragThreshold = 10.0f;  // pixels

  // Once per frame, after input was polled and before the scene's pointer dispatch.
  void Process(Engine& engine);
  // Runs the layout groups and size fitters of every canvas (Process does it too; tests and the
  // layout loader call it to see the laid-out rectangles at once).
  void UpdateLayouts();

  // The object of the topmost raycast target under a screen point, or none.
  SceneObject* Raycast(const glm::vec2& screen) const;
  // Whether the pointer belongs to the interface at this point (see above).
  bool BlocksPoint(const glm::vec2& screen) const;
  // BlocksPoint for the frame's pointer dispatch, which comes right after Process: the raycast
  // Process made at the pointer is used again when no handler has run since (nothing can have
  // moved); it is used once, then forgotten.
  bool BlocksPointAfterProcess(const glm::vec2& screen);
  // A press that began on a raycast target is being held.
  bool PointerCaptured() const { return captured_; }
  SceneObject* Hovered() const { return hovered_.Get(); }
  SceneObject* Pressed() const { return pressed_.Get(); }
  SceneObject* Dragged() const { return dragged_.Get(); }

  // Keyboard focus: the selected object (none at first). Setting it sends OnDeselect to the old
  // and OnSelect to the new one; whether the keys work on it stays as it was (see ShownFocus).
  SceneObject* Selected() const { return selected_.Get(); }
  void SetSelected(SceneObject* object);
  // The focused control, unless the pointer put the focus there (a press of the pointer since
  // the last Tab or arrow): the interface draws a frame round it, and the arrows, Enter and
  // Space go to it. None otherwise: a control the pointer pressed keeps no keys.
  SceneObject* ShownFocus() const { return focusByKeys_ ? selected_.Get() : nullptr; }
  // The focus given for the keys (by a screen's own key, or a control's Select): shown, and the
  // keys work on it.
  void SetSelectedByKeys(SceneObject* object);
  // A screen that walks its own parts with Tab (a page of sections) takes the key from the
  // focus walk while no focus scope holds the keyboard; it gives it back when it goes.
  void TakeTab(Component& owner) { tabOwner_ = &owner; }
  void ReleaseTab(const Component& owner) {
    if (tabOwner_.Get() == &owner) tabOwner_.Reset();
  }

 private:
  void ProcessPointer(Engine& engine);
  void ProcessKeys(Engine& engine);
  // The scroll views round the focused control show it.
  void BringFocusIntoView();

  // The raycast of the last Process at the pointer, and how many handlers had run by then.
  struct ProcessedRay {
    glm::vec2 at{0.0f};
    SceneObject* hitObject = nullptr;
    ObjectHandle hit;
    uint64_t handlerCalls = 0;
  };

  uint64_t handlerCalls_ = 0;
  std::optional<ProcessedRay> processedRay_;
  ObjectHandle hovered_;
  ObjectHandle pressed_;
  ObjectHandle dragged_;
  ObjectHandle potentialDrag_;
  ObjectHandle selected_;
  glm::vec2 pressPosition_{0.0f};
  glm::vec2 lastPosition_{0.0f};
  bool captured_ = false;
  bool dragging_ = false;
  bool clickEligible_ = false;
  bool focusByKeys_ = true;  // until the pointer is pressed
  Handle<Component> tabOwner_;
};

}  // namespace platform
