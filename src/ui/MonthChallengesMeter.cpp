/*
 * Draws the earned coins as a share of the maximum, through a fill, a marker and a text, and moves
 * that drawing in timed steps when coins are added. Setup takes its numbers from the month's
 * settings and places the toggles. Changes of the fill go through drawFill, while SetToggles is
 * called apart from it. Setup and the routine share filling_, so a Setup in the middle of a fill
 * leaves the toggles to the routine.
 */
#include "ui/MonthChallengesMeter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "challenges/MonthChallengesInfo.h"
#include "platform/scene/Routine.h"

namespace Velonti::Mosaro::UI {
namespace {

// Equal left and right anchors pin the toggle to one point along the bar: 75 coins of 300 give
// 0.25.
void MeterPlaceAt(platform::Toggle* toggle, float fraction) {
  if (!toggle) return;
  platform::RectTransform& rect = platform::RectTransform::Of(toggle->Object());
  rect.anchorMin.x = fraction;
  rect.anchorMax.x = fraction;
}

void MeterSet(platform::Toggle* toggle, bool on) {
  if (toggle) toggle->SetIsOn(on, false);
}

}  // namespace

void MonthChallengesMeter::OnStart() {
  const auto& settings = MonthChallengesInfo::Instance().MonthSettings;
  if (settings) {
    Setup(*settings);
  } else {
    drawFill(0.0f);
    SetToggles(0);
  }
}

void MonthChallengesMeter::Setup(const MonthChallengeSettings& settings) {
  // Zero counts as nothing shown yet, so a later Setup keeps coins that are already set or being
  // filled.
  if (earnedCoins == 0 && !filling_) earnedCoins = settings.EarnedCoins();
  maxCoins = settings.MaximumCoins;
  auto need = [&settings](const char* key) {
    const MonthBadge* badge = settings.Badge(key);
    return badge ? badge->CoinsNeeded : 0;
  };
  bronzeCoinsNeed = need("Bronze");
  silverCoinsNeed = need("Silver");
  goldCoinsNeed = need("Gold");
  diamondCoinsNeed = settings.DiamondBadge.CoinsNeeded;
  // A month without a maximum keeps its badges at the start of the bar.
  auto fraction = [this](int coins) { return maxCoins > 0 ? std::clamp(static_cast<float>(coins) / static_cast<float>(maxCoins), 0.0f, 1.0f) : 0.0f; };
  MeterPlaceAt(BronzeToggle.Get(), fraction(bronzeCoinsNeed));
  MeterPlaceAt(SilverToggle.Get(), fraction(silverCoinsNeed));
  MeterPlaceAt(GoldToggle.Get(), fraction(goldCoinsNeed));
  MeterPlaceAt(DiamondToggle.Get(), fraction(diamondCoinsNeed));
  drawFill(static_cast<float>(earnedCoins));
  // A running fill sets the toggles after its last step; doing it here would show a badge before
  // the bar arrives.
  if (!filling_) SetToggles(earnedCoins);
}

void MonthChallengesMeter::SetEarnedCoins(int coins) {
  earnedCoins = coins;
  drawFill(static_cast<float>(coins));
}

void MonthChallengesMeter::drawFill(float coins) {
  const float x = maxCoins > 0 ? std::clamp(coins / static_cast<float>(maxCoins), 0.0f, 1.0f) : 0.0f;
  if (platform::Image* fill = fillMask.Get()) fill->fillAmount = x;
  if (platform::RectTransform* marker = MeterTransform.Get()) {
    marker->anchorMin.x = x;
    marker->anchorMax.x = x;
  }
  if (platform::TextWidget* text = CoinsText.Get()) {
    text->SetText(std::to_string(static_cast<int>(std::lround(coins))) + " / " + std::to_string(maxCoins));
  }
}

void MonthChallengesMeter::SetToggles(int coins) {
  // A badge that needs no coins (missing from the month) stays off.
  auto earned = [coins](int need) { return need > 0 && coins >= need; };
  MeterSet(BronzeToggle.Get(), earned(bronzeCoinsNeed));
  MeterSet(SilverToggle.Get(), earned(silverCoinsNeed));
  MeterSet(GoldToggle.Get(), earned(goldCoinsNeed));
  MeterSet(DiamondToggle.Get(), earned(diamondCoinsNeed));
}

void MonthChallengesMeter::SmoothFill(int newCoins) {
  const auto& settings = MonthChallengesInfo::Instance().MonthSettings;
  SmoothFill(newCoins, settings ? settings->EarnedCoins() : earnedCoins);
}

void MonthChallengesMeter::SmoothFill(int newCoins, int total) {
  StopAllRoutines();
  // A routine stopped midway never reaches the line that clears this flag, so it is cleared here.
  filling_ = false;
  SetEarnedCoins(total - newCoins);
  targetCoins = total;
  StartRoutine(fillRoutine(total - newCoins, total));
}

// From 100 to 125 the step is 2.5: the first pass draws 102.5, keeps 102 in earnedCoins and shows
// 103 in the text. The tenth pass takes 125 itself, so float rounding cannot leave the bar short.
platform::Routine MonthChallengesMeter::fillRoutine(int from, int to) {
  filling_ = true;
  const float step = static_cast<float>(to - from) / static_cast<float>(kFillSteps);
  for (int i = 1; i <= kFillSteps; ++i) {
    co_await platform::WaitSeconds{kFillStepSeconds};
    const float drawn = i == kFillSteps ? static_cast<float>(to) : static_cast<float>(from) + step * static_cast<float>(i);
    earnedCoins = i == kFillSteps ? to : static_cast<int>(drawn);
    drawFill(drawn);
  }
  filling_ = false;
  SetToggles(to);
}

}  // namespace Velonti::Mosaro::UI
