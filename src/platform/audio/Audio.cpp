#include "platform/audio/Audio.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace platform {
namespace {
constexpr size_t kHistoryLimit = 1000;
}

AudioService::AudioService() = default;

AudioMixerGroup& AudioService::AddGroup(std::string name) {
  if (AudioMixerGroup* existing = FindGroup(name)) return *existing;
  groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(name)));
  return *groups_.back();
}

AudioMixerGroup* AudioService::FindGroup(std::string_view name) {
  for (auto& group : groups_) {
    if (group->Name() == name) return group.get();
  }
  return nullptr;
}

void AudioService::SetFloat(std::string_view parameter, float decibels) {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) {
    parameters_.emplace(std::string(parameter), decibels);
  } else {
    it->second = decibels;
  }
  if (backend_) backend_->SetParameter(parameter, decibels);
}

float AudioService::GetFloat(std::string_view parameter) const {
  auto it = parameters_.find(parameter);
  return it == parameters_.end() ? 0.0f : it->second;
}

void AudioService::AddSnapshot(std::string name, std::map<std::string, float, std::less<>> values) {
  snapshots_[std::move(name)] = std::move(values);
}

bool AudioService::TransitionTo(std::string_view snapshot) {
  auto it = snapshots_.find(snapshot);
  if (it == snapshots_.end()) {
    log::Warning("Audio snapshot '{}' does not exist", snapshot);
    return false;
  }
  snapshot_ = it->first;
  for (const auto& [parameter, value] : it->second) SetFloat(parameter, value);
  return true;
}

void AudioService::Play(const AudioClip& clip, float volume, const AudioMixerGroup* group, bool loop) {
  PlayedSound sound{clip.Name(), volume, group ? group->Name() : std::string(), loop,
                    Engine::HasCurrent() ? Engine::Current().Time().FrameCount() : 0};
  if (backend_) backend_->Play(sound, clip);
  if (history_.size() >= kHistoryLimit) history_.erase(history_.begin(), history_.begin() + kHistoryLimit / 2);
  history_.push_back(std::move(sound));
}

void AudioSource::Play() {
  if (!clip) return;
  Engine::Current().Audio().Play(*clip, volume, outputGroup, loop);
  startedAt_ = Engine::Current().Time().UnscaledTime();
}

void AudioSource::Stop() { startedAt_ = -1.0; }

bool AudioSource::IsPlaying() const {
  if (startedAt_ < 0.0 || !clip) return false;
  return loop || Engine::Current().Time().UnscaledTime() - startedAt_ < clip->Length();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) return;
  Engine::Current().Audio().Play(*oneShot, volume * volumeScale, outputGroup, false);
}

void AudioSource::OnEnable() {
  if (playOnEnable) Play();
}

}  // namespace platform
