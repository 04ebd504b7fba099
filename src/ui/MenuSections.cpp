/*
 * Lays the active children out as side-by-side pages, each one viewport wide, and makes the scroll
 * rect settle on whole pages. Drags and wheel turns only choose a section: GlideTo stores it in
 * target_, and OnUpdate moves the scroll position towards it frame by frame. Layout runs on
 * creation and on each update, so a resized window or a changed number of children is picked up. A
 * drag or the menu's own smooth scroll takes precedence and cancels the glide.
 */
#include "ui/MenuSections.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/WidgetLayout.h"
#include "platform/widgets/WidgetLayoutProps.h"
#include "ui/ControlledScrollRect.h"
#include "ui/ScrollableMenu.h"

namespace Velonti::Mosaro::UI {
namespace {

// A drag that ends less than this far (in sections) from where it began glides back.
constexpr float kSnapAwayFraction = 0.15f;
// How far ahead (seconds) a flick's speed carries the page when the section is chosen.
constexpr float kFlickLookAhead = 0.25f;
// The glide closes this share of the distance per second (exponentially), and ends this close.
constexpr float kGlideRate = 12.0f;
constexpr float kGlideEpsilon = 1e-4f;

// Section numbers are positions in this list, so hiding a child shifts the numbers of those after
// it.
std::vector<platform::SceneObject*> ActiveChildren(const platform::SceneObject& object) {
  std::vector<platform::SceneObject*> sections;
  for (platform::SceneObject* child : object.Children()) {
    if (child->ActiveSelf() && !child->IsBeingDestroyed()) sections.push_back(child);
  }
  return sections;
}

}  // namespace

int MenuSections::Count() const { return static_cast<int>(ActiveChildren(Object()).size()); }

platform::RectTransform* MenuSections::Viewport() const {
  return platform::RectTransform::Of(const_cast<platform::SceneObject&>(Object())).ParentRect();
}

// Turns the scroll rect's 0 to 1 position into sections: with 4 sections, 0.5 gives 1.5, halfway
// between the second and the third. Fewer than two sections leave nothing to scroll, so the result
// is 0.
float MenuSections::SectionPosition() const {
  const ControlledScrollRect* scroll = scroll_.Get();
  const int count = Count();
  if (!scroll || count < 2) return 0.0f;
  return scroll->HorizontalNormalizedPosition() * static_cast<float>(count - 1);
}

// During a glide this is the goal, not the place reached so far, so further input builds on where
// the page is heading. The inner max keeps the clamp's upper bound from dropping below 0 when
// there are no sections.
int MenuSections::CurrentSection() const {
  if (target_) return *target_;
  return std::clamp(static_cast<int>(std::lround(SectionPosition())), 0, std::max(0, Count() - 1));
}

void MenuSections::Layout() {
  platform::RectTransform* viewport = Viewport();
  if (!viewport) return;
  const glm::vec2 view = viewport->Size();
  // A viewport without a size cannot be laid out; the recorded size stays as it was, and the next
  // update tries again.
  if (view.x <= 0.0f || view.y <= 0.0f) return;
  const std::vector<platform::SceneObject*> sections = ActiveChildren(Object());
  const int count = static_cast<int>(sections.size());
  const bool reshaped = view != laidOutFor_ || count != laidOutCount_;
  // The section shown before the change, kept after it.
  const int kept = CurrentSection();

  // Settings beyond the window keep the sections drawable (small, but not gone).
  const float top = std::clamp(Top, 0.0f, view.y), bottom = std::clamp(Bottom, 0.0f, view.y);
  const float bandHeight = std::max(1.0f, view.y - top - bottom);
  // With a view of 800 by 600, Margin 50, Top 60 and Bottom 40, the band is 700 by 500. A section
  // of 1400 by 500 is then scaled by 0.5, and its centre sits 10 units below the middle.
  const float bandWidth = std::max(1.0f, view.x - 2.0f * std::clamp(Margin, 0.0f, view.x));
  for (int i = 0; i < count; ++i) {
    platform::RectTransform& rect = platform::RectTransform::Of(*sections[i]);
    rect.anchorMin = rect.anchorMax = glm::vec2(0.0f, 0.5f);
    rect.pivot = glm::vec2(0.5f);
    rect.anchoredPosition = glm::vec2((static_cast<float>(i) + 0.5f) * view.x, (bottom - top) / 2.0f);
    const glm::vec2 size = rect.sizeDelta;
    // Starts at 1, so sections are shrunk to fit but never enlarged.
    float scale = 1.0f;
    if (size.x > 0.0f) scale = std::min(scale, bandWidth / size.x);
    if (size.y > 0.0f) scale = std::min(scale, bandHeight / size.y);
    if (sections[i]->LocalScale() != glm::vec3(scale, scale, 1.0f)) sections[i]->SetLocalScale(glm::vec3(scale, scale, 1.0f));
  }
  platform::RectTransform& content = platform::RectTransform::Of(Object());
  // One viewport width per section makes a step between neighbours exactly 1 / (count - 1) of the
  // normalized range, which the position formulas here rely on.
  content.sizeDelta.x = view.x * static_cast<float>(std::max(count, 1));

  // The steps below move the page, so they run only after a change; done on each update they would
  // hold it in place.
  if (!reshaped) return;
  laidOutFor_ = view;
  laidOutCount_ = count;
  ControlledScrollRect* scroll = scroll_.Get();
  const ScrollableMenu* menu = menu_.Get();
  if (!scroll || count < 2 || scroll->IsDragging() || (menu && menu->SmoothScrollRunning())) return;
  scroll->StopMovement();
  scroll->SetHorizontalNormalizedPosition(static_cast<float>(std::clamp(kept, 0, count - 1)) / static_cast<float>(count - 1));
}

void MenuSections::OnCreate() {
  scroll_ = Object().GetComponentInParent<ControlledScrollRect>();
  menu_ = Object().GetComponentInParent<ScrollableMenu>();
  Layout();
}

void MenuSections::OnStart() {
  ControlledScrollRect* scroll = scroll_.Get();
  if (!scroll) return;
  // Without Snap nothing is subscribed, the wheel setting is left alone and GlideTo ignores
  // requests.
  if (!Snap) return;
  // OnWheel counts the notches instead; if the scroll rect moved the content as well, one turn
  // would act twice.
  scroll->WheelMovesContent = false;
  beginToken_ = scroll->OnBeginDragAction.Subscribe([this](const platform::WidgetPointerEvent&) { OnDragBegan(); });
  endToken_ = scroll->OnEndDragAction.Subscribe([this](const platform::WidgetPointerEvent&) { OnDragEnded(); });
  wheelToken_ = scroll->OnScrollAction.Subscribe([this](float notches) { OnWheel(notches); });
}

void MenuSections::OnDestroy() {
  if (ControlledScrollRect* scroll = scroll_.Get()) {
    scroll->OnBeginDragAction.Unsubscribe(beginToken_);
    scroll->OnEndDragAction.Unsubscribe(endToken_);
    scroll->OnScrollAction.Unsubscribe(wheelToken_);
  }
}

void MenuSections::OnUpdate() {
  Layout();
  ControlledScrollRect* scroll = scroll_.Get();
  if (!target_ || !scroll) return;
  const ScrollableMenu* menu = menu_.Get();
  const int count = Count();
  // Something else is moving the page now, so the goal is dropped instead of pulling against it.
  if (count < 2 || scroll->IsDragging() || (menu && menu->SmoothScrollRunning())) {
    target_.reset();
    return;
  }
  const float goal = static_cast<float>(std::clamp(*target_, 0, count - 1)) / static_cast<float>(count - 1);
  const float current = scroll->HorizontalNormalizedPosition();
  const float dt = Object().Graph().GetClock().UnscaledDeltaTime();
  // The exponential makes the glide independent of the frame rate: two short frames cover the same
  // distance as one of their combined length. At 60 frames per second each step closes about 18
  // percent of what remains.
  const float next = current + (goal - current) * std::min(1.0f, 1.0f - std::exp(-kGlideRate * dt));
  scroll->StopMovement();
  // The easing alone would only creep closer, so the last step lands on the goal and ends the
  // glide. The distance is measured in the normalized range, not in sections.
  if (std::abs(goal - next) < kGlideEpsilon) {
    scroll->SetHorizontalNormalizedPosition(goal);
    target_.reset();
  } else {
    scroll->SetHorizontalNormalizedPosition(next);
  }
}

void MenuSections::OnLateUpdate() {
  // The wheel is taken here, after the menu's own update has stopped any glide of its own for it.
  if (wheelNotches_ == 0) return;
  // Read before the new goal is set. During a glide from 0 to 1, one more notch towards the end
  // starts from 1 and leads to 2.
  const int from = CurrentSection();
  const int notches = wheelNotches_;
  wheelNotches_ = 0;
  // Turning the wheel away from the player goes towards the start of the page.
  GlideTo(from - notches);
}

// Sets the goal only; OnUpdate does the moving. Sections out of range are clamped, so two notches
// back from section 1 end at 0.
void MenuSections::GlideTo(int section) {
  const int count = Count();
  if (!Snap || count < 2) return;
  target_ = std::clamp(section, 0, count - 1);
  if (ControlledScrollRect* scroll = scroll_.Get()) scroll->StopMovement();
}

void MenuSections::OnDragBegan() {
  // Taken before the goal is cleared, so a drag that interrupts a glide is measured from the
  // section the glide was heading for.
  dragStart_ = CurrentSection();
  target_.reset();
}

void MenuSections::OnDragEnded() {
  const ControlledScrollRect* scroll = scroll_.Get();
  const platform::RectTransform* viewport = Viewport();
  if (!scroll || !viewport || viewport->Size().x <= 0.0f) return;
  // The content moving right (a positive speed) goes towards the start of the page.
  const float ahead = -scroll->velocity().x * kFlickLookAhead / viewport->Size().x;
  // Distance from the starting section, flick included. With a width of 800 and a speed of -1600,
  // the flick adds 0.5; a drag from section 1 released at 1.2 gives 0.7 and goes on to section 2.
  const float moved = SectionPosition() + ahead - static_cast<float>(dragStart_);
  if (std::abs(moved) < kSnapAwayFraction) {
    GlideTo(dragStart_);
    return;
  }
  // Past the threshold the page turns by at least one section: a move of 0.2 rounds to 0 and is
  // raised to 1.
  const int sections = std::max(1, static_cast<int>(std::lround(std::abs(moved))));
  GlideTo(dragStart_ + (moved > 0.0f ? sections : -sections));
}

// Only the direction counts: each event is one step whatever its size, and opposite steps before
// the next late update cancel out.
void MenuSections::OnWheel(float notches) {
  if (notches > 0.0f) ++wheelNotches_;
  if (notches < 0.0f) --wheelNotches_;
}

void RegisterMenuSections() {
  platform::WidgetComponentRegistry::Register(
      MenuSections::kTypeName, [](platform::SceneObject& object, const nlohmann::json& entry, platform::WidgetLayoutContext&) {
        // The settings below are read straight into the new component's fields.
        auto& sections = object.AddComponent<MenuSections>();
        platform::layout::Props props(entry);
        props.Float("Margin", sections.Margin);
        props.Float("Top", sections.Top);
        props.Float("Bottom", sections.Bottom);
        props.Bool("Snap", sections.Snap);
        props.Find("enabled");
        props.WarnUnknown();
      });
}

}  // namespace Velonti::Mosaro::UI
