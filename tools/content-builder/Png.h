#pragma once
// PNG encoding of the builder's pictures: 8 bits per channel, an ordered dither against banding
// in the soft gradients.
#include <cstdint>
#include <vector>

#include "Image.h"

namespace contentbuilder {

enum class PngChannels { Rgb, Rgba };

std::vector<uint8_t> EncodePng(const Image& image, PngChannels channels);

}  // namespace contentbuilder
