/*
 * Synthesises the one-shot sounds of the game flow, the star meter and the daily screens from
 * notes and noise. Each generator creates an empty buffer, adds strikes, FM notes, pads and noise
 * bursts at start times in seconds, and hands the result to Finished for reverb, trimming, fades
 * and the final peak. Because the peak is set at the end, the levels inside a generator matter
 * relative to one another, not as loudness. Random details come from local generators with fixed
 * seeds, so the clips share no state and one can change without altering the others.
 */
#include <cmath>

#include "Clips.h"
#include "Rng.h"
#include "Timbres.h"

namespace contentbuilder {
namespace {

template <size_t N>
void AddNotes(Sound& sound, double start, double step, std::initializer_list<double> notes, float level, const std::array<Partial, N>& partials,
              float length = 1.2f, float pan = 0.0f) {
  int i = 0;
  for (double note : notes) {
    // Note i starts at start + step * i, so a step of 0 turns the list into a chord. Notes are
    // MIDI numbers, where 12 is an octave; Strike fields that are not set here keep their
    // defaults.
    Strike s;
    s.start = start + step * i++;
    s.frequency = MidiToHz(note);
    s.level = level;
    s.length = length;
    s.pan = pan;
    AddStrike(sound, s, partials);
  }
}

void AddChordPad(Sound& sound, double start, std::initializer_list<double> notes, float level, float length, float brightness = 0.4f) {
  // The notes are spread from left to right in list order: a triad sits at -0.4, -0.1 and 0.2, and
  // the four-note chord in WinMusic ends at 0.5.
  float pan = -0.4f;
  for (double note : notes) {
    PadNote pad;
    pad.start = start;
    pad.frequency = MidiToHz(note);
    pad.level = level;
    pad.length = length;
    pad.attack = 0.15f;
    pad.release = 1.2f;
    pad.pan = pan;
    pad.brightness = brightness;
    AddPad(sound, pad);
    pan += 0.3f;
  }
}

Sound Rotation() {
  Sound sound(kEffectRate, 1, 0.7);
  AddNoise(sound, {0.0, 0.45f, 0.4f, 0.15f, 0.12f, 250.0f, 700.0f, 700.0f, 2200.0f, 0.0f, 61});
  return Finished(std::move(sound), 0.1f, 0.6f);
}

Sound Reshuffle() {
  // The buffer is deliberately longer than the sound to leave room for the ring and the reverb;
  // Finished cuts the silent rest.
  Sound sound(kEffectRate, 1, 1.6);
  AddNoise(sound, {0.0, 0.9f, 0.25f, 0.3f, 0.3f, 300.0f, 1200.0f, 600.0f, 3000.0f, 0.0f, 71});
  Rng rng(72);
  for (int i = 0; i < 14; ++i) {
    Strike clack;
    // The jitter of up to 0.03 s is smaller than the 0.06 s step, so the clacks keep their order.
    // The last one, i = 13, starts between 0.83 and 0.86 s. Start, pitch and level draw from one
    // sequence, so reordering these calls changes the clip.
    clack.start = 0.05 + 0.06 * i + rng.Range(0.0, 0.03);
    clack.frequency = rng.Range(800.0, 1400.0);
    clack.level = static_cast<float>(rng.Range(0.15, 0.35));
    clack.attack = 0.0005f;
    clack.length = 0.1f;
    AddStrike(sound, clack, timbre::kCeramic);
  }
  return Finished(std::move(sound), 0.2f, 0.7f);
}

Sound Pause() {
  Sound sound(kEffectRate, 1, 1.2);
  // Pause falls from 79 to 72 and Resume plays the same two notes rising; keep timing, level and
  // reverb alike in both so that they are heard as a pair.
  AddNotes(sound, 0.0, 0.11, {79.0, 72.0}, 0.4f, timbre::kMarimba, 0.6f);
  return Finished(std::move(sound), 0.25f, 0.65f);
}

Sound Resume() {
  Sound sound(kEffectRate, 1, 1.2);
  AddNotes(sound, 0.0, 0.11, {72.0, 79.0}, 0.4f, timbre::kMarimba, 0.6f);
  return Finished(std::move(sound), 0.25f, 0.65f);
}

Sound CountdownTick() {
  Sound sound(kEffectRate, 1, 0.25);
  Strike tick;
  tick.frequency = 1180.0;
  tick.level = 0.6f;
  tick.attack = 0.0005f;
  tick.length = 0.12f;
  AddStrike(sound, tick, timbre::kWood);
  return Finished(std::move(sound), 0.05f, 0.7f);
}

Sound TimeUp() {
  Sound sound(kEffectRate, 1, 3.0);
  AddNotes(sound, 0.0, 0.22, {79.0, 76.0, 72.0}, 0.4f, timbre::kBell, 1.6f);
  FmNote gong;
  // The bells start at 0, 0.22 and 0.44 s, which puts the gong on the next step of the same pulse.
  gong.start = 0.66;
  gong.frequency = MidiToHz(48.0);
  gong.level = 0.35f;
  // A modulator ratio that is not a whole number gives inharmonic overtones, hence the metallic
  // colour.
  gong.ratio = 1.41f;
  gong.index = 2.5f;
  gong.indexDecay = 0.5f;
  gong.attack = 0.01f;
  gong.decay = 0.8f;
  gong.length = 2.2f;
  AddFm(sound, gong);
  return Finished(std::move(sound), 0.35f);
}

Sound TimeAdded() {
  Sound sound(kEffectRate, 1, 1.6);
  // Six notes 0.06 s apart run together as a shimmer; the last starts at 0.30 s while the first
  // are still ringing.
  AddNotes(sound, 0.0, 0.06, {79.0, 83.0, 86.0, 91.0, 95.0, 98.0}, 0.22f, timbre::kGlass, 0.9f);
  AddNoise(sound, {0.0, 0.5f, 0.08f, 0.2f, 0.2f, 2000.0f, 6000.0f, 4000.0f, 12000.0f, 0.0f, 81});
  return Finished(std::move(sound), 0.4f, 0.7f);
}

Sound ChainLoss() {
  Sound sound(kEffectRate, 1, 1.0);
  FmNote fall;
  fall.frequency = MidiToHz(74.0);
  fall.level = 0.4f;
  fall.ratio = 1.0f;
  fall.index = 0.8f;
  fall.indexDecay = 0.4f;
  fall.attack = 0.01f;
  fall.decay = 0.3f;
  fall.length = 0.7f;
  fall.glide = -9.0f;
  AddFm(sound, fall);
  return Finished(std::move(sound), 0.25f, 0.6f);
}

Sound ProgressBar() {
  Sound sound(kEffectRate, 1, 1.4);
  FmNote rise;
  rise.frequency = MidiToHz(67.0);
  rise.level = 0.25f;
  rise.ratio = 2.0f;
  rise.index = 0.6f;
  rise.indexDecay = 1.0f;
  rise.attack = 0.08f;
  rise.decay = 0.6f;
  rise.length = 0.8f;
  rise.glide = 12.0f;
  AddFm(sound, rise);
  // The bell enters at 0.75 s, just before the 0.8 s rise is over, so no gap opens between them.
  // Its note 91 is two octaves above the starting note 67.
  AddNotes(sound, 0.75, 0.0, {91.0}, 0.3f, timbre::kBell, 0.8f);
  return Finished(std::move(sound), 0.3f, 0.65f);
}

// Five seconds of fanfare for a won game: a rising arpeggio over warm chords and a final bell
// chord.
Sound WinMusic() {
  Sound sound(kMusicRate, 2, 6.5);
  // Each chord's length reaches exactly to the start of the next: 0 + 1.6, 1.6 + 1.0, 2.6 + 0.8 =
  // 3.4. When one chord moves, change its neighbour's length as well.
  AddChordPad(sound, 0.0, {60.0, 64.0, 67.0}, 0.08f, 1.6f, 0.5f);
  AddChordPad(sound, 1.6, {65.0, 69.0, 72.0}, 0.08f, 1.0f, 0.5f);
  AddChordPad(sound, 2.6, {67.0, 71.0, 74.0}, 0.08f, 0.8f, 0.5f);
  AddChordPad(sound, 3.4, {60.0, 64.0, 67.0, 72.0}, 0.09f, 1.6f, 0.55f);
  // Eight notes at 0.2 s steps fill 0 to 1.4 s, and the second run continues at 1.6 s without
  // breaking the pulse. The two runs lean to opposite sides.
  AddNotes(sound, 0.0, 0.2, {72.0, 76.0, 79.0, 84.0, 79.0, 84.0, 88.0, 91.0}, 0.35f, timbre::kMarimba, 0.8f, -0.2f);
  AddNotes(sound, 1.6, 0.2, {77.0, 81.0, 84.0, 89.0, 79.0, 83.0, 86.0, 91.0}, 0.3f, timbre::kMarimba, 0.8f, 0.2f);
  AddNotes(sound, 3.4, 0.0, {84.0, 88.0, 91.0, 96.0}, 0.3f, timbre::kBell, 2.5f);
  AddNotes(sound, 3.4, 0.0, {48.0}, 0.5f, timbre::kBass, 2.5f);
  AddNotes(sound, 0.0, 0.8, {48.0, 53.0, 55.0, 55.0}, 0.45f, timbre::kBass, 0.8f);
  return Finished(std::move(sound), 0.3f, 0.75f);
}

Sound Fireworks() {
  Sound sound(kEffectRate, 1, 4.5);
  Rng rng(91);
  for (int burst = 0; burst < 5; ++burst) {
    // Bursts are 0.7 s apart with up to 0.2 s of jitter, so neighbouring ones lie 0.5 to 0.9 s
    // apart. The last starts by 3.1 s and its latest pop by 4.15 s, inside the 4.5 s buffer; more
    // bursts need a longer one.
    const double at = 0.1 + 0.7 * burst + rng.Range(0.0, 0.2);
    // The bang: a low thump and a noise crack.
    FmNote thump;
    thump.start = at;
    thump.frequency = rng.Range(70.0, 100.0);
    thump.level = 0.5f;
    thump.ratio = 1.0f;
    thump.index = 1.0f;
    thump.indexDecay = 0.05f;
    thump.attack = 0.002f;
    thump.decay = 0.12f;
    thump.length = 0.5f;
    thump.glide = -5.0f;
    AddFm(sound, thump);
    // The last value changes with the burst so that the cracks do not repeat the same noise.
    AddNoise(sound, {at, 0.4f, 0.45f, 0.001f, 0.06f, 300.0f, 5000.0f, 200.0f, 2500.0f, 0.0f, 92 + static_cast<uint64_t>(burst)});
    // The crackle: tiny pops spreading out after it.
    for (int i = 0; i < 26; ++i) {
      const double t = at + 0.15 + rng.Range(0.0, 0.9);
      // Range and Next both draw from rng inside the braces. A braced list is evaluated from left
      // to right, so the result is defined; as plain function arguments the order would be open.
      AddNoise(sound, {t, 0.012f, static_cast<float>(rng.Range(0.05, 0.2)), 0.0005f, 0.003f, 2000.0f, 9000.0f, 2000.0f, 9000.0f, 0.0f, rng.Next()});
    }
  }
  return Finished(std::move(sound), 0.45f, 0.75f);
}

Sound TimeInABottle() {
  Sound sound(kEffectRate, 1, 2.0);
  FmNote pop;
  pop.frequency = 320.0;
  pop.level = 0.4f;
  pop.ratio = 1.0f;
  pop.index = 1.5f;
  pop.indexDecay = 0.03f;
  pop.attack = 0.002f;
  pop.decay = 0.05f;
  pop.length = 0.2f;
  pop.glide = 7.0f;
  AddFm(sound, pop);
  // The notes wait until 0.12 s so that the short pop is heard by itself first.
  AddNotes(sound, 0.12, 0.07, {84.0, 88.0, 91.0, 96.0, 100.0, 103.0}, 0.2f, timbre::kGlass, 1.0f);
  return Finished(std::move(sound), 0.45f, 0.7f);
}

Sound GameOverScreen() {
  Sound sound(kMusicRate, 2, 3.5);
  AddChordPad(sound, 0.0, {53.0, 57.0, 60.0}, 0.07f, 0.9f);
  AddChordPad(sound, 0.9, {55.0, 60.0, 64.0}, 0.07f, 1.2f);
  // The fourth note starts at 0.9 s, together with the second chord, so tune and harmony arrive at
  // the same moment.
  AddNotes(sound, 0.0, 0.3, {72.0, 69.0, 67.0, 72.0}, 0.3f, timbre::kBell, 1.6f);
  return Finished(std::move(sound), 0.35f, 0.7f);
}

Sound TutorialComplete() {
  Sound sound(kMusicRate, 2, 3.0);
  AddNotes(sound, 0.0, 0.12, {72.0, 76.0, 79.0, 84.0}, 0.35f, timbre::kMarimba, 0.7f);
  AddNotes(sound, 0.5, 0.0, {76.0, 79.0, 84.0, 88.0}, 0.25f, timbre::kBell, 2.0f);
  // The pad starts 0.05 s before the bell chord because its attack of 0.15 s needs time to swell.
  AddChordPad(sound, 0.45, {60.0, 64.0, 67.0}, 0.07f, 1.0f, 0.5f);
  return Finished(std::move(sound), 0.35f, 0.75f);
}

Sound StarPop(int n) {
  Sound sound(kEffectRate, 1, 1.4);
  FmNote pop;
  // The pops climb with the star number: 620, 740 and 860 Hz.
  pop.frequency = 500.0 + 120.0 * n;
  pop.level = 0.35f;
  pop.ratio = 1.0f;
  pop.index = 2.0f;
  pop.indexDecay = 0.02f;
  pop.attack = 0.001f;
  pop.decay = 0.04f;
  pop.length = 0.15f;
  pop.glide = 12.0f;
  AddFm(sound, pop);
  static constexpr double kNotes[] = {84.0, 88.0, 91.0};
  // n must be 1 to 3, the range BuildGameEffects passes, as it indexes the table directly. The
  // glass note below doubles the bell an octave higher and much quieter.
  AddNotes(sound, 0.02, 0.0, {kNotes[n - 1]}, 0.45f, timbre::kBell, 1.2f);
  AddNotes(sound, 0.06, 0.0, {kNotes[n - 1] + 12.0}, 0.12f, timbre::kGlass, 0.8f);
  return Finished(std::move(sound), 0.35f, 0.75f);
}

Sound StarFallsOffMeter() {
  Sound sound(kEffectRate, 1, 1.4);
  FmNote whistle;
  whistle.frequency = 1500.0;
  whistle.level = 0.3f;
  whistle.ratio = 1.0f;
  whistle.index = 0.3f;
  whistle.indexDecay = 1.0f;
  whistle.attack = 0.02f;
  whistle.decay = 0.6f;
  whistle.length = 0.75f;
  whistle.glide = -22.0f;
  AddFm(sound, whistle);
  FmNote thud;
  // The thud lands at 0.72 s, while the 0.75 s whistle is just ending, so the fall runs straight
  // into the impact.
  thud.start = 0.72;
  thud.frequency = 110.0;
  thud.level = 0.4f;
  thud.ratio = 1.0f;
  thud.index = 1.2f;
  thud.indexDecay = 0.04f;
  thud.decay = 0.08f;
  thud.length = 0.3f;
  AddFm(sound, thud);
  return Finished(std::move(sound), 0.25f, 0.65f);
}

Sound TowerWind() {
  Sound sound(kEffectRate, 1, 4.0);
  // Gusts: overlapping bands of noise, each with its own swell.
  for (int i = 0; i < 3; ++i) {
    // The layers start at 250, 400 and 550 Hz and enter 0.6 s apart; the other band limits are
    // multiples of low, so a whole layer moves with this one value.
    const float low = 250.0f + 150.0f * static_cast<float>(i);
    AddNoise(sound, {0.6 * i, 3.0f, 0.35f, 1.2f, 1.1f, low, low * 2.5f, low * 1.4f, low * 3.5f, 0.0f, 101 + static_cast<uint64_t>(i)});
  }
  return Finished(std::move(sound), 0.3f, 0.6f);
}

Sound Fail() {
  Sound sound(kEffectRate, 1, 2.0);
  const double notes[] = {64.0, 63.0, 62.0};
  for (int i = 0; i < 3; ++i) {
    FmNote wah;
    wah.start = 0.28 * i;
    wah.frequency = MidiToHz(notes[i]);
    wah.level = 0.35f;
    wah.ratio = 1.0f;
    wah.index = 1.8f;
    wah.indexDecay = 0.25f;
    wah.attack = 0.04f;
    // The last of the three falling semitones is held longer and sags in pitch. The first two last
    // 0.3 s at a spacing of 0.28 s, so they just touch.
    wah.decay = i == 2 ? 0.6f : 0.25f;
    wah.length = i == 2 ? 1.0f : 0.3f;
    wah.glide = i == 2 ? -1.5f : 0.0f;
    AddFm(sound, wah);
  }
  return Finished(std::move(sound), 0.3f, 0.65f);
}

}  // namespace

std::vector<Clip> BuildGameEffects() {
  std::vector<Clip> clips;
  clips.push_back({"common/rotation", Rotation()});
  clips.push_back({"common/reshuffle", Reshuffle()});
  clips.push_back({"common/pause", Pause()});
  clips.push_back({"common/resume", Resume()});
  clips.push_back({"common/countdown_tick", CountdownTick()});
  clips.push_back({"common/time_up", TimeUp()});
  clips.push_back({"common/time_added", TimeAdded()});
  clips.push_back({"common/chain_loss", ChainLoss()});
  clips.push_back({"common/progress_bar", ProgressBar()});
  clips.push_back({"common/win_music", WinMusic()});
  clips.push_back({"common/win_fireworks", Fireworks()});
  clips.push_back({"common/time_in_a_bottle", TimeInABottle()});
  clips.push_back({"common/game_over_screen", GameOverScreen()});
  clips.push_back({"common/tutorial_complete", TutorialComplete()});
  // The number is part of the path, giving collection/star_pop_1 to star_pop_3. Changing a path
  // here changes where the clip is written.
  for (int n = 1; n <= 3; ++n) clips.push_back({"collection/star_pop_" + std::to_string(n), StarPop(n)});
  clips.push_back({"collection/star_falls_off_meter", StarFallsOffMeter()});
  clips.push_back({"daily/tower_wind", TowerWind()});
  clips.push_back({"daily/fail", Fail()});
  return clips;
}

}  // namespace contentbuilder
