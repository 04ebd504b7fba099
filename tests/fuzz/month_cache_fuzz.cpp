// A month cache file ("mchd/*.mchd", "mchi/*.mchi"): Base64 of JSON text. Decoding either fails
// or gives bytes that encode back to the same text (trailing whitespace aside); the decoded text
// is read as settings and as a day record, as the loader does.
#include "FuzzSupport.h"
#include "challenges/MonthChallengeRecords.h"
#include "platform/storage/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Velonti::Mosaro;
  fuzzsupport::QuietLog();
  std::string_view text = fuzzsupport::Text(data, size);
  const auto bytes = platform::Base64Decode(text);
  if (!bytes) return 0;
  const std::string encoded = platform::Base64Encode(*bytes);
  const auto decodedAgain = platform::Base64Decode(encoded);
  if (!decodedAgain || *decodedAgain != *bytes) fuzzsupport::Fail("Base64 does not round-trip");
  std::string error;
  const auto json = ParseJsonText(*bytes, error);
  if (!json) return 0;
  (void)MonthChallengeSettings::FromJson(*json, error);
  (void)DailyInfo::FromJson(*json, error);
  return 0;
}
