// The generated sounds: every clip the modes and tiles name is there with a sensible length,
// none is silent or clipped, the match clips rise in pitch, and the music loops join without a
// click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ContentFiles.h"

namespace contenttest {
namespace {

struct Expected {
  double shortest;  // seconds
  double longest;
  bool loop;
};

std::string Numbered(const std::string& stem, int n) { return stem + (n < 10 ? "_0" : "_") + std::to_string(n); }

std::map<std::string, Expected> ExpectedClips() {
  std::map<std::string, Expected> clips = {
      {"tiles/select", {0.05, 1.0, false}},          {"tiles/blocked", {0.1, 1.0, false}},
      {"tiles/time_insert", {0.5, 3.0, false}},      {"tiles/time_match", {0.5, 3.0, false}},
      {"tiles/wild_insert", {0.5, 3.0, false}},      {"tiles/wild_match", {0.5, 3.0, false}},
      {"tiles/gem_insert", {0.5, 3.0, false}},       {"tiles/gem_match", {0.5, 3.0, false}},
      {"tiles/gem_mode_music", {8.0, 60.0, true}},   {"tiles/gem_mode_music_ramp_down", {1.0, 4.0, false}},
      {"common/rotation", {0.2, 1.0, false}},        {"common/reshuffle", {0.5, 2.0, false}},
      {"common/pause", {0.2, 1.5, false}},           {"common/resume", {0.2, 1.5, false}},
      {"common/countdown_tick", {0.05, 0.5, false}}, {"common/time_up", {1.0, 4.0, false}},
      {"common/time_added", {0.5, 2.0, false}},      {"common/chain_loss", {0.3, 1.5, false}},
      {"common/progress_bar", {0.5, 2.0, false}},    {"common/win_music", {4.5, 8.0, false}},
      {"common/win_fireworks", {2.0, 6.0, false}},   {"common/time_in_a_bottle", {0.5, 2.5, false}},
      {"common/game_over_screen", {1.0, 4.0, false}}, {"common/tutorial_complete", {1.0, 4.0, false}},
      {"collection/star_falls_off_meter", {0.5, 2.0, false}},
      {"daily/tower_wind", {2.0, 6.0, false}},       {"daily/fail", {0.5, 2.5, false}},
  };
  for (int n = 0; n < 40; ++n) clips[Numbered("tiles/match", n)] = {0.3, 2.0, false};
  for (int n = 0; n < 4; ++n) clips[Numbered("tiles/forever", n)] = {0.3, 2.0, false};
  for (int n = 0; n < 6; ++n) clips[Numbered("tiles/impact", n)] = {0.05, 0.6, false};
  for (int n = 0; n < 4; ++n) clips[Numbered("tiles/gem_mode_match", n)] = {0.2, 1.5, false};
  for (int n = 1; n <= 3; ++n) clips["collection/star_pop_" + std::to_string(n)] = {0.3, 1.5, false};
  // The modes' loops: at least two minutes, so that they do not come round too often.
  for (const char* mode : {"collection", "endless", "relaxation", "tutorial", "daily"}) clips[std::string("music/") + mode] = {120.0, 200.0, true};
  return clips;
}

// The music loops are compressed (Ogg Vorbis), every other clip is a PCM WAV.
bool Compressed(const std::string& clip) { return clip.rfind("music/", 0) == 0; }
std::filesystem::path FileOf(const std::string& clip) { return ContentDir() / "sounds" / (clip + (Compressed(clip) ? ".ogg" : ".wav")); }

Wav Load(const std::string& clip) {
  std::string error;
  const std::string bytes = ReadFile(FileOf(clip));
  auto wav = Compressed(clip) ? DecodeOggVorbis(bytes, error) : ParseWav(bytes, error);
  EXPECT_TRUE(wav) << clip << ": " << error;
  return wav ? *wav : Wav{};
}

std::vector<float> Channel(const Wav& wav, int channel) {
  std::vector<float> out;
  for (size_t i = static_cast<size_t>(channel); i < wav.samples.size(); i += static_cast<size_t>(wav.channels)) out.push_back(wav.samples[i]);
  return out;
}

float Rms(const std::vector<float>& samples, size_t from, size_t count) {
  double sum = 0.0;
  for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

TEST(Sounds, EveryClipIsThereWithItsLength) {
  const auto expected = ExpectedClips();
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ContentDir() / "sounds")) {
    if (entry.path().extension() != ".wav" && entry.path().extension() != ".ogg") continue;
    found.insert(std::filesystem::relative(entry.path(), ContentDir() / "sounds").replace_extension().generic_string());
  }
  for (const auto& [clip, want] : expected) {
    EXPECT_TRUE(found.count(clip)) << clip << " is missing";
    if (!found.count(clip)) continue;
    const Wav wav = Load(clip);
    EXPECT_TRUE(wav.rate == 44100 || (wav.rate == 22050 && !Compressed(clip))) << clip << " at " << wav.rate << " Hz";
    EXPECT_TRUE(std::filesystem::exists(FileOf(clip))) << clip << " in the wrong format";
    EXPECT_TRUE(wav.channels == 1 || wav.channels == 2) << clip;
    EXPECT_GE(wav.Seconds(), want.shortest) << clip;
    EXPECT_LE(wav.Seconds(), want.longest) << clip;
  }
  for (const std::string& clip : found) EXPECT_TRUE(expected.count(clip)) << clip << " is not a known clip";
}

TEST(Sounds, NoClipIsSilentOrClipped) {
  for (const auto& [clip, want] : ExpectedClips()) {
    const Wav wav = Load(clip);
    if (wav.samples.empty()) continue;
    float peak = 0.0f;
    size_t atFullScale = 0;
    for (float s : wav.samples) {
      peak = std::max(peak, std::fabs(s));
      atFullScale += std::fabs(s) >= 32767.0f / 32768.0f;
    }
    EXPECT_EQ(atFullScale, 0u) << clip << " clips";
    EXPECT_LE(peak, 0.95f) << clip << " has no headroom";
    EXPECT_GE(peak, 0.2f) << clip << " is nearly silent";
    EXPECT_GE(Rms(wav.samples, 0, wav.samples.size()), 0.01f) << clip << " is nearly silent";
  }
}

TEST(Sounds, MusicLoopsJoinWithoutAClick) {
  for (const auto& [clip, want] : ExpectedClips()) {
    if (!want.loop) continue;
    const Wav wav = Load(clip);
    if (wav.samples.empty()) continue;
    for (int c = 0; c < wav.channels; ++c) {
      const std::vector<float> s = Channel(wav, c);
      double sum = 0.0;
      for (float v : s) sum += v;
      EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 0.002) << clip << " has a DC offset";
      // Across the seam (last sample to first) the wave steps no further than it does around
      // it: a cut-off wave jumps by a good part of its amplitude instead.
      const auto near = static_cast<size_t>(wav.rate / 200);
      std::vector<float> steps;
      for (size_t i = 1; i < near; ++i) {
        steps.push_back(std::fabs(s[i] - s[i - 1]));
        steps.push_back(std::fabs(s[s.size() - i] - s[s.size() - i - 1]));
      }
      std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
      const float typical = steps[steps.size() / 2];
      EXPECT_LE(std::fabs(s.front() - s.back()), 4.0f * typical + 1e-4f) << clip << " jumps where it loops (channel " << c << ")";
      // And the level carries on: no fade to silence at the end or from it at the start (a new
      // bar may start louder than the last one ended, but not from nothing).
      const auto window = static_cast<size_t>(wav.rate / 10);
      const float end = Rms(s, s.size() - window, window);
      const float start = Rms(s, 0, window);
      EXPECT_GT(start, end * 0.25f) << clip;
      EXPECT_LT(start, end * 4.0f) << clip;
    }
  }
}

// Power of one frequency over a Hann-windowed stretch (Goertzel filter).
double PowerAt(const std::vector<float>& s, int rate, size_t from, size_t count, double frequency) {
  const double pi = 3.141592653589793;
  const double w = 2.0 * std::cos(2.0 * pi * frequency / rate);
  double a = 0.0, b = 0.0;
  for (size_t i = from; i < from + count; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2.0 * pi * static_cast<double>(i - from) / static_cast<double>(count));
    const double next = s[i] * hann + w * a - b;
    b = a;
    a = next;
  }
  return a * a + b * b - w * a * b;
}

// The strongest frequency between 100 Hz and 5 kHz: a coarse search over a short stretch, then
// a fine one around its best over a long stretch.
double StrongestFrequency(const std::vector<float>& s, int rate, size_t from) {
  auto search = [&](double low, double high, double step, size_t count) {
    double best = low, bestPower = -1.0;
    for (double f = low; f < high; f *= step) {
      const double power = PowerAt(s, rate, from, count, f);
      if (power > bestPower) {
        bestPower = power;
        best = f;
      }
    }
    return best;
  };
  const double coarse = search(100.0, 5000.0, std::pow(2.0, 1.0 / 24.0), 1024);
  return search(coarse / std::pow(2.0, 1.0 / 12.0), coarse * std::pow(2.0, 1.0 / 12.0), std::pow(2.0, 1.0 / 192.0), 8192);
}

TEST(Sounds, MatchClipsRiseInPitch) {
  std::vector<double> pitch;
  for (int n = 0; n < 40; ++n) {
    const Wav wav = Load(Numbered("tiles/match", n));
    ASSERT_GT(wav.Seconds(), 0.3);
    const std::vector<float> s = Channel(wav, 0);
    // After the knock of the tile, while the chime rings.
    pitch.push_back(StrongestFrequency(s, wav.rate, static_cast<size_t>(wav.rate * 0.06)));
  }
  for (int n = 1; n < 36; ++n) EXPECT_GT(pitch[static_cast<size_t>(n)], pitch[static_cast<size_t>(n - 1)]) << "match clip " << n;
  // Long chains cycle from clip 36 on: those stay above the rising run.
  for (int n = 36; n < 40; ++n) EXPECT_GT(pitch[static_cast<size_t>(n)], pitch[35]) << "match clip " << n;
}

}  // namespace
}  // namespace contenttest
