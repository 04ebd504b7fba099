#pragma once
// Facts read from media files without decoding them whole.
#include <optional>
#include <string_view>
#include <utility>

namespace platform {

// Width and height of a PNG, JPEG or other picture stb_image understands.
std::optional<std::pair<int, int>> ImageSize(std::string_view bytes);
// Length in seconds of a PCM WAV file; none for anything else.
std::optional<float> WavLength(std::string_view bytes);

}  // namespace platform
