#include "services/Push/PushNotificationsController.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "services/Localization/LocalizationManager.h"

namespace Velonti::Mosaro {
namespace {

std::shared_ptr<platform::PushService>& PushNextProvider() {
  static std::shared_ptr<platform::PushService> provider;
  return provider;
}

// The application id is a setting, never part of the code.
std::string& PushApplicationId() {
  // The environment is read once, at the first use; an id set by code replaces the value
  // afterwards.
  static std::string id = [] {
    const char* value = std::getenv("MOSARO_PUSH_APP_ID");
    return std::string(value ? value : "");
  }();
  return id;
}

// 8-4-4-4-12 hexadecimal digits.
bool PushIsGuid(const std::string& text) {
  // 32 digits and 4 dashes make 36 characters, which puts the dashes at 8, 13, 18 and 23.
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // The cast matters because isxdigit is undefined for negative values, which a plain char can
    // hold.
    if (dash ? text[i] != '-' : std::isxdigit(static_cast<unsigned char>(text[i])) == 0) return false;
  }
  return true;
}

}  // namespace

void PushNotificationsController::UseProvider(std::shared_ptr<platform::PushService> provider) {
  PushNextProvider() = std::move(provider);
}

void PushNotificationsController::UseApplicationId(std::string id) {
  // The check only warns: a malformed id is still stored and passed to the provider.
  if (!PushIsGuid(id)) platform::log::Warning("Push application id '{}' is not a GUID", id);
  PushApplicationId() = std::move(id);
}

void PushNotificationsController::OnCreate() {
  DontDestroy = true;
  ServiceSingleton<PushNotificationsController>::OnCreate();
  // A second controller is on its way out; the instance is already set up.
  if (&Instance() != this) return;
  today_ = platform::DeviceInfo::Current().Today();
  if (!Initialized) InitPushService();
}

void PushNotificationsController::OnUpdate() {
  if (!provider_) return;
  provider_->Poll();
  const platform::DeviceInfo::LocalDay today = platform::DeviceInfo::Current().Today();
  if (today == today_) return;
  today_ = today;
  NewDay();
}

void PushNotificationsController::OnApplicationPause(bool paused) { inBackground_ = paused; }

void PushNotificationsController::NewDay() {
  // A player in front of the game sees the new day's challenges in its menu.
  if (!inBackground_ || !NotificationsAllowed(Object().Graph().OwnerEngine().Prefs())) return;
  platform::log::Info("A new day: telling the player that its challenges are ready");
  provider_->ShowLocalNotification(::Localization::Localized(kNotificationTitleKey),
                                   ::Localization::Localized(kNotificationBodyKey));
}

bool PushNotificationsController::ShouldAskPermission(const platform::Preferences& prefs) {
  return !prefs.HasKey(kPermissionAnswerKey);
}

bool PushNotificationsController::NotificationsAllowed(const platform::Preferences& prefs) {
  return prefs.GetInt(kPermissionAnswerKey, 0) == 1;
}

void PushNotificationsController::AnswerPermissionQuestion(bool yes) {
  // The answer may come later: it is kept only while the controller (and its world) is there.
  auto answered = [self = platform::Handle<PushNotificationsController>(this)](bool granted) {
    if (self) self->OnPushPermissionAnswer(granted);
  };
  if (!yes || !provider_) {
    answered(false);
    return;
  }
  provider_->PromptForPermission(answered);
}

void PushNotificationsController::InitPushService() {
  Initialized = true;
  provider_ = PushNextProvider() ? PushNextProvider() : std::make_shared<platform::RecordingPushService>();
  const std::string& id = PushApplicationId();
  if (id.empty()) platform::log::Info("No push application id is set (MOSARO_PUSH_APP_ID)");
  provider_->BeginInit(id);
  provider_->SetNotificationOpenedHandler([](const std::string&) {});
  provider_->SetAutoPromptForPermission(false);
  provider_->SetOpenLinksInApplication(false);
  provider_->EndInit();
  provider_->SetForegroundDisplay(platform::PushForegroundDisplay::SystemNotification);
  // The permission is asked by the game's own question, after the player's first finished game.
}

void PushNotificationsController::OnPushPermissionAnswer(bool granted) {
  platform::log::Info("{}", granted ? "True" : "False");
  platform::Preferences& prefs = Object().Graph().OwnerEngine().Prefs();
  prefs.SetInt(kPermissionAnswerKey, granted ? 1 : 0);
  prefs.Save();
}

}  // namespace Velonti::Mosaro
