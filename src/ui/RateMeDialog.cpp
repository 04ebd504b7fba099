/*
 * Asks the player for a rating through a SimpleQuestionDialog and records the answer in the
 * preferences. The constructor opens the dialog and subscribes to both buttons. Either click ends
 * in Answered, which saves the flag, stops listening and raises OnClose.
 */
#include "ui/RateMeDialog.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/scene/Engine.h"
#include "services/Localization/LocalizationManager.h"
#include "ui/StoreLinks.h"

namespace Velonti::Mosaro::UI {
namespace {

std::string RateMeText(const char* key) {
  const auto* localization = Localization::LocalizationManager::Instance();
  std::string text = localization ? localization->GetLocalizationValue(key) : std::string();
  // With no manager or no text for the key, the key itself is shown instead of a blank.
  return text.empty() ? std::string(key) : text;
}

}  // namespace

RateMeDialog::RateMeDialog() {
  SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
  if (!dialog) return;
  dialog_ = dialog;
  dialog->Init(RateMeText("RateGamePopup_Title"), RateMeText("RateGamePopup_Content"),
               RateMeText("RateGamePopup_Okay"), RateMeText("TimeInABottle_ButtonNo"));
  // The callbacks hold a bare this, so the tokens are kept for the destructor to unsubscribe with.
  positiveToken_ = dialog->OnPositiveClickAction.Subscribe([this] { OnRate(); });
  negativeToken_ = dialog->OnNegativeClickAction.Subscribe([this] { OnDecline(); });
}

RateMeDialog::~RateMeDialog() { Unsubscribe(); }

// The key's presence counts, not its value, so a stored 0 also ends the asking.
bool RateMeDialog::IsNeedToShow() { return !platform::Engine::Current().Prefs().HasKey(kRateUsKey); }

void RateMeDialog::OnRate() {
  platform::DeviceInfo& device = platform::DeviceInfo::Current();
  const std::string url = StoreLinks::Instance().RatingURL(device.Platform());
  if (url.empty()) {
    platform::log::Info("The game has no rating page on this platform");
  } else {
    device.OpenURL(url);
  }
  // Reached without a rating page as well, so the request is not repeated there.
  Answered(1);
}

void RateMeDialog::OnDecline() { Answered(0); }

void RateMeDialog::Answered(int flag) {
  auto& prefs = platform::Engine::Current().Prefs();
  prefs.SetInt(kRateUsKey, flag);
  prefs.Save();
  Unsubscribe();
  // Comes last, so subscribers find the answer saved and the listening ended.
  OnClose.Invoke();
}

// May run twice, from Answered and then the destructor; the emptied handle makes the second run
// harmless.
void RateMeDialog::Unsubscribe() {
  if (SimpleQuestionDialog* dialog = dialog_.Get()) {
    dialog->OnPositiveClickAction.Unsubscribe(positiveToken_);
    dialog->OnNegativeClickAction.Unsubscribe(negativeToken_);
  }
  dialog_.Reset();
  positiveToken_ = {};
  negativeToken_ = {};
}

}  // namespace Velonti::Mosaro::UI
