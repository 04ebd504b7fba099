#pragma once
// The wide, horizontally scrolling page shared by the main menu, the collection menu and the
// tutorial overview. It glides to a part of the page on request, cycles through its selectable
// groups with Tab, and, while it scrolls, moves the backdrop camera from -Limit (left end) to
// +Limit (right end).
//
//   menu.ScrollToChildTransform(content.Find("ModeSelectors"), /*smooth=*/true);
//
// The page is the first scroll view among the menu's children; its viewport carries an image
// whose colour SetColor changes.
#include <vector>

#include "board/BaseInputManager.h"
#include "board/CameraController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/ScrollRect.h"

// A set of selectable controls that Tab reaches as one (no namespace, as the scene data names it).
class SelectableGroup;

namespace Velonti::Mosaro::UI {

class ScrollableMenu : public platform::Component {
 public:
  static constexpr const char* kTypeName = "ScrollableMenu";
  // Left margin kept before a part the page scrolls to, in canvas units.
  static constexpr float kScrollMargin = 120.0f;

  // The backdrop camera (set by the scene); none means no parallax.
  platform::Handle<Mosaro::CameraController> CameraController;
  // Found when created.
  platform::Handle<platform::ScrollRect> MainScroll;

  ~ScrollableMenu() override;

  // The drag notification: logs only.
  virtual void OnDrag();
  // Finds the scroll view and its viewport image.
  void OnCreate() override;
  // Gathers the selectable groups, listens to Tab and to the page's moves, sets the parallax for
  // the left end, and stops a glide when the player begins to drag.
  void OnStart() override;
  // Tab: the next group, a glide to it, and the keyboard focus on its first control (its
  // default selection when that can be pressed). Nothing while a dialog holds the keyboard.
  virtual void OnTabCliced();
  // The control of a group the focus goes to, or none.
  static platform::Selectable* FirstControl(const ::SelectableGroup& group);
  // The glide, and a mouse-wheel turn stopping it.
  void OnUpdate() override;
  void OnDestroy() override;

  // Clamped to 0..1; at once, or gliding a tenth of the way every frame.
  void ScrollToPosition(float scrollValue, bool smooth);
  // The position that shows the target (a child of the page's content, anchored at the
  // content's left): centred when it fits the viewport, else starting 120 from the viewport's
  // left; over (content width - viewport width).
  void ScrollToChildTransform(const platform::RectTransform* target, bool smooth);
  // The viewport image's colour; alpha at least 1/255 (so the viewport still catches drags).
  void SetColor(const platform::Color& color);
  void StopAutoScroll() { _smoothScroll = false; }
  bool SmoothScrollRunning() const { return _smoothScroll; }
  float TargetScrollValue() const { return _targetScrollValue; }

  // Tab's walk: the first group at the start, then the next one that still exists and is
  // active, wrapping around; coming back to the selected one changes nothing.
  void SelectNextGroup();
  ::SelectableGroup* SelectedGroup() const { return selectedGroup.Get(); }
  const std::vector<platform::Handle<::SelectableGroup>>& Groups() const { return selectableGroups; }

 protected:
  // The camera's ParallaxPosition for the page's horizontal position x: clamp(x * 2L, 0, 2L) - L.
  void UpdateParallax(const glm::vec2& position);
  // The page's content rectangle (none without a scroll view).
  platform::RectTransform* Content() const;

  platform::Handle<platform::Image> _viewportImage;
  bool _smoothScroll = false;
  float _targetScrollValue = 0.0f;
  std::vector<platform::Handle<::SelectableGroup>> selectableGroups;
  platform::Handle<::SelectableGroup> selectedGroup;

 private:
  platform::EventToken tabToken_;
  platform::EventToken valueToken_;
  platform::EventToken beginDragToken_;
  platform::Handle<BaseInputManager> tabSource_;
};

}  // namespace Velonti::Mosaro::UI
