#pragma once
// A mode tile of the main menu: the button on its own object picks the mode, the header (the
// first DialogHeader among its children) shows the tile's state: pressed while the pointer holds
// it, highlighted while the pointer is over it or the keyboard focus is on it.
//
//   {"type": "ModeSelector", "ModeType": "Relaxation"}
//   selector->OnClickAction.Subscribe([](GameModeType type) { ... });
#include "core/GameModeType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/WidgetEvents.h"
#include "ui/DialogHeader.h"

namespace Velonti::Mosaro::UI {

class ModeSelector : public platform::Component, public platform::WidgetPointerHandler, public platform::WidgetSelectHandler {
 public:
  static constexpr const char* kTypeName = "ModeSelector";

  // Set by the scene.
  GameModeType ModeType = GameModeType::Dash;
  // Raised by OnClick with ModeType.
  platform::Event<GameModeType> OnClickAction;

  // Takes the button and the header, and listens to the button.
  void OnCreate() override;
  void OnDestroy() override;

  void OnClick();

  platform::Button* Background() const { return _background.Get(); }
  DialogHeader* Header() const { return _header.Get(); }

  void OnPointerDown(const platform::WidgetPointerEvent&) override;
  void OnPointerUp(const platform::WidgetPointerEvent&) override;
  void OnPointerEnter(const platform::WidgetPointerEvent&) override;
  void OnPointerExit(const platform::WidgetPointerEvent&) override;
  void OnSelect() override;
  void OnDeselect() override;

 private:
  platform::Handle<platform::Button> _background;
  platform::Handle<DialogHeader> _header;
  platform::EventToken clickToken_;
};

}  // namespace Velonti::Mosaro::UI
