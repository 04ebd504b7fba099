#include "platform/widgets/WidgetEvents.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Selectable.h"

namespace platform {
namespace {

// The enabled components of a handler kind on an object (taken as safe handles, since a handler
// may add or remove components or destroy objects).
template <typename H>
std::vector<Handle<Component>> WidgetHandlersOn(SceneObject* object) {
  std::vector<Handle<Component>> out;
  if (!object || !object->ActiveInHierarchy() || object->IsBeingDestroyed()) return out;
  for (const auto& c : object->Components()) {
    if (c->IsActiveAndEnabled() && !c->IsBeingDestroyed() && c->template As<H>()) out.emplace_back(c.get());
  }
  return out;
}

// Calls the handlers of a kind on an object, counting the calls in `calls` (a handler may change
// anything: what was found before it ran may be stale).
template <typename H, typename Call>
void WidgetDeliver(uint64_t& calls, SceneObject* object, Call call) {
  for (const Handle<Component>& handle : WidgetHandlersOn<H>(object)) {
    Component* c = handle.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    ++calls;
    call(*c->template As<H>());
  }
}

// Whether the object has an enabled handler of the kind.
template <typename H>
bool WidgetHasHandler(const SceneObject& object) {
  if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return false;
  for (const auto& c : object.Components()) {
    if (c->IsActiveAndEnabled() && !c->IsBeingDestroyed() && c->template As<H>()) return true;
  }
  return false;
}

// The first object from `from` up its ancestors with an enabled handler of the kind.
template <typename H>
SceneObject* WidgetHandlerObject(SceneObject* from) {
  for (SceneObject* at = from; at; at = at->Parent()) {
    if (WidgetHasHandler<H>(*at)) return at;
  }
  return nullptr;
}

// What a raycast knows on its way down one root canvas's tree: the point, the canvas's scale
// factor, and the screen rectangles of the masks above the object (innermost last); the masks
// above the canvas itself, innermost first.
struct WidgetRaycastWalk {
  glm::vec2 screen;
  float scaleFactor = 1.0f;
  std::vector<Rect> masks;
  std::vector<Rect> outerMasks;
};

// Whether the point is inside what the masks above an object leave visible (their rectangles
// taken from the innermost out, as a graphic's own hit test does).
bool WidgetInsideMasks(const WidgetRaycastWalk& walk) {
  std::optional<Rect> clip;
  const auto take = [&](const Rect& visible) { clip = clip ? clip->Intersect(visible) : visible; };
  for (auto it = walk.masks.rbegin(); it != walk.masks.rend(); ++it) take(*it);
  for (const Rect& visible : walk.outerMasks) take(visible);
  return !clip || clip->Contains(walk.screen);
}

// The topmost raycast target in a tree: later children are drawn above earlier ones, and
// children above their parent. Each object is placed from the placement of the rectangle above
// it (`above`, none at the top), so that no rectangle is worked out up its chain again.
SceneObject* WidgetRaycastTree(SceneObject& object, WidgetRaycastWalk& walk, const RectPlacement* above) {
  if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return nullptr;
  // One look at the components: a group that lets rays through, the first rectangle and mask,
  // and whether there is a graphic.
  const RectTransform* rect = nullptr;
  const RectMask* mask = nullptr;
  bool graphics = false;
  for (const auto& c : object.Components()) {
    if (c->IsBeingDestroyed()) continue;
    if (const CanvasGroup* group = c->As<CanvasGroup>()) {
      if (group->Enabled() && !group->blocksRaycasts) return nullptr;
    }
    if (!rect) rect = c->As<RectTransform>();
    if (!mask) mask = c->As<RectMask>();
    graphics = graphics || c->As<Graphic>();
  }
  std::optional<RectPlacement> placed;
  if (rect) placed = above ? rect->PlacementUnder(*above) : rect->Placement();
  const bool masks = rect && mask && mask->Enabled();
  if (masks) {
    const Rect visible = placed->OnScreen(walk.scaleFactor);
    if (!visible.Contains(walk.screen)) return nullptr;
    walk.masks.push_back(visible);
  }
  SceneObject* hit = nullptr;
  const std::vector<SceneObject*>& children = object.Children();
  for (auto it = children.rbegin(); it != children.rend() && !hit; ++it) hit = WidgetRaycastTree(**it, walk, placed ? &*placed : above);
  if (!hit && graphics) {
    object.ForEachComponent<Graphic>([&](const Graphic& graphic) {
      if (hit || !graphic.Enabled() || !graphic.raycastTarget) return;
      // A graphic's object always has a rectangle (one is made for it when it has none).
      if (!placed) placed = graphic.Rect().Placement();
      if (placed->OnScreen(walk.scaleFactor).Contains(walk.screen) && WidgetInsideMasks(walk)) hit = &object;
    });
  }
  if (masks) walk.masks.pop_back();
  return hit;
}

// The raycast through one root canvas.
SceneObject* WidgetRaycastCanvas(const Canvas& canvas, const glm::vec2& screen) {
  SceneObject& top = canvas.Object();
  WidgetRaycastWalk walk;
  walk.screen = screen;
  // Every rectangle below a root canvas is on its scale (nested canvases are drawn at their root's).
  if (const Canvas* nearest = top.GetComponentInParent<Canvas>()) walk.scaleFactor = nearest->ScaleFactor();
  for (const SceneObject* at = top.Parent(); at; at = at->Parent()) {
    const RectMask* mask = at->GetComponent<RectMask>();
    const RectTransform* rect = mask && mask->Enabled() ? at->GetComponent<RectTransform>() : nullptr;
    if (rect) walk.outerMasks.push_back(rect->ScreenRect());
  }
  return WidgetRaycastTree(top, walk, nullptr);
}

// Numbers the tree parent first: a root with children A and C, where A has child B, gives root 0,
// A 1, B 2, C 3. The map is shared across canvases, so numbering continues from one to the next.
void WidgetHierarchyOrder(const SceneObject& object, std::unordered_map<const SceneObject*, size_t>& order) {
  order.emplace(&object, order.size());
  for (const SceneObject* child : object.Children()) WidgetHierarchyOrder(*child, order);
}

// The interactable selectables in the order Tab walks them: the canvases in drawing order, each
// depth first; selectables on no canvas last, in creation order.
std::vector<Selectable*> WidgetTabOrder() {
  std::unordered_map<const SceneObject*, size_t> order;
  for (const Canvas* canvas : Canvas::RootCanvases()) WidgetHierarchyOrder(canvas->Object(), order);
  std::vector<Selectable*> all = Selectable::AllActive();  // inside the scope that holds the keyboard
  std::erase_if(all, [](const Selectable* s) { return !s->IsInteractable(); });
  auto rank = [&](const Selectable* s) {
    const auto found = order.find(&s->Object());
    return found == order.end() ? std::numeric_limits<size_t>::max() : found->second;
  };
  std::stable_sort(all.begin(), all.end(), [&](const Selectable* a, const Selectable* b) { return rank(a) < rank(b); });
  return all;
}

}  // namespace

// Layouts go first so that this pass's raycasts run after them. Keys go last, so an object
// selected by a press receives key input from the same pass.
void WidgetSystem::Process(Engine& engine) {
  UpdateLayouts();
  ProcessPointer(engine);
  ProcessKeys(engine);
}

void WidgetSystem::UpdateLayouts() {
  for (Canvas* canvas : Canvas::RootCanvases()) ApplyLayouts(canvas->Object());
}

SceneObject* WidgetSystem::Raycast(const glm::vec2& screen) const {
  const std::vector<Canvas*> canvases = Canvas::RootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if (SceneObject* hit = WidgetRaycastCanvas(**it, screen)) return hit;
  }
  return nullptr;
}

// While a press that began on a widget is held, this stays true even when the pointer has moved
// off every widget.
bool WidgetSystem::BlocksPoint(const glm::vec2& screen) const { return captured_ || Raycast(screen) != nullptr; }

bool WidgetSystem::BlocksPointAfterProcess(const glm::vec2& screen) {
  const std::optional<ProcessedRay> ray = processedRay_;
  processedRay_.reset();
  if (ray && ray->at == screen && ray->handlerCalls == handlerCalls_ && ray->hit.Get() == ray->hitObject) {
    return captured_ || ray->hitObject != nullptr;
  }
  return BlocksPoint(screen);
}

void WidgetSystem::SetSelected(SceneObject* object) {
  SceneObject* previous = selected_.Get();
  if (previous == object) return;
  selected_ = object;
  WidgetDeliver<WidgetSelectHandler>(handlerCalls_, previous, [](WidgetSelectHandler& h) { h.OnDeselect(); });
  // A deselect handler may have chosen another object already.
  if (selected_.Get() == object) WidgetDeliver<WidgetSelectHandler>(handlerCalls_, object, [](WidgetSelectHandler& h) { h.OnSelect(); });
}

void WidgetSystem::ProcessPointer(Engine& engine) {
  const InputService& input = engine.Input();
  WidgetPointerEvent event;
  event.position = input.PointerPosition();
  event.delta = event.position - lastPosition_;
  event.pressPosition = pressPosition_;
  event.dragging = dragging_;
  event.pressed = pressed_.Get();
  lastPosition_ = event.position;

  SceneObject* hit = Raycast(event.position);
  processedRay_ = ProcessedRay{event.position, hit, ObjectHandle(hit), handlerCalls_};
  SceneObject* over = WidgetHandlerObject<WidgetPointerHandler>(hit);
  if (over != hovered_.Get()) {
    WidgetDeliver<WidgetPointerHandler>(handlerCalls_, hovered_.Get(), [&](WidgetPointerHandler& h) { h.OnPointerExit(event); });
    hovered_ = over;
    WidgetDeliver<WidgetPointerHandler>(handlerCalls_, over, [&](WidgetPointerHandler& h) { h.OnPointerEnter(event); });
  }

  if (input.GetPointerButtonDown(0)) {
    focusByKeys_ = false;
    pressPosition_ = event.position;
    event.pressPosition = pressPosition_;
    captured_ = hit != nullptr;
    dragging_ = false;
    event.dragging = false;
    clickEligible_ = true;
    dragged_.Reset();
    pressed_ = over;
    event.pressed = over;
    potentialDrag_ = WidgetHandlerObject<WidgetDragHandler>(hit);
    Selectable* landed = hit ? hit->GetComponentInParent<Selectable>() : nullptr;
    SetSelected(landed && landed->IsActiveAndEnabled() && landed->IsInteractable() ? &landed->Object() : nullptr);
    WidgetDeliver<WidgetPointerHandler>(handlerCalls_, over, [&](WidgetPointerHandler& h) { h.OnPointerDown(event); });
    WidgetDeliver<WidgetDragHandler>(handlerCalls_, potentialDrag_.Get(), [&](WidgetDragHandler& h) { h.OnInitializePotentialDrag(event); });
  }

  if (captured_ && input.GetPointerButton(0)) {
    if (!dragging_ && potentialDrag_ && glm::distance(event.position, pressPosition_) >= dragThreshold) {
      dragging_ = true;
      event.dragging = true;
      dragged_ = potentialDrag_;
      WidgetDeliver<WidgetDragHandler>(handlerCalls_, dragged_.Get(), [&](WidgetDragHandler& h) { h.OnBeginDrag(event); });
      if (SceneObject* pressed = pressed_.Get(); pressed && pressed != dragged_.Get()) {
        // Another object took the drag: the press ends here, without a click.
        WidgetDeliver<WidgetPointerHandler>(handlerCalls_, pressed, [&](WidgetPointerHandler& h) { h.OnPointerUp(event); });
        pressed_.Reset();
        event.pressed = nullptr;
        clickEligible_ = false;
      }
      WidgetDeliver<WidgetDragHandler>(handlerCalls_, dragged_.Get(), [&](WidgetDragHandler& h) { h.OnDrag(event); });
    } else if (dragging_ && event.delta != glm::vec2(0.0f)) {
      WidgetDeliver<WidgetDragHandler>(handlerCalls_, dragged_.Get(), [&](WidgetDragHandler& h) { h.OnDrag(event); });
    }
  }

  if (input.GetPointerButtonUp(0) && captured_) {
    if (dragging_) WidgetDeliver<WidgetDragHandler>(handlerCalls_, dragged_.Get(), [&](WidgetDragHandler& h) { h.OnEndDrag(event); });
    SceneObject* pressed = pressed_.Get();
    WidgetDeliver<WidgetPointerHandler>(handlerCalls_, pressed, [&](WidgetPointerHandler& h) { h.OnPointerUp(event); });
    // The pointer may have moved off during the up handlers: look again.
    if (clickEligible_ && pressed && pressed == WidgetHandlerObject<WidgetPointerHandler>(Raycast(event.position))) {
      WidgetDeliver<WidgetPointerHandler>(handlerCalls_, pressed, [&](WidgetPointerHandler& h) { h.OnPointerClick(event); });
    }
    pressed_.Reset();
    dragged_.Reset();
    potentialDrag_.Reset();
    captured_ = false;
    dragging_ = false;
    clickEligible_ = false;
  }

  if (input.WheelDelta() != 0.0f) {
    event.scrollDelta = input.WheelDelta();
    WidgetDeliver<WidgetScrollHandler>(handlerCalls_, WidgetHandlerObject<WidgetScrollHandler>(hit), [&](WidgetScrollHandler& h) { h.OnScroll(event); });
  }
}

void WidgetSystem::SetSelectedByKeys(SceneObject* object) {
  SetSelected(object);
  focusByKeys_ = true;
}

void WidgetSystem::BringFocusIntoView() {
  SceneObject* focused = selected_.Get();
  if (!focused) return;
  processedRay_.reset();  // a scroll view may move under the pointer
  const RectTransform& rect = RectTransform::Of(*focused);
  // Every scroll view the control lies in, the innermost first.
  for (SceneObject* at = focused->Parent(); at; at = at->Parent()) {
    ScrollRect* scroll = at->GetComponent<ScrollRect>();
    if (!scroll || !scroll->IsActiveAndEnabled()) continue;
    const RectTransform* content = scroll->content.Get();
    if (content && FocusScope::Inside(*focused, &content->Object())) scroll->BringIntoView(rect);
  }
}

void WidgetSystem::ProcessKeys(Engine& engine) {
  const InputService& input = engine.Input();
  // A control left behind a dialog that came in front keeps no keys.
  if (SceneObject* focused = selected_.Get(); focused && !FocusScope::Inside(*focused, FocusScope::Holding())) {
    SetSelected(nullptr);
  }
  const bool screenTakesTab = tabOwner_ && tabOwner_->IsActiveAndEnabled() && !FocusScope::Holding();
  if (input.GetKeyDown(Key::Tab) && !screenTakesTab) {
    focusByKeys_ = true;
    const std::vector<Selectable*> order = WidgetTabOrder();
    if (!order.empty()) {
      const bool backwards = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
      const auto current = std::find_if(order.begin(), order.end(), [&](const Selectable* s) { return &s->Object() == selected_.Get(); });
      size_t next = 0;
      if (current == order.end()) {
        next = backwards ? order.size() - 1 : 0;
      } else {
        const size_t at = static_cast<size_t>(current - order.begin());
        next = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
      }
      SetSelected(&order[next]->Object());
      BringFocusIntoView();
    }
  }
  SceneObject* selected = selected_.Get();
  if (!selected) return;
  const struct {
    Key key;
    MoveDirection direction;
  } arrows[] = {{Key::Left, MoveDirection::Left}, {Key::Up, MoveDirection::Up}, {Key::Right, MoveDirection::Right}, {Key::Down, MoveDirection::Down}};
  for (const auto& arrow : arrows) {
    if (!input.GetKeyDown(arrow.key)) continue;
    // A control the pointer pressed keeps no keys (the arrows turn the game's stack then),
    // except the arrows that work the control itself.
    const Selectable* control = selected->GetComponent<Selectable>();
    if (!focusByKeys_ && !(control && control->TakesArrow(arrow.direction))) continue;
    WidgetDeliver<WidgetSelectHandler>(handlerCalls_, selected_.Get(), [&](WidgetSelectHandler& h) { h.OnMove(arrow.direction); });
    BringFocusIntoView();
  }
  // Nor Enter and Space: they belong to the game after a click on a button.
  if (!focusByKeys_) return;
  if (input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space)) {
    WidgetDeliver<WidgetSelectHandler>(handlerCalls_, selected_.Get(), [](WidgetSelectHandler& h) { h.OnSubmit(); });
  }
}

}  // namespace platform
