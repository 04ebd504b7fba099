/*
 * Takes a picture's dimensions and a sound's length from bytes already in memory, reading headers
 * and chunk sizes without decoding pixels or samples; unsuitable input gives nullopt.
 */
#include "platform/content/MediaInfo.h"

#include <cstdint>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
// Plain C decoding: the SIMD paths need optimised builds to compile (immediates).
#define STBI_NO_SIMD
#include <stb/stb_image.h>

namespace platform {

std::optional<std::pair<int, int>> ImageSize(std::string_view bytes) {
  int w = 0, h = 0, channels = 0;
  // stb_image takes the length as an int, so a larger buffer is turned away before the cast.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
  if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                             &channels)) {
    return std::nullopt;
  }
  return std::make_pair(w, h);
}

std::optional<float> WavLength(std::string_view bytes) {
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    // RIFF numbers are little-endian, so the bytes are gathered from the highest down. The caller
    // must make sure that four bytes exist at the offset.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
  };
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return std::nullopt;
  uint32_t byteRate = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(at, 4);
    const uint32_t size = u32(at + 4);
    const size_t body = at + 8;
    if (id == "fmt " && body + 12 <= bytes.size()) byteRate = u32(body + 8);
    if (id == "data") {
      if (byteRate == 0) return std::nullopt;
      const size_t available = bytes.size() - body;
      // When the chunk claims more than the buffer holds, only the bytes present count: 88200 of
      // them at 44100 per second give 2 seconds.
      return static_cast<float>(std::min<size_t>(size, available)) / static_cast<float>(byteRate);
    }
    if (size > bytes.size() - body) break;
    // Chunks are padded to an even length: a body of 5 bytes moves on by 6.
    at = body + size + (size & 1u);
  }
  return std::nullopt;
}

}  // namespace platform
