#pragma once
// Controls the player can press and focus. A selectable shows its state on a target graphic (the
// graphic on its own object unless set): a colour tint (ColorBlock, faded over fadeDuration), a
// sprite swap (SpriteState, on an Image target), or nothing. States: Disabled when not
// interactable (itself or through a canvas group), else Pressed while held, Highlighted while the
// pointer is over it, Selected while it has keyboard focus, Normal otherwise.
// A control that is not interactable looks dimmed whatever its transition (but None): the
// graphics of its content (icons, captions: those of its object and children that belong to no
// control of their own) take the disabled colour as their `dim`, and a sprite swap without a
// disabled sprite dims its target the same way.
// The arrows move the focus to the nearest interactable selectable in that direction.
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/WidgetEvents.h"

namespace platform {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class SelectionTransition { None, ColorTint, SpriteSwap };

struct ColorBlock {
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float fadeDuration = 0.1f;  // seconds
};

struct SpriteState {
  Sprite highlighted;
  Sprite pressed;
  Sprite selected;
  Sprite disabled;
};

class Selectable : public Component, public WidgetPointerHandler, public WidgetSelectHandler {
 public:
  bool interactable = true;
  SelectionTransition transition = SelectionTransition::ColorTint;
  ColorBlock colors;
  SpriteState sprites;
  Handle<Graphic> targetGraphic;

  SelectionState CurrentState() const;
  // interactable, and every canvas group above allows interaction.
  bool IsInteractable() const;
  // Gives this control the keyboard focus (the keys work on it, its frame shows).
  void Select();
  // Whether an arrow works the control itself (a slider along its axis) rather than moving the
  // focus: such arrows reach it also when the pointer gave it the focus.
  virtual bool TakesArrow(MoveDirection) const { return false; }
  // The nearest interactable selectable in a direction from this one's centre, or none.
  Selectable* FindSelectable(MoveDirection direction) const;
  // Active, enabled selectables of the loaded scenes, in creation order.
  static std::vector<Selectable*> AllActive();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;  // fades the tint
  void OnPointerEnter(const WidgetPointerEvent&) override;
  void OnPointerExit(const WidgetPointerEvent&) override;
  void OnPointerDown(const WidgetPointerEvent&) override;
  void OnPointerUp(const WidgetPointerEvent&) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnMove(MoveDirection direction) override;

 protected:
  // Shows the state now (no fade) or with the fade.
  void ApplyState(bool instant);

 private:
  // targetGraphic, else the graphic on this object.
  Graphic* TargetGraphic() const;
  // Dims (or lights again) the graphics of the disabled look.
  void ShowDisabledLook(bool disabled);

  SelectionState shownState_ = SelectionState::Normal;
  bool hovered_ = false;
  bool held_ = false;
  bool selected_ = false;
  Sprite normalSprite_;
  bool normalSpriteTaken_ = false;
  Color fadeFrom_{1.0f};
  Color fadeTo_{1.0f};
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;
  bool dimmed_ = false;
  std::vector<Handle<Graphic>> dimmedGraphics_;
};

class Button : public Selectable {
 public:
  Event<> onClick;
  // A click (or submit) when interactable.
  void Press();
  void OnPointerClick(const WidgetPointerEvent&) override;
  void OnSubmit() override;
};

// While it is active, the keyboard stays inside it: Tab, the arrows, Enter and Space reach only
// the controls in its object and children. Of several active scopes the last in the canvases'
// drawing order holds (the dialog in front).
class FocusScope : public Component {
 public:
  // The object of the scope that holds the keyboard now, or none.
  static SceneObject* Holding();
  // Whether an object is in the scope's tree (any object when there is no scope).
  static bool Inside(const SceneObject& object, const SceneObject* scope);
};

class ToggleGroup;

// A switch: a click or submit flips isOn; the graphic (a check mark) shows while it is on. In a
// group, turning one on turns the others off, and the last one on cannot be turned off unless the
// group allows switching off.
class Toggle : public Selectable {
 public:
  Handle<Graphic> graphic;
  Handle<ToggleGroup> group;
  Event<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on, bool notify = true);
  void OnPointerClick(const WidgetPointerEvent&) override;
  void OnSubmit() override;
  void OnStart() override;

 private:
  void ShowIsOn();
  bool isOn_ = false;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  // Active members that are on.
  std::vector<Toggle*> ActiveToggles() const;
};

// A value between minValue and maxValue set by pressing or dragging along the slider's
// rectangle (the handle's parent area when there is a handle) and by the arrow keys (a tenth of
// the range, or 1 with whole numbers). The fill rectangle's anchors and the handle's anchors
// follow the value.
class Slider : public Selectable, public WidgetDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  Event<float> onValueChanged;

  float Value() const { return value_; }
  // Clamped (and rounded with whole numbers); notifies only when the value changed.
  void SetValue(float value, bool notify = true);
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized, bool notify = true);

  void OnStart() override;
  void OnPointerDown(const WidgetPointerEvent&) override;
  void OnInitializePotentialDrag(const WidgetPointerEvent&) override;
  void OnDrag(const WidgetPointerEvent&) override;
  void OnMove(MoveDirection direction) override;
  bool TakesArrow(MoveDirection direction) const override;

 private:
  void UpdateVisuals();
  bool Reversed() const;
  int AxisIndex() const;  // 0 horizontal, 1 vertical
  void SetFromPointer(const glm::vec2& screen);
  float value_ = 0.0f;
};

}  // namespace platform
