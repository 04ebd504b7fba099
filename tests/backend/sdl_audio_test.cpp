// Sound through the mixer library on the silent driver: generated clips play, group levels
// reach the voices, and a missing device or a bad file does not stop the game.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/backend/sdl/SdlAudioBackend.h"
#include "support/EngineFixture.h"

namespace {

// A 16-bit mono WAV file of a sine tone.
std::string ToneWav(float seconds, int rate = 22050) {
  // The product is cut to whole samples: 0.25 s at 22050 Hz is 5512.5, so 5512 samples and 11024
  // data bytes.
  const auto samples = static_cast<uint32_t>(seconds * static_cast<float>(rate));
  std::string wav;
  // RIFF numbers are little-endian, so both helpers write the lowest byte first whatever the
  // host's byte order.
  const auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  const auto u16 = [&](uint16_t v) {
    wav.push_back(static_cast<char>(v & 0xff));
    wav.push_back(static_cast<char>(v >> 8));
  };
  wav += "RIFF";
  // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the
  // data chunk's header, then two bytes per sample. With 5512 samples that is 11060.
  u32(36 + samples * 2);
  wav += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  wav += "data";
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i) {
    const double value = std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate) * 12000.0;
    // Going through int16_t keeps the bit pattern of negative samples; converting a negative
    // double straight to an unsigned type is undefined.
    u16(static_cast<uint16_t>(static_cast<int16_t>(value)));
  }
  return wav;
}

class SdlAudioTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The driver has to be chosen before the backend is constructed, and the last argument
    // replaces a value already set in the environment.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = std::make_unique<platform::SdlAudioBackend>();
    sound = backend.get();
    Audio().SetBackend(std::move(backend));
    WriteContent("sounds/tone.wav", ToneWav(0.25f));
    tone = Engine().Content().LoadAudioClip("sounds/tone");
    ASSERT_NE(tone, nullptr);
  }
  // This runs before the fixture's members are destroyed, so the backend is detached while the
  // clip is still held.
  void TearDown() override { Audio().SetBackend(nullptr); }

  platform::AudioService& Audio() { return Engine().Audio(); }
  platform::AudioSource& Source(const char* group) {
    auto& source = World().CreateObject(group).AddComponent<platform::AudioSource>();
    source.outputGroup = &Audio().AddGroup(group);
    return source;
  }
  // A line at any level other than Info counts as noise, not just warnings and errors.
  bool Quiet() const {
    for (const auto& line : log.Lines()) {
      if (line.level != platform::log::Level::Info) return false;
    }
    return true;
  }

  // Borrowed: the audio service owns the backend, so this must not be used after
  // SetBackend(nullptr).
  platform::SdlAudioBackend* sound = nullptr;
  platform::AudioClipPtr tone;
};

TEST_F(SdlAudioTest, AGeneratedClipPlaysAtItsGroupsLevelUntilStopped) {
  EXPECT_EQ(sound->Driver(), "dummy");
  auto& music = Source("Music");
  music.clip = tone;
  music.loop = true;
  music.volume = 0.5f;
  music.Play();
  ASSERT_TRUE(music.IsPlaying());
  const platform::VoiceId voice = Audio().History().back().voice;
  EXPECT_NEAR(sound->VoiceGain(voice), 0.5f, 1.0f / 128);

  // -6.0206 dB is a factor of 0.5, so the source's 0.5 becomes 0.25. The master level below
  // multiplies in once more and gives 0.125.
  Audio().SetFloat("MusicVolume", -6.0206f);
  EXPECT_NEAR(sound->VoiceGain(voice), 0.25f, 1.0f / 128);
  Audio().SetFloat("TilesVolume", -80.0f);
  EXPECT_NEAR(sound->VoiceGain(voice), 0.25f, 1.0f / 128) << "another group's level";
  Audio().SetFloat("MasterVolume", -6.0206f);
  EXPECT_NEAR(sound->VoiceGain(voice), 0.125f, 1.0f / 128);
  // 20 dB is a factor of 10: 0.5 * 0.5 * 10 would be 2.5, which is capped at 1.
  Audio().SetFloat("MasterVolume", 20.0f);
  EXPECT_FLOAT_EQ(sound->VoiceGain(voice), 1.0f) << "louder than full is full";

  auto& tiles = Source("Tiles");
  tiles.PlayOneShot(tone);
  const platform::VoiceId shot = Audio().History().back().voice;
  EXPECT_TRUE(sound->IsPlaying(shot));
  // The master is still at 20 dB, yet the gain must be exactly zero while the voice itself counts
  // as playing.
  EXPECT_FLOAT_EQ(sound->VoiceGain(shot), 0.0f) << "its group is at -80 dB";

  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_FALSE(sound->IsPlaying(voice));
  EXPECT_TRUE(Quiet());
}

TEST_F(SdlAudioTest, ManyVoicesAtOnceGetChannelsOfTheirOwn) {
  auto& source = Source("Tiles");
  std::vector<platform::VoiceId> voices;
  for (int i = 0; i < 40; ++i) {
    voices.push_back(Audio().Play(*tone, 1.0f, source.outputGroup, true));
  }
  for (platform::VoiceId voice : voices) EXPECT_TRUE(sound->IsPlaying(voice));
  Audio().Stop(voices[3]);
  EXPECT_FALSE(sound->IsPlaying(voices[3]));
  EXPECT_TRUE(sound->IsPlaying(voices[4]));
  // A new voice may take the freed channel; the stopped one stays stopped.
  const platform::VoiceId next = Audio().Play(*tone, 1.0f, nullptr, true);
  EXPECT_TRUE(sound->IsPlaying(next));
  // The old id must not start to answer for whichever voice now uses its channel.
  EXPECT_FALSE(sound->IsPlaying(voices[3]));
  EXPECT_TRUE(Quiet());
}

TEST_F(SdlAudioTest, FilesThatAreNoSoundsAreLoggedOnceAndPlayNothing) {
  WriteContent("sounds/broken.wav", "not a sound at all");
  auto broken = Engine().Content().LoadAudioClip("sounds/broken");
  ASSERT_NE(broken, nullptr);
  auto& source = Source("UI");
  source.clip = broken;
  source.Play();
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  // Loading succeeds even for a bad file and the failure shows at playing, so two calls to Play
  // must still leave a single message.
  EXPECT_EQ(log.Count("could not be read"), 1u);
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "Sound file '"));

  source.clip = std::make_shared<platform::AudioClip>("made by code", 1.0f);
  source.Play();
  EXPECT_FALSE(source.IsPlaying()) << "a clip without a file has nothing to play";
  // The history holds requests, including those that made no sound: two for the broken clip and
  // one for the clip without a file.
  EXPECT_EQ(Audio().History().size(), 3u);
}

// The fixture's backend goes first and the log is cleared, so the messages checked below come from
// the fallback alone. The next test's SetUp puts the driver variable back.
TEST_F(SdlAudioTest, WithoutADeviceTheSilentDriverTakesOver) {
  Audio().SetBackend(nullptr);
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  log.Clear();
  platform::SdlAudioBackend fallback;
  EXPECT_EQ(fallback.Driver(), "dummy");
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "No sound device could be opened"));
  EXPECT_TRUE(log.Contains(platform::log::Level::Info, "Sound plays through the 'dummy' audio driver"));
}

}  // namespace
