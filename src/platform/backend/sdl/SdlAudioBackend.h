#pragma once
// Sound on the mixer library: clips are WAV or OGG files (a clip's Path()), decoded once and
// kept while the memory budget allows; each voice plays on a channel of its own at the level
// the audio service asks for.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

struct Mix_Chunk;

namespace platform {

class SdlAudioBackend final : public AudioBackend {
 public:
  // Decoded sounds kept beyond this are let go once nothing plays them.
  static constexpr size_t kCacheBudgetBytes = size_t{128} << 20;

  // Opens the sound device, or the silent "dummy" driver when the device cannot be opened.
  // Throws std::runtime_error when not even that opens.
  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void Play(const PlayedSound& sound, const AudioClip& clip, float gain) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetGain(VoiceId voice, float gain) override;

  // The level the mixer plays a voice at (0 when it does not play).
  float VoiceGain(VoiceId voice) const;
  // The name of the audio driver in use ("pulseaudio", "alsa", "dummy", ...).
  const std::string& Driver() const { return driver_; }

 private:
  struct Cached {
    Mix_Chunk* chunk = nullptr;  // null for a file that could not be read
    uint64_t lastUse = 0;
  };

  Mix_Chunk* Chunk(const std::string& path);
  void TrimCache(const Mix_Chunk* keep);
  // The channel a voice plays on, or -1.
  int ChannelOf(VoiceId voice) const;
  int FreeChannel();

  std::string driver_;
  std::map<std::string, Cached> chunks_;
  size_t cachedBytes_ = 0;
  uint64_t uses_ = 0;
  std::vector<VoiceId> channelVoices_;
  std::map<VoiceId, int> voiceChannels_;
};

}  // namespace platform
