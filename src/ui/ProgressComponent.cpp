/*
 * Shows progress with two masks of different widths over a row of separators. OnCreate looks up
 * the parts, InitBar builds the separators for a number of levels and sets the bar to its start,
 * and UpdateToNext resizes the masks as levels are done. The bottom mask is one segment wider than
 * the top one, and OnUpdate fades its picture in and out, which marks the level in progress.
 */
#include "ui/ProgressComponent.h"

#include <cmath>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "ui/DialogChildren.h"

namespace Velonti::Mosaro::UI {
namespace {

// A missing child is logged and gives null, so the bar's methods test each rectangle before they
// use it.
platform::RectTransform* ProgressRect(platform::SceneObject& bar, std::string_view path) {
  platform::SceneObject* child = bar.FindChild(path);
  if (!child) {
    platform::log::Error("Progress bar '{}' has no '{}'", bar.Name(), path);
    return nullptr;
  }
  return &platform::RectTransform::Of(*child);
}

// A separator: a copy of the source's rectangle and picture.
platform::SceneObject& ProgressCopySeparator(const platform::SceneObject& source, platform::SceneObject& parent,
                                             int index) {
  // The position is not copied, since InitBar sets it for each separator. The index keeps the
  // copies' names apart.
  platform::SceneObject& copy = parent.Graph().CreateObject(source.Name() + " " + std::to_string(index), &parent);
  // The source is only read; the cast is there because the lookup takes a non-const object.
  const platform::RectTransform& from = platform::RectTransform::Of(const_cast<platform::SceneObject&>(source));
  platform::RectTransform& to = platform::RectTransform::Of(copy);
  to.anchorMin = from.anchorMin;
  to.anchorMax = from.anchorMax;
  to.pivot = from.pivot;
  to.sizeDelta = from.sizeDelta;
  copy.SetLocalScale(source.LocalScale());
  if (const auto* image = source.GetComponent<platform::Image>()) {
    auto& picture = copy.AddComponent<platform::Image>();
    picture.sprite = image->sprite;
    picture.type = image->type;
    picture.border = image->border;
    picture.pixelsPerUnit = image->pixelsPerUnit;
    picture.color = image->color;
    // Set here and not taken from the source, so that no separator becomes a raycast target.
    picture.raycastTarget = false;
  }
  return copy;
}

}  // namespace

void ProgressComponent::OnCreate() {
  UIComponent::OnCreate();
  BottomBackground = FindDialogPart<platform::Image>(Object(), "BottomMask/BottomBackground", "an image");
  BottomMaskTransform = ProgressRect(Object(), "BottomMask");
  TopBackground = FindDialogPart<platform::Image>(Object(), "TopMask/TopBackground", "an image");
  TopMaskTransform = ProgressRect(Object(), "TopMask");
  SeparatorHolderTranform = ProgressRect(Object(), "SeparatorsHolder");
  _separatorSource = Object().FindChild("SeparatorSource");
  if (!_separatorSource) platform::log::Error("Progress bar '{}' has no 'SeparatorSource'", Object().Name());
}

void ProgressComponent::OnStart() {
  if (!Enabled) UIComponent::OnStart();
}

void ProgressComponent::OnUpdate() {
  if (!BottomBackground) return;
  // Ping-pong of length 1: up in one second, down in the next.
  const float t = std::fmod(Object().Graph().GetClock().TimeSinceLevelLoad(), 2.0f);
  // The distance from 1 makes the triangle wave: t = 0 gives alpha 0, 0.5 gives 0.5, 1 gives 1 and
  // 1.5 gives 0.5 again.
  const float alpha = 1.0f - std::fabs(t - 1.0f);
  BottomBackground->color = platform::Color(1.0f, 1.0f, 1.0f, alpha);
}

float ProgressComponent::BarWidth() const {
  // Without the holder the width is 0, and UpdateToNext then sets both masks to 0.
  return SeparatorHolderTranform ? SeparatorHolderTranform->Size().x : 0.0f;
}

void ProgressComponent::InitBar(int totalCount) {
  _currentLevel = 0;
  _totalCount = totalCount;
  // The old separators go first, or a second InitBar would leave them among the new ones. Each
  // handle is tested because its object may already be gone.
  for (const auto& separator : separators_) {
    if (separator) separator->Graph().Destroy(*separator);
  }
  separators_.clear();
  // This also guards the division by totalCount below.
  if (totalCount <= 0) return;
  const float width = BarWidth();
  if (_separatorSource && SeparatorHolderTranform) {
    // A bar of n segments needs n - 1 cuts, so the count starts at 1 and a single level gets no
    // separator.
    for (int i = 1; i < totalCount; ++i) {
      platform::SceneObject& separator = ProgressCopySeparator(*_separatorSource, SeparatorHolderTranform->Object(), i);
      separator.SetActive(true);
      // Measured from the holder's centre: a width of 400 with 4 levels puts the separators at
      // -100, 0 and 100.
      platform::RectTransform::Of(separator).anchoredPosition = {width / static_cast<float>(totalCount) * static_cast<float>(i) - width / 2.0f, 0.0f};
      separators_.emplace_back(&separator);
    }
  }
  UpdateToNext(0, totalCount);
}

void ProgressComponent::UpdateToNext(int levelId, int count) {
  if (count <= 0) return;
  // With a width of 400, a count of 4 and levelId 1, the top mask is 100 wide and the bottom one
  // 200, so the second segment blinks.
  const float segment = BarWidth() / static_cast<float>(count);
  if (TopMaskTransform) TopMaskTransform->SetSizeWithCurrentAnchors(platform::Axis::Horizontal, segment * static_cast<float>(levelId));
  if (BottomMaskTransform) {
    BottomMaskTransform->SetSizeWithCurrentAnchors(platform::Axis::Horizontal, segment * static_cast<float>(levelId + 1));
  }
}

}  // namespace Velonti::Mosaro::UI
