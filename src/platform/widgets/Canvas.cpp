/*
 * Works out how canvases map to the screen and what an object inherits from the objects above it.
 * The scale flows from the screen size through the root canvas's CanvasScaler into ScaleFactor,
 * and from there into Size. Group and mask queries walk the parent chain afresh on each call, so
 * changes to a hierarchy show at once. The blended scale is the one result kept between calls.
 */
#include "platform/widgets/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/widgets/RectTransform.h"

namespace platform {
namespace {

glm::vec2 CanvasScreenSize() {
  // Without an engine the screen has no area, which makes canvas sizes zero.
  if (!Engine::HasCurrent()) return glm::vec2(0.0f);
  return glm::vec2(Engine::Current().Input().ScreenSize());
}

// The enabled components of a kind on an object and its ancestors.
template <typename T, typename Visit>
void CanvasForEachAbove(const SceneObject& object, Visit visit) {
  // The walk starts at the object itself, so its own components count too.
  for (const SceneObject* at = &object; at; at = at->Parent()) {
    at->template ForEachComponent<T>([&](T& found) {
      if (found.Enabled()) visit(found);
    });
  }
}

}  // namespace

float Canvas::ScaleFactor() const {
  if (!IsRootCanvas()) {
    // Nested canvases are drawn with their root, at its scale.
    const Canvas* root = Object().Parent()->GetComponentInParent<Canvas>();
    while (!root->IsRootCanvas()) root = root->Object().Parent()->GetComponentInParent<Canvas>();
    return root->ScaleFactor();
  }
  const CanvasScaler* scaler = Object().GetComponent<CanvasScaler>();
  if (!scaler || !scaler->Enabled()) return 1.0f;
  return scaler->ScaleFor(CanvasScreenSize());
}

glm::vec2 Canvas::Size() const {
  if (!IsRootCanvas()) {
    // A nested canvas has the size of its own rectangle; without a RectTransform it falls back to
    // the screen's size at the root's scale.
    if (const RectTransform* rect = Object().GetComponent<RectTransform>()) return rect->LocalRect().Size();
  }
  const float factor = ScaleFactor();
  // A 1920x1080 screen at factor 2 gives 960x540 units.
  return factor > 0.0f ? CanvasScreenSize() / factor : glm::vec2(0.0f);
}

bool Canvas::IsRootCanvas() const {
  const SceneObject* parent = Object().Parent();
  // The search starts at the parent, or the canvas would find itself.
  return !parent || !parent->GetComponentInParent<Canvas>();
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> roots;
  if (!Engine::HasCurrent()) return roots;
  for (Canvas* canvas : Engine::Current().World().FindObjectsOfType<Canvas>()) {
    if (canvas->IsActiveAndEnabled() && !canvas->Object().IsBeingDestroyed() && canvas->IsRootCanvas()) roots.push_back(canvas);
  }
  // The stable sort keeps canvases of equal order as the world listed them.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

float CanvasScaler::ScaleFor(const glm::vec2& screenSize) const {
  // A factor of zero or less counts as 1, so Size can divide by it.
  if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  // A screen or a reference with no area has no meaningful ratio: keep canvas units as pixels.
  if (!(screenSize.x > 0.0f && screenSize.y > 0.0f && referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)) return 1.0f;
  // Every rectangle asks for it: the blend is worked out again only when what it depends on changed.
  if (blended_.screen != screenSize || blended_.reference != referenceResolution || blended_.match != matchWidthOrHeight) {
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With reference 1920x1080, screen 3840x1080 and match 0.5, byWidth is 1 and byHeight 0, so
    // the factor is 2^0.5, about 1.41.
    const float byWidth = std::log2(screenSize.x / referenceResolution.x);
    const float byHeight = std::log2(screenSize.y / referenceResolution.y);
    // The match is stored unclamped because the test above compares it unclamped; a clamped copy
    // of 1.5 would differ on each call and defeat the cache.
    blended_ = {screenSize, referenceResolution, matchWidthOrHeight, std::exp2(byWidth + (byHeight - byWidth) * match)};
  }
  return blended_.factor;
}

float GroupAlpha(const SceneObject& object) {
  float alpha = 1.0f;
  // Two nested groups at 0.5 give 0.25; with no group the result stays 1.
  CanvasForEachAbove<CanvasGroup>(object, [&](const CanvasGroup& group) { alpha *= group.alpha; });
  return alpha;
}

bool GroupInteractable(const SceneObject& object) {
  bool interactable = true;
  // One enabled group that says no is enough, and a group further in cannot switch it back on.
  CanvasForEachAbove<CanvasGroup>(object, [&](const CanvasGroup& group) { interactable = interactable && group.interactable; });
  return interactable;
}

bool GroupBlocksRaycasts(const SceneObject& object) {
  bool blocks = true;
  CanvasForEachAbove<CanvasGroup>(object, [&](const CanvasGroup& group) { blocks = blocks && group.blocksRaycasts; });
  return blocks;
}

std::optional<Rect> MaskClip(const SceneObject& object) {
  std::optional<Rect> clip;
  for (const SceneObject* at = &object; at; at = at->Parent()) {
    const RectMask* mask = at->GetComponent<RectMask>();
    if (!mask || !mask->Enabled()) continue;
    const RectTransform* rect = at->GetComponent<RectTransform>();
    if (!rect) continue;
    const Rect visible = rect->ScreenRect();
    // The first mask found sets the clip and those above can narrow it: spans 0 to 100 and 50 to
    // 200 leave 50 to 100. Masks without a RectTransform are skipped.
    clip = clip ? clip->Intersect(visible) : visible;
  }
  return clip;
}

}  // namespace platform
