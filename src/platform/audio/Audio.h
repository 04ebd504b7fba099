#pragma once
// Sound clips, sound sources and the mixer. A source plays clips through a mixer group; the
// mixer has named groups, named decibel parameters and snapshots. What actually makes noise is
// the audio backend: the headless one only records what was played, so tests can read it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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

 private:
  std::string name_;
};

// One thing played, as the backend was asked to play it.
struct PlayedSound {
  std::string clip;
  float volume = 1.0f;
  std::string group;
  bool loop = false;
  uint64_t frame = 0;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(const PlayedSound& sound, const AudioClip& clip) = 0;
  virtual void SetParameter(std::string_view name, float decibels) = 0;
};

class AudioService {
 public:
  AudioService();
  void SetBackend(std::unique_ptr<AudioBackend> backend) { backend_ = std::move(backend); }

  // Mixer groups, found by name.
  AudioMixerGroup& AddGroup(std::string name);
  AudioMixerGroup* FindGroup(std::string_view name);
  // Named decibel parameters ("MusicVolume", ...); unknown ones read as 0 dB.
  void SetFloat(std::string_view parameter, float decibels);
  float GetFloat(std::string_view parameter) const;
  // Snapshots: named sets of parameter values, applied by TransitionTo.
  void AddSnapshot(std::string name, std::map<std::string, float, std::less<>> values);
  bool TransitionTo(std::string_view snapshot);
  const std::string& CurrentSnapshot() const { return snapshot_; }

  void Play(const AudioClip& clip, float volume, const AudioMixerGroup* group, bool loop);
  // Everything played so far (kept for tests and bots; trimmed to the last 1,000 sounds).
  const std::vector<PlayedSound>& History() const { return history_; }
  void ClearHistory() { history_.clear(); }

 private:
  std::unique_ptr<AudioBackend> backend_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, float, std::less<>> parameters_;
  std::map<std::string, std::map<std::string, float, std::less<>>, std::less<>> snapshots_;
  std::string snapshot_;
  std::vector<PlayedSound> history_;
};

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnEnable = false;
  AudioMixerGroup* outputGroup = nullptr;

  void Play();
  void Stop();
  bool IsPlaying() const;
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);

  void OnEnable() override;
  void OnDisable() override { Stop(); }

 private:
  double startedAt_ = -1.0;
};

}  // namespace platform
