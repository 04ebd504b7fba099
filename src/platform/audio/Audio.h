#pragma once
// Sound clips, sound sources and the mixer. A source plays clips through a mixer group; the
// mixer has named groups, named decibel parameters and snapshots. What actually makes noise is
// the audio backend: without one the service only records what was played, so tests can read it.
//
// Mixing: a voice sounds at its own volume times the gain of its group's parameter
// ("<Group>Volume", for the group "Music" the parameter "MusicVolume") times the gain of
// "MasterVolume". Parameters are decibels (0 dB = gain 1, -80 dB and below = silence).
// Snapshots are named sets of parameter values; a transition blends the parameters it names
// from their current values to the snapshot's over a time in unscaled seconds (a paused game,
// with its time scale at 0, still fades).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace platform {

class AudioClip : public Tracked {
 public:
  explicit AudioClip(std::string name, float length = 0.0f) : name_(std::move(name)), length_(length) {}
  const std::string& Name() const { return name_; }
  float Length() const { return length_; }
  // The file the clip came from (empty for clips made by code).
  const std::string& Path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

 private:
  std::string name_;
  float length_;
  std::string path_;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioMixerGroup {
 public:
  explicit AudioMixerGroup(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  // The decibel parameter that sets this group's level.
  std::string VolumeParameter() const { return name_ + "Volume"; }

 private:
  std::string name_;
};

// One playing sound; 0 is no voice.
using VoiceId = uint64_t;

// One thing played, as the backend was asked to play it.
struct PlayedSound {
  std::string clip;
  float volume = 1.0f;
  std::string group;
  bool loop = false;
  uint64_t frame = 0;
  VoiceId voice = 0;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts sound.voice; gain is the linear level to play at (the sound's volume already mixed
  // with its group and the master level).
  virtual void Play(const PlayedSound& sound, const AudioClip& clip, float gain) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // False once a voice has ended, was stopped or could not start.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
};

class AudioService {
 public:
  // At or below this level a parameter is silence.
  static constexpr float kSilenceDecibels = -80.0f;

  AudioService();
  ~AudioService();
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend* Backend() const { return backend_.get(); }

  // Mixer groups, found by name.
  AudioMixerGroup& AddGroup(std::string name);
  AudioMixerGroup* FindGroup(std::string_view name);
  // Named decibel parameters ("MusicVolume", ...); unknown ones read as 0 dB. Setting one
  // takes it out of a running snapshot blend.
  void SetFloat(std::string_view parameter, float decibels);
  float GetFloat(std::string_view parameter) const;
  // Snapshots: named sets of parameter values, applied by TransitionTo at once (seconds <= 0)
  // or blended over that many unscaled seconds.
  void AddSnapshot(std::string name, std::map<std::string, float, std::less<>> values);
  bool TransitionTo(std::string_view snapshot, float seconds = 0.0f);
  const std::string& CurrentSnapshot() const { return snapshot_; }
  bool IsTransitioning() const;

  // The linear gain of a group: its own parameter and the master level (the master level alone
  // for no group).
  float GroupGain(const AudioMixerGroup* group) const;
  static float DecibelsToGain(float decibels);

  // Starts a voice and returns it (never 0).
  VoiceId Play(const AudioClip& clip, float volume, const AudioMixerGroup* group, bool loop);
  void Stop(VoiceId voice);
  // With a backend, its answer; without one a loop plays until stopped and any other sound for
  // the length of its clip.
  bool IsPlaying(VoiceId voice) const;
  // Once a frame: moves a snapshot blend on and hands the changed levels to the backend.
  void Update();

  // Everything played so far (kept for tests and bots; trimmed to the last 1,000 sounds).
  const std::vector<PlayedSound>& History() const { return history_; }
  void ClearHistory() { history_.clear(); }

 private:
  struct Voice {
    const AudioMixerGroup* group = nullptr;
    float volume = 1.0f;
    bool loop = false;
    float length = 0.0f;
    double startedAt = 0.0;
  };
  struct Blend {
    std::map<std::string, float, std::less<>> from;
    std::map<std::string, float, std::less<>> to;
    double startedAt = 0.0;
    double seconds = 0.0;
  };

  // Progress of the blend, 0 to 1.
  double BlendProgress() const;
  // Ends a blend where it stands now.
  void SettleBlend();
  void PushGains();
  void ForgetEndedVoices();

  std::unique_ptr<AudioBackend> backend_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, float, std::less<>> parameters_;
  std::map<std::string, std::map<std::string, float, std::less<>>, std::less<>> snapshots_;
  std::string snapshot_;
  std::optional<Blend> blend_;
  std::map<VoiceId, Voice> voices_;
  VoiceId nextVoice_ = 1;
  std::vector<PlayedSound> history_;
};

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnEnable = false;
  AudioMixerGroup* outputGroup = nullptr;

  // Plays clip from its start (ending what this source played with Play before).
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Plays a clip once beside whatever the source plays; Stop does not end it.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);

  void OnEnable() override;
  void OnDisable() override { Stop(); }

 private:
  VoiceId voice_ = 0;
};

}  // namespace platform
