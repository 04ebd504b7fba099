// The length of a sound read from its file without decoding it: a PCM WAV's data over its byte
// rate, an Ogg Vorbis stream's last sample position over its rate; damaged files give none or
// a length they can have, never a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/MediaInfo.h"

namespace {

// Writes the lowest byte first, as both Ogg and WAV want it: 44100 is 0xAC44 and in four bytes
// becomes 44 AC 00 00.
void SoundLengthPut(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// An Ogg page with one packet (the body) and a sample position.
std::string SoundLengthPage(uint64_t granule, const std::string& body, uint32_t sequence) {
  std::string page = "OggS";
  page.push_back('\0');
  // The flag marks the first page of a stream. The checksum further down is left at zero, and the
  // lengths expected below do not depend on it.
  page.push_back(sequence == 0 ? '\x02' : '\0');
  SoundLengthPut(page, granule, 8);
  SoundLengthPut(page, 1, 4);
  SoundLengthPut(page, sequence, 4);
  SoundLengthPut(page, 0, 4);
  std::vector<uint8_t> lacing;
  size_t left = body.size();
  // Segment sizes run up to 255, and a smaller one ends the packet: 300 bytes become 255 and 45,
  // while exactly 255 need a closing 0. Their number must fit in one byte, so a body may have at
  // most 65024 bytes.
  while (left >= 255) {
    lacing.push_back(255);
    left -= 255;
  }
  lacing.push_back(static_cast<uint8_t>(left));
  page.push_back(static_cast<char>(lacing.size()));
  for (uint8_t l : lacing) page.push_back(static_cast<char>(l));
  return page + body;
}

std::string SoundLengthIdentification(uint32_t rate) {
  std::string packet = "\x01vorbis";
  SoundLengthPut(packet, 0, 4);
  packet.push_back('\x02');
  SoundLengthPut(packet, rate, 4);
  return packet + std::string(12, '\0');
}

TEST(SoundLength, OggVorbisStreamsAndDamagedOnes) {
  const std::string head = SoundLengthPage(0, SoundLengthIdentification(44100), 0);
  // Positions count samples from the start: 44100 / 44100 is one second and 88200 / 44100 two.
  const std::string twoSeconds = head + SoundLengthPage(44100, std::string(300, 'a'), 1) + SoundLengthPage(88200, "b", 2);
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<float> seconds;
  };
  // A position with all bits set means that no packet ends on that page, so the page before it
  // decides. The string with FLAC is split because its F would otherwise be read as part of the
  // hex escape.
  const std::vector<Case> cases = {
      {"two seconds over three pages", twoSeconds, 2.0f},
      {"the last page cut off: the whole pages count", twoSeconds.substr(0, twoSeconds.size() - 1), 1.0f},
      {"a page that ends no packet tells nothing", head + SoundLengthPage(44100, "a", 1) + SoundLengthPage(~uint64_t{0}, "b", 2), 1.0f},
      {"a sample position beyond any clip", head + SoundLengthPage(uint64_t{1} << 60, "a", 1), std::nullopt},
      {"a rate of zero", SoundLengthPage(0, SoundLengthIdentification(0), 0) + SoundLengthPage(44100, "a", 1), std::nullopt},
      {"another codec", SoundLengthPage(0, "\x7f" "FLAC" + std::string(20, '\0'), 0), std::nullopt},
      {"the header cut off", head.substr(0, 30), std::nullopt},
      {"nothing", "", std::nullopt},
      {"a capture pattern only", "OggS", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<float> length = platform::OggVorbisLength(c.bytes);
    // Stops here on a mismatch, so the values below are read only when both exist.
    ASSERT_EQ(length.has_value(), c.seconds.has_value());
    if (length) {
      EXPECT_FLOAT_EQ(*length, *c.seconds);
    }
    EXPECT_EQ(platform::SoundLength(c.bytes), length) << "not a WAV: the Ogg reading";
  }
}

TEST(SoundLength, AWavIsReadAsAWav) {
  std::string wav = "RIFF";
  SoundLengthPut(wav, 36 + 8, 4);
  wav += "WAVEfmt ";
  SoundLengthPut(wav, 16, 4);
  SoundLengthPut(wav, 1, 2);       // PCM
  SoundLengthPut(wav, 1, 2);       // mono
  SoundLengthPut(wav, 8000, 4);    // rate
  SoundLengthPut(wav, 16000, 4);   // byte rate
  SoundLengthPut(wav, 2, 2);
  SoundLengthPut(wav, 16, 2);
  wav += "data";
  SoundLengthPut(wav, 8000, 4);
  wav += std::string(8000, '\0');
  // 8000 bytes of data at 16000 bytes a second last half a second. The fallback of -1 turns a
  // missing length into an ordinary failed comparison.
  EXPECT_FLOAT_EQ(platform::SoundLength(wav).value_or(-1.0f), 0.5f);
  EXPECT_FALSE(platform::OggVorbisLength(wav).has_value());
}

}  // namespace
