/*
 * Composes the background music from chord lists and step patterns and renders it to stereo sound.
 * Each song function fills a Song with tempo, chords, levels and seed; Render walks its bars, adds
 * pad, arpeggio, bass, melody and shaker into one Sound, then applies reverb, offset removal and
 * levelling. BuildMusic collects the results as named clips, with the closing run of the gem bonus
 * built note by note outside Render. Pitches stay MIDI note numbers, shifted by adding semitones,
 * until MidiToHz turns them into frequencies.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "Clips.h"
#include "Rng.h"
#include "Timbres.h"

namespace contentbuilder {
namespace {

enum class Voice { Pluck, Marimba, Bell, Glass };

// Values without a case of their own get the glass partials, so a voice added to the enum sounds
// as glass until it has a case here.
std::span<const Partial> PartialsOf(Voice voice) {
  switch (voice) {
    case Voice::Pluck: return timbre::kPluck;
    case Voice::Marimba: return timbre::kMarimba;
    case Voice::Bell: return timbre::kBell;
    default: return timbre::kGlass;
  }
}

// The notes must not be empty: ToneOf divides by their count.
struct Chord {
  std::vector<double> notes;  // the pad voicing, MIDI notes
  double bass;                // the bass note
};

// A loop: one chord per bar, a pad, an arpeggio over the chord, a bass and a few melody notes.
struct Song {
  // Beats per minute; Render counts four beats to the bar, so 90 gives bars of 2.67 s.
  double bpm = 80.0;
  std::vector<Chord> bars;
  float padLevel = 0.05f;
  float padBrightness = 0.4f;
  int stepsPerBeat = 2;         // arpeggio steps per beat
  std::vector<int> pattern;     // chord tone per step (-1 rests); tones above the chord go up an octave
  Voice arpVoice = Voice::Pluck;
  float arpLevel = 0.12f;
  double arpShift = 12.0;       // arpeggio octave above the pad
  // 0 leaves the bass out, whatever bassBeats holds.
  float bassLevel = 0.0f;
  // Counted from 0 within the bar: 0 and 2 are the first and third beats.
  std::vector<int> bassBeats = {0, 2};
  float melodyChance = 0.0f;    // per beat
  Voice melodyVoice = Voice::Bell;
  float melodyLevel = 0.12f;
  float shakerLevel = 0.0f;     // off-beat shaker
  float reverb = 0.35f;
  uint64_t seed = 1;
  // The progression is played again (each time with the arpeggio turned round every other pass
  // and new melody notes) until the loop lasts at least this long.
  double minimumSeconds = 0.0;
};

// The modes' loops last at least two minutes, so that they do not come round too often.
constexpr double kModeLoopSeconds = 120.0;

// Wraps the index round the chord and climbs an octave for each time round: with notes 62, 66, 69,
// step 4 gives index 1 and one octave, 66 + 12 = 78. The step must not be negative, so rests are
// dropped before the call.
double ToneOf(const Chord& chord, int step) {
  const auto n = static_cast<int>(chord.notes.size());
  return chord.notes[static_cast<size_t>(step % n)] + 12.0 * (step / n);
}

Sound Render(const Song& song) {
  const double beat = 60.0 / song.bpm;
  const double bar = beat * 4.0;
  const double pass = bar * static_cast<double>(song.bars.size());
  // Whole passes only, so that the loop ends where the progression does. Twelve bars at 90 BPM
  // last 32 s, and 120 / 32 = 3.75 gives 4 passes, 128 s. The tiny subtraction keeps a rounding
  // error from adding a pass when the division comes out whole; the lower limit of 1 serves songs
  // without a minimum.
  const auto passes = static_cast<size_t>(std::max(1.0, std::ceil(song.minimumSeconds / pass - 1e-9)));
  Sound sound(kMusicRate, 2, pass * static_cast<double>(passes), true);
  // One generator runs through all the passes, so the melody does not restart with the
  // progression. Adding or dropping a draw changes the random choices after it.
  Rng rng(song.seed);
  std::vector<int> reversed(song.pattern.rbegin(), song.pattern.rend());
  for (size_t played = 0; played < song.bars.size() * passes; ++played) {
    const size_t b = played % song.bars.size();
    // Odd passes play the pattern backwards. The songs with a two-minute minimum all come to four
    // passes, so they end on a reversed pass and begin again on a forward one.
    const std::vector<int>& pattern = (played / song.bars.size()) % 2 == 1 ? reversed : song.pattern;
    const Chord& chord = song.bars[b];
    // Worked out from the bar's number rather than summed up, so rounding errors do not pile up
    // over a long loop.
    const double start = bar * static_cast<double>(played);
    // Spreads the chord from the left towards the right: three notes sit at -0.5, -0.17 and 0.17.
    float pan = -0.5f;
    for (double note : chord.notes) {
      PadNote pad;
      pad.start = start;
      pad.frequency = MidiToHz(note);
      pad.level = song.padLevel;
      pad.length = static_cast<float>(bar);
      // Attack and release are shares of the bar, so the swell keeps its shape at any tempo: with
      // 4 s bars they are 1.2 s and 1.8 s.
      pad.attack = static_cast<float>(bar * 0.3);
      pad.release = static_cast<float>(bar * 0.45);
      pad.pan = pan;
      pad.brightness = song.padBrightness;
      AddPad(sound, pad);
      pan += 1.0f / static_cast<float>(chord.notes.size());
    }
    const int steps = 4 * song.stepsPerBeat;
    // The pattern starts afresh in each bar and repeats if it has fewer entries than the bar has
    // steps; an empty one leaves the arpeggio out.
    for (int s = 0; s < steps && !pattern.empty(); ++s) {
      const int tone = pattern[static_cast<size_t>(s) % pattern.size()];
      if (tone < 0) continue;
      Strike note;
      // The double comes first to keep the division in floating point; s / stepsPerBeat alone
      // would drop the fraction and pile the steps onto the beats.
      note.start = start + beat * s / song.stepsPerBeat;
      note.frequency = MidiToHz(ToneOf(chord, tone) + song.arpShift);
      // A little swing in the dynamics: stronger on the beat.
      note.level = song.arpLevel * (s % song.stepsPerBeat == 0 ? 1.0f : 0.75f);
      note.attack = 0.004f;
      note.length = static_cast<float>(beat * 2.5);
      note.pan = (s % 2 == 0 ? -0.25f : 0.25f);
      AddStrike(sound, note, PartialsOf(song.arpVoice));
    }
    for (int beatIndex : song.bassBeats) {
      if (song.bassLevel <= 0.0f) break;
      Strike bass;
      bass.start = start + beat * beatIndex;
      bass.frequency = MidiToHz(chord.bass);
      bass.level = song.bassLevel;
      bass.attack = 0.01f;
      bass.length = static_cast<float>(beat * 2.2);
      AddStrike(sound, bass, timbre::kBass);
    }
    for (int k = 0; k < 4; ++k) {
      // A skipped beat uses one random number and a played one several, so a new melodyChance
      // reshuffles the whole melody.
      if (rng.Uniform() >= song.melodyChance) continue;
      Strike melody;
      melody.start = start + beat * k + (rng.Uniform() < 0.3 ? beat * 0.5 : 0.0);
      // The extra 1 lets the choice go past the chord, where ToneOf returns its first note an
      // octave up. The 24 semitones lift the melody an octave above the arpeggio's usual shift of
      // 12.
      melody.frequency = MidiToHz(ToneOf(chord, rng.Below(static_cast<int>(chord.notes.size()) + 1)) + 24.0);
      melody.level = song.melodyLevel * static_cast<float>(rng.Range(0.7, 1.0));
      melody.length = static_cast<float>(beat * 3.0);
      melody.pan = static_cast<float>(rng.Range(-0.6, 0.6));
      AddStrike(sound, melody, PartialsOf(song.melodyVoice));
    }
    if (song.shakerLevel > 0.0f) {
      for (int k = 0; k < 8; ++k) {
        // Odd k falls between the beats at full level, even k on a beat at 0.45 of it.
        AddNoise(sound, {start + beat * k * 0.5, 0.06f, song.shakerLevel * (k % 2 == 1 ? 1.0f : 0.45f), 0.004f, 0.02f, 5000.0f, 10000.0f,
                         5000.0f, 10000.0f, 0.3f, rng.Next()});
      }
    }
  }
  // Levelling comes last because the reverb and the offset removal both change the samples it
  // measures.
  AddReverb(sound, song.reverb, 0.85f, 0.45f);
  RemoveDc(sound);
  Normalize(sound, 0.7f);
  return sound;
}

// bassOctaveDown is in semitones. Chords written an octave up pass 36 to keep their bass low: root
// 57 + 12 = 69 gives a bass of 33, the same as root 57 with the default 24.
Chord Triad(double root, std::initializer_list<double> intervals, double bassOctaveDown = 24.0) {
  Chord chord;
  for (double i : intervals) chord.notes.push_back(root + i);
  chord.bass = root - bassOctaveDown;
  return chord;
}

const std::initializer_list<double> kMajor = {0, 4, 7};
const std::initializer_list<double> kMinor = {0, 3, 7};
const std::initializer_list<double> kMajor7 = {0, 4, 7, 11};
const std::initializer_list<double> kMinor7 = {0, 3, 7, 10};

// The collection: warm D major, plucked arpeggios, a bell now and then.
Song Collection() {
  Song song;
  song.minimumSeconds = kModeLoopSeconds;
  song.bpm = 90.0;
  const Chord d = Triad(62, kMajor), a = Triad(57 + 12, kMajor, 36), bm = Triad(59, kMinor), g = Triad(55 + 12, kMajor, 36);
  // The last bar has the notes of a, but its bass at 45 instead of 33, an octave higher.
  song.bars = {d, a, bm, g, d, a, g, a, bm, g, d, {a.notes, 45}};
  song.pattern = {0, 2, 4, 2, 3, 2, 4, 1};
  song.arpVoice = Voice::Pluck;
  song.arpLevel = 0.1f;
  song.bassLevel = 0.22f;
  song.melodyChance = 0.3f;
  song.melodyLevel = 0.07f;
  song.seed = 1001;
  return song;
}

// Endless: A minor with a steady marimba pulse and a light shaker.
Song Endless() {
  Song song;
  song.minimumSeconds = kModeLoopSeconds;
  song.bpm = 92.0;
  const Chord am = Triad(57, kMinor, 24), f = Triad(53 + 12, kMajor, 36), c = Triad(60, kMajor, 24), g = Triad(55 + 12, kMajor, 36),
              e = Triad(52 + 12, kMajor, 36);
  song.bars = {am, f, c, g, am, f, c, g, f, g, e, e};
  song.pattern = {0, 1, 2, 3, 2, 1, 2, 4};
  song.arpVoice = Voice::Marimba;
  song.arpLevel = 0.13f;
  song.bassLevel = 0.24f;
  song.bassBeats = {0, 1, 2, 3};
  song.melodyChance = 0.15f;
  song.melodyLevel = 0.06f;
  song.shakerLevel = 0.02f;
  song.padLevel = 0.04f;
  song.seed = 2002;
  return song;
}

// Relaxation: slow seventh chords, long pads, a few glass notes.
Song Relaxation() {
  Song song;
  song.minimumSeconds = kModeLoopSeconds;
  song.bpm = 60.0;
  // The roots step down from 65 to 55, then a C chord with its root doubled on top leads back to
  // the start.
  song.bars = {Triad(65, kMajor7, 24), Triad(64, kMinor7, 24), Triad(62, kMinor7, 24), Triad(60, kMajor7, 24),
               Triad(58, kMajor7, 24), Triad(57, kMinor7, 24), Triad(55, kMinor7, 24), Triad(60, {0, 4, 7, 12}, 24)};
  song.padLevel = 0.06f;
  song.padBrightness = 0.3f;
  song.stepsPerBeat = 1;
  // With one step per beat, the rests leave notes on the first and third beats only.
  song.pattern = {0, -1, 2, -1};
  song.arpVoice = Voice::Glass;
  song.arpLevel = 0.05f;
  song.bassLevel = 0.16f;
  song.bassBeats = {0};
  song.melodyChance = 0.35f;
  song.melodyVoice = Voice::Glass;
  song.melodyLevel = 0.04f;
  song.reverb = 0.5f;
  song.seed = 3003;
  return song;
}

// Tutorial: a friendly C major with a marimba.
Song Tutorial() {
  Song song;
  song.minimumSeconds = kModeLoopSeconds;
  song.bpm = 92.0;
  const Chord c = Triad(60, kMajor), am = Triad(57 + 12, kMinor, 36), f = Triad(53 + 12, kMajor, 36), g = Triad(55 + 12, kMajor, 36);
  song.bars = {c, am, f, g, c, am, f, g, f, g, c, c};
  // Reversed passes run 2, 1, 2, 3, 2, 1, 2, 0, so the root closes the bar instead of opening it.
  song.pattern = {0, 2, 1, 2, 3, 2, 1, 2};
  song.arpVoice = Voice::Marimba;
  song.arpLevel = 0.12f;
  song.bassLevel = 0.22f;
  song.melodyChance = 0.25f;
  song.melodyLevel = 0.06f;
  song.seed = 4004;
  return song;
}

// Daily challenges: an elegant E flat with bells and plucks.
Song Daily() {
  Song song;
  song.minimumSeconds = kModeLoopSeconds;
  song.bpm = 88.0;
  const Chord eb = Triad(63, kMajor, 24), bb = Triad(58 + 12, kMajor, 36), cm = Triad(60, kMinor, 24), ab = Triad(56 + 12, kMajor, 36),
              fm = Triad(65, kMinor, 36);
  song.bars = {eb, bb, cm, ab, eb, bb, ab, bb, cm, ab, fm, bb};
  song.pattern = {0, 1, 2, 4, 3, 2, 1, 2};
  song.arpVoice = Voice::Pluck;
  song.arpLevel = 0.1f;
  song.bassLevel = 0.2f;
  song.melodyChance = 0.3f;
  song.melodyLevel = 0.07f;
  song.padBrightness = 0.45f;
  song.seed = 5005;
  return song;
}

// The gem bonus: quicker, sparkling sixteenths of glass over a pulsing bass.
Song GemMode() {
  Song song;
  // With no minimum length the eight bars play once, 16 s at this tempo.
  song.bpm = 120.0;
  const Chord e = Triad(64, kMajor, 24), cs = Triad(61 + 12, kMinor, 36), a = Triad(57 + 12, kMajor, 36), b = Triad(59 + 12, kMajor, 36);
  song.bars = {e, cs, a, b, e, cs, a, b};
  song.stepsPerBeat = 4;
  // Sixteen steps at four per beat fill exactly one bar, 0.125 s apart.
  song.pattern = {0, 1, 2, 3, 4, 3, 2, 1, 0, 2, 4, 5, 4, 2, 1, 2};
  song.arpVoice = Voice::Glass;
  song.arpLevel = 0.08f;
  song.arpShift = 12.0;
  song.bassLevel = 0.25f;
  song.bassBeats = {0, 1, 2, 3};
  song.padLevel = 0.045f;
  song.padBrightness = 0.6f;
  song.shakerLevel = 0.025f;
  song.reverb = 0.3f;
  song.seed = 6006;
  return song;
}

// The end of the gem bonus: the sparkle slows and falls away.
Sound GemModeRampDown() {
  Sound sound(kMusicRate, 2, 3.2);
  const double notes[] = {88.0, 85.0, 81.0, 78.0, 76.0, 73.0, 69.0, 64.0};
  double at = 0.0;
  for (size_t i = 0; i < std::size(notes); ++i) {
    Strike s;
    s.start = at;
    s.frequency = MidiToHz(notes[i]);
    // Falls from 0.3 to 0.3 × 0.44 = 0.132 at the eighth note; a fourteenth would get a negative
    // level.
    s.level = 0.3f * (1.0f - 0.08f * static_cast<float>(i));
    s.length = 1.2f;
    s.pan = (i % 2 == 0) ? -0.3f : 0.3f;
    AddStrike(sound, s, timbre::kGlass);
    // The gaps widen from 0.08 s to 0.29 s, so the last note starts at 1.295 s, well inside the
    // 3.2 s of the sound.
    at += 0.08 + 0.035 * static_cast<double>(i);
  }
  PadNote pad;
  pad.frequency = MidiToHz(52.0);
  pad.level = 0.08f;
  pad.length = 0.8f;
  pad.attack = 0.05f;
  pad.release = 1.6f;
  AddPad(sound, pad);
  return Finished(std::move(sound), 0.4f, 0.7f);
}

}  // namespace

// Each song brings its own seed and generator, so changing one leaves the notes of the others as
// they were.
std::vector<Clip> BuildMusic() {
  std::vector<Clip> clips;
  clips.push_back({"music/collection", Render(Collection())});
  clips.push_back({"music/endless", Render(Endless())});
  clips.push_back({"music/relaxation", Render(Relaxation())});
  clips.push_back({"music/tutorial", Render(Tutorial())});
  clips.push_back({"music/daily", Render(Daily())});
  clips.push_back({"tiles/gem_mode_music", Render(GemMode())});
  clips.push_back({"tiles/gem_mode_music_ramp_down", GemModeRampDown()});
  return clips;
}

}  // namespace contentbuilder
