#pragma once
// The sections of a scrolling menu page laid out as pages of one window width each, and the page
// coming to rest on a section. Sits on the page's content (the scroll view's content rectangle);
// its active children are the sections, in order. Every frame each section is centred in its
// page, in the band the menu's fixed controls leave free (Top, Bottom), and scaled down, never
// up, when it is wider or taller than that band allows; the content is as wide as the pages.
// When the window changes shape the page keeps the section it was showing.
//
// With Snap, the page never rests between two sections: a drag that ends a little way off
// glides back, one that went further (or was flicked) glides on to the next section in its
// direction, and every wheel notch glides to the next section (the scroll view's own wheel
// movement is switched off). A Tab glide of the menu, or a new drag, takes over from a snap.
//
//   {"type": "MenuSections", "Margin": 60, "Top": 150, "Bottom": 30, "Snap": true}
#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/RectTransform.h"

namespace Velonti::Mosaro::UI {

class ControlledScrollRect;
class ScrollableMenu;

class MenuSections : public platform::Component {
 public:
  static constexpr const char* kTypeName = "MenuSections";

  float Margin = 60.0f;  // kept free at either side of a section, canvas units
  float Top = 0.0f;      // kept free above every section
  float Bottom = 0.0f;   // and below
  bool Snap = true;

  // The number of sections (the content's active children).
  int Count() const;
  // The section the page shows or is gliding to.
  int CurrentSection() const;
  bool Snapping() const { return target_.has_value(); }
  // Lays the sections out for the viewport as it is now (done every frame; for tests and for
  // the menu's first frame).
  void Layout();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  platform::RectTransform* Viewport() const;
  // The page's position in sections (0 at the first, Count() - 1 at the last).
  float SectionPosition() const;
  void GlideTo(int section);
  void OnDragBegan();
  void OnDragEnded();
  void OnWheel(float notches);

  platform::Handle<ControlledScrollRect> scroll_;
  platform::Handle<ScrollableMenu> menu_;
  platform::EventToken beginToken_, endToken_, wheelToken_;
  glm::vec2 laidOutFor_{0.0f};
  int laidOutCount_ = 0;
  int dragStart_ = 0;
  std::optional<int> target_;
  int wheelNotches_ = 0;
};

void RegisterMenuSections();

}  // namespace Velonti::Mosaro::UI
