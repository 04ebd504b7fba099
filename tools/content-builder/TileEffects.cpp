/*
 * Synthesises the short sound effects of the tiles and returns them as named clips. Each builder
 * allocates a mono buffer of fixed length, mixes strikes, FM notes and noise into it, and moves it
 * through Finished before it becomes a clip. Layers add up in the buffer, so their levels matter
 * relative to one another. The buffers do not wrap, so Sound::Add drops whatever falls past the
 * end. Noise and random choices use fixed seeds.
 */
#include <cmath>

#include "Clips.h"
#include "Rng.h"
#include "Timbres.h"

namespace contentbuilder {
namespace {

// Pads to two digits so names sort in numeric order: 3 gives "_03", 12 gives "_12".
std::string Numbered(const std::string& stem, int n) {
  return stem + (n < 10 ? "_0" : "_") + std::to_string(n);
}

// The soft knock of the tile itself under a match or a select.
void AddKnock(Sound& sound, double at, double frequency, float level, uint64_t seed) {
  Strike knock;
  knock.start = at;
  knock.frequency = frequency;
  knock.level = level;
  knock.attack = 0.0005f;
  knock.length = 0.12f;
  AddStrike(sound, knock, timbre::kCeramic);
  // The fields follow NoiseBurst's declaration order. Start and end bands are equal, so the filter
  // stays put, and the 6 ms decay leaves only a click on the contact.
  AddNoise(sound, {at, 0.04f, level * 0.35f, 0.0005f, 0.006f, 1800.0f, 7000.0f, 1800.0f, 7000.0f, 0.0f, seed});
}

// A match: the knock and a bell on the chain's note, a quiet fifth above for the longer chains.
Sound Match(int chain) {
  Sound sound(kEffectRate, 1, 1.2);
  // One semitone per chain step from middle C: chain 0 is note 60, chain 35 is note 95.
  double note = 60.0 + chain;
  if (chain >= 36) {
    // The top of the chain cycles through these: a C major arpeggio, pleasant in any order.
    static constexpr double kTop[] = {96.0, 100.0, 103.0, 108.0};
    // Valid only for chains 36 to 39, one per entry of kTop.
    note = kTop[chain - 36];
  }
  const double f = MidiToHz(note);
  AddKnock(sound, 0.0, 1100.0 + 10.0 * chain, 0.35f, 100 + static_cast<uint64_t>(chain));
  Strike bell;
  bell.start = 0.004;
  bell.frequency = f;
  bell.level = 0.6f;
  bell.length = 1.2f;
  AddStrike(sound, bell, timbre::kBell);
  // Later layers copy the bell, so its start and length must be set before this point.
  Strike shimmer = bell;
  shimmer.frequency = f * 2.0;
  shimmer.level = 0.12f;
  AddStrike(sound, shimmer, timbre::kGlass);
  if (chain >= 12) {
    Strike fifth = bell;
    fifth.start = 0.05;
    // 1.4983 is seven equal-tempered semitones, 2^(7/12).
    fifth.frequency = f * 1.4983;
    // Fades the fifth in over twelve steps: about 0.018 at chain 12, the full 0.22 from chain 23
    // on.
    fifth.level = 0.22f * std::fmin(1.0f, static_cast<float>(chain - 11) / 12.0f);
    AddStrike(sound, fifth, timbre::kBell);
  }
  // First true at chain 31, note 91.
  if (note > 90.0) {
    // High notes get a soft octave below so they keep some body.
    Strike body = bell;
    body.frequency = f * 0.5;
    body.level = 0.25f;
    AddStrike(sound, body, timbre::kMarimba);
  }
  return Finished(std::move(sound), 0.35f);
}

// A glittering run played on top of very long chains.
Sound Forever(int n) {
  Sound sound(kEffectRate, 1, 1.2);
  static constexpr double kPentatonic[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
  for (int i = 0; i < 6; ++i) {
    Strike s;
    s.start = 0.055 * i;
    // Takes every second scale step and wraps after ten: n = 0 plays 84, 88, 93, 98, 103 and then
    // drops back to 84. Each variant also starts its scale two semitones higher.
    s.frequency = MidiToHz(84.0 + n * 2 + kPentatonic[(i * 2 + n) % 10]);
    s.level = 0.3f * (1.0f - 0.08f * static_cast<float>(i));
    s.length = 1.0f;
    s.pan = 0.0f;
    AddStrike(sound, s, timbre::kGlass);
  }
  return Finished(std::move(sound), 0.5f, 0.7f);
}

// Higher n raises both contacts and widens the gap between them, from 28 ms at n = 0 to 48 ms at n
// = 5.
Sound Impact(int n) {
  Sound sound(kEffectRate, 1, 0.4);
  AddKnock(sound, 0.0, 780.0 + 110.0 * n, 0.6f, 300 + static_cast<uint64_t>(n));
  // A lighter second contact as the tile settles.
  AddKnock(sound, 0.028 + 0.004 * n, 1010.0 + 90.0 * n, 0.22f, 400 + static_cast<uint64_t>(n));
  return Finished(std::move(sound), 0.12f, 0.75f);
}

Sound Select() {
  Sound sound(kEffectRate, 1, 0.4);
  AddKnock(sound, 0.0, 1250.0, 0.3f, 11);
  Strike tick;
  tick.frequency = MidiToHz(81.0);
  tick.level = 0.45f;
  tick.length = 0.3f;
  AddStrike(sound, tick, timbre::kMarimba);
  return Finished(std::move(sound), 0.1f, 0.75f);
}

// Two low thuds, the second a minor third below the first, make a falling "no".
Sound Blocked() {
  Sound sound(kEffectRate, 1, 0.6);
  for (int i = 0; i < 2; ++i) {
    FmNote thud;
    thud.start = 0.11 * i;
    thud.frequency = i == 0 ? 196.0 : 164.8;
    thud.level = 0.5f;
    thud.ratio = 1.0f;
    thud.index = 1.6f;
    // The modulation fades faster than the level, so each thud starts rough and ends nearly pure.
    thud.indexDecay = 0.05f;
    thud.decay = 0.07f;
    thud.length = 0.35f;
    AddFm(sound, thud);
  }
  AddNoise(sound, {0.0, 0.08f, 0.15f, 0.001f, 0.02f, 150.0f, 900.0f, 150.0f, 900.0f, 0.0f, 21});
  return Finished(std::move(sound), 0.08f, 0.7f);
}

// An ascending run of notes in one timbre.
template <size_t N>
void AddRun(Sound& sound, double start, double step, std::initializer_list<double> notes, float level, const std::array<Partial, N>& partials,
            float length = 1.0f) {
  int i = 0;
  for (double note : notes) {
    Strike s;
    // A step of zero starts the notes together, which turns the run into a chord.
    s.start = start + step * i++;
    s.frequency = MidiToHz(note);
    s.level = level;
    s.length = length;
    AddStrike(sound, s, partials);
  }
}

Sound TimeInsert() {
  Sound sound(kEffectRate, 1, 1.8);
  AddNoise(sound, {0.0, 0.5f, 0.12f, 0.3f, 0.2f, 300.0f, 900.0f, 1500.0f, 5000.0f, 0.0f, 31});
  // The gaps shrink from 0.16 to 0.08 s, so the ticking speeds up into the bells at 0.52 s.
  const double ticks[] = {0.0, 0.16, 0.29, 0.39, 0.47};
  for (double t : ticks) {
    Strike tick;
    tick.start = t;
    tick.frequency = 2100.0;
    tick.level = 0.25f;
    tick.length = 0.08f;
    AddStrike(sound, tick, timbre::kWood);
  }
  AddRun(sound, 0.52, 0.0, {79.0, 86.0}, 0.45f, timbre::kBell, 1.2f);
  return Finished(std::move(sound), 0.35f);
}

// Two bells open, and the glass run starts at 0.3 s while they still ring.
Sound TimeMatch() {
  Sound sound(kEffectRate, 1, 2.2);
  AddRun(sound, 0.0, 0.12, {76.0, 83.0}, 0.5f, timbre::kBell, 1.5f);
  AddRun(sound, 0.3, 0.05, {84.0, 88.0, 91.0, 96.0, 100.0}, 0.22f, timbre::kGlass, 1.0f);
  return Finished(std::move(sound), 0.4f);
}

Sound WildInsert() {
  Sound sound(kEffectRate, 1, 2.0);
  FmNote sweep;
  sweep.frequency = MidiToHz(72.0);
  sweep.level = 0.2f;
  sweep.ratio = 3.01f;
  sweep.index = 1.2f;
  sweep.indexDecay = 0.6f;
  sweep.attack = 0.15f;
  sweep.decay = 0.35f;
  sweep.length = 0.8f;
  // Rises one octave, from note 72 to 84, where the lowest sparkles below begin.
  sweep.glide = 12.0f;
  AddFm(sound, sweep);
  // Both draws in the loop share this generator, so reordering or adding draws changes the later
  // notes.
  Rng rng(41);
  static constexpr double kScale[] = {0, 2, 4, 7, 9};
  for (int i = 0; i < 12; ++i) {
    Strike s;
    s.start = 0.04 * i + rng.Range(0.0, 0.02);
    // Integer division lifts the octave after every five notes: bases 84, 96, then 108 for the
    // last two. The bound of Below must match the size of kScale.
    s.frequency = MidiToHz(84.0 + 12.0 * (i / 5) + kScale[rng.Below(5)]);
    s.level = 0.16f;
    s.length = 0.8f;
    AddStrike(sound, s, timbre::kGlass);
  }
  return Finished(std::move(sound), 0.5f);
}

Sound WildMatch() {
  Sound sound(kEffectRate, 1, 2.6);
  AddNoise(sound, {0.0, 0.6f, 0.15f, 0.2f, 0.2f, 500.0f, 2000.0f, 2500.0f, 9000.0f, 0.0f, 51});
  AddRun(sound, 0.0, 0.045, {72.0, 76.0, 79.0, 83.0, 86.0, 88.0, 91.0, 95.0, 98.0}, 0.22f, timbre::kGlass, 1.4f);
  // The chord lands just after the run, whose ninth note starts at 0.36 s.
  AddRun(sound, 0.42, 0.0, {72.0, 79.0, 88.0}, 0.3f, timbre::kBell, 1.8f);
  return Finished(std::move(sound), 0.45f);
}

// A crystal struck with a slow shimmer (two glass voices a hair apart beat gently).
void AddCrystal(Sound& sound, double at, double note, float level) {
  Strike a;
  a.start = at;
  a.frequency = MidiToHz(note);
  a.level = level;
  a.length = 1.6f;
  AddStrike(sound, a, timbre::kGlass);
  // The beat rate is 0.3% of the pitch: note 81 at 880 Hz beats about 2.6 times a second.
  a.frequency *= 1.003;
  // The weaker second voice keeps the beating from cancelling the tone completely.
  a.level *= 0.6f;
  AddStrike(sound, a, timbre::kGlass);
}

Sound GemInsert() {
  Sound sound(kEffectRate, 1, 2.0);
  AddCrystal(sound, 0.0, 81.0, 0.45f);
  AddCrystal(sound, 0.09, 88.0, 0.3f);
  AddRun(sound, 0.16, 0.04, {93.0, 97.0, 100.0}, 0.12f, timbre::kGlass, 0.7f);
  return Finished(std::move(sound), 0.45f);
}

// Four crystals 30 ms apart roll an E major chord before the glass run at 0.2 s.
Sound GemMatch() {
  Sound sound(kEffectRate, 1, 2.4);
  AddCrystal(sound, 0.0, 76.0, 0.35f);
  AddCrystal(sound, 0.03, 80.0, 0.3f);
  AddCrystal(sound, 0.06, 83.0, 0.3f);
  AddCrystal(sound, 0.09, 88.0, 0.25f);
  AddRun(sound, 0.2, 0.05, {92.0, 95.0, 100.0, 104.0}, 0.12f, timbre::kGlass, 0.8f);
  return Finished(std::move(sound), 0.45f);
}

// n indexes kNotes directly, so it must stay within 0 to 3.
Sound GemModeMatch(int n) {
  Sound sound(kEffectRate, 1, 1.2);
  static constexpr double kNotes[] = {88.0, 90.0, 93.0, 95.0};
  AddKnock(sound, 0.0, 1300.0, 0.2f, 600 + static_cast<uint64_t>(n));
  AddCrystal(sound, 0.003, kNotes[n], 0.45f);
  AddCrystal(sound, 0.04, kNotes[n] + 12.0, 0.12f);
  return Finished(std::move(sound), 0.3f, 0.75f);
}

}  // namespace

std::vector<Clip> BuildTileEffects() {
  std::vector<Clip> clips;
  clips.push_back({"tiles/select", Select()});
  clips.push_back({"tiles/blocked", Blocked()});
  // The count is tied to Match: 36 semitone steps plus the four notes of kTop.
  for (int n = 0; n < 40; ++n) clips.push_back({Numbered("tiles/match", n), Match(n)});
  for (int n = 0; n < 4; ++n) clips.push_back({Numbered("tiles/forever", n), Forever(n)});
  for (int n = 0; n < 6; ++n) clips.push_back({Numbered("tiles/impact", n), Impact(n)});
  clips.push_back({"tiles/time_insert", TimeInsert()});
  clips.push_back({"tiles/time_match", TimeMatch()});
  clips.push_back({"tiles/wild_insert", WildInsert()});
  clips.push_back({"tiles/wild_match", WildMatch()});
  clips.push_back({"tiles/gem_insert", GemInsert()});
  clips.push_back({"tiles/gem_match", GemMatch()});
  for (int n = 0; n < 4; ++n) clips.push_back({Numbered("tiles/gem_mode_match", n), GemModeMatch(n)});
  return clips;
}

}  // namespace contentbuilder
