/*
 * Checks the sound manager from stored volumes to mixer levels. Volumes from 0 to 1 live in the
 * preferences and are turned into decibels for the mixer, where the one effects volume drives both
 * the tiles and the UI level. Pausing works separately, by blending mixer snapshots that move only
 * the master level. Tests that need volumes to outlive the engine first restart it with
 * preferences on file, since the fixture begins with them in memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "services/Audio/SoundManager.h"
#include "support/EngineFixture.h"

namespace {

using Velonti::Mosaro::Audio::SoundManager;

class SoundManagerTest : public testsupport::EngineTest {
 protected:
  // A manager on an object with its own source, started.
  SoundManager& MakeManager() {
    // The source is added before the manager so the object already has one, and the single frame
    // lets the manager start and apply the stored volumes.
    auto& object = World().CreateObject("Sound");
    object.AddComponent<platform::AudioSource>();
    auto& manager = object.AddComponent<SoundManager>();
    Step();
    return manager;
  }
  float Level(const char* parameter) { return Engine().Audio().GetFloat(parameter); }
  // The default of -1 lies outside the volume range, so a key that was never written cannot pass
  // for stored silence.
  float Stored(const char* key) { return Engine().Prefs().GetFloat(key, -1.0f); }
};

TEST(SoundVolumeTest, VolumesBecomeDecibelsAndSilenceIsMinusEighty) {
  struct Case {
    float volume;
    float decibels;
  };
  // The rule is 20 * log10(volume): 0.5 gives -6.0206 and 0.1 gives -20. For 1e-6 it would give
  // -120, so the floor of -80 applies; 2.0 would give about +6, so it is capped at 0.
  const std::vector<Case> cases = {
      {1.0f, 0.0f}, {0.5f, -6.0206f}, {0.1f, -20.0f}, {0.0f, -80.0f},
      // Outside 0..1: the nearest end, never minus infinity or NaN.
      {-0.5f, -80.0f}, {std::numeric_limits<float>::quiet_NaN(), -80.0f}, {2.0f, 0.0f}, {1e-6f, -80.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SoundManager::VolumeToDecibels(c.volume), c.decibels, 1e-3f) << "volume " << c.volume;
  }
}

TEST_F(SoundManagerTest, StartAppliesTheStoredVolumesOrFullVolume) {
  MakeManager();
  EXPECT_EQ(Stored("MusicVolume"), 1.0f);
  EXPECT_EQ(Stored("SFXVolume"), 1.0f);
  EXPECT_EQ(Level("MusicVolume"), 0.0f);
  EXPECT_EQ(Level("TilesVolume"), 0.0f);
  EXPECT_EQ(Level("UIVolume"), 0.0f);
}

TEST_F(SoundManagerTest, VolumesAreStoredAndSurviveARestart) {
  Restart(false);
  SoundManager& manager = MakeManager();
  manager.SetMusicVolume(0.5f);
  manager.SetSfxVolume(0.0f);
  EXPECT_NEAR(Level("MusicVolume"), -6.0206f, 1e-3f);
  EXPECT_EQ(Level("TilesVolume"), -80.0f);
  EXPECT_EQ(Level("UIVolume"), -80.0f);

  // The second engine reads the same preferences file but starts with an untouched mixer, so the
  // levels below must come from the new manager's start.
  Restart(false);
  EXPECT_EQ(Level("MusicVolume"), 0.0f);  // a new mixer
  SoundManager& again = MakeManager();
  EXPECT_EQ(again.GetMusicVolume(), 0.5f);
  EXPECT_EQ(again.GetSfxVolume(), 0.0f);
  EXPECT_NEAR(Level("MusicVolume"), -6.0206f, 1e-3f);
  EXPECT_EQ(Level("UIVolume"), -80.0f);
}

TEST_F(SoundManagerTest, MuteStoresSilenceUntilUnmuteWritesThePlayersVolumesBack) {
  SoundManager& manager = MakeManager();
  manager.SetMusicVolume(0.5f);
  manager.SetSfxVolume(0.25f);

  manager.Mute();
  manager.Mute();  // a second mute must not remember the silence
  EXPECT_EQ(Stored("MusicVolume"), 0.0f);
  EXPECT_EQ(Stored("SFXVolume"), 0.0f);
  EXPECT_EQ(Level("MusicVolume"), -80.0f);
  EXPECT_EQ(Level("TilesVolume"), -80.0f);

  manager.Unmute();
  EXPECT_EQ(Stored("MusicVolume"), 0.5f);
  EXPECT_EQ(Stored("SFXVolume"), 0.25f);
  // 0.25 is 20 * log10(0.25), about -12.0412 dB: unmuting restores the mixer as well as the stored
  // value.
  EXPECT_NEAR(Level("TilesVolume"), -12.0412f, 1e-3f);
}

// Mute writes zeros to the preferences, so the volumes to return to have to outlive the manager
// too. After the restart a new manager brings back 0.5, and 1.0 for the effects volume that was
// never changed.
TEST_F(SoundManagerTest, QuittingWhileMutedKeepsThePlayersVolumes) {
  Restart(false);
  SoundManager& manager = MakeManager();
  manager.SetMusicVolume(0.5f);
  manager.Mute();  // an ad video plays...
  Restart(false);  // ...and the game is closed meanwhile
  EXPECT_EQ(MakeManager().GetMusicVolume(), 0.5f);
  EXPECT_EQ(Stored("SFXVolume"), 1.0f);
}

TEST_F(SoundManagerTest, PauseAndUnpauseBlendTheSnapshotsOverTheirTimes) {
  SoundManager& manager = MakeManager();
  // Unpause without a pause blends to the normal mix, which is where it already is.
  manager.Unpause();
  EXPECT_EQ(Engine().Audio().CurrentSnapshot(), "Master");
  Step(30);
  EXPECT_EQ(Level("MasterVolume"), 0.0f);

  // The paused mix sits at -10 dB and is reached in a straight line: 15 of 30 frames give -5. The
  // way back takes twice as long, so 30 frames are only half of it.
  manager.Pause();
  Step(15);  // 0.25 s of 0.5 s
  EXPECT_NEAR(Level("MasterVolume"), -5.0f, 0.01f);
  Step(15);
  EXPECT_NEAR(Level("MasterVolume"), -10.0f, 0.01f);
  EXPECT_FALSE(Engine().Audio().IsTransitioning());

  manager.Unpause();
  Step(30);  // 0.5 s of 1 s
  EXPECT_NEAR(Level("MasterVolume"), -5.0f, 0.01f);
  Step(30);
  EXPECT_NEAR(Level("MasterVolume"), 0.0f, 0.01f);
  // The player's volumes are untouched by the mix.
  EXPECT_EQ(Level("MusicVolume"), 0.0f);
}

TEST_F(SoundManagerTest, BackgroundMusicLoopsOnTheManagersOwnSourceInTheMusicGroup) {
  SoundManager& manager = MakeManager();
  auto clip = std::make_shared<platform::AudioClip>("menu_theme", 30.0f);
  manager.SetBackgroungMusic(clip);
  // A reference, not a copy, so the size check after the second manager's attempt sees the live
  // list.
  const auto& history = Engine().Audio().History();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].clip, "menu_theme");
  EXPECT_TRUE(history[0].loop);
  EXPECT_EQ(history[0].group, "Music");
  EXPECT_TRUE(manager.AudioSource->IsPlaying());

  // Without a source of its own the manager plays nothing.
  auto& bare = World().CreateObject("Bare").AddComponent<SoundManager>();
  bare.SetBackgroungMusic(clip);
  EXPECT_EQ(history.size(), 1u);
  // The newer manager has become the shared instance without a frame having run.
  EXPECT_EQ(SoundManager::Instance(), &bare);
}

}  // namespace
