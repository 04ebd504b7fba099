#pragma once
// A screen or a dialog: a component on an interface object that is registered with the view
// manager from its creation to its destruction.
#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro::UI {

class UIManager;

class BaseView : public platform::Component {
 public:
  static constexpr const char* kTypeName = "BaseView";

  // Registers with the view manager.
  void OnCreate() override;
  void OnStart() override {}
  // Unregisters from the view manager.
  void OnDestroy() override;
  // When the view's object still exists: deactivates it at once and destroys it after `delay`
  // seconds of game time (0: at the end of this frame, or at once outside a frame).
  virtual void Dismiss(float delay = 0.0f);

  static UIManager& Manager();
  // The view's object is active itself and in the hierarchy.
  bool IsVisible() const;

 protected:
  // Kept for the screens; nothing sets or reads it yet.
  platform::Handle<platform::AudioSource> _currentAudioSource;
};

}  // namespace Velonti::Mosaro::UI
