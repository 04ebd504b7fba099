#pragma once
// The single control point for music and sound levels: the background music, the player's two
// volumes (music, sound effects) kept in the preferences store and applied to the mixer in
// decibels, mute for the ad videos and the paused mix. Individual sounds are played by their
// owners on their own sources; the mixer routes those into its groups.
#include <string>

#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace platform {
class Preferences;
}

namespace Velonti::Mosaro::Audio {

class SoundManager : public platform::Component {
 public:
  static constexpr const char* kTypeName = "SoundManager";

  // Preference keys (linear volume 0 to 1, 1 when absent).
  static constexpr const char* kMusicVolumeKey = "MusicVolume";
  static constexpr const char* kSfxVolumeKey = "SFXVolume";
  // Mixer parameters (decibels).
  static constexpr const char* kMusicParameter = "MusicVolume";
  static constexpr const char* kTilesParameter = "TilesVolume";
  static constexpr const char* kUIParameter = "UIVolume";
  // A volume of 0 is this level, never minus infinity.
  static constexpr float kSilentDecibels = -80.0f;

  // The engine's mixer (set when the component is created).
  platform::AudioService* Mixer = nullptr;
  // The snapshots of the normal and the paused mix.
  std::string MasterSnapshot = "Master";
  std::string PausedSnapshot = "Paused";
  // The component's own source, for the background music (none when the object has none).
  platform::AudioSource* AudioSource = nullptr;

  // The live manager (the most recently created one), or none.
  static SoundManager* Instance();

  // 0 -> -80 dB, v -> 20 log10(v) dB; volumes outside 0..1 are taken as the nearest end.
  static float VolumeToDecibels(float volume);

  float GetMusicVolume() const;
  float GetSfxVolume() const;
  // Set the mixer level and store the volume (saving the preferences at once).
  void SetMusicVolume(float volume);
  void SetSfxVolume(float volume);

  // Remembers the stored volumes and sets both to 0; Unmute sets the remembered ones again.
  // A second Mute before Unmute changes nothing (it would otherwise remember silence).
  void Mute();
  void Unmute();
  bool IsMuted() const { return muted_; }

  // Blend to the paused mix over 0.5 s, back to the normal mix over 1 s.
  void Pause();
  void Unpause();

  // Loops the clip on the component's source from its start.
  void SetBackgroungMusic(const platform::AudioClipPtr& clip);

  // Makes the mixer groups "Music", "Tiles" and "UI" and the snapshots "Master" and "Paused"
  // when the audio content has not made a mixer.
  static void AddDefaultMixerLayout(platform::AudioService& mixer);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  // The preferences of the manager's own world (the volumes are kept there).
  platform::Preferences& Prefs() const;
  void Transition(const std::string& snapshot, float seconds);
  // A mute still in force when the manager goes writes the player's volumes back, so quitting
  // during an ad video does not leave the game silent for good.
  void RestoreMutedVolumes();

  float currentMusicVolume_ = 1.0f;
  float currentSoundVolume_ = 1.0f;
  bool muted_ = false;
  bool blending_ = false;
};

}  // namespace Velonti::Mosaro::Audio
