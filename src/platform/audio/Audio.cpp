/*
 * Keeps the mixer's decibel levels and a table of live voices, and passes linear gains to the
 * backend when there is one. Settled levels sit in parameters_; while a snapshot blend runs,
 * blend_ overrides the ones it names, and GetFloat reads through both. Changes of level end in
 * PushGains, which recomputes the gain of each live voice. AudioSource holds just a voice id and
 * reaches the current engine's service through it; Update must run each frame for blends to be
 * heard.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace platform {
namespace {
constexpr size_t kHistoryLimit = 1000;
constexpr std::string_view kMasterParameter = "MasterVolume";

// Blends and clip lengths run on unscaled frame time, so a paused game still fades and its
// sounds still end. Without an engine there is no clock: blends end at once.
std::optional<double> Now() {
  if (!Engine::HasCurrent()) return std::nullopt;
  return Engine::Current().Time().UnscaledTime();
}

uint64_t FrameNow() { return Engine::HasCurrent() ? Engine::Current().Time().FrameCount() : 0; }
}  // namespace

AudioService::AudioService() = default;
AudioService::~AudioService() = default;

// Voices do not move to the new backend: they are stopped on the old one and forgotten, so their
// ids no longer count as playing. Groups, parameters and a running blend stay.
void AudioService::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (backend_) {
    for (const auto& [voice, state] : voices_) backend_->Stop(voice);
  }
  voices_.clear();
  backend_ = std::move(backend);
}

AudioMixerGroup& AudioService::AddGroup(std::string name) {
  if (AudioMixerGroup* existing = FindGroup(name)) return *existing;
  // Each group is allocated separately, so references handed out earlier stay valid when the
  // vector grows.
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
  if (blend_) {
    // The key leaves both maps together. GetFloat dereferences its lookup in from unchecked,
    // relying on from and to having the same keys.
    if (auto it = blend_->to.find(parameter); it != blend_->to.end()) {
      blend_->to.erase(it);
      blend_->from.erase(blend_->from.find(parameter));
    }
  }
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) {
    parameters_.emplace(std::string(parameter), decibels);
  } else {
    it->second = decibels;
  }
  PushGains();
}

float AudioService::GetFloat(std::string_view parameter) const {
  if (blend_) {
    if (auto to = blend_->to.find(parameter); to != blend_->to.end()) {
      const float from = blend_->from.find(parameter)->second;
      // The blend is linear in decibels, not in gain: from 0 to -20 dB, halfway is -10 dB, a gain
      // of about 0.32.
      return from + (to->second - from) * static_cast<float>(BlendProgress());
    }
  }
  auto it = parameters_.find(parameter);
  return it == parameters_.end() ? 0.0f : it->second;
}

void AudioService::AddSnapshot(std::string name, std::map<std::string, float, std::less<>> values) {
  // A running blend holds its own copy of the target values, so replacing a snapshot does not
  // disturb it.
  snapshots_[std::move(name)] = std::move(values);
}

bool AudioService::TransitionTo(std::string_view snapshot, float seconds) {
  auto it = snapshots_.find(snapshot);
  if (it == snapshots_.end()) {
    log::Warning("Audio snapshot '{}' does not exist", snapshot);
    return false;
  }
  // Set when the transition starts, so CurrentSnapshot already names the target while the blend is
  // under way.
  snapshot_ = it->first;
  // Writes the levels reached so far into parameters_ before the old blend is replaced. Without
  // it, parameters the new snapshot does not name would jump back to their values from before the
  // old blend.
  SettleBlend();
  const std::optional<double> now = Now();
  // Written as a negation so that NaN also applies at once. It also keeps zero from becoming the
  // divisor in BlendProgress.
  if (!(seconds > 0.0f) || !now) {
    for (const auto& [parameter, value] : it->second) parameters_[parameter] = value;
  } else {
    Blend blend;
    blend.startedAt = *now;
    blend.seconds = seconds;
    for (const auto& [parameter, value] : it->second) {
      blend.from[parameter] = GetFloat(parameter);
      blend.to[parameter] = value;
    }
    blend_ = std::move(blend);
  }
  PushGains();
  return true;
}

bool AudioService::IsTransitioning() const { return blend_ && !blend_->to.empty() && BlendProgress() < 1.0; }

double AudioService::BlendProgress() const {
  if (!blend_) return 1.0;
  const std::optional<double> now = Now();
  if (!now) return 1.0;
  // Frame times added up may fall short of the end by a rounding error.
  constexpr double kTolerance = 1e-9;
  // Started at 10.0 for 2 seconds, a blend at 10.5 stands at 0.25.
  const double progress = (*now - blend_->startedAt) / blend_->seconds;
  return progress >= 1.0 - kTolerance ? 1.0 : std::max(progress, 0.0);
}

void AudioService::SettleBlend() {
  if (!blend_) return;
  std::map<std::string, float, std::less<>> reached;
  // The values must be worked out while blend_ is still set; after the reset GetFloat would return
  // the old settled ones.
  for (const auto& [parameter, value] : blend_->to) reached[parameter] = GetFloat(parameter);
  blend_.reset();
  for (auto& [parameter, value] : reached) parameters_[parameter] = value;
}

float AudioService::DecibelsToGain(float decibels) {
  // The cut-off makes -80 dB exactly 0 instead of 0.0001, and NaN is silence too. Above it, -20 dB
  // gives 0.1.
  if (std::isnan(decibels) || decibels <= kSilenceDecibels) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

float AudioService::GroupGain(const AudioMixerGroup* group) const {
  float gain = DecibelsToGain(GetFloat(kMasterParameter));
  if (group) gain *= DecibelsToGain(GetFloat(group->VolumeParameter()));
  return gain;
}

VoiceId AudioService::Play(const AudioClip& clip, float volume, const AudioMixerGroup* group, bool loop) {
  ForgetEndedVoices();
  const VoiceId voice = nextVoice_++;
  PlayedSound sound{clip.Name(), volume, group ? group->Name() : std::string(), loop, FrameNow(), voice};
  // The group is kept as a plain pointer and read at each PushGains, so it must outlive the voice.
  voices_[voice] = Voice{group, volume, loop, clip.Length(), Now().value_or(0.0)};
  // The mixed gain goes to the backend alone; the sound itself, and so the history, keeps the
  // unmixed volume.
  if (backend_) backend_->Play(sound, clip, volume * GroupGain(group));
  // Trimming drops half at a time: at 1,000 entries the oldest 500 go, and the new one makes 501.
  if (history_.size() >= kHistoryLimit) history_.erase(history_.begin(), history_.begin() + kHistoryLimit / 2);
  history_.push_back(std::move(sound));
  return voice;
}

void AudioService::Stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  voices_.erase(it);
  if (backend_) backend_->Stop(voice);
}

bool AudioService::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  if (backend_) return backend_->IsPlaying(voice);
  if (it->second.loop) return true;
  // With no clock both times are 0, so a clip with a positive length plays until stopped and one
  // of length 0 has ended at once.
  return Now().value_or(0.0) - it->second.startedAt < it->second.length;
}

void AudioService::Update() {
  ForgetEndedVoices();
  if (!blend_) return;
  const bool done = BlendProgress() >= 1.0;
  // Must also run on the blend's last frame: it sends the exact target levels, and once settled,
  // later updates return before this point.
  PushGains();
  if (done) SettleBlend();
}

void AudioService::PushGains() {
  if (!backend_) return;
  for (const auto& [voice, state] : voices_) backend_->SetGain(voice, state.volume * GroupGain(state.group));
}

void AudioService::ForgetEndedVoices() {
  std::erase_if(voices_, [this](const auto& entry) { return !IsPlaying(entry.first); });
}

void AudioSource::Play() {
  // Comes before the checks, so calling Play with no clip still ends the earlier sound.
  Stop();
  if (!clip || !Engine::HasCurrent()) return;
  // The voice takes its volume, group and loop flag now; changing those fields later affects only
  // the next Play.
  voice_ = Engine::Current().Audio().Play(*clip, volume, outputGroup, loop);
}

void AudioSource::Stop() {
  if (voice_ && Engine::HasCurrent()) Engine::Current().Audio().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::IsPlaying() const {
  return voice_ && clip && Engine::HasCurrent() && Engine::Current().Audio().IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot || !Engine::HasCurrent()) return;
  // The voice id is not kept, which is why this source's Stop cannot reach the sound.
  Engine::Current().Audio().Play(*oneShot, volume * volumeScale, outputGroup, false);
}

void AudioSource::OnEnable() {
  if (playOnEnable) Play();
}

}  // namespace platform
