/*
 * Puts the number of today's open challenges on the main menu's daily tile. All checks come before
 * the first write, so a false answer means the tile's text is untouched.
 */
#include "ui/DailyTileState.h"

#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/TextWidget.h"
#include "services/Localization/CompositeFormat.h"
#include "services/Localization/LocalizationManager.h"

namespace Velonti::Mosaro::UI {

bool WriteDailyTileState(ModeSelector& tile, MonthChallengesInfo& month, TimePoint now) {
  const CalendarDay today = DateTimeHelper::LocalDay(now);
  const CalendarDay loaded = DateTimeHelper::LocalDay(month.Month);
  // GetDailyInfo takes only a day number, so without this check 3 May could show the record of 3
  // April.
  if (loaded.year != today.year || loaded.month != today.month) return false;
  const DailyInfo* day = month.GetDailyInfo(today.day);
  if (!day || day->Challenges.empty()) return false;
  platform::SceneObject* description = tile.Object().FindChild("Background/Description");
  platform::TextWidget* text = description ? description->GetComponent<platform::TextWidget>() : nullptr;
  if (!text) return false;
  const auto open = std::count_if(day->Challenges.begin(), day->Challenges.end(), [](const DailyChallengeInfo& c) { return !c.Completed; });
  if (open == 0) {
    text->SetText(::Localization::Localized("DailyChallenges_AllDoneToday"));
    return true;
  }
  // With 5 challenges of which 2 are completed, {0} is 3 and {1} is 5.
  const auto state = ::Localization::FormatComposite(::Localization::Localized("DailyChallenges_OpenToday"),
                                                     {std::to_string(open), std::to_string(day->Challenges.size())});
  // A formatting problem is only logged; the text that came back is still shown and the answer
  // stays true.
  if (!state.problem.empty()) platform::log::Warning("The daily tile's state could not be formatted: {}", state.problem);
  text->SetText(state.text);
  return true;
}

}  // namespace Velonti::Mosaro::UI
