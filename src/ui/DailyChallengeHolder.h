#pragma once
// The daily panel of the main menu: one day of the current month with its date, a card per
// challenge (DailyChallengeDialog children, in hierarchy order), buttons and the arrow keys to
// step to other days of the month up to today, and the month meter. While the month loads the
// Loading object shows; the Blocker shows only when the month has no record of the selected day.
// Coins a finished challenge earned fly from its card (or from every card, for the whole day)
// into the meter when the main menu opens with them.
//
//   {"type": "DailyChallengeHolder", "Blocker": "Blocker", "Loading": "Loading", "DateText": "Date/Text",
//    "dateInfo": "Date", "nextButton": "Date/Next", "prevButton": "Date/Prev", "monthMeter": "Meter",
//    "coinTemplate": "UI/MainMenu/DailyCoin", "Backgrounds": ["textures/ui/daily/dc-tower-small", ...]}
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/AssetReference.h"
#include "challenges/MonthChallengeRecords.h"
#include "modes/ScenesTransitionInfo.h"
#include "platform/render/Material.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/TextWidget.h"
#include "ui/DailyChallengeDialog.h"
#include "ui/DailyChallengeStart.h"
#include "ui/MonthChallengesMeter.h"
#include "ui/UIComponent.h"

namespace Velonti::Mosaro::UI {

class DailyChallengeHolder : public UIComponent {
 public:
  static constexpr const char* kTypeName = "DailyChallengeHolder";
  // A flight: 15 coins a card, 3 s.
  static constexpr int kCoinsPerFlight = 15;
  static constexpr float kFlightSeconds = 3.0f;

  using NamedSprite = DailyNamedSprite;

  // Set by the layout.
  std::vector<NamedSprite> Backgrounds;
  platform::ObjectHandle dateInfo;
  platform::Handle<platform::TextWidget> DateText;  // may be absent
  platform::Handle<platform::Button> nextButton;
  platform::Handle<platform::Button> prevButton;
  platform::Handle<MonthChallengesMeter> monthMeter;
  TemplateReference coinTemplate;
  platform::ObjectHandle Blocker;
  platform::ObjectHandle Loading;  // shown while the month loads; may be absent

  // Run time.
  std::vector<platform::Handle<DailyChallengeDialog>> Dialogs;
  TimePoint challangesDate{};
  // A card has started its challenge (the game scene is on its way).
  bool StartingChallenge = false;
  // Raised when a day has been shown (or found missing) after a load or a step.
  platform::Event<> OnDayShown;

  void OnCreate() override;
  // Shown (unlike other interface components); the selected day loads.
  void OnStart() override;
  void OnDestroy() override;

  // Steps the selected day by `dayShift` within the current month, up to today.
  void ChangeDay(int dayShift);
  // Plays the coin animation of a record the main menu opened with.
  void AnimateGetCoins(std::shared_ptr<DailyMainMenuTransitionInfo> info);

  // Whether the selected day's challenges are shown.
  bool HasChallenges() const;
  bool IsLoading() const { return loading_; }
  bool IsAnimatingCoins() const { return animating_; }
  // Coins in flight now.
  size_t FlyingCoins() const;
  // The card picture of a challenge type ("dc-<name>-small"), or none.
  const platform::Sprite* CardPicture(std::string_view gameMode) const;
  // Whether the day buttons would be enabled now.
  bool CanStepBack() const;
  bool CanStepForward() const;

 private:
  platform::Routine loadRoutine(TimePoint date);
  void fillCards(const DailyInfo* day);
  void showDate(const DailyInfo& day);
  void updateButtons();
  platform::Routine coinsRoutine(std::shared_ptr<DailyMainMenuTransitionInfo> info);
  platform::Routine flight(std::vector<platform::RectTransform*> sources, float gap, bool untilFirstDone);
  glm::vec2 panelPoint(const platform::RectTransform& rect) const;

  std::vector<std::pair<platform::Handle<platform::Button>, platform::EventToken>> clicks_;
  std::vector<platform::ObjectHandle> coins_;
  bool loading_ = false;
  bool animating_ = false;
  bool shown_ = false;   // the selected day's cards are shown
  bool filled_ = false;  // a day was shown or found missing since the panel started
};

// The date line of the panel: while it has the keyboard focus, left and right step the day;
// up and down move the focus as usual.
class DailyDateInfo : public platform::Selectable {
 public:
  static constexpr const char* kTypeName = "DailyDateInfo";
  platform::Handle<DailyChallengeHolder> Holder;
  void OnMove(platform::MoveDirection direction) override;
};

}  // namespace Velonti::Mosaro::UI
