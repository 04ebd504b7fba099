/*
 * Fits an object's rectangle into the free band of its canvas by scaling and shifting it. Fit
 * measures, applies the result and stores what it measured. OnUpdate compares those stored values
 * with the present ones and fits again on a difference, while OnLateUpdate restores the stored
 * scale after something else has changed it.
 */
#include "ui/PanelFit.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/WidgetLayout.h"
#include "ui/GameView.h"
#include "ui/UIManager.h"

namespace Velonti::Mosaro::UI {

float PanelFit::FittedScale(const glm::vec2& panel, const glm::vec2& canvas, float top, float bottom, float side) {
  // A panel without an area keeps scale 1, which also avoids dividing by zero below.
  if (panel.x <= 0.0f || panel.y <= 0.0f) return 1.0f;
  // The floor of 1 keeps the scale positive when the insets use up the canvas. A 1000 x 1000 panel
  // on a 1920 x 1080 canvas with insets 184, 24 and 24 has 872 of height, so its scale is 0.872.
  const float height = std::max(1.0f, canvas.y - top - bottom);
  const float width = std::max(1.0f, canvas.x - 2.0f * side);
  return std::min({1.0f, height / panel.y, width / panel.x});
}

void PanelFit::OnCreate() { Fit(); }

void PanelFit::OnStart() { Fit(); }

void PanelFit::OnUpdate() {
  const platform::Canvas* canvas = platform::RectTransform::Of(Object()).GetCanvas();
  if (!canvas) return;
  if (platform::RectTransform::Of(canvas->Object()).LocalRect().Size() != fittedFor_ ||
      platform::RectTransform::Of(Object()).LocalRect().Size() != fittedSize_ || BandTop() != fittedTop_) {
    Fit();
  }
}

void PanelFit::Fit() {
  platform::RectTransform& rect = platform::RectTransform::Of(Object());
  const platform::Canvas* canvas = rect.GetCanvas();
  if (!canvas) return;
  const glm::vec2 size = platform::RectTransform::Of(canvas->Object()).LocalRect().Size();
  fittedFor_ = size;
  fittedSize_ = rect.LocalRect().Size();
  const float top = fittedTop_ = BandTop();
  fittedScale_ = FittedScale(fittedSize_, size, top, BottomInset, SideInset);
  // Half the difference of the insets moves the centre from the canvas to the band: 24 below and
  // 184 above give -80.
  rect.anchoredPosition.y = (BottomInset - top) * 0.5f;
  Object().SetLocalScale(glm::vec3(fittedScale_, fittedScale_, 1.0f));
}

float PanelFit::BandTop() const {
  const GameView* view = UIManager::Instance().GetViewByType<GameView>();
  // Equal insets above and below make the offset in Fit zero.
  return view ? TopInset + view->TopInset() : BottomInset;
}

void PanelFit::OnLateUpdate() {
  float now = Object().LocalScale().x;
  // Two equal readings in a row mean that the scale has stopped moving; one still changing is left
  // alone.
  if (now == lastSeenScale_ && now != fittedScale_) {
    Object().SetLocalScale(glm::vec3(fittedScale_, fittedScale_, 1.0f));
    now = fittedScale_;
  }
  lastSeenScale_ = now;
}

void RegisterPanelFit() {
  platform::WidgetComponentRegistry::Register(
      PanelFit::kTypeName, [](platform::SceneObject& object, const nlohmann::json& entry, platform::WidgetLayoutContext&) {
        auto& fit = object.AddComponent<PanelFit>();
        const auto number = [&](const char* key, float& out) {
          // A missing or non-numeric entry leaves the field's default.
          if (auto it = entry.find(key); it != entry.end() && it->is_number()) out = it->get<float>();
        };
        number("TopInset", fit.TopInset);
        number("BottomInset", fit.BottomInset);
        number("SideInset", fit.SideInset);
      });
}

}  // namespace Velonti::Mosaro::UI
