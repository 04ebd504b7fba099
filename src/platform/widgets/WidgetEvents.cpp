#include "platform/widgets/WidgetEvents.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>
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

template <typename H, typename Call>
void WidgetDeliver(SceneObject* object, Call call) {
  for (const Handle<Component>& handle : WidgetHandlersOn<H>(object)) {
    Component* c = handle.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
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

bool WidgetStopsRaycasts(const SceneObject& object) {
  bool stops = false;
  object.ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) { stops = stops || (group.Enabled() && !group.blocksRaycasts); });
  return stops;
}

bool WidgetMaskedOut(const SceneObject& object, const glm::vec2& screen) {
  const RectMask* mask = object.GetComponent<RectMask>();
  if (!mask || !mask->Enabled()) return false;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  return rect && !rect->ScreenRect().Contains(screen);
}

// The topmost raycast target in a tree: later children are drawn above earlier ones, and
// children above their parent.
SceneObject* WidgetRaycastTree(SceneObject& object, const glm::vec2& screen) {
  if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return nullptr;
  if (WidgetStopsRaycasts(object) || WidgetMaskedOut(object, screen)) return nullptr;
  const std::vector<SceneObject*>& children = object.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (SceneObject* hit = WidgetRaycastTree(**it, screen)) return hit;
  }
  bool hit = false;
  object.ForEachComponent<Graphic>([&](const Graphic& graphic) {
    hit = hit || (graphic.Enabled() && graphic.raycastTarget && graphic.HitTest(screen));
  });
  return hit ? &object : nullptr;
}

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
    if (SceneObject* hit = WidgetRaycastTree((*it)->Object(), screen)) return hit;
  }
  return nullptr;
}

bool WidgetSystem::BlocksPoint(const glm::vec2& screen) const { return captured_ || Raycast(screen) != nullptr; }

void WidgetSystem::SetSelected(SceneObject* object) {
  SceneObject* previous = selected_.Get();
  if (previous == object) return;
  selected_ = object;
  WidgetDeliver<WidgetSelectHandler>(previous, [](WidgetSelectHandler& h) { h.OnDeselect(); });
  // A deselect handler may have chosen another object already.
  if (selected_.Get() == object) WidgetDeliver<WidgetSelectHandler>(object, [](WidgetSelectHandler& h) { h.OnSelect(); });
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
  SceneObject* over = WidgetHandlerObject<WidgetPointerHandler>(hit);
  if (over != hovered_.Get()) {
    WidgetDeliver<WidgetPointerHandler>(hovered_.Get(), [&](WidgetPointerHandler& h) { h.OnPointerExit(event); });
    hovered_ = over;
    WidgetDeliver<WidgetPointerHandler>(over, [&](WidgetPointerHandler& h) { h.OnPointerEnter(event); });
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
    WidgetDeliver<WidgetPointerHandler>(over, [&](WidgetPointerHandler& h) { h.OnPointerDown(event); });
    WidgetDeliver<WidgetDragHandler>(potentialDrag_.Get(), [&](WidgetDragHandler& h) { h.OnInitializePotentialDrag(event); });
  }

  if (captured_ && input.GetPointerButton(0)) {
    if (!dragging_ && potentialDrag_ && glm::distance(event.position, pressPosition_) >= dragThreshold) {
      dragging_ = true;
      event.dragging = true;
      dragged_ = potentialDrag_;
      WidgetDeliver<WidgetDragHandler>(dragged_.Get(), [&](WidgetDragHandler& h) { h.OnBeginDrag(event); });
      if (SceneObject* pressed = pressed_.Get(); pressed && pressed != dragged_.Get()) {
        // Another object took the drag: the press ends here, without a click.
        WidgetDeliver<WidgetPointerHandler>(pressed, [&](WidgetPointerHandler& h) { h.OnPointerUp(event); });
        pressed_.Reset();
        event.pressed = nullptr;
        clickEligible_ = false;
      }
      WidgetDeliver<WidgetDragHandler>(dragged_.Get(), [&](WidgetDragHandler& h) { h.OnDrag(event); });
    } else if (dragging_ && event.delta != glm::vec2(0.0f)) {
      WidgetDeliver<WidgetDragHandler>(dragged_.Get(), [&](WidgetDragHandler& h) { h.OnDrag(event); });
    }
  }

  if (input.GetPointerButtonUp(0) && captured_) {
    if (dragging_) WidgetDeliver<WidgetDragHandler>(dragged_.Get(), [&](WidgetDragHandler& h) { h.OnEndDrag(event); });
    SceneObject* pressed = pressed_.Get();
    WidgetDeliver<WidgetPointerHandler>(pressed, [&](WidgetPointerHandler& h) { h.OnPointerUp(event); });
    // The pointer may have moved off during the up handlers: look again.
    if (clickEligible_ && pressed && pressed == WidgetHandlerObject<WidgetPointerHandler>(Raycast(event.position))) {
      WidgetDeliver<WidgetPointerHandler>(pressed, [&](WidgetPointerHandler& h) { h.OnPointerClick(event); });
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
    WidgetDeliver<WidgetScrollHandler>(WidgetHandlerObject<WidgetScrollHandler>(hit), [&](WidgetScrollHandler& h) { h.OnScroll(event); });
  }
}

void WidgetSystem::SetSelectedByKeys(SceneObject* object) {
  SetSelected(object);
  focusByKeys_ = true;
}

void WidgetSystem::BringFocusIntoView() {
  SceneObject* focused = selected_.Get();
  if (!focused) return;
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
    focusByKeys_ = true;
    WidgetDeliver<WidgetSelectHandler>(selected_.Get(), [&](WidgetSelectHandler& h) { h.OnMove(arrow.direction); });
    BringFocusIntoView();
  }
  if (input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space)) {
    WidgetDeliver<WidgetSelectHandler>(selected_.Get(), [](WidgetSelectHandler& h) { h.OnSubmit(); });
  }
}

}  // namespace platform
