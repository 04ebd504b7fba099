/*
 * Initialises a push provider and asks for notification permission when the controller is created.
 * The provider and the application id wait in function-local statics, so they can be set before a
 * controller exists; initialisation reads them, and later changes do not reach a controller
 * already set up. A second controller returns before initialisation.
 */
#include "services/Push/PushNotificationsController.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "platform/base/Log.h"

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
  if (!Initialized) InitPushService();
}

void PushNotificationsController::InitPushService() {
  Initialized = true;
  // Provider() dereferences this pointer, so it may be called only once this line has run. The
  // controller shares ownership, which keeps its provider alive when UseProvider replaces the next
  // one.
  provider_ = PushNextProvider() ? PushNextProvider() : std::make_shared<platform::RecordingPushService>();
  const std::string& id = PushApplicationId();
  if (id.empty()) platform::log::Info("No push application id is set (MOSARO_PUSH_APP_ID)");
  provider_->BeginInit(id);
  provider_->SetNotificationOpenedHandler([](const std::string&) {});
  // The automatic prompt is switched off because the permission is requested explicitly at the
  // end, with its own answer handler.
  provider_->SetAutoPromptForPermission(false);
  provider_->SetOpenLinksInApplication(false);
  provider_->EndInit();
  provider_->SetForegroundDisplay(platform::PushForegroundDisplay::SystemNotification);
  provider_->PromptForPermission(&PushNotificationsController::OnPushPermissionAnswer);
}

void PushNotificationsController::OnPushPermissionAnswer(bool granted) {
  platform::log::Info("{}", granted ? "True" : "False");
}

}  // namespace Velonti::Mosaro
