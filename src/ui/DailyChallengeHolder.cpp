/*
 * Shows one day of the current month and plays the coins earned there into the month meter.
 * OnStart picks the day and starts loadRoutine, which waits for the month's records and hands the
 * day to fillCards; ChangeDay goes straight to fillCards unless another month has to be loaded
 * first. fillCards is the common end of both paths: it sets the cards, date, blocker and buttons
 * and then raises OnDayShown. coinsRoutine runs beside this and watches loading_ and filled_, so
 * that coins leave only once the cards are in place.
 */
#include "ui/DailyChallengeHolder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <glm/geometric.hpp>

#include "challenges/DateTimeHelper.h"
#include "challenges/MonthChallengesInfo.h"
#include "modes/GameModesController.h"
#include "platform/base/Log.h"
#include "platform/content/ObjectTemplate.h"
#include "platform/device/DeviceInfo.h"
#include "platform/scene/Engine.h"
#include "ui/DailyChallengeStart.h"

namespace Velonti::Mosaro::UI {
namespace {

using std::chrono::days;

// The short date of the device's language: "03/07/2026" (en), "07.03.2026" (ru, de), "07/03/2026".
std::string DailyShortDate(CalendarDay day) {
  // Two letters decide the pattern, so a code with a region such as "en-US" counts as "en".
  const std::string language = platform::DeviceInfo::Current().LanguageCode().substr(0, 2);
  char text[32];
  if (language == "en") {
    // The month comes first and neither it nor the day is padded: 7 March 2026 becomes "3/7/2026".
    std::snprintf(text, sizeof text, "%d/%d/%04d", day.month, day.day, day.year);
  } else if (language == "ru" || language == "de") {
    // Padded to two digits, day first: 7 March 2026 becomes "07.03.2026", or "07/03/2026" in the
    // branch below.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", day.day, day.month, day.year);
  } else {
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", day.day, day.month, day.year);
  }
  return text;
}

// An unset handle, or one whose object is gone, is passed over, which lets the layout leave such
// objects out.
void DailySetActive(const platform::ObjectHandle& object, bool active) {
  if (platform::SceneObject* target = object.Get()) target->SetActive(active);
}

}  // namespace

void DailyChallengeHolder::OnCreate() {
  UIComponent::OnCreate();
  Dialogs.clear();
  for (DailyChallengeDialog* card : Object().GetComponentsInChildren<DailyChallengeDialog>(true)) Dialogs.emplace_back(card);
}

void DailyChallengeHolder::OnStart() {
  Enabled = true;
  const platform::Handle<DailyChallengeHolder> self(this);
  // Keeps each button together with its token, so that OnDestroy can unsubscribe exactly what was
  // subscribed here. The callback itself goes through a handle and does nothing once the panel is
  // gone.
  auto listen = [this, &self](const platform::Handle<platform::Button>& button, int shift) {
    if (platform::Button* target = button.Get()) {
      clicks_.emplace_back(button, target->onClick.Subscribe([self, shift] {
        if (DailyChallengeHolder* holder = self.Get()) holder->ChangeDay(shift);
      }));
    }
  };
  listen(prevButton, -1);
  listen(nextButton, +1);
  if (platform::SceneObject* date = dateInfo.Get()) {
    if (auto* selector = date->GetComponent<DailyDateInfo>()) selector->Holder = self;
  }
  DailySetActive(Blocker, false);
  // The cards are emptied before the load starts, so nothing from the layout shows as a challenge
  // while the month is on its way.
  for (const auto& card : Dialogs) {
    if (DailyChallengeDialog* shown = card.Get()) shown->Clear();
  }
  GameModesController& modes = GameModesController::Instance();
  // Unset (never chosen): today.
  if (modes.DailyChallangesDate == TimePoint{}) modes.DailyChallangesDate = DailyNow(Object().Graph());
  challangesDate = modes.DailyChallangesDate;
  StartRoutine(loadRoutine(challangesDate));
}

void DailyChallengeHolder::OnDestroy() {
  for (const auto& [button, token] : clicks_) {
    if (platform::Button* target = button.Get()) target->onClick.Unsubscribe(token);
  }
  clicks_.clear();
}

platform::Routine DailyChallengeHolder::loadRoutine(TimePoint date) {
  // While this is set ChangeDay refuses to step and coinsRoutine holds its coins back.
  loading_ = true;
  DailySetActive(Loading, true);
  DailySetActive(Blocker, false);
  MonthChallengesInfo& month = MonthChallengesInfo::Instance();
  co_await month.LoadMonthChallenges(date, Object().Graph().OwnerEngine());
  loading_ = false;
  DailySetActive(Loading, false);
  if (MonthChallengesMeter* meter = monthMeter.Get(); meter && month.MonthSettings) meter->Setup(*month.MonthSettings);
  // Steps are refused during the load, so challangesDate still names the day the load was started
  // for. A day without a record arrives in fillCards as null.
  fillCards(month.GetDailyInfo(DateTimeHelper::LocalDay(challangesDate).day));
}

// Moves by whole days of 24 hours and judges the result by its local calendar day. With today the
// 15th, a step from the 15th to the 16th is refused, and so is a step from the 1st back into the
// previous month. The accepted day is also stored in GameModesController, where OnStart finds it
// when the panel is next made.
void DailyChallengeHolder::ChangeDay(int dayShift) {
  if (loading_) return;
  const CalendarDay today = DateTimeHelper::LocalDay(DailyNow(Object().Graph()));
  const TimePoint candidate = challangesDate + days(dayShift);
  const CalendarDay day = DateTimeHelper::LocalDay(candidate);
  // Only the days of the current month up to today.
  if (day.year != today.year || day.month != today.month || day.day > today.day) return;
  challangesDate = candidate;
  GameModesController::Instance().DailyChallangesDate = candidate;
  MonthChallengesInfo& month = MonthChallengesInfo::Instance();
  const CalendarDay loaded = DateTimeHelper::LocalDay(month.Month);
  // Loads only if the records held are of another month and also have no challenge for this date;
  // otherwise the day is read from what is already there.
  if ((loaded.year != day.year || loaded.month != day.month) && !month.HasDailyChallengeOnDate(candidate)) {
    StopAllRoutines();
    StartRoutine(loadRoutine(candidate));
    return;
  }
  fillCards(month.GetDailyInfo(day.day));
}

void DailyChallengeHolder::fillCards(const DailyInfo* day) {
  // Set for a missing day too: coinsRoutine waits for a day to be settled, not for one with
  // challenges.
  filled_ = true;
  shown_ = day != nullptr;
  DailySetActive(Blocker, day == nullptr);
  // With no record there is no record date to print, so the text is made from the selected instant
  // in local time. The buttons are still updated, which lets the player step away from the empty
  // day.
  if (!day) {
    for (const auto& card : Dialogs) {
      if (DailyChallengeDialog* shown = card.Get()) shown->Clear();
    }
    if (platform::TextWidget* text = DateText.Get()) text->SetText(DailyShortDate(DateTimeHelper::LocalDay(challangesDate)));
    updateButtons();
    OnDayShown.Invoke();
    return;
  }
  showDate(*day);
  // A day with fewer challenges than cards fills the cards it can and hides the rest.
  for (size_t i = 0; i < Dialogs.size(); ++i) {
    DailyChallengeDialog* card = Dialogs[i].Get();
    if (!card) continue;
    // With three cards and two challenges the third card is cleared; with four challenges the
    // fourth is left out and the warning below is logged.
    if (i < day->Challenges.size()) {
      card->InitChallenge(day->Challenges[i], CardPicture(day->Challenges[i].Data.GameMode));
    } else {
      card->Clear();
    }
  }
  if (day->Challenges.size() > Dialogs.size()) {
    platform::log::Warning("The day {} has {} challenges; the panel shows the first {}", day->ClearDateString(), day->Challenges.size(),
                           Dialogs.size());
  }
  updateButtons();
  OnDayShown.Invoke();
}

void DailyChallengeHolder::showDate(const DailyInfo& day) {
  platform::TextWidget* text = DateText.Get();
  if (!text) return;
  // The record's calendar day (its instant is midnight UTC of that day).
  text->SetText(DailyShortDate(DateTimeHelper::UtcDay(day.CalendarDate())));
}

// Applies the same limits as ChangeDay for a step of +1, so the button is off exactly when its
// click would be refused for the date. On today's date the next day is either past today or in
// another month.
bool DailyChallengeHolder::CanStepForward() const {
  const CalendarDay today = DateTimeHelper::LocalDay(DailyNow(Object().Graph()));
  const CalendarDay next = DateTimeHelper::LocalDay(challangesDate + days(1));
  return next.year == today.year && next.month == today.month && next.day <= today.day;
}

// On the 1st the previous day falls into another month, which turns the button off.
bool DailyChallengeHolder::CanStepBack() const {
  const CalendarDay today = DateTimeHelper::LocalDay(DailyNow(Object().Graph()));
  const CalendarDay previous = DateTimeHelper::LocalDay(challangesDate - days(1));
  return previous.year == today.year && previous.month == today.month;
}

void DailyChallengeHolder::updateButtons() {
  if (platform::Button* next = nextButton.Get()) next->interactable = CanStepForward();
  if (platform::Button* previous = prevButton.Get()) previous->interactable = CanStepBack();
}

// A day that has a record but an empty challenge list counts as having none, since no card holds
// an Info then.
bool DailyChallengeHolder::HasChallenges() const {
  if (!shown_) return false;
  return std::any_of(Dialogs.begin(), Dialogs.end(), [](const auto& card) { return card && card->Info.has_value(); });
}

// Goes from the mode's name to its type and from there to a picture name such as "dc-tower-small";
// an unknown mode or an absent picture gives null. The pointer leads into Backgrounds, so that
// list must not change while it is in use.
const platform::Sprite* DailyChallengeHolder::CardPicture(std::string_view gameMode) const {
  DailyChallengeType type{};
  if (!DailyTypeOfGameMode(gameMode, type)) return nullptr;
  return FindDailyPicture(Backgrounds, type, "small");
}

// Coins still waiting for their turn count as well: flight creates them all at the start, and a
// handle turns empty only when its coin is destroyed.
size_t DailyChallengeHolder::FlyingCoins() const {
  return static_cast<size_t>(std::count_if(coins_.begin(), coins_.end(), [](const platform::ObjectHandle& coin) { return coin.Get() != nullptr; }));
}

void DailyChallengeHolder::AnimateGetCoins(std::shared_ptr<DailyMainMenuTransitionInfo> info) {
  if (!info) return;
  // The routine takes the shared pointer by value and keeps the record alive across its waits,
  // even if the caller lets go of it.
  StartRoutine(coinsRoutine(std::move(info)));
}

platform::Routine DailyChallengeHolder::coinsRoutine(std::shared_ptr<DailyMainMenuTransitionInfo> info) {
  animating_ = true;
  MonthChallengesInfo& month = MonthChallengesInfo::Instance();
  // Read anew at each use, because the month's settings may arrive only during the wait below;
  // until then the total is 0.
  auto total = [&month] { return month.MonthSettings ? month.MonthSettings->EarnedCoins() : 0; };
  if (MonthChallengesMeter* meter = monthMeter.Get()) meter->SetEarnedCoins(total() - info->EarnedCoins);
  // The day is shown (or found missing).
  while (loading_ || !filled_) co_await platform::NextFrame{};
  // Written again because the total may have changed with the load, and loadRoutine has called
  // Setup on the meter meanwhile. With a total of 120 and 20 earned coins the meter starts from
  // 100, and SmoothFill at the end gets 20 and 120.
  if (MonthChallengesMeter* meter = monthMeter.Get()) meter->SetEarnedCoins(total() - info->EarnedCoins);
  for (const auto& [source, coins] : info->CoinsSource) {
    (void)coins;
    if (source.empty()) {
      platform::log::Error("transition has empty key");
      continue;
    }
    std::vector<platform::RectTransform*> sources;
    const bool all = source == "AllChallenges";
    for (const auto& card : Dialogs) {
      DailyChallengeDialog* shown = card.Get();
      if (!shown || !shown->Info || !shown->Object().ActiveInHierarchy()) continue;
      if (all || shown->Info->Key == source) sources.push_back(&platform::RectTransform::Of(shown->Object()));
      // A single challenge has one card to fly from, so the search ends at the first match;
      // "AllChallenges" goes on to collect every filled, active card.
      if (!all && !sources.empty()) break;
    }
    // Coins of a challenge of another day have no card to leave from: they go straight to the meter.
    if (sources.empty()) continue;
    // Each flight is awaited before the next source starts. The gap is 3 / 30 = 0.1 s for all
    // cards and 3 / 15 = 0.2 s for one card.
    co_await flight(std::move(sources), all ? kFlightSeconds / 30.0f : kFlightSeconds / kCoinsPerFlight, all);
  }
  if (MonthChallengesMeter* meter = monthMeter.Get()) meter->SmoothFill(info->EarnedCoins, total());
  animating_ = false;
}

// Turns the centre of a rect from canvas units into the panel's own units, counted from the
// panel's minimum corner. If a panel 400 wide covers 800 on the canvas, the scale is 2 and a
// centre 300 from the corner becomes 150. A size of zero gives scale 1, and a scale of zero leaves
// the offset undivided, so nothing is divided by zero.
glm::vec2 DailyChallengeHolder::panelPoint(const platform::RectTransform& rect) const {
  const platform::RectTransform& panel = platform::RectTransform::Of(Object());
  const platform::Rect area = panel.CanvasRect();
  const glm::vec2 size = panel.Size();
  const glm::vec2 scale{size.x > 0.0f ? area.Size().x / size.x : 1.0f, size.y > 0.0f ? area.Size().y / size.y : 1.0f};
  const glm::vec2 local = rect.CanvasRect().Center() - area.min;
  return {scale.x != 0.0f ? local.x / scale.x : local.x, scale.y != 0.0f ? local.y / scale.y : local.y};
}

// Every frame after its end, coin k of a card (the last made first) starts once gap * k / t
// reaches 1 and flies from its card to the meter's marker in one second; a coin that arrived
// goes. The all-cards flight ends when the first card's coins are gone.
platform::Routine DailyChallengeHolder::flight(std::vector<platform::RectTransform*> sources, float gap, bool untilFirstDone) {
  MonthChallengesMeter* meter = monthMeter.Get();
  platform::RectTransform* target = meter ? meter->MeterTransform.Get() : nullptr;
  if (!target || coinTemplate.Path().empty()) co_return;
  const platform::ObjectTemplate* coinLayout = coinTemplate.Get();
  if (!coinLayout) {
    platform::log::Warning("The daily panel's coin template '{}' is missing; no coins fly", coinTemplate.Path());
    co_return;
  }
  struct Lane {
    glm::vec2 from;
    std::vector<platform::ObjectHandle> coins;  // index k - 1
  };
  std::vector<Lane> lanes;
  for (platform::RectTransform* source : sources) {
    Lane lane{panelPoint(*source), {}};
    for (int k = 0; k < kCoinsPerFlight; ++k) {
      // All coins are made before the first wait and stay inactive until their moment. The source
      // rects are read only in this loop, so later frames work from the stored start point.
      platform::SceneObject& coin = coinLayout->Instantiate(Object().Graph(), &Object());
      coin.SetActive(false);
      platform::RectTransform& rect = platform::RectTransform::Of(coin);
      // Both anchors sit at the panel's zero corner, which makes anchoredPosition count from the
      // same point as panelPoint.
      rect.anchorMin = rect.anchorMax = glm::vec2{0.0f};
      rect.anchoredPosition = lane.from;
      lane.coins.emplace_back(&coin);
      coins_.emplace_back(&coin);
    }
    lanes.push_back(std::move(lane));
  }
  float t = kFlightSeconds;
  auto alive = [](const Lane& lane) {
    return std::any_of(lane.coins.begin(), lane.coins.end(), [](const platform::ObjectHandle& c) { return c.Get() != nullptr; });
  };
  while (true) {
    co_await platform::EndOfFrame{};
    // Measured every frame, so the coins still meet the marker if the layout moves during the
    // flight.
    const glm::vec2 to = panelPoint(*target);
    for (Lane& lane : lanes) {
      for (int k = kCoinsPerFlight; k >= 1; --k) {
        platform::SceneObject* coin = lane.coins[static_cast<size_t>(k - 1)].Get();
        if (!coin) continue;
        // The countdown value at which coin k starts. With a gap of 0.2, coin 15 starts at 3.0, at
        // once, and coin 1 at 0.2, 2.8 s later; with 0.1, coin 15 waits until 1.5.
        const float moment = gap * static_cast<float>(k);
        // floor(gap * k / t) = 1 while the countdown is above 0; past it every coin has started.
        if (!coin->ActiveSelf() && t <= moment) coin->SetActive(true);
        if (!coin->ActiveSelf()) continue;
        // Seconds since the start, held to 0..1: a coin with moment 3.0 is halfway when t is 2.5
        // and arrives at 2.0.
        const float progress = std::clamp(moment - t, 0.0f, 1.0f);
        platform::RectTransform& rect = platform::RectTransform::Of(*coin);
        rect.anchoredPosition = lane.from + (to - lane.from) * progress;
        // Halfway, a coin of an all-cards flight moves to the end of its siblings. A range is
        // tested because progress advances in frame steps and would seldom be exactly 0.5.
        if (untilFirstDone && progress > 0.48f && progress < 0.52f) coin->SetAsLastSibling();
        // The clamp puts a coin at progress 1 on the target, so the distance drops below the limit
        // and the coin is destroyed; that is what lets the loop end.
        if (glm::length(to - rect.anchoredPosition) < 0.1f) coin->Graph().Destroy(*coin);
      }
    }
    // Runs on below zero: with a gap of 0.2 the last coin starts at 0.2 and needs t to reach -0.8.
    t -= Object().Graph().GetClock().DeltaTime();
    if (untilFirstDone ? !alive(lanes.front()) : std::none_of(lanes.begin(), lanes.end(), alive)) break;
  }
}

void DailyDateInfo::OnMove(platform::MoveDirection direction) {
  DailyChallengeHolder* holder = Holder.Get();
  if (holder && (direction == platform::MoveDirection::Left || direction == platform::MoveDirection::Right)) {
    // Returning here keeps the focus on the date line even when the step is refused; without a
    // holder the key moves the focus as usual.
    holder->ChangeDay(direction == platform::MoveDirection::Left ? -1 : +1);
    return;
  }
  platform::Selectable::OnMove(direction);
}

}  // namespace Velonti::Mosaro::UI
