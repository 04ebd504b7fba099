// The month challenges file (".../v3MonthChallengesMMYY.js"): read; every day's date, cache name
// and every challenge's arrangement are worked out as the loader does; what was read is written
// and must read back as the same text.
#include "FuzzSupport.h"
#include "challenges/MonthChallengeRecords.h"
#include "challenges/MonthChallengesInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Velonti::Mosaro;
  fuzzsupport::QuietLog();
  std::string error;
  const auto json = ParseJsonText(fuzzsupport::Text(data, size), error);
  if (!json) return 0;
  auto month = DailyChallengesJson::FromJson(*json, error);
  if (!month) return 0;
  for (auto& day : month->DailyChallenges) {
    if (!day.HasValidDate()) continue;
    (void)day.CalendarDate();
    const std::string name = MonthChallengesInfo::DayCacheName(day);
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
      fuzzsupport::Fail("a day's cache name leaves the cache folder");
    }
    for (const auto& challenge : day.Challenges) (void)challenge.Data.PuzzleArrangement();
  }
  const std::string written = month->ToJson().dump();
  const auto again = DailyChallengesJson::FromJson(nlohmann::json::parse(written), error);
  if (!again) fuzzsupport::Fail("a written month does not read back");
  if (again->ToJson().dump() != written) fuzzsupport::Fail("a written month reads back as another");
  return 0;
}
