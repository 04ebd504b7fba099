#pragma once
// A scroll view: the content rectangle moves inside the viewport (this object's rectangle unless
// set; the viewport should carry a RectMask) by dragging, with inertia after the release
// (velocity decays by decelerationRate per second), and by the wheel (scrollSensitivity canvas
// units per notch). Elastic movement lets the content go past its bounds while dragged and springs
// back (elasticity: the spring's time in seconds); Clamped keeps it inside.
//
// The normalized position is (0, 0) with the content's lower-left corner at the viewport's
// lower-left corner and (1, 1) with the upper-right corners together; along an axis where the
// content is not larger than the viewport it reads 0 (vertical: 1, the top).
#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/WidgetEvents.h"

namespace platform {

class ScrollRect : public Component, public WidgetDragHandler, public WidgetScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 40.0f;
  Event<const glm::vec2&> onValueChanged;

  glm::vec2 velocity() const { return velocity_; }
  glm::vec2 NormalizedPosition() const;
  void SetNormalizedPosition(const glm::vec2& position);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  // Moves the content the least way that shows the whole rectangle of one of its descendants in
  // the viewport (its start edge when it is larger), within the content's bounds; the keyboard
  // focus calls it for the control it lands on.
  void BringIntoView(const RectTransform& descendant);
  bool IsDragging() const { return dragging_; }

  void OnInitializePotentialDrag(const WidgetPointerEvent&) override;
  void OnBeginDrag(const WidgetPointerEvent&) override;
  void OnDrag(const WidgetPointerEvent&) override;
  void OnEndDrag(const WidgetPointerEvent&) override;
  void OnScroll(const WidgetPointerEvent&) override;
  void OnLateUpdate() override;

 private:
  // The viewport's and the content's rectangles in the units of the content's parent (what the
  // content's anchoredPosition moves in).
  struct Bounds {
    Rect view;
    Rect content;
  };
  RectTransform& ViewportRect() const;
  Bounds CurrentBounds() const;
  // How far the content, moved by delta, must move back to lie within the bounds (0 along an axis
  // that does not scroll).
  glm::vec2 Offset(const Bounds& bounds, const glm::vec2& delta) const;
  glm::vec2 PointerInContentSpace(const glm::vec2& screen) const;
  void SetContentPosition(const glm::vec2& position);
  void SetNormalizedAxis(int axis, float value);
  void OnStart() override;  // takes the content's position as the one last reported

  glm::vec2 velocity_{0.0f};
  glm::vec2 dragStartPointer_{0.0f};
  glm::vec2 dragStartContent_{0.0f};
  glm::vec2 lastContentPosition_{0.0f};
  bool dragging_ = false;
};

}  // namespace platform
