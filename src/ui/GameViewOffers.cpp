// The game screen's rewarded-video offers: the time-in-a-bottle dialog (extra time for a
// video) and the reward-for-ad dialog, opened by the modes through the dialogs seam. While an
// offer is open, going to the background does not pause the game.
#include "ui/GameView.h"

#include <algorithm>

#include "platform/widgets/RectTransform.h"

#include "modes/CommonAudioClips.h"
#include "services/Audio/SoundManager.h"
#include "services/Localization/LocalizationManager.h"
#include "ui/NotificationDialog.h"
#include "ui/RewardForAdDialogView.h"
#include "ui/TimeInBottleDialogView.h"

namespace Velonti::Mosaro::UI {
namespace {

// The controller keeps the seam for as long as it likes; the screen may go first, and then the
// offers are declined as the built-in seam declines them.
class GameViewDialogsLink : public GameScreenDialogs {
 public:
  explicit GameViewDialogsLink(GameView& view) : view_(&view) {}
  // The answer callback is moved on exactly once, either to the live screen or to the base class,
  // so the mode is answered by one of them.
  void ShowTimeInBottle(BasicGameMode& mode, const std::string& messageKey, Answer onClosed) override {
    if (GameView* view = view_.Get()) return view->ShowTimeInBottle(mode, messageKey, std::move(onClosed));
    GameScreenDialogs::ShowTimeInBottle(mode, messageKey, std::move(onClosed));
  }
  void ShowRewardForAd(BasicGameMode& mode, Answer onClosed) override {
    if (GameView* view = view_.Get()) return view->ShowRewardForAd(mode, std::move(onClosed));
    GameScreenDialogs::ShowRewardForAd(mode, std::move(onClosed));
  }
  // A notice carries no answer, so it is simply dropped when the screen is gone.
  void ShowNotice(const std::string& titleKey, const std::string& messageKey) override {
    if (GameView* view = view_.Get()) view->ShowNotice(titleKey, messageKey);
  }

 private:
  platform::Handle<GameView> view_;
};

}  // namespace

// The link holds only a handle to the screen, so sharing it does not keep the screen alive.
std::shared_ptr<GameScreenDialogs> GameView::MakeDialogsLink() { return std::make_shared<GameViewDialogsLink>(*this); }

// Raises adPresented for as long as the offer is open and lowers it again on close, or at once
// when no dialog could be made. The caller adds its own answer handling to the returned dialog.
RewardForAdDialogView* GameView::GetRewardForAdDialog() {
  adPresented = true;
  RewardForAdDialogView* dialog = RewardForAdDialogView::Create();
  if (!dialog) {
    adPresented = false;
    return nullptr;
  }
  const platform::Handle<GameView> self(this);
  // The handler needs its own token to unsubscribe, but Subscribe returns it only after the
  // handler has been built. The shared box lets it be filled in afterwards.
  auto token = std::make_shared<platform::EventToken>();
  const platform::Handle<RewardForAdDialogView> offer(dialog);
  *token = dialog->OnWindowClose.Subscribe([self, token, offer](bool) {
    if (GameView* view = self.Get()) view->adPresented = false;
    if (RewardForAdDialogView* live = offer.Get()) live->OnWindowClose.Unsubscribe(*token);
  });
  return dialog;
}

// Raises adPresented; ShowTimeInABottleDialog itself only lowers it. The dialog is then looked up
// in the scene because the opening method returns nothing.
TimeInBottleDialogView* GameView::GetTimeInABottleDialog(ResumeAction onResume) {
  adPresented = true;
  ShowTimeInABottleDialog(std::move(onResume));
  return Object().Graph().FindObjectOfType<TimeInBottleDialogView>();
}

void GameView::ShowTimeInABottleDialog(ResumeAction onResume) {
  BasicGameMode* mode = Mode();
  const BasicGameModeInfo* info = mode ? mode->GameInfo.Get() : nullptr;
  TimeInBottleDialogView* dialog = TimeInBottleDialogView::Create();
  if (!dialog) {
    adPresented = false;
    // A dialog that cannot be made counts as a declined offer, so the caller still gets its answer
    // and can go on.
    if (onResume) onResume(false);
    return;
  }
  // Read once at opening: the seconds shown here are the seconds granted later, even if the mode
  // changes meanwhile. Without mode info the offer is 0.
  const float seconds = info ? info->TimeInBottle : 0.0f;
  dialog->SetTimeParameter(seconds);
  const platform::Handle<TimeInBottleDialogView> offer(dialog);
  auto tokens = std::make_shared<std::pair<platform::EventToken, platform::EventToken>>();
  tokens->first = dialog->OnAdsWindowOpen.Subscribe([] {
    if (auto* sound = Audio::SoundManager::Instance()) sound->Mute();
  });
  const platform::Handle<GameView> self(this);
  tokens->second = dialog->OnWindowClose.Subscribe([self, offer, tokens, onResume, seconds](bool giveTime) {
    // Both subscriptions end with the first close, so the time cannot be granted twice by one
    // offer.
    if (TimeInBottleDialogView* live = offer.Get()) {
      live->OnAdsWindowOpen.Unsubscribe(tokens->first);
      live->OnWindowClose.Unsubscribe(tokens->second);
    }
    GameView* view = self.Get();
    if (view) view->adPresented = false;
    if (auto* sound = Audio::SoundManager::Instance()) sound->Unmute();
    // The caller is answered before the time is added. PlayAgain restarts the game in this
    // callback, so the mode and its timer are fetched only afterwards and the extra seconds go to
    // the game that is then running. With an offer of 30, a granted close calls onResume(true) and
    // then AddTime(30).
    if (onResume) onResume(giveTime);
    if (!giveTime || !view) return;
    view->PlayCommon(&CommonAudioClips::TimeInABottle);
    if (BasicGameMode* live = view->Mode(); live && live->Timer) live->Timer->AddTime(seconds, kAdsTimeReason);
  });
}

void GameView::ShowTimeInBottle(BasicGameMode& mode, const std::string& messageKey, Answer onClosed) {
  // If no dialog could be made, onClosed has already been answered with false inside this call, so
  // there is nothing left to do below.
  TimeInBottleDialogView* dialog = GetTimeInABottleDialog(std::move(onClosed));
  if (dialog && dialog->MessageText) {
    // The mode's own message, shown with the seconds on offer.
    dialog->MessageText->LocalizationKey(messageKey);
    const BasicGameModeInfo* info = mode.GameInfo.Get();
    dialog->SetTimeParameter(info ? info->TimeInBottle : 0.0f);
  }
}

void GameView::ShowNotice(const std::string& titleKey, const std::string& messageKey) {
  NotificationDialog* dialog = NotificationDialog::Create();
  if (!dialog) return;
  dialog->Init(::Localization::Localized(titleKey), ::Localization::Localized(messageKey),
               ::Localization::Localized(kNoticeButtonKey));
}

void GameView::ShowRewardForAd(BasicGameMode& mode, Answer onClosed) {
  (void)mode;
  RewardForAdDialogView* dialog = GetRewardForAdDialog();
  if (!dialog) {
    // No offer means no reward, but the mode is still told, as it may be waiting for the answer.
    if (onClosed) onClosed(false);
    return;
  }
  // The sound is off while the video plays, as for the time offer.
  dialog->OnAdsWindowOpen.Subscribe([] {
    if (auto* sound = Audio::SoundManager::Instance()) sound->Mute();
  });
  dialog->OnWindowClose.Subscribe([onClosed](bool granted) {
    if (auto* sound = Audio::SoundManager::Instance()) sound->Unmute();
    if (onClosed) onClosed(granted);
  });
}

// Keeps the screen's upper edge clear by the given height; HouseAdBanner uses it for its strip. A
// height of 90 sets the upper offset to -90, a negative height counts as 0, and the horizontal
// offset stays as it was.
void GameView::SetTopInset(float height) {
  topInset_ = std::max(height, 0.0f);
  platform::RectTransform& rect = platform::RectTransform::Of(Object());
  rect.SetOffsetMax({rect.OffsetMax().x, -topInset_});
}

}  // namespace Velonti::Mosaro::UI
