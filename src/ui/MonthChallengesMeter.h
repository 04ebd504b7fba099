#pragma once
// The month meter of the daily panel: a bar filled by the coins earned this month out of the
// month's maximum, a marker (MeterTransform, also where flying coins land) at the fill's end, and
// the four badge toggles placed along the bar at the coins each badge needs, on once earned.
//
//   {"type": "MonthChallengesMeter", "fillMask": "Bar/Fill", "MeterTransform": "Bar/Marker",
//    "BronzeToggle": "Bar/Bronze", "SilverToggle": "Bar/Silver", "GoldToggle": "Bar/Gold",
//    "DiamondToggle": "Bar/Diamond", "CoinsText": "Count"}
#include <optional>

#include "challenges/MonthChallengeRecords.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"

namespace Velonti::Mosaro::UI {

class MonthChallengesMeter : public platform::Component {
 public:
  static constexpr const char* kTypeName = "MonthChallengesMeter";
  // SmoothFill: ten steps, one every 0.2 s.
  static constexpr int kFillSteps = 10;
  static constexpr float kFillStepSeconds = 0.2f;

  platform::Handle<platform::Image> fillMask;
  platform::Handle<platform::RectTransform> MeterTransform;
  platform::Handle<platform::Toggle> BronzeToggle;
  platform::Handle<platform::Toggle> SilverToggle;
  platform::Handle<platform::Toggle> GoldToggle;
  platform::Handle<platform::Toggle> DiamondToggle;
  // "earned / maximum"; may be absent.
  platform::Handle<platform::TextWidget> CoinsText;

  // Takes the month's settings (MonthChallengesInfo) when they are loaded: the maximum, the
  // badge places, and the coins earned unless some are shown already; then draws.
  void OnStart() override;
  // The same with the given settings (the panel calls it again once the month is loaded).
  void Setup(const MonthChallengeSettings& settings);

  int EarnedCoins() const { return earnedCoins; }
  // Sets the coins shown and redraws the fill (not the toggles).
  void SetEarnedCoins(int coins);
  int MaxCoins() const { return maxCoins; }
  int TargetCoins() const { return targetCoins; }

  // Shows `total - newCoins` at once, then moves to `total` in ten equal steps, one every
  // 0.2 s, the last landing exactly on it, and then sets the toggles. `total` is the month's
  // earned coins.
  void SmoothFill(int newCoins);
  void SmoothFill(int newCoins, int total);
  bool IsFilling() const { return filling_; }

  // Each toggle on when `coins` reach its badge.
  void SetToggles(int coins);

 private:
  void drawFill(float coins);
  platform::Routine fillRoutine(int from, int to);

  int earnedCoins = 0;
  int targetCoins = 0;
  int maxCoins = 0;
  int bronzeCoinsNeed = 0;
  int silverCoinsNeed = 0;
  int goldCoinsNeed = 0;
  int diamondCoinsNeed = 0;
  bool filling_ = false;
};

}  // namespace Velonti::Mosaro::UI
