// The month settings file (".../v3MonthChallengeSettingsMMYY.js", and the settings cache once
// decoded): read; what was read is written and must read back as the same text.
#include "FuzzSupport.h"
#include "challenges/MonthChallengeRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Velonti::Mosaro::MonthChallengeSettings;
  fuzzsupport::QuietLog();
  std::string error;
  const auto json = Velonti::Mosaro::ParseJsonText(fuzzsupport::Text(data, size), error);
  if (!json) return 0;
  const auto settings = MonthChallengeSettings::FromJson(*json, error);
  if (!settings) return 0;
  (void)settings->Month();
  const std::string written = settings->ToJson().dump();
  const auto again = MonthChallengeSettings::FromJson(nlohmann::json::parse(written), error);
  if (!again) fuzzsupport::Fail("written month settings do not read back");
  if (again->ToJson().dump() != written) fuzzsupport::Fail("written month settings read back as others");
  return 0;
}
