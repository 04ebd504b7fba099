/*
 * Keeps the player's two volumes in the preferences and mirrors them to the mixer as decibels.
 * OnCreate must come first, as it sets the Mixer that the other methods use; OnStart then applies
 * the stored volumes. Muting goes through the same setters and so overwrites the stored values,
 * which is why the remembered pair has to be written back. Pause and Unpause only start a blend,
 * which OnUpdate carries on.
 */
#include "services/Audio/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro::Audio {
namespace {

constexpr float kPauseSeconds = 0.5f;
constexpr float kUnpauseSeconds = 1.0f;
// The paused mix: everything a little quieter.
constexpr float kPausedMasterDecibels = -10.0f;

platform::Handle<SoundManager>& SoundStored() {
  static platform::Handle<SoundManager> instance;
  return instance;
}

float ClampVolume(float volume) {
  // The negated test is what catches NaN, since every comparison with it is false.
  if (!(volume > 0.0f)) return 0.0f;  // also NaN
  return std::min(volume, 1.0f);
}

}  // namespace

SoundManager* SoundManager::Instance() { return SoundStored().Get(); }

platform::Preferences& SoundManager::Prefs() const { return Object().Graph().OwnerEngine().Prefs(); }

// For example, 0.5 gives about -6 dB and 0.1 gives -20 dB. A volume of 0.00001 would give -100 dB
// and is raised to -80.
float SoundManager::VolumeToDecibels(float volume) {
  const float v = ClampVolume(volume);
  if (v == 0.0f) return kSilentDecibels;
  return std::max(20.0f * std::log10(v), kSilentDecibels);
}

void SoundManager::AddDefaultMixerLayout(platform::AudioService& mixer) {
  // The "Music" group alone stands for a finished layout; when it exists, nothing is added.
  if (mixer.FindGroup("Music")) return;
  mixer.AddGroup("Music");
  mixer.AddGroup("Tiles");
  mixer.AddGroup("UI");
  mixer.AddSnapshot("Master", {{"MasterVolume", 0.0f}});
  mixer.AddSnapshot("Paused", {{"MasterVolume", kPausedMasterDecibels}});
}

void SoundManager::OnCreate() {
  SoundStored() = this;
  Mixer = &Object().Graph().OwnerEngine().Audio();
  AddDefaultMixerLayout(*Mixer);
  AudioSource = Object().GetComponent<platform::AudioSource>();
  if (AudioSource && !AudioSource->outputGroup) AudioSource->outputGroup = Mixer->FindGroup("Music");
}

void SoundManager::OnStart() {
  currentMusicVolume_ = GetMusicVolume();
  currentSoundVolume_ = GetSfxVolume();
  // Going through the setter also repairs the stored value: a preference of 1.5 is clamped and
  // saved as 1.
  SetMusicVolume(currentMusicVolume_);
  SetSfxVolume(currentSoundVolume_);
}

float SoundManager::GetMusicVolume() const { return Prefs().GetFloat(kMusicVolumeKey, 1.0f); }
float SoundManager::GetSfxVolume() const { return Prefs().GetFloat(kSfxVolumeKey, 1.0f); }

void SoundManager::SetMusicVolume(float volume) {
  const float v = ClampVolume(volume);
  if (Mixer) Mixer->SetFloat(kMusicParameter, VolumeToDecibels(v));
  Prefs().SetFloat(kMusicVolumeKey, v);
  Prefs().Save();
}

void SoundManager::SetSfxVolume(float volume) {
  const float v = ClampVolume(volume);
  if (Mixer) {
    const float decibels = VolumeToDecibels(v);
    Mixer->SetFloat(kTilesParameter, decibels);
    Mixer->SetFloat(kUIParameter, decibels);
  }
  Prefs().SetFloat(kSfxVolumeKey, v);
  Prefs().Save();
}

void SoundManager::Mute() {
  if (muted_) return;
  // Read before the setters below, which store 0 under the same keys.
  currentMusicVolume_ = GetMusicVolume();
  currentSoundVolume_ = GetSfxVolume();
  muted_ = true;
  SetMusicVolume(0.0f);
  SetSfxVolume(0.0f);
}

void SoundManager::Unmute() {
  muted_ = false;
  SetMusicVolume(currentMusicVolume_);
  SetSfxVolume(currentSoundVolume_);
}

void SoundManager::RestoreMutedVolumes() {
  // The preferences are reached through the engine, so nothing is written once no engine is
  // current.
  if (!muted_ || !platform::Engine::HasCurrent()) return;
  muted_ = false;
  Prefs().SetFloat(kMusicVolumeKey, currentMusicVolume_);
  Prefs().SetFloat(kSfxVolumeKey, currentSoundVolume_);
  Prefs().Save();
}

void SoundManager::Pause() { Transition(PausedSnapshot, kPauseSeconds); }
void SoundManager::Unpause() { Transition(MasterSnapshot, kUnpauseSeconds); }

void SoundManager::Transition(const std::string& snapshot, float seconds) {
  if (!Mixer) return;
  if (Mixer->TransitionTo(snapshot, seconds)) blending_ = true;
}

void SoundManager::OnUpdate() {
  // Hands the blended levels to the sound backend each frame until the blend has settled.
  if (!blending_ || !Mixer) return;
  // Read before Update(), so the frame that finds the blend finished still hands over the final
  // levels.
  blending_ = Mixer->IsTransitioning();
  Mixer->Update();
}

void SoundManager::SetBackgroungMusic(const platform::AudioClipPtr& clip) {
  if (!AudioSource) return;
  AudioSource->loop = true;
  AudioSource->clip = clip;
  AudioSource->Play();
}

void SoundManager::OnDestroy() {
  RestoreMutedVolumes();
  // A newer manager may have taken the handle, and it must keep it.
  if (SoundStored().Get() == this) SoundStored().Reset();
}

}  // namespace Velonti::Mosaro::Audio
