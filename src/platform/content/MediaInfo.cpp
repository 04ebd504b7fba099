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

std::optional<float> OggVorbisLength(std::string_view bytes) {
  auto le = [&](size_t at, int count) {
    uint64_t v = 0;
    for (int i = count - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
  };
  // A page: "OggS", version 0, flags, granule position (8), serial (4), sequence (4), checksum
  // (4), the number of segments, the segment table, then the body.
  constexpr size_t kPageHeader = 27;
  if (bytes.size() < kPageHeader || bytes.substr(0, 4) != "OggS" || bytes[4] != 0) return std::nullopt;
  const size_t segments = static_cast<uint8_t>(bytes[26]);
  const size_t body = kPageHeader + segments;
  // The identification header: packet type 1, "vorbis", version (4), channels (1), rate (4).
  if (body + 16 > bytes.size() || bytes[body] != 1 || bytes.substr(body + 1, 6) != "vorbis") return std::nullopt;
  const uint64_t rate = le(body + 12, 4);
  if (rate == 0) return std::nullopt;
  // Page after page to the last whole one: its sample position is the stream's length. A page
  // whose position is all ones ends no packet and tells nothing.
  std::optional<uint64_t> position;
  for (size_t at = 0; at + kPageHeader <= bytes.size() && bytes.substr(at, 4) == "OggS";) {
    const size_t count = static_cast<uint8_t>(bytes[at + 26]);
    if (at + kPageHeader + count > bytes.size()) break;
    size_t length = 0;
    for (size_t k = 0; k < count; ++k) length += static_cast<uint8_t>(bytes[at + kPageHeader + k]);
    const size_t next = at + kPageHeader + count + length;
    if (next > bytes.size()) break;
    if (const uint64_t granule = le(at + 6, 8); granule != ~uint64_t{0}) position = granule;
    at = next;
  }
  if (!position || *position > (uint64_t{1} << 53)) return std::nullopt;
  const uint64_t granule = *position;
  return static_cast<float>(static_cast<double>(granule) / static_cast<double>(rate));
}

std::optional<float> SoundLength(std::string_view bytes) {
  if (auto wav = WavLength(bytes)) return wav;
  return OggVorbisLength(bytes);
}

}  // namespace platform
