// Base64 as the month caches store their JSON, with hostile texts.
#include <gtest/gtest.h>

#include "platform/storage/Base64.h"

namespace {

// Checks the codec in both directions: known pairs and all 256 byte values must survive the round
// trip, and malformed text must give an empty result instead of partial bytes.
TEST(Base64, TheStandardVectorsEncodeAndDecodeBack) {
  using namespace std::string_view_literals;
  const std::pair<std::string_view, std::string_view> vectors[] = {
      {""sv, ""sv},         {"f"sv, "Zg=="sv},         {"fo"sv, "Zm8="sv},         {"foo"sv, "Zm9v"sv},
      {"foob"sv, "Zm9vYg=="sv}, {"fooba"sv, "Zm9vYmE="sv}, {"foobar"sv, "Zm9vYmFy"sv}, {"\xff\xfe\x00?"sv, "//4APw=="sv},
  };
  for (const auto& [plain, encoded] : vectors) {
    const std::string bytes(plain);
    EXPECT_EQ(platform::Base64Encode(bytes), encoded);
    EXPECT_EQ(platform::Base64Decode(encoded), bytes);
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(platform::Base64Decode(platform::Base64Encode(all)), all);
  // One line break at the end is tolerated.
  EXPECT_EQ(platform::Base64Decode("Zm9v\n"), "foo");
}

TEST(Base64, TextsThatAreNotBase64AreRefused) {
  // In "Zh==" and "Zm9=" the length and padding are right, but the unused low bits of the last
  // digit are not zero.
  const char* hostile[] = {"Zm9", "Zm9vY", "Zm=v", "Z===", "====", "Zm9v====", "Zh==", "Zm9=", "Zm9v\x80xyz",
                           "Zm 9v", "Zm9v-_==", "Zg==Zg=="};
  for (const char* text : hostile) {
    EXPECT_FALSE(platform::Base64Decode(text).has_value()) << text;
  }
  // Eight characters with a zero byte inside: the length is valid, so the byte itself must be
  // refused.
  EXPECT_FALSE(platform::Base64Decode(std::string("Zm9v\0AAA", 8)).has_value());
}

}  // namespace
