#pragma once
// WAV encoding: 16-bit PCM, interleaved channels.
#include <cstdint>
#include <vector>

namespace contentbuilder {

// Samples in -1..1 (values beyond are clamped), `channels` interleaved.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int channels, int sampleRate);

}  // namespace contentbuilder
