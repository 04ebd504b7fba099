#include "platform/widgets/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/widgets/Canvas.h"

namespace platform {
namespace {

glm::vec2 SelectableDirectionVector(MoveDirection direction) {
  switch (direction) {
    case MoveDirection::Left: return {-1.0f, 0.0f};
    case MoveDirection::Right: return {1.0f, 0.0f};
    case MoveDirection::Up: return {0.0f, 1.0f};
    case MoveDirection::Down: return {0.0f, -1.0f};
  }
  return {0.0f, 0.0f};
}

}  // namespace

// ---- Selectable ----

SelectionState Selectable::CurrentState() const {
  // The order of the tests is the priority: a control that is held, hovered and focused at once
  // reads Pressed, and one that is not interactable reads Disabled whatever its flags say.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (held_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  if (selected_) return SelectionState::Selected;
  return SelectionState::Normal;
}

bool Selectable::IsInteractable() const { return interactable && GroupInteractable(Object()); }

void Selectable::Select() {
  if (!IsActiveAndEnabled() || !Engine::HasCurrent()) return;
  Engine::Current().Widgets().SetSelectedByKeys(&Object());
}

// Compares centres in screen space, so controls under different parents can be compared directly.
Selectable* Selectable::FindSelectable(MoveDirection direction) const {
  const glm::vec2 axis = SelectableDirectionVector(direction);
  const glm::vec2 from = RectTransform::Of(Object()).ScreenRect().Center();
  Selectable* best = nullptr;
  float bestScore = 0.0f;
  for (Selectable* other : AllActive()) {
    if (other == this || !other->IsInteractable()) continue;
    const glm::vec2 offset = RectTransform::Of(other->Object()).ScreenRect().Center() - from;
    const float along = glm::dot(offset, axis);
    // Drops what lies behind or exactly beside. It also drops a control with the same centre,
    // which would otherwise divide by zero below.
    if (along <= 0.0f) continue;
    // Nearer and straighter ahead wins: along / distance² is the cosine over the distance.
    const float score = along / glm::dot(offset, offset);
    // Going up, a control at offset (30, 40) scores 40 / 2500 = 0.016 and beats one straight above
    // at (0, 100), which scores 0.01. On a tie the earlier one in the list stays.
    if (score > bestScore) {
      bestScore = score;
      best = other;
    }
  }
  return best;
}

std::vector<Selectable*> Selectable::AllActive() {
  std::vector<Selectable*> all = Engine::Current().World().FindObjectsOfType<Selectable>();
  const SceneObject* scope = FocusScope::Holding();
  std::erase_if(all, [&](const Selectable* s) { return !s->IsActiveAndEnabled() || !FocusScope::Inside(s->Object(), scope); });
  return all;
}

// ---- FocusScope ----

namespace {

// The last active scope of a tree in depth-first order, or none.
SceneObject* LastScopeIn(SceneObject& object) {
  if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return nullptr;
  const std::vector<SceneObject*>& children = object.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (SceneObject* found = LastScopeIn(**it)) return found;
  }
  const FocusScope* scope = object.GetComponent<FocusScope>();
  return scope && scope->Enabled() ? &object : nullptr;
}

}  // namespace

SceneObject* FocusScope::Holding() {
  if (!Engine::HasCurrent()) return nullptr;
  const std::vector<Canvas*> canvases = Canvas::RootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if (SceneObject* found = LastScopeIn((*it)->Object())) return found;
  }
  return nullptr;
}

bool FocusScope::Inside(const SceneObject& object, const SceneObject* scope) {
  if (!scope) return true;
  for (const SceneObject* at = &object; at; at = at->Parent()) {
    if (at == scope) return true;
  }
  return false;
}

void Selectable::OnCreate() { RectTransform::Of(Object()); }

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
  // Without this a control disabled under the pointer would come back Highlighted or Pressed when
  // enabled again.
  hovered_ = held_ = selected_ = false;
  ApplyState(true);
}

void Selectable::OnUpdate() {
  // interactable and the canvas groups can change at any time: follow them.
  if (CurrentState() != shownState_) ApplyState(false);
  // Both are zero when no fade runs, so an idle control stops here.
  if (fadeElapsed_ >= fadeDuration_) return;
  Graphic* target = TargetGraphic();
  fadeElapsed_ += Engine::Current().Time().UnscaledDeltaTime();
  // With a fade of 0.1 s, 0.025 s after its start t is 0.25 and the tint has gone a quarter of the
  // way. The cap at 1 makes the last step land exactly on fadeTo_.
  const float t = fadeDuration_ > 0.0f ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
  if (target) target->tint = glm::mix(fadeFrom_, fadeTo_, t);
}

void Selectable::OnPointerEnter(const WidgetPointerEvent&) {
  hovered_ = true;
  ApplyState(false);
}

// held_ stays set, so a press that slides off an interactable control still shows Pressed until
// button 0 is released.
void Selectable::OnPointerExit(const WidgetPointerEvent&) {
  hovered_ = false;
  ApplyState(false);
}

void Selectable::OnPointerDown(const WidgetPointerEvent& event) {
  if (event.button != 0) return;
  held_ = true;
  ApplyState(false);
}

void Selectable::OnPointerUp(const WidgetPointerEvent& event) {
  if (event.button != 0) return;
  held_ = false;
  ApplyState(false);
}

void Selectable::OnSelect() {
  selected_ = true;
  ApplyState(false);
}

void Selectable::OnDeselect() {
  selected_ = false;
  ApplyState(false);
}

bool Slider::TakesArrow(MoveDirection move) const {
  const bool horizontal = AxisIndex() == 0;
  return horizontal ? (move == MoveDirection::Left || move == MoveDirection::Right)
                    : (move == MoveDirection::Up || move == MoveDirection::Down);
}

void Selectable::OnMove(MoveDirection direction) {
  if (Selectable* next = FindSelectable(direction)) next->Select();
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* set = targetGraphic.Get()) return set;
  return Object().GetComponent<Graphic>();
}

void Selectable::ShowDisabledLook(bool disabled) {
  if (disabled == dimmed_) return;
  dimmed_ = disabled;
  for (const Handle<Graphic>& dimmed : dimmedGraphics_) {
    if (Graphic* graphic = dimmed.Get()) graphic->dim = Color{1.0f};
  }
  dimmedGraphics_.clear();
  if (!disabled) return;
  Graphic* target = TargetGraphic();
  const bool dimTarget = transition == SelectionTransition::SpriteSwap && !sprites.disabled.texture;
  const auto dim = [&](Graphic& graphic) {
    graphic.dim = colors.disabledColor;
    dimmedGraphics_.emplace_back(&graphic);
  };
  if (target && dimTarget) dim(*target);
  // The content: this object's graphics and its children's, down to the next control.
  std::vector<SceneObject*> open{&Object()};
  while (!open.empty()) {
    SceneObject* object = open.back();
    open.pop_back();
    if (object != &Object() && object->GetComponent<Selectable>()) continue;
    for (Graphic* graphic : object->GetComponents<Graphic>()) {
      if (graphic != target) dim(*graphic);
    }
    for (SceneObject* child : object->Children()) open.push_back(child);
  }
}

void Selectable::ApplyState(bool instant) {
  const SelectionState state = CurrentState();
  const SelectionState before = shownState_;
  shownState_ = state;
  ShowDisabledLook(state == SelectionState::Disabled && transition != SelectionTransition::None);
  Graphic* target = TargetGraphic();
  if (!target) return;
  switch (transition) {
    case SelectionTransition::None: break;
    case SelectionTransition::ColorTint: {
      Color wanted = colors.normalColor;
      switch (state) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: wanted = colors.highlightedColor; break;
        case SelectionState::Pressed: wanted = colors.pressedColor; break;
        case SelectionState::Selected: wanted = colors.selectedColor; break;
        case SelectionState::Disabled: wanted = colors.disabledColor; break;
      }
      if (instant || !(colors.fadeDuration > 0.0f)) {
        target->tint = wanted;
        fadeTo_ = wanted;
        fadeElapsed_ = fadeDuration_ = 0.0f;
      } else if (wanted != fadeTo_) {
        fadeFrom_ = target->tint;
        fadeTo_ = wanted;
        fadeElapsed_ = 0.0f;
        fadeDuration_ = colors.fadeDuration;
      }
      break;
    }
    case SelectionTransition::SpriteSwap: {
      auto* image = dynamic_cast<Image*>(target);
      if (!image) break;
      // What the image shows in the normal state is its normal sprite (it may have been changed).
      if (!normalSpriteTaken_ || before == SelectionState::Normal) {
        normalSprite_ = image->sprite;
        normalSpriteTaken_ = true;
      }
      const Sprite* shown = &normalSprite_;
      switch (state) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: shown = &sprites.highlighted; break;
        case SelectionState::Pressed: shown = &sprites.pressed; break;
        case SelectionState::Selected: shown = &sprites.selected; break;
        case SelectionState::Disabled: shown = &sprites.disabled; break;
      }
      image->sprite = shown->texture ? *shown : normalSprite_;
      break;
    }
  }
}

// ---- Button ----

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(const WidgetPointerEvent& event) {
  if (event.button == 0) Press();
}

void Button::OnSubmit() { Press(); }

// ---- Toggle ----

void Toggle::SetIsOn(bool on, bool notify) {
  ToggleGroup* inGroup = group.Get();
  // An inactive group counts as no group: its members switch independently.
  if (inGroup && !inGroup->IsActiveAndEnabled()) inGroup = nullptr;
  if (on == isOn_) {
    ShowIsOn();
    return;
  }
  if (!on && inGroup && !inGroup->allowSwitchOff && IsActiveAndEnabled()) {
    // The last one on in its group stays on.
    const std::vector<Toggle*> onNow = inGroup->ActiveToggles();
    if (onNow.size() == 1 && onNow.front() == this) return;
  }
  // Must come before the others are turned off. With A on and B turning on, A's own call then
  // finds two toggles on and lets A go; were B not yet counted, A would be the last one on and
  // would refuse.
  isOn_ = on;
  ShowIsOn();
  if (on && inGroup) {
    // The list is a snapshot, so members dropping out of the group's active set do not disturb the
    // loop. Their change events fire before this toggle's own.
    for (Toggle* other : inGroup->ActiveToggles()) {
      if (other != this) other->SetIsOn(false, notify);
    }
  }
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowIsOn() {
  if (Graphic* check = graphic.Get()) check->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const WidgetPointerEvent& event) {
  if (event.button == 0 && IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnSubmit() {
  if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnStart() {
  ShowIsOn();
  // Two members on at once (set up before they were grouped): this one wins.
  if (ToggleGroup* inGroup = group.Get(); isOn_ && inGroup && inGroup->IsActiveAndEnabled()) {
    for (Toggle* other : inGroup->ActiveToggles()) {
      // Silent, since settling the initial state is not a change made by the player.
      if (other != this) other->SetIsOn(false, false);
    }
  }
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* toggle : Engine::Current().World().FindObjectsOfType<Toggle>()) {
    if (toggle->group.Get() == this && toggle->IsOn() && toggle->IsActiveAndEnabled()) on.push_back(toggle);
  }
  return on;
}

// ---- Slider ----

void Slider::SetValue(float value, bool notify) {
  // The limits may be given in either order; std::clamp needs low not above high.
  float low = std::min(minValue, maxValue);
  float high = std::max(minValue, maxValue);
  // NaN would pass through the clamp, and infinities are treated the same way: both become the low
  // end.
  if (!std::isfinite(value)) value = low;
  value = std::clamp(value, low, high);
  if (wholeNumbers) value = std::round(value);
  const bool changed = value != value_;
  value_ = value;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero. A range running downwards works: from 10 to 0, the value
  // 7.5 gives -2.5 / -10 = 0.25.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized, bool notify) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f), notify);
}

void Slider::OnStart() {
  SetValue(value_, false);  // a value set before the range was
}

bool Slider::Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

int Slider::AxisIndex() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }

// Only the anchors along the slider's axis are written. At 0.25 from right to left the fill spans
// 0.75 to 1 and both handle anchors sit at 0.75.
void Slider::UpdateVisuals() {
  const int axis = AxisIndex();
  const float n = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMin[axis] = Reversed() ? 1.0f - n : 0.0f;
    fill->anchorMax[axis] = Reversed() ? 1.0f : n;
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->anchorMin[axis] = handle->anchorMax[axis] = Reversed() ? 1.0f - n : n;
  }
}

void Slider::SetFromPointer(const glm::vec2& screen) {
  RectTransform* area = nullptr;
  if (RectTransform* handle = handleRect.Get()) area = handle->ParentRect();
  if (!area) area = &RectTransform::Of(Object());
  const platform::Rect local = area->LocalRect();
  const int axis = AxisIndex();
  const float length = local.max[axis] - local.min[axis];
  // An area without length has no position to read, so the value stays as it is.
  if (!(length > 0.0f)) return;
  // With the area starting at -50 and 200 long, a pointer at local 0 gives 50 / 200 = 0.25, or
  // 0.75 when reversed. A pointer beyond the ends gives 0 or 1.
  float t = std::clamp((area->ScreenToLocal(screen)[axis] - local.min[axis]) / length, 0.0f, 1.0f);
  if (Reversed()) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const WidgetPointerEvent& event) {
  // The base class records the press first, so the pressed look appears along with the jump to the
  // pointer.
  Selectable::OnPointerDown(event);
  if (event.button == 0 && IsActiveAndEnabled() && IsInteractable()) SetFromPointer(event.position);
}

// Nothing to prepare: OnDrag works from the pointer's absolute position, so no starting point is
// needed.
void Slider::OnInitializePotentialDrag(const WidgetPointerEvent&) {}

void Slider::OnDrag(const WidgetPointerEvent& event) {
  if (event.button == 0 && IsActiveAndEnabled() && IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnMove(MoveDirection move) {
  const bool alongAxis = TakesArrow(move);
  if (!alongAxis || !IsActiveAndEnabled() || !IsInteractable()) {
    Selectable::OnMove(move);
    return;
  }
  const bool towardsEnd = move == MoveDirection::Right || move == MoveDirection::Up;
  const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
  SetValue(value_ + (towardsEnd != Reversed() ? step : -step));
}

}  // namespace platform
