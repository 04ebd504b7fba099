/*
 * Plays voices on mixer channels from a cache of decoded files. Play fetches the chunk of a clip,
 * takes a free channel and notes the pair both ways: channelVoices_ holds the voice last started
 * on a channel, voiceChannels_ the channel a voice was given. Sounds end by themselves and their
 * channels are used again, so the other voice calls go through ChannelOf, which trusts a pair only
 * when both sides agree and the channel still plays.
 */
#include "platform/backend/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/base/Log.h"

namespace platform {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
// At 44100 frames a second, 1024 frames are about 23 ms of sound.
constexpr int kBufferFrames = 1024;
constexpr int kFirstMixChannels = 32;
constexpr int kMostMixChannels = 256;

// Starts the audio subsystem and opens the mixer on it; the error text when that fails.
std::string OpenMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kBufferFrames) != 0) {
    // Copied before the subsystem is shut down, as later SDL calls may replace the text.
    std::string error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // An empty result means success to the caller, so a failure without a text needs one.
    return error.empty() ? "no audio device" : error;
  }
  return {};
}

int MixVolume(float gain) {
  // Written as a negation so that NaN ends here too, and not in lround.
  if (!(gain > 0.0f)) return 0;
  // MIX_MAX_VOLUME is 128: a gain of 0.5 gives 64, and 1.5 gives 192, cut to 128.
  return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

SdlAudioBackend::SdlAudioBackend() {
  if (std::string error = OpenMixer(); !error.empty()) {
    log::Warning("No sound device could be opened ({}); sound goes to the silent driver", error);
    // SDL reads this variable when the audio subsystem starts, so it is set before the second
    // attempt; the 1 replaces a value already there.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (std::string dummyError = OpenMixer(); !dummyError.empty()) {
      throw std::runtime_error("the silent audio driver could not be opened either: " + dummyError);
    }
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "unknown";
  log::Info("Sound plays through the '{}' audio driver", driver_);
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    log::Warning("OGG sounds cannot be played: {}", Mix_GetError());
  }
  // Sized by what the mixer really allocated; from here on the size of this vector serves as the
  // channel count.
  channelVoices_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstMixChannels)), 0);
}

SdlAudioBackend::~SdlAudioBackend() {
  // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
  Mix_HaltChannel(-1);
  for (auto& [path, cached] : chunks_) {
    if (cached.chunk) Mix_FreeChunk(cached.chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // SDL itself is shut down only when no other subsystem is in use.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

Mix_Chunk* SdlAudioBackend::Chunk(const std::string& path) {
  auto it = chunks_.find(path);
  if (it == chunks_.end()) {
    Cached cached;
    cached.chunk = Mix_LoadWAV(path.c_str());
    if (!cached.chunk) {
      log::Warning("Sound file '{}' could not be read: {}", path, Mix_GetError());
    } else {
      cachedBytes_ += cached.chunk->alen;
    }
    // A file that failed is stored with a null chunk, so it is not read or reported again.
    it = chunks_.emplace(path, cached).first;
    // The new chunk is passed as the one to keep: it is not playing yet and its lastUse is still
    // 0, so it would be the first to go.
    if (cached.chunk) TrimCache(cached.chunk);
  }
  it->second.lastUse = ++uses_;
  return it->second.chunk;
}

// Frees idle chunks, the longest unused first, until the total is within the budget. Chunks in
// play and `keep` stay, so the total can remain above it.
void SdlAudioBackend::TrimCache(const Mix_Chunk* keep) {
  if (cachedBytes_ <= kCacheBudgetBytes) return;
  std::vector<const Mix_Chunk*> playing;
  for (int channel = 0; channel < static_cast<int>(channelVoices_.size()); ++channel) {
    if (Mix_Playing(channel)) playing.push_back(Mix_GetChunk(channel));
  }
  std::vector<std::map<std::string, Cached>::iterator> idle;
  for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
    const Mix_Chunk* chunk = it->second.chunk;
    if (chunk && chunk != keep && std::find(playing.begin(), playing.end(), chunk) == playing.end()) {
      idle.push_back(it);
    }
  }
  std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a->second.lastUse < b->second.lastUse; });
  for (auto it : idle) {
    if (cachedBytes_ <= kCacheBudgetBytes) break;
    cachedBytes_ -= it->second.chunk->alen;
    Mix_FreeChunk(it->second.chunk);
    // Erasing from a std::map leaves the other iterators in `idle` valid.
    chunks_.erase(it);
  }
}

// Gives the first idle channel. When all are busy the count doubles, 32 to 64, 128 and 256, and
// the search runs again; -1 at the limit or when the mixer grants no more, which also ends the
// loop.
int SdlAudioBackend::FreeChannel() {
  for (;;) {
    for (int channel = 0; channel < static_cast<int>(channelVoices_.size()); ++channel) {
      if (!Mix_Playing(channel)) return channel;
    }
    const int count = static_cast<int>(channelVoices_.size());
    if (count >= kMostMixChannels) return -1;
    channelVoices_.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(count * 2, kMostMixChannels))), 0);
    if (static_cast<int>(channelVoices_.size()) <= count) return -1;
  }
}

void SdlAudioBackend::Play(const PlayedSound& sound, const AudioClip& clip, float gain) {
  // Voices that ended by themselves are forgotten here, or the map would grow with every sound.
  std::erase_if(voiceChannels_, [this](const auto& entry) { return !IsPlaying(entry.first); });
  if (clip.Path().empty()) return;
  Mix_Chunk* chunk = Chunk(clip.Path());
  if (!chunk) return;
  const int channel = FreeChannel();
  if (channel < 0) {
    log::Warning("Sound '{}' was dropped: {} sounds play already", clip.Name(), channelVoices_.size());
    return;
  }
  // Set before the start, since the channel still has the level of its previous sound.
  Mix_Volume(channel, MixVolume(gain));
  if (Mix_PlayChannel(channel, chunk, sound.loop ? -1 : 0) < 0) {
    log::Warning("Sound '{}' could not be played: {}", clip.Name(), Mix_GetError());
    return;
  }
  // Overwriting the earlier voice is what makes ChannelOf refuse it from now on.
  channelVoices_[static_cast<size_t>(channel)] = sound.voice;
  voiceChannels_[sound.voice] = channel;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
  auto it = voiceChannels_.find(voice);
  if (it == voiceChannels_.end()) return -1;
  const int channel = it->second;
  if (channelVoices_[static_cast<size_t>(channel)] != voice || !Mix_Playing(channel)) return -1;
  return channel;
}

void SdlAudioBackend::Stop(VoiceId voice) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) Mix_HaltChannel(channel);
  voiceChannels_.erase(voice);
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const { return ChannelOf(voice) >= 0; }

void SdlAudioBackend::SetGain(VoiceId voice, float gain) {
  const int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixVolume(gain));
}

float SdlAudioBackend::VoiceGain(VoiceId voice) const {
  const int channel = ChannelOf(voice);
  if (channel < 0) return 0.0f;
  // A volume of -1 only asks for the level: 64 of 128 comes back as 0.5.
  return static_cast<float>(Mix_Volume(channel, -1)) / static_cast<float>(MIX_MAX_VOLUME);
}

}  // namespace platform
