// The mixer without a sound device: group levels, snapshot blends over frames, and voices as a
// backend sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "support/EngineFixture.h"

namespace {

// Checks AudioService at three depths: a bare service for the gain arithmetic, an engine stepped
// frame by frame for snapshot blends, and a recording backend that shows which voices are started,
// stopped and changed in gain. Parameters are in decibels, while groups and voices use linear
// gains. The expected values in the blend tests rest on the fixture's two snapshots and on Step
// running frames of a sixtieth of a second.
constexpr float kHalf = -6.0206f;  // decibels of a gain of 0.5

// A group reads the parameter named after it with "Volume" added, and its gain is multiplied by
// the master's. Two levels of -6.0206 dB give 0.5 * 0.5 = 0.25, and -20 dB gives 10^(-20/20) =
// 0.1. Levels above 0 dB amplify: 6.0206 dB doubles.
TEST(AudioMixer, GroupGainsComeFromTheirOwnParameterAndTheMasterLevel) {
  struct Case {
    std::map<std::string, float> parameters;
    const char* group;
    float gain;
  };
  const Case cases[] = {
      {{}, "Music", 1.0f},
      {{{"MusicVolume", kHalf}}, "Music", 0.5f},
      {{{"MusicVolume", kHalf}, {"MasterVolume", kHalf}}, "Music", 0.25f},
      {{{"MasterVolume", kHalf}}, nullptr, 0.5f},
      {{{"TilesVolume", -20.0f}}, "Music", 1.0f},
      {{{"TilesVolume", -20.0f}}, "Tiles", 0.1f},
      {{{"UIVolume", -80.0f}}, "UI", 0.0f},
      {{{"UIVolume", -200.0f}}, "UI", 0.0f},
      {{{"MusicVolume", 6.0206f}}, "Music", 2.0f},
  };
  for (const Case& c : cases) {
    // A new service for each case keeps one case's parameters out of the next.
    platform::AudioService audio;
    for (const char* name : {"Music", "Tiles", "UI"}) audio.AddGroup(name);
    for (const auto& [parameter, value] : c.parameters) audio.SetFloat(parameter, value);
    // A null group stands for a sound outside every group, which follows the master level alone.
    const platform::AudioMixerGroup* group = c.group ? audio.FindGroup(c.group) : nullptr;
    EXPECT_NEAR(audio.GroupGain(group), c.gain, 1e-4f) << (c.group ? c.group : "no group");
  }
}

// What a backend is asked to do.
class RecordingBackend final : public platform::AudioBackend {
 public:
  // Kept outside the backend because the service takes ownership of the backend, while the test
  // still has to read what was recorded.
  struct Log {
    std::map<platform::VoiceId, float> gains;
    std::vector<platform::VoiceId> stopped;
    // Voices in the order they started; erasing keeps that order, so back() is the latest one
    // still playing.
    std::vector<platform::VoiceId> playing;
  };
  explicit RecordingBackend(Log& log) : log_(log) {}
  void Play(const platform::PlayedSound& sound, const platform::AudioClip&, float gain) override {
    log_.gains[sound.voice] = gain;
    log_.playing.push_back(sound.voice);
  }
  void Stop(platform::VoiceId voice) override {
    log_.stopped.push_back(voice);
    std::erase(log_.playing, voice);
  }
  bool IsPlaying(platform::VoiceId voice) const override {
    return std::find(log_.playing.begin(), log_.playing.end(), voice) != log_.playing.end();
  }
  void SetGain(platform::VoiceId voice, float gain) override { log_.gains[voice] = gain; }

 private:
  Log& log_;
};

class AudioMixerTest : public testsupport::EngineTest {
 protected:
  AudioMixerTest() {
    Audio().AddGroup("Music");
    Audio().AddGroup("UI");
    // The two parameters fall by different amounts in "Paused", so a blend that mixed them up
    // would show.
    Audio().AddSnapshot("Master", {{"MusicVolume", 0.0f}, {"UIVolume", 0.0f}});
    Audio().AddSnapshot("Paused", {{"MusicVolume", -20.0f}, {"UIVolume", -10.0f}});
  }
  platform::AudioService& Audio() { return Engine().Audio(); }
  float Music() { return Audio().GetFloat("MusicVolume"); }
  float Ui() { return Audio().GetFloat("UIVolume"); }
};

TEST_F(AudioMixerTest, ASnapshotBlendsOverUnscaledFrameTime) {
  Time().SetTimeScale(0.0f);  // a paused game still fades
  ASSERT_TRUE(Audio().TransitionTo("Paused", 0.5f));
  EXPECT_EQ(Audio().CurrentSnapshot(), "Paused");
  // The snapshot's name changes at once, but the levels move only as frames pass.
  EXPECT_FLOAT_EQ(Music(), 0.0f);
  // 15 frames are 0.25 s, half of the blend. Levels move linearly in decibels, so Music is
  // half-way from 0 to -20 and UI half-way from 0 to -10.
  Step(15);
  EXPECT_NEAR(Music(), -10.0f, 0.01f);
  EXPECT_NEAR(Ui(), -5.0f, 0.01f);
  EXPECT_TRUE(Audio().IsTransitioning());
  Step(15);
  EXPECT_NEAR(Music(), -20.0f, 1e-3f);
  EXPECT_FALSE(Audio().IsTransitioning());
  Step(10);
  EXPECT_NEAR(Music(), -20.0f, 1e-3f) << "a finished blend stays at the snapshot";

  // Back over one second, changing course half-way: the new blend starts where the old one was.
  Audio().TransitionTo("Master", 1.0f);
  Step(30);
  EXPECT_NEAR(Music(), -10.0f, 0.01f);
  Audio().TransitionTo("Paused", 0.5f);
  EXPECT_NEAR(Music(), -10.0f, 0.01f);
  // The new blend runs from -10 to -20 in 0.5 s; after 0.25 s it is at -15.
  Step(15);
  EXPECT_NEAR(Music(), -15.0f, 0.01f);
  Audio().TransitionTo("Master");
  EXPECT_FLOAT_EQ(Music(), 0.0f) << "no time: at once";
}

TEST_F(AudioMixerTest, ASetParameterLeavesTheBlendWhileTheOthersGoOn) {
  Audio().TransitionTo("Paused", 1.0f);
  Step(30);
  // Setting a parameter by hand takes just that one out of the running blend; UIVolume still
  // reaches its target when the second is over.
  Audio().SetFloat("MusicVolume", -3.0f);
  Step(30);
  EXPECT_FLOAT_EQ(Music(), -3.0f);
  EXPECT_NEAR(Ui(), -10.0f, 1e-3f);
  // An unknown name returns false and leaves the current snapshot in place.
  EXPECT_FALSE(Audio().TransitionTo("Nowhere", 1.0f));
  EXPECT_EQ(Audio().CurrentSnapshot(), "Paused");
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "Audio snapshot 'Nowhere' does not exist"));
}

TEST_F(AudioMixerTest, VoicesFollowTheirGroupAndStopWithTheirSource) {
  RecordingBackend::Log sent;
  Audio().SetBackend(std::make_unique<RecordingBackend>(sent));
  auto music = std::make_shared<platform::AudioClip>("theme", 30.0f);
  auto click = std::make_shared<platform::AudioClip>("click", 0.1f);
  auto& source = World().CreateObject("Music").AddComponent<platform::AudioSource>();
  source.outputGroup = Audio().FindGroup("Music");
  source.clip = music;
  source.loop = true;
  source.volume = 0.8f;
  source.Play();
  ASSERT_TRUE(source.IsPlaying());
  const platform::VoiceId theme = sent.playing.back();
  // A one-shot's own scale multiplies the source's volume: 0.5 * 0.8 = 0.4.
  source.PlayOneShot(click, 0.5f);
  const platform::VoiceId clicked = sent.playing.back();
  EXPECT_FLOAT_EQ(sent.gains[theme], 0.8f);
  EXPECT_FLOAT_EQ(sent.gains[clicked], 0.4f);

  // A parameter set by hand reaches voices already playing without waiting for a frame.
  Audio().SetFloat("MasterVolume", kHalf);
  EXPECT_NEAR(sent.gains[theme], 0.4f, 1e-4f);
  EXPECT_NEAR(sent.gains[clicked], 0.2f, 1e-4f);
  // Back to 0 dB, so that the next gain depends on the blend alone: half-way to -20 dB is -10 dB,
  // about 0.316, which times 0.8 is about 0.253.
  Audio().SetFloat("MasterVolume", 0.0f);
  Audio().TransitionTo("Paused", 1.0f);
  Step(30);
  Audio().Update();
  EXPECT_NEAR(sent.gains[theme], 0.8f * platform::AudioService::DecibelsToGain(-10.0f), 1e-3f)
      << "a blend reaches the voices each frame";

  source.Play();  // from the start: the old voice ends
  EXPECT_EQ(sent.stopped, std::vector<platform::VoiceId>{theme});
  const platform::VoiceId again = sent.playing.back();
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(sent.stopped, (std::vector<platform::VoiceId>{theme, again}));
  EXPECT_TRUE(Audio().IsPlaying(clicked)) << "Stop leaves the one-shots alone";
}

TEST_F(AudioMixerTest, WithoutABackendLoopsPlayUntilStoppedAndOneShotsForTheirLength) {
  auto loop = std::make_shared<platform::AudioClip>("wind", 0.5f);
  auto& source = World().CreateObject("Wind").AddComponent<platform::AudioSource>();
  source.clip = loop;
  source.loop = true;
  source.Play();
  const platform::VoiceId shot = Audio().Play(*loop, 1.0f, nullptr, false);
  // 20 frames are about 0.33 s, inside the 0.5 s clip; the next 20 bring it to about 0.67 s, past
  // its end, where the loop goes on and the one-shot does not.
  Step(20);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(Audio().IsPlaying(shot));
  Step(20);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FALSE(Audio().IsPlaying(shot));
  source.Object().SetActive(false);
  EXPECT_FALSE(source.IsPlaying()) << "a disabled source is silent";
  // The history keeps sounds that have ended, in the order they started, and the same clip played
  // twice has two voices.
  ASSERT_EQ(Audio().History().size(), 2u);
  EXPECT_TRUE(Audio().History()[0].loop);
  EXPECT_NE(Audio().History()[0].voice, Audio().History()[1].voice);
}

}  // namespace
