#pragma once
// The building blocks of the sounds: a sample buffer that can wrap around (for loops),
// oscillators with partials and frequency modulation, envelopes, noise with filters, a room
// reverb, and the finishing steps (fades, DC removal, peak normalising).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace contentbuilder {

inline constexpr int kEffectRate = 44100;
inline constexpr int kMusicRate = 44100;

// Interleaved samples, mono or stereo.
struct Sound {
  int rate = kEffectRate;
  int channels = 1;
  std::vector<float> samples;
  // Loops wrap: notes running past the end continue at the start.
  bool circular = false;

  Sound(int sampleRate, int channelCount, double seconds, bool wraps = false);
  size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
  double Seconds() const { return static_cast<double>(Frames()) / rate; }
  // Adds a sample at a frame with the channel gains of a pan position.
  void Add(int64_t frame, float value, const struct Pan& pan);
};

// Equal-power channel gains of a pan position (-1 left .. 1 right).
struct Pan {
  float left = 1.0f;
  float right = 1.0f;
  explicit Pan(float position = 0.0f);
};

inline void Sound::Add(int64_t frame, float value, const Pan& pan) {
  const auto frames = static_cast<int64_t>(samples.size()) / channels;
  if (frame < 0 || frame >= frames) {
    if (!circular || frames == 0) return;
    frame %= frames;
    if (frame < 0) frame += frames;
  }
  if (channels == 1) {
    samples[static_cast<size_t>(frame)] += value;
    return;
  }
  samples[static_cast<size_t>(frame) * 2] += value * pan.left;
  samples[static_cast<size_t>(frame) * 2 + 1] += value * pan.right;
}

double MidiToHz(double note);

// A sine from a table (fast enough for thousands of notes).
float Sine(double phase);  // phase in turns

// One partial of a struck or plucked tone: frequency ratio, level and decay time (seconds).
struct Partial {
  float ratio;
  float level;
  float decay;
};

struct Strike {
  double start = 0.0;     // seconds
  double frequency = 440.0;
  float level = 0.5f;
  float attack = 0.002f;  // seconds
  float length = 2.0f;    // seconds rendered
  float pan = 0.0f;
  float glide = 0.0f;     // pitch change over the note, in semitones
  float glideTime = 0.1f;
};
// A note of partials with exponential decays: bells, marimbas, plucks, clacks.
void AddStrike(Sound& sound, const Strike& strike, std::span<const Partial> partials);

struct FmNote {
  double start = 0.0;
  double frequency = 440.0;
  float level = 0.4f;
  float ratio = 2.0f;      // modulator frequency / carrier frequency
  float index = 2.0f;      // modulation depth at the start
  float indexDecay = 0.3f; // seconds for the depth to fall by e
  float attack = 0.005f;
  float decay = 0.6f;      // seconds for the level to fall by e
  float length = 1.5f;
  float pan = 0.0f;
  float glide = 0.0f;      // semitones over the note
};
void AddFm(Sound& sound, const FmNote& note);

// A soft sustained chord tone: detuned voices of a mellow band-limited wave with a slow swell.
struct PadNote {
  double start = 0.0;
  double frequency = 220.0;
  float level = 0.15f;
  float length = 4.0f;   // held time, seconds
  float attack = 0.8f;
  float release = 1.5f;
  float pan = 0.0f;
  float brightness = 0.5f;  // 0 dark .. 1 bright
};
void AddPad(Sound& sound, const PadNote& note);

struct NoiseBurst {
  double start = 0.0;
  float length = 0.3f;
  float level = 0.3f;
  float attack = 0.01f;
  float decay = 0.1f;      // seconds for the level to fall by e after the attack
  float lowCut = 200.0f;   // band of the filtered noise (Hz), swept from the first to the second pair
  float highCut = 4000.0f;
  float lowCutEnd = 200.0f;
  float highCutEnd = 4000.0f;
  float pan = 0.0f;
  uint64_t seed = 1;
};
void AddNoise(Sound& sound, const NoiseBurst& burst);

// A stereo room (mono sounds get a mono sum of it). For circular sounds the room first hears the
// end of the loop, so the tail of the end rings on into the start.
void AddReverb(Sound& sound, float wet, float roomSize = 0.8f, float damping = 0.4f);
// Removes any constant offset (the mean, for loops; a gentle high-pass otherwise).
void RemoveDc(Sound& sound);
// Short fades at both ends so one-shots never start or stop with a click.
void FadeEdges(Sound& sound, float fadeIn = 0.002f, float fadeOut = 0.02f);
// Scales to the given peak.
void Normalize(Sound& sound, float peak);
// Trims trailing near-silence (one-shots only), keeping `tail` seconds after the last sound.
void TrimSilence(Sound& sound, float threshold = 0.0008f, float tail = 0.05f);

}  // namespace contentbuilder
