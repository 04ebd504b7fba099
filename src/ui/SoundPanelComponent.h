#pragma once
// A sound panel placed in a scene: at its first frame its two sliders show the current music and
// sound volumes. What the sliders change is wired by the scene (or the layout).
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Selectable.h"
#include "services/Audio/SoundManager.h"

class SoundPanelComponent : public platform::Component {
 public:
  static constexpr const char* kTypeName = "SoundPanelComponent";

  // The sound service; the live one when none is set.
  platform::Handle<Velonti::Mosaro::Audio::SoundManager> SoundManager;
  platform::Handle<platform::Slider> MusicSlider;
  platform::Handle<platform::Slider> SfxSlider;

  void OnStart() override;
};
