/*
 * Formats added seconds and picks their title, then writes both into the child texts. Show also
 * sets shown_, which OnStart reads, so a label shown before its first frame is not switched off by
 * it.
 */
#include "ui/TimeBonusLabel.h"

#include <fmt/format.h>

#include <cmath>

#include "core/GameTimer.h"
#include "platform/scene/SceneObject.h"
#include "ui/DialogChildren.h"
#include "ui/HudText.h"

namespace Velonti::Mosaro::UI {

std::string TimeBonusLabel::FormatBonus(float timeBonus) {
  // NaN, infinity and negatives become 0 first, because casting a non-finite float to long is
  // undefined.
  const float seconds = std::isfinite(timeBonus) && timeBonus > 0.0f ? timeBonus : 0.0f;
  const long whole = static_cast<long>(seconds);
  // 75.9 gives whole 75 and "+01:15"; 15 takes the line below and gives "+:15".
  if (seconds > 59.0f) return fmt::format("+{:02}:{:02}", (whole / 60) % 60, whole % 60);
  return fmt::format("+:{:02}", whole % 60);
}

std::string TimeBonusLabel::TitleFor(const std::string& bonusReason) {
  if (bonusReason == GameTimer::TIME_ADD_REASON_AD) return HudLocalized("TimeInABottle_Title");
  if (bonusReason == GameTimer::TIME_ADD_REASON_BONUS) return "Time Bonus";
  if (bonusReason == GameTimer::TIME_ADD_REASON_LEVEL_PASSED) return HudLocalized("PuzzleComplete_Title");
  return {};
}

void TimeBonusLabel::OnCreate() {
  _valueText = FindDialogPart<platform::TextWidget>(Object(), "ValueText", "a text");
  _titleText = FindDialogPart<platform::TextWidget>(Object(), "Title", "a text");
  _rectTransform = &platform::RectTransform::Of(Object());
}

void TimeBonusLabel::OnStart() {
  if (!shown_) Object().SetActive(false);
}

void TimeBonusLabel::Show(float timeBonus, const std::string& bonusReason) {
  // Set even when a text is missing, so OnStart leaves the label active.
  shown_ = true;
  if (_titleText) _titleText->SetText(TitleFor(bonusReason));
  if (_valueText) _valueText->SetText(FormatBonus(timeBonus));
}

}  // namespace Velonti::Mosaro::UI
