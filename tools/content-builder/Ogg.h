#pragma once
// Ogg Vorbis encoding, for the long music loops (a two-minute stereo loop is some 20 MB as PCM,
// about 1.5 MB as Vorbis). Deterministic: the same samples give the same bytes.
#include <cstdint>
#include <vector>

namespace contentbuilder {

// Samples in -1..1, `channels` interleaved; `quality` from -0.1 (smallest) to 1 (best).
// Throws std::runtime_error when the encoder refuses the settings.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int channels, int sampleRate, float quality = 0.4f);

}  // namespace contentbuilder
