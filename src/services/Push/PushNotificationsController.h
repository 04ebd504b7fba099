#pragma once
// The push notifications service of the run: made at the application start, it registers the
// device with the push provider once and asks the player for permission to show notifications.
// It survives scene changes.
//
//   PushNotificationsController::UseProvider(provider);   // before the start (default: built-in)
//   PushNotificationsController::Instance();               // the start actions make it
#include <memory>
#include <string>

#include "core/ServiceSingleton.h"
#include "platform/sdk/Push.h"

namespace Velonti::Mosaro {

class PushNotificationsController : public ServiceSingleton<PushNotificationsController> {
 public:
  static constexpr const char* kTypeName = "PushNotificationsController";

  // The provider the next controller is made with (the built-in recording one when none is
  // given). Replacing it does not touch a controller that already exists.
  static void UseProvider(std::shared_ptr<platform::PushService> provider);
  // The push service's application id (a GUID in its 36-character form); by default the
  // environment's MOSARO_PUSH_APP_ID, else none.
  static void UseApplicationId(std::string id);

  // The push service has been initialised.
  bool Initialized = false;

  platform::PushService& Provider() const { return *provider_; }

  void OnCreate() override;

 private:
  void InitPushService();
  static void OnPushPermissionAnswer(bool granted);

  std::shared_ptr<platform::PushService> provider_;
};

}  // namespace Velonti::Mosaro
