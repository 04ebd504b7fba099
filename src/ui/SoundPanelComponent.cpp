/*
 * Copies the sound manager's two volumes into the sliders once, at start. A manager set on the
 * panel wins over the live instance, and either slider may be absent.
 */
#include "ui/SoundPanelComponent.h"

#include "platform/base/Log.h"

void SoundPanelComponent::OnStart() {
  Velonti::Mosaro::Audio::SoundManager* sound = SoundManager.Get();
  if (!sound) sound = Velonti::Mosaro::Audio::SoundManager::Instance();
  if (!sound) {
    platform::log::Warning("Sound panel '{}' finds no sound manager; its sliders keep their values", Object().Name());
    return;
  }
  // Shown without notifying: showing the volumes must not write them back.
  if (platform::Slider* music = MusicSlider.Get()) music->SetValue(sound->GetMusicVolume(), false);
  if (platform::Slider* sfx = SfxSlider.Get()) sfx->SetValue(sound->GetSfxVolume(), false);
}
