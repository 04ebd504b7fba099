/*
 * Moves a horizontally scrolling page, walks its groups of controls with Tab and shifts the camera
 * along with it. OnCreate finds the scroll view on which the scrolling depends.
 * ScrollToChildTransform turns a part's place into a value from 0 to 1, ScrollToPosition stores it
 * as the target, and OnUpdate glides there unless a jump was asked for. Position changes return
 * through onValueChanged to UpdateParallax.
 */
#include "ui/ScrollableMenu.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Selectable.h"
#include "ui/ControlledScrollRect.h"
#include "ui/SelectableGroup.h"

namespace Velonti::Mosaro::UI {
namespace {

// A glide ends this close to its target.
constexpr float kMenuGlideEpsilon = 1e-4f;
// A wheel turn this small (squared) is no turn.
constexpr float kMenuWheelThreshold = 1e-10f;

}  // namespace

ScrollableMenu::~ScrollableMenu() = default;

void ScrollableMenu::OnDrag() { platform::log::Info("Menu page dragged"); }

void ScrollableMenu::OnCreate() {
  MainScroll = Object().GetComponentInChildren<platform::ScrollRect>(true);
  if (platform::ScrollRect* scroll = MainScroll.Get()) {
    platform::RectTransform* viewport = scroll->viewport.Get();
    _viewportImage = viewport ? viewport->Object().GetComponent<platform::Image>() : nullptr;
  }
}

void ScrollableMenu::OnStart() {
  selectableGroups.clear();
  for (::SelectableGroup* group : Object().GetComponentsInChildren<::SelectableGroup>(true)) selectableGroups.emplace_back(group);
  // The manager current at this moment is remembered, so OnDestroy unsubscribes from the same one
  // even if Current has changed by then.
  if (BaseInputManager* input = BaseInputManager::Current.Get()) {
    tabSource_ = input;
    tabToken_ = input->OnTabCliced.Subscribe([this] { OnTabCliced(); });
  }
  // A page of groups walks them with Tab itself (the focus goes to each group's first control);
  // a dialog over it has the key for its own controls.
  if (!selectableGroups.empty()) Object().Graph().OwnerEngine().Widgets().TakeTab(*this);
  if (platform::ScrollRect* scroll = MainScroll.Get()) {
    valueToken_ = scroll->onValueChanged.Subscribe([this](const glm::vec2& position) { UpdateParallax(position); });
    // Only a ControlledScrollRect offers the drag event used here to end a glide, so OnDestroy
    // repeats the same cast.
    if (auto* controlled = dynamic_cast<ControlledScrollRect*>(scroll)) {
      beginDragToken_ = controlled->OnBeginDragAction.Subscribe([this](const platform::WidgetPointerEvent&) { StopAutoScroll(); });
    }
  }
  UpdateParallax(glm::vec2(0.0f));
}

void ScrollableMenu::OnTabCliced() {
  if (platform::FocusScope::Holding()) return;  // a dialog in front
  SelectNextGroup();
  if (::SelectableGroup* group = selectedGroup.Get()) {
    // The page glides to the group even when the group has no usable control to take the focus.
    ScrollToChildTransform(&platform::RectTransform::Of(group->Object()), true);
    if (platform::Selectable* first = FirstControl(*group)) {
      Object().Graph().OwnerEngine().Widgets().SetSelectedByKeys(&first->Object());
    }
  }
}

// Tries the group's default first, then its gathered list in order, then a fresh search below the
// group. Hidden, disabled or non-interactable controls are passed over, and null means that
// nothing can take the focus.
platform::Selectable* ScrollableMenu::FirstControl(const ::SelectableGroup& group) {
  auto usable = [](const platform::Selectable* s) { return s && s->IsActiveAndEnabled() && s->IsInteractable(); };
  if (platform::Selectable* chosen = group.defaultSelection.Get(); usable(chosen)) return chosen;
  for (const auto& handle : group.listOfSelectable) {
    if (usable(handle.Get())) return handle.Get();
  }
  // Controls made after the group gathered its own.
  for (platform::Selectable* selectable : group.Object().GetComponentsInChildren<platform::Selectable>()) {
    if (usable(selectable)) return selectable;
  }
  return nullptr;
}

void ScrollableMenu::OnUpdate() {
  platform::ScrollRect* scroll = MainScroll.Get();
  if (!scroll) return;
  if (_smoothScroll) {
    const platform::InputService& input = Object().Graph().OwnerEngine().Input();
    const float wheel = input.WheelDelta();
    // A wheel turn stops the glide, and so does an arrow key: the focus it moves shows itself.
    const bool arrow = input.GetKeyDown(platform::Key::Left) || input.GetKeyDown(platform::Key::Right) ||
                       input.GetKeyDown(platform::Key::Up) || input.GetKeyDown(platform::Key::Down);
    // Squaring ignores the direction of the turn; the threshold amounts to a turn of 0.00001
    // either way. The page stops where it is, short of the target.
    if (wheel * wheel >= kMenuWheelThreshold || arrow) {
      _smoothScroll = false;
      return;
    }
    const float current = scroll->HorizontalNormalizedPosition();
    // A tenth of the remaining way per frame: from 0 to 1 the page passes 0.1, 0.19 and 0.271. The
    // duration depends on the frame rate.
    const float next = current + (_targetScrollValue - current) * 0.1f;
    // The steps shrink without reaching the target by themselves, so the last bit is a jump. A
    // full-width glide ends after about 88 frames.
    if (std::abs(_targetScrollValue - next) < kMenuGlideEpsilon) {
      scroll->SetHorizontalNormalizedPosition(_targetScrollValue);
      _smoothScroll = false;
    } else {
      scroll->SetHorizontalNormalizedPosition(next);
    }
  }
}

void ScrollableMenu::OnDestroy() {
  Object().Graph().OwnerEngine().Widgets().ReleaseTab(*this);
  if (BaseInputManager* input = tabSource_.Get()) input->OnTabCliced.Unsubscribe(tabToken_);
  if (platform::ScrollRect* scroll = MainScroll.Get()) {
    scroll->onValueChanged.Unsubscribe(valueToken_);
    if (auto* controlled = dynamic_cast<ControlledScrollRect*>(scroll)) controlled->OnBeginDragAction.Unsubscribe(beginDragToken_);
  }
}

void ScrollableMenu::ScrollToPosition(float scrollValue, bool smooth) {
  // Parts near either end of the page can ask for a value outside 0 to 1; the clamp lets the page
  // rest at its edge.
  _targetScrollValue = std::clamp(scrollValue, 0.0f, 1.0f);
  if (smooth) {
    _smoothScroll = true;
    return;
  }
  _smoothScroll = false;
  if (platform::ScrollRect* scroll = MainScroll.Get()) scroll->SetHorizontalNormalizedPosition(_targetScrollValue);
}

// With a page 3000 wide, a viewport of 1000 and a part 600 wide at x 1500, left is 1200, the space
// before it 200 and the range 2000, so the page goes to (1200 - 200) / 2000 = 0.5.
void ScrollableMenu::ScrollToChildTransform(const platform::RectTransform* target, bool smooth) {
  platform::ScrollRect* scroll = MainScroll.Get();
  platform::RectTransform* content = Content();
  if (!target || !scroll || !content) return;
  const platform::RectTransform* viewport = scroll->viewport.Get();
  if (!viewport) viewport = &platform::RectTransform::Of(scroll->Object());
  const float range = content->Size().x - viewport->Size().x;
  // A page no wider than its viewport has nowhere to scroll, and the division below would fail or
  // turn the direction round.
  if (range <= 0.0f) {
    ScrollToPosition(0.0f, smooth);
    return;
  }
  // A part that fits the viewport is centred (at the page's design width that leaves the margin
  // at its left); a wider one starts after the margin.
  const float width = target->Size().x * target->Object().LocalScale().x;
  const float left = target->anchoredPosition.x - width / 2.0f;
  const float before = width <= viewport->Size().x ? (viewport->Size().x - width) / 2.0f : kScrollMargin;
  ScrollToPosition((left - before) / range, smooth);
}

void ScrollableMenu::SetColor(const platform::Color& color) {
  platform::Image* image = _viewportImage.Get();
  if (!image) return;
  platform::Color shown = color;
  // A fully transparent colour is raised to an alpha of 1/255; higher values pass unchanged.
  shown.a = std::max(shown.a, 1.0f / 255.0f);
  image->color = shown;
}

void ScrollableMenu::SelectNextGroup() {
  if (selectableGroups.empty()) return;
  auto usable = [](const platform::Handle<::SelectableGroup>& group) {
    return group && group->Object().ActiveInHierarchy();
  };
  if (!selectedGroup) {
    selectedGroup = selectableGroups.front();
    return;
  }
  const auto found = std::find(selectableGroups.begin(), selectableGroups.end(), selectedGroup);
  const size_t start = found == selectableGroups.end() ? 0 : static_cast<size_t>(found - selectableGroups.begin());
  // Checks the other groups once, wrapping at the end: with three groups and the last one
  // selected, it tries the first and then the second. If none is active, the selection stays.
  for (size_t step = 1; step < selectableGroups.size(); ++step) {
    const auto& candidate = selectableGroups[(start + step) % selectableGroups.size()];
    if (usable(candidate)) {
      selectedGroup = candidate;
      return;
    }
  }
}

void ScrollableMenu::UpdateParallax(const glm::vec2& position) {
  Mosaro::CameraController* camera = CameraController.Get();
  if (!camera) return;
  const float limit = camera->Limit;
  // Maps 0 to 1 onto -Limit to Limit: with a Limit of 5, position 0 gives -5, 0.5 gives 0 and 1
  // gives 5. Positions beyond the ends are held there. Limit must not be negative, or the clamp's
  // bounds would be reversed.
  camera->ParallaxPosition = std::clamp(position.x * 2.0f * limit, 0.0f, 2.0f * limit) - limit;
}

// Null without a scroll view or without a page in it, so callers test the result.
platform::RectTransform* ScrollableMenu::Content() const {
  platform::ScrollRect* scroll = MainScroll.Get();
  return scroll ? scroll->content.Get() : nullptr;
}

}  // namespace Velonti::Mosaro::UI
