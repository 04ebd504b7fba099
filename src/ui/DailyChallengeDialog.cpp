/*
 * Runs one card of the daily panel from the moment its widgets are found to the click that starts
 * its challenge. OnCreate looks the widgets up once and keeps handles to them; InitChallenge and
 * Clear then refill or empty the same card as the selected day changes. Info ties these together:
 * it is set while the card shows a challenge, and Pick does nothing without it.
 */
#include "ui/DailyChallengeDialog.h"

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "services/Localization/LocalizationManager.h"
#include "ui/DailyChallengeHolder.h"
#include "ui/DailyChallengeStart.h"

namespace Velonti::Mosaro {
namespace {

platform::TextWidget* CardFirstText(platform::SceneObject* parent) {
  if (!parent) return nullptr;
  auto texts = parent->GetComponentsInChildren<platform::TextWidget>(true);
  return texts.empty() ? nullptr : texts.front();
}

}  // namespace

void DailyChallengeDialog::OnCreate() {
  platform::SceneObject* mask = Object().FindChild("Mask");
  // Without a mask the lookup ends here: the handles stay empty and the button gets no
  // subscription, so a click does nothing.
  if (!mask) {
    platform::log::Error("The daily card '{}' has no 'Mask'", Object().Name());
    return;
  }
  if (platform::SceneObject* holder = mask->FindChild("ImageHolder")) ImageHolder = holder->GetComponent<platform::Image>();
  ChallengeTitle = CardFirstText(mask->FindChild("Bottom"));
  platform::SceneObject* top = mask->FindChild("Top");
  DifficultyTitle = CardFirstText(top);
  if (platform::SceneObject* stars = top ? top->FindChild("StarsHolder") : nullptr) {
    StarsHolder = &platform::RectTransform::Of(*stars);
    // The stars keep the order in which the children are returned; InitChallenge lights them by
    // index.
    for (platform::Image* star : stars->GetComponentsInChildren<platform::Image>(true)) Stars.emplace_back(star);
  }
  if (!ImageHolder || !ChallengeTitle || !DifficultyTitle) platform::log::Error("The daily card '{}' misses its picture or texts", Object().Name());
  if (platform::Button* button = Object().GetComponent<platform::Button>()) {
    button_ = button;
    // The callback holds a handle instead of `this`, so a click after the card is gone finds no
    // card and is dropped.
    const platform::Handle<DailyChallengeDialog> self(this);
    clickToken_ = button->onClick.Subscribe([self] {
      if (DailyChallengeDialog* card = self.Get()) card->Pick();
    });
  }
}

void DailyChallengeDialog::OnDestroy() {
  if (platform::Button* button = button_.Get()) button->onClick.Unsubscribe(clickToken_);
}

std::string DailyChallengeDialog::DifficultyText(int difficulty) {
  switch (difficulty) {
    case 1: return ::Localization::Localized("DifficultyEasy_Title");
    case 2: return ::Localization::Localized("DifficultyMedium_Title");
    case 3: return ::Localization::Localized("DifficultyHard_Title");
    case 4: return ::Localization::Localized("DifficultyExpert_Title");
    default: return "Unknown";
  }
}

void DailyChallengeDialog::InitChallenge(const DailyChallengeInfo& info, const platform::Sprite* picture) {
  Info = info;
  Object().SetActive(true);
  if (platform::Toggle* mark = completed.Get()) {
    mark->SetIsOn(info.Completed, false);
    // An open challenge shows no mark at all.
    mark->Object().SetActive(info.Completed);
  }
  if (platform::Image* image = ImageHolder.Get()) {
    // Both the sprite and the alpha are written in either case, since the card may still carry the
    // look of the day shown before.
    image->sprite = picture ? *picture : platform::Sprite{};
    // No picture: the card's own background shows through.
    image->color.a = picture ? 1.0f : 0.0f;
  }
  if (platform::TextWidget* difficulty = DifficultyTitle.Get()) difficulty->SetText(DifficultyText(info.Difficulty));
  if (platform::TextWidget* title = ChallengeTitle.Get()) title->SetText(::Localization::Localized(info.Data.challengeNameText));
  // Lights the first info.Difficulty stars: at difficulty 2, stars 0 and 1 show and the others are
  // hidden.
  for (size_t i = 0; i < Stars.size(); ++i) {
    if (platform::Image* star = Stars[i].Get()) star->Object().SetActive(static_cast<int>(i) < info.Difficulty);
  }
}

void DailyChallengeDialog::Clear() {
  // An empty Info also keeps the card out of the panel's HasChallenges and of its coin flights.
  Info.reset();
  Object().SetActive(false);
}

void DailyChallengeDialog::Pick() {
  if (!Info) return;
  // One challenge starts: a second click while the scene changes is not heard.
  auto* panel = Object().GetComponentInParent<UI::DailyChallengeHolder>();
  if (panel && panel->StartingChallenge) return;
  // A challenge that cannot be played returns false before the flag below is set, so the panel's
  // cards stay usable after the notice. The flag sits on the panel because it has to block the
  // other cards as well as this one.
  if (!UI::StartDailyChallenge(*Info, *this)) return;
  ++todayPlayedChallenges;
  if (panel) panel->StartingChallenge = true;
}

}  // namespace Velonti::Mosaro
