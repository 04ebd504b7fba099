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
// Length in seconds of an Ogg Vorbis file: the last page's sample position over the rate in the
// first page's identification header; none for anything else (or a stream without an end).
std::optional<float> OggVorbisLength(std::string_view bytes);
// WavLength, else OggVorbisLength.
std::optional<float> SoundLength(std::string_view bytes);

}  // namespace platform
