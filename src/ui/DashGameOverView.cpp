/*
 * Extends the statistics result screen for endless games with a headline and three more rows. Both
 * methods run the base version first and then cast the result; when it is of another type the cast
 * gives null, and the extra content is left out.
 */
#include "ui/DashGameOverView.h"

#include <string>

#include "platform/base/Log.h"
#include "services/Localization/CompositeFormat.h"

namespace Velonti::Mosaro::UI {

void DashGameOverView::InitComponents(const GameOverInfo& info) {
  StatisticGameOverView::InitComponents(info);
  const auto* dash = dynamic_cast<const DashGameOverInfo*>(&info);
  if (platform::TextWidget* title = Title.Get(); title && dash) {
    const auto headline =
        Localization::FormatComposite(Localized("PuzzlesClearedHeadline"), {std::to_string(dash->LevelsPassed)});
    // A formatting problem is only logged; the title still takes whatever text came back.
    if (!headline.problem.empty()) {
      platform::log::Warning("DashGameOverView: 'PuzzlesClearedHeadline' could not be formatted: {}", headline.problem);
    }
    title->SetText(headline.text);
  }
  SetOriginalModeTip();
}

void DashGameOverView::fillStats(const GameOverInfo& info) {
  StatisticGameOverView::fillStats(info);
  const auto* dash = dynamic_cast<const DashGameOverInfo*>(&info);
  // The base rows are already added at this point, so returning keeps them.
  if (!dash) {
    platform::log::Error("DashGameOverView: the result is not an endless one; only the score rows are shown");
    return;
  }
  AddStat(Localized("TotalSurvivalTime"), FormatMinutesSeconds(dash->TotalSurvivalTime));
  AddStat(Localized("LongestSpeedChain_Colon"), std::to_string(dash->SpeedBonusChain));
  AddStat(Localized("LongestMultiMatchChain_Colon"), std::to_string(dash->MultiMatchChain));
}

}  // namespace Velonti::Mosaro::UI
