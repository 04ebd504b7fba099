/*
 * Synthesizes sounds into the float buffer of a Sound and then processes that buffer as a whole.
 * The strike, FM, pad and noise generators add to what is already there, so notes may overlap and
 * come in any order. Reverb, DC removal, fades, normalizing and trimming rewrite the mix in place
 * and belong after the notes; normalizing before the reverb would let the added wet signal move
 * the peak again. Samples are interleaved by channel, and the circular flag makes reverb and DC
 * removal treat the sound as a seamless loop.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "Rng.h"

namespace contentbuilder {
namespace {

constexpr double kTau = 6.283185307179586;

// One sine turn in 4096 steps plus a closing entry that repeats the start, so that interpolation
// can read the entry after the last step without wrapping the index.
struct SineTable {
  static constexpr int kSize = 4096;
  std::array<float, kSize + 1> values{};
  SineTable() {
    for (int i = 0; i <= kSize; ++i) values[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTau * i / kSize));
  }
};

const SineTable& Table() {
  // Built on the first call and shared afterwards; oscillators keep a reference into it.
  static const SineTable table;
  return table;
}

// A table-driven sine oscillator with a 32-bit phase: the top bits pick the table entry, the
// rest interpolate.
class Oscillator {
 public:
  Oscillator(double frequency, int rate) { SetFrequency(frequency, rate); }
  void SetFrequency(double frequency, int rate) {
    // One turn is 2^32 phase steps. A frequency of a quarter of the rate gives 0x40000000, so the
    // second sample reads entry 1024, the peak of the sine. The phase is left alone, which lets a
    // glide call this on each sample without a click.
    increment_ = static_cast<uint32_t>(std::llround(frequency / rate * 4294967296.0) & 0xFFFFFFFFll);
  }
  float Next() {
    const auto& v = values_;
    // The top 12 bits select one of 4096 entries and the lower 20 bits, divided by 2^20, are the
    // fraction. The unsigned phase overflows exactly at the end of a turn, so it needs no explicit
    // wrap.
    const uint32_t i = phase_ >> 20;
    const float frac = static_cast<float>(phase_ & 0xFFFFF) * (1.0f / 1048576.0f);
    phase_ += increment_;
    return v[i] + (v[i + 1] - v[i]) * frac;
  }

 private:
  const std::array<float, SineTable::kSize + 1>& values_ = Table().values;
  uint32_t phase_ = 0;
  uint32_t increment_ = 0;
};

// Frames of a duration at the sound's rate.
int64_t FramesOf(const Sound& sound, double seconds) { return static_cast<int64_t>(std::llround(seconds * sound.rate)); }

// A one-pole low-pass coefficient for a cut-off frequency.
float LowPassCoefficient(float cutoff, int rate) {
  // Meant for the update y += c * (x - y). A cut-off of 1000 Hz at a rate of 44100 gives about
  // 0.133. The clamp keeps the cut-off at 10 Hz or more and just under half the rate.
  return 1.0f - static_cast<float>(std::exp(-kTau * std::clamp(cutoff, 10.0f, rate * 0.49f) / rate));
}

// A delay line that feeds its output back through a one-pole low-pass. The delay equals the buffer
// length, which must be at least 1.
class Comb {
 public:
  explicit Comb(size_t length) : buffer_(length, 0.0f) {}
  float Process(float input, float feedback, float damp) {
    const float out = buffer_[at_];
    // A higher damp makes the stored value follow the output more slowly, so high frequencies fade
    // faster with each trip round the loop. The feedback has to stay below 1 for the ring to die
    // away.
    store_ = out * (1.0f - damp) + store_ * damp;
    buffer_[at_] = input + store_ * feedback;
    if (++at_ == buffer_.size()) at_ = 0;
    return out;
  }

 private:
  std::vector<float> buffer_;
  size_t at_ = 0;
  float store_ = 0.0f;
};

// Thickens the echoes by repeating its input at a fixed delay. A single 1 comes out as -1 at once,
// as 1 after one buffer length, then as 0.5, 0.25 and so on.
class AllPass {
 public:
  explicit AllPass(size_t length) : buffer_(length, 0.0f) {}
  float Process(float input) {
    const float delayed = buffer_[at_];
    const float out = delayed - input;
    buffer_[at_] = input + delayed * 0.5f;
    if (++at_ == buffer_.size()) at_ = 0;
    return out;
  }

 private:
  std::vector<float> buffer_;
  size_t at_ = 0;
};

// One channel of the room: eight parallel combs into four all-passes.
class Room {
 public:
  Room(int rate, int spread) {
    static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int kAllPasses[] = {556, 441, 341, 225};
    // The lengths are samples at 44100 Hz, scaled so that the delays last equally long at other
    // rates; at 48000 the first comb gets 1214. The spread lengthens the delays a little, so two
    // rooms with different spreads ring differently.
    const double scale = rate / 44100.0;
    for (int c : kCombs) combs_.emplace_back(static_cast<size_t>((c + spread) * scale));
    for (int a : kAllPasses) allPasses_.emplace_back(static_cast<size_t>((a + spread) * scale));
  }
  float Process(float input, float feedback, float damp) {
    float out = 0.0f;
    for (Comb& comb : combs_) out += comb.Process(input, feedback, damp);
    for (AllPass& pass : allPasses_) out = pass.Process(out);
    return out;
  }

 private:
  std::vector<Comb> combs_;
  std::vector<AllPass> allPasses_;
};

}  // namespace

// The frame count is rounded before multiplying by the channels, so the buffer holds whole frames.
Sound::Sound(int sampleRate, int channelCount, double seconds, bool wraps)
    : rate(sampleRate), channels(channelCount), samples(static_cast<size_t>(std::llround(seconds * sampleRate)) * static_cast<size_t>(channelCount), 0.0f), circular(wraps) {}

// Constant-power panning: the position maps to an angle from 0 to a quarter turn, so the squares
// of both gains add up to 2. The centre gives 1 and 1, hard left gives about 1.414 and 0.
Pan::Pan(float position) {
  const float angle = (std::clamp(position, -1.0f, 1.0f) + 1.0f) * 0.25f * static_cast<float>(kTau) * 0.5f;
  left = std::cos(angle) * 1.41421356f;
  right = std::sin(angle) * 1.41421356f;
}

// Note 69 is 440 Hz and twelve notes double the frequency, so 81 gives 880. Fractions of a note
// work too.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

float Sine(double phase) {
  const double turns = phase - std::floor(phase);
  const double at = turns * SineTable::kSize;
  const auto i = static_cast<size_t>(at);
  const auto frac = static_cast<float>(at - static_cast<double>(i));
  const auto& v = Table().values;
  return v[i] + (v[i + 1] - v[i]) * frac;
}

namespace {

// Adds a rendered mono note into a sound at a frame.
void Mix(Sound& sound, int64_t first, const std::vector<float>& note, size_t used, const Pan& pan) {
  for (size_t i = 0; i < used; ++i) sound.Add(first + static_cast<int64_t>(i), note[i], pan);
}

}  // namespace

// Renders the partials as decaying sines into one mono note, then pans and adds that note once.
// The decay is the time in seconds in which a partial falls to 1/e of its level.
void AddStrike(Sound& sound, const Strike& strike, std::span<const Partial> partials) {
  const int64_t first = FramesOf(sound, strike.start);
  const auto count = static_cast<size_t>(FramesOf(sound, strike.length));
  const double dt = 1.0 / sound.rate;
  // The extra frame keeps the ramp's divisor above zero when the attack is 0.
  const auto attackFrames = static_cast<size_t>(strike.attack * static_cast<float>(sound.rate)) + 1;
  std::vector<float> note(count, 0.0f);
  size_t used = 0;
  for (const Partial& partial : partials) {
    const double frequency = strike.frequency * partial.ratio;
    // Leaves out a partial whose highest pitch would come too close to half the rate, where it
    // would fold back as a false tone. Only an upward glide raises that pitch, so a negative one
    // counts as 0.
    if (frequency * std::pow(2.0, std::max(0.0f, strike.glide) / 12.0) > sound.rate * 0.45) continue;
    Oscillator oscillator(frequency, sound.rate);
    float level = strike.level * partial.level;
    const auto fall = static_cast<float>(std::exp(-dt / partial.decay));
    size_t i = 0;
    // A partial ends once it has dropped to 2e-4, about -74 dB. From level 1 with a decay of 0.5 s
    // that happens after roughly 4.3 s, however long the strike is.
    for (; i < count && level >= 2e-4f; ++i) {
      if (strike.glide != 0.0f) {
        const double t = static_cast<double>(i) * dt;
        // The pitch moves evenly in semitones until glideTime and then holds. With a glide set,
        // glideTime must be above zero.
        oscillator.SetFrequency(frequency * std::pow(2.0, strike.glide * std::min(1.0, t / strike.glideTime) / 12.0), sound.rate);
      }
      const float attack = i < attackFrames ? static_cast<float>(i) / static_cast<float>(attackFrames) : 1.0f;
      note[i] += oscillator.Next() * level * attack;
      level *= fall;
    }
    // Partials end at different frames; the longest one decides how much of the note is mixed in.
    used = std::max(used, i);
  }
  Mix(sound, first, note, used, Pan(strike.pan));
}

// One sine shifts the phase of another. The index has its own decay, so the overtones can fade
// faster or slower than the loudness.
void AddFm(Sound& sound, const FmNote& note) {
  const int64_t first = FramesOf(sound, note.start);
  const int64_t count = FramesOf(sound, note.length);
  const double dt = 1.0 / sound.rate;
  double carrier = 0.0;
  double modulator = 0.0;
  float level = note.level;
  float index = note.index;
  const auto fall = static_cast<float>(std::exp(-dt / note.decay));
  const auto indexFall = static_cast<float>(std::exp(-dt / note.indexDecay));
  const Pan pan(note.pan);
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) * dt;
    const float attack = t < note.attack ? static_cast<float>(t / note.attack) : 1.0f;
    const double bend = note.glide == 0.0f ? 1.0 : std::pow(2.0, note.glide * t / note.length / 12.0);
    const double f = note.frequency * bend;
    // The index is in radians and Sine takes turns, hence the division: an index of 2 swings the
    // phase by about 0.32 turns either way.
    const float value = Sine(carrier + index * Sine(modulator) / kTau);
    sound.Add(first + i, value * level * attack, pan);
    // Both phases are accumulated sample by sample. Computing them as frequency times time would
    // make the phase jump while the glide changes f.
    carrier += f * dt;
    modulator += f * note.ratio * dt;
    level *= fall;
    index *= indexFall;
    if (level < 1e-5f) break;
  }
}

namespace {

constexpr int kWaveSize = 2048;

// The pad's wave for a number of harmonics and a brightness, made once.
const std::vector<float>& PadWave(int harmonics, float brightness) {
  // The key uses the exact brightness, so a slightly different value builds another table.
  // References into a std::map survive later insertions, so a returned table stays valid. The
  // cache has no lock, so pads must be rendered by one thread at a time.
  static std::map<std::pair<int, float>, std::vector<float>> cache;
  auto& table = cache[{harmonics, brightness}];
  if (!table.empty()) return table;
  // A mellow wave: the harmonics fall off fast, none above the band limit.
  std::vector<double> weights;
  // Brightness slows the fall of the harmonics: the second one weighs about 0.27 at brightness 0
  // and 0.47 at brightness 1.
  for (int k = 1; k <= harmonics; ++k) weights.push_back(std::exp(-(k - 1) * (1.1 - brightness) * 0.55) / k);
  table.assign(kWaveSize + 1, 0.0f);
  float peak = 0.0f;
  for (int i = 0; i <= kWaveSize; ++i) {
    double v = 0.0;
    for (int k = 1; k <= harmonics; ++k) v += Sine(static_cast<double>(k * i) / kWaveSize) * weights[static_cast<size_t>(k - 1)];
    table[static_cast<size_t>(i)] = static_cast<float>(v);
    peak = std::max(peak, std::fabs(static_cast<float>(v)));
  }
  // Scaling to a peak of 1 keeps the level independent of how many harmonics went in. It needs at
  // least one harmonic, which AddPad's clamp ensures.
  for (float& v : table) v /= peak;
  return table;
}

}  // namespace

void AddPad(Sound& sound, const PadNote& note) {
  // Keeps the top harmonic below 0.42 of the rate, with 1% spare for the detuned voices. At 44100,
  // a 2000 Hz note gets 9 harmonics and a 440 Hz note reaches the cap of 16.
  const int harmonics = std::clamp(static_cast<int>(sound.rate * 0.42 / (note.frequency * 1.01)), 1, 16);
  const std::vector<float>& table = PadWave(harmonics, note.brightness);
  const int64_t first = FramesOf(sound, note.start);
  const int64_t count = FramesOf(sound, note.length + note.release);
  const double dt = 1.0 / sound.rate;
  static constexpr float kDetune[] = {-0.07f, 0.0f, 0.07f};  // semitones
  static constexpr float kSpread[] = {-0.6f, 0.0f, 0.6f};
  for (int voice = 0; voice < 3; ++voice) {
    const double f = note.frequency * std::pow(2.0, kDetune[voice] / 12.0);
    // The voices start an eighth of a turn apart, so their waves don't line up at the onset.
    auto phase = static_cast<uint32_t>(0x20000000u * static_cast<uint32_t>(voice));
    const auto increment = static_cast<uint32_t>(std::llround(f / sound.rate * 4294967296.0) & 0xFFFFFFFFll);
    // A slow sine of 0.17, 0.23 or 0.29 Hz moves each voice's level between 0.7 and 1.0, so the
    // three drift against each other.
    Oscillator swell(0.17 + 0.06 * voice, sound.rate);
    const Pan pan(std::clamp(note.pan + kSpread[voice], -1.0f, 1.0f));
    const float gain = note.level * (voice == 1 ? 0.8f : 0.6f);
    for (int64_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) * dt;
      float env = 1.0f;
      if (t < note.attack) {
        // The attack follows a squared sine, 0.5 at its middle. The release starts at note.length
        // and falls as a square, 0.25 at its middle, which is why count includes it.
        const float s = Sine(0.25 * t / note.attack);
        env = s * s;
      } else if (t > note.length) {
        const float r = static_cast<float>((t - note.length) / note.release);
        env = r >= 1.0f ? 0.0f : (1.0f - r) * (1.0f - r);
      }
      // The wave has 2048 steps, so 11 bits pick the entry and 21 bits interpolate.
      const uint32_t k = phase >> 21;
      const float frac = static_cast<float>(phase & 0x1FFFFF) * (1.0f / 2097152.0f);
      const float w = table[k] + (table[k + 1] - table[k]) * frac;
      sound.Add(first + i, w * env * (0.85f + 0.15f * swell.Next()) * gain, pan);
      phase += increment;
    }
  }
}

void AddNoise(Sound& sound, const NoiseBurst& burst) {
  Rng rng(burst.seed);
  const int64_t first = FramesOf(sound, burst.start);
  const int64_t count = FramesOf(sound, burst.length);
  const double dt = 1.0 / sound.rate;
  float low1 = 0.0f, low2 = 0.0f, high1 = 0.0f, high2 = 0.0f;
  const auto fall = static_cast<float>(std::exp(-dt / burst.decay));
  float level = burst.level;
  const Pan pan(burst.pan);
  for (int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) * dt;
    const float progress = static_cast<float>(i) / static_cast<float>(std::max<int64_t>(count, 1));
    // Both band edges move in a straight line over the burst. The coefficients are recomputed per
    // frame while the filter states carry on, so the sweep stays smooth.
    const float highCut = burst.highCut + (burst.highCutEnd - burst.highCut) * progress;
    const float lowCut = burst.lowCut + (burst.lowCutEnd - burst.lowCut) * progress;
    const float a = LowPassCoefficient(highCut, sound.rate);
    const float b = LowPassCoefficient(lowCut, sound.rate);
    const float white = rng.Signed();
    // Two low-passes for the top of the band; subtracting a two-stage low-pass cuts the bottom.
    low1 += a * (white - low1);
    low2 += a * (low1 - low2);
    high1 += b * (low2 - high1);
    high2 += b * (high1 - high2);
    const float band = low2 - high2;
    // The decay begins only after the attack, which ramps up to burst.level, so the two parts join
    // without a step.
    float env = level;
    if (t < burst.attack) {
      env = burst.level * static_cast<float>(t / burst.attack);
    } else {
      level *= fall;
    }
    sound.Add(first + i, band * env, pan);
  }
}

// Adds the rooms' output on top of the unchanged dry signal. The buffer isn't lengthened, so a
// sound that doesn't loop needs silence at its end for the tail to ring out.
void AddReverb(Sound& sound, float wet, float roomSize, float damping) {
  const size_t frames = sound.Frames();
  if (frames == 0) return;
  Room left(sound.rate, 0);
  Room right(sound.rate, 23);
  // A room size from 0 to 1 maps to a feedback of 0.7 to 0.98, below 1 so that the combs decay.
  const float feedback = roomSize * 0.28f + 0.7f;
  const float damp = damping * 0.4f;
  const std::vector<float> dry = sound.samples;
  // Both rooms hear the same mono mix; the stereo width comes from their different delays. The
  // factor 0.03 offsets the gain of eight resonating combs added together.
  auto input = [&](size_t i) { return (sound.channels == 1 ? dry[i] : (dry[i * 2] + dry[i * 2 + 1]) * 0.5f) * 0.03f; };
  if (sound.circular) {
    // Prime the room with the end of the loop (long enough for its ring to die away), so the
    // start hears the tail of the end.
    const size_t prime = std::min(frames, static_cast<size_t>(sound.rate) * 8);
    for (size_t i = frames - prime; i < frames; ++i) {
      left.Process(input(i), feedback, damp);
      right.Process(input(i), feedback, damp);
    }
  }
  for (size_t i = 0; i < frames; ++i) {
    const float l = left.Process(input(i), feedback, damp);
    const float r = right.Process(input(i), feedback, damp);
    if (sound.channels == 1) {
      sound.samples[i] = dry[i] + wet * (l + r) * 0.5f;
    } else {
      sound.samples[i * 2] = dry[i * 2] + wet * l;
      sound.samples[i * 2 + 1] = dry[i * 2 + 1] + wet * r;
    }
  }
}

void RemoveDc(Sound& sound) {
  const auto channels = static_cast<size_t>(sound.channels);
  for (size_t c = 0; c < channels; ++c) {
    // A loop gets its mean subtracted, which shifts all samples equally and leaves the join
    // intact; a filter starting from zero would treat the start differently from the end.
    if (sound.circular) {
      double sum = 0.0;
      for (size_t i = c; i < sound.samples.size(); i += channels) sum += sound.samples[i];
      const auto mean = static_cast<float>(sum / static_cast<double>(sound.Frames()));
      for (size_t i = c; i < sound.samples.size(); i += channels) sound.samples[i] -= mean;
    } else {
      // A first-order high-pass at about 15 Hz.
      const float r = 1.0f - static_cast<float>(kTau * 15.0 / sound.rate);
      float previousIn = 0.0f, previousOut = 0.0f;
      for (size_t i = c; i < sound.samples.size(); i += channels) {
        const float out = sound.samples[i] - previousIn + r * previousOut;
        // The input must be saved before the sample is overwritten, because the next step needs
        // the unfiltered value.
        previousIn = sound.samples[i];
        previousOut = out;
        sound.samples[i] = out;
      }
    }
  }
}

// Linear ramps that bring the first and last frame to exactly zero. A fade longer than the sound
// is cut to its length, and a fade of zero frames skips its loop, so nothing divides by zero. On a
// loop this would leave a dip at the join.
void FadeEdges(Sound& sound, float fadeIn, float fadeOut) {
  const size_t frames = sound.Frames();
  const auto channels = static_cast<size_t>(sound.channels);
  const auto in = std::min(frames, static_cast<size_t>(fadeIn * static_cast<float>(sound.rate)));
  const auto out = std::min(frames, static_cast<size_t>(fadeOut * static_cast<float>(sound.rate)));
  for (size_t i = 0; i < in; ++i) {
    for (size_t c = 0; c < channels; ++c) sound.samples[i * channels + c] *= static_cast<float>(i) / static_cast<float>(in);
  }
  for (size_t i = 0; i < out; ++i) {
    const size_t frame = frames - 1 - i;
    for (size_t c = 0; c < channels; ++c) sound.samples[frame * channels + c] *= static_cast<float>(i) / static_cast<float>(out);
  }
}

void Normalize(Sound& sound, float peak) {
  float highest = 0.0f;
  for (float s : sound.samples) highest = std::max(highest, std::fabs(s));
  // Silence has no peak to scale by and stays as it is. One factor for all channels preserves the
  // stereo balance.
  if (highest <= 0.0f) return;
  const float scale = peak / highest;
  for (float& s : sound.samples) s *= scale;
}

// Shortens only the end. The threshold is a fraction of the loudest sample: 0.001 with a peak of
// 0.8 cuts after the last sample above 0.0008.
void TrimSilence(Sound& sound, float threshold, float tail) {
  const auto channels = static_cast<size_t>(sound.channels);
  float highest = 0.0f;
  for (float s : sound.samples) highest = std::max(highest, std::fabs(s));
  size_t last = 0;
  for (size_t i = 0; i < sound.samples.size(); ++i) {
    if (std::fabs(sound.samples[i]) > threshold * highest) last = i / channels;
  }
  // The tail can't extend the sound beyond its present length. In a silent sound nothing passes
  // the threshold, so at most one frame plus the tail remains.
  const size_t keep = std::min(sound.Frames(), last + 1 + static_cast<size_t>(tail * static_cast<float>(sound.rate)));
  sound.samples.resize(keep * channels);
}

}  // namespace contentbuilder
