#pragma once
// The push notifications service of the run: made at the application start, it registers the
// device with the push provider once. The player is asked for permission by the game's own
// question after their first finished game (ShouldAskPermission / AnswerPermissionQuestion); the
// answer is kept in the preferences and asked never again. While allowed, a new local day that
// begins with the game in the background (minimised or unfocused) brings a notification that the
// day's challenges are ready. It survives scene changes.
//
//   PushNotificationsController::UseProvider(provider);   // before the start (default: built-in)
//   PushNotificationsController::Instance();               // the start actions make it
#include <memory>
#include <string>

#include "core/ServiceSingleton.h"
#include "platform/device/DeviceInfo.h"
#include "platform/sdk/Push.h"

namespace platform {
class Preferences;
}

namespace Velonti::Mosaro {

class PushNotificationsController : public ServiceSingleton<PushNotificationsController> {
 public:
  static constexpr const char* kTypeName = "PushNotificationsController";
  // Preference (int): 1 the player allowed notifications, 0 they did not; absent: not asked yet.
  static constexpr const char* kPermissionAnswerKey = "PushPermissionAnswer";
  // The question's texts and the notification's.
  static constexpr const char* kQuestionTitleKey = "PushQuestion.Title";
  static constexpr const char* kQuestionKey = "PushQuestion";
  static constexpr const char* kNotificationTitleKey = "PushNotification.Title";
  static constexpr const char* kNotificationBodyKey = "PushNotification.Body";

  // The provider the next controller is made with (the built-in recording one when none is
  // given). Replacing it does not touch a controller that already exists.
  static void UseProvider(std::shared_ptr<platform::PushService> provider);
  // The push service's application id (a GUID in its 36-character form); by default the
  // environment's MOSARO_PUSH_APP_ID, else none.
  static void UseApplicationId(std::string id);

  // The push service has been initialised.
  bool Initialized = false;

  platform::PushService& Provider() const { return *provider_; }

  // The player has not answered the permission question yet (in the game's preferences).
  static bool ShouldAskPermission(const platform::Preferences& prefs);
  // The player allowed notifications.
  static bool NotificationsAllowed(const platform::Preferences& prefs);
  // The player's answer to the game's question: yes goes on to the provider's own permission
  // request, whose answer is kept (and logged); no is kept (and logged) at once.
  void AnswerPermissionQuestion(bool yes);

  void OnCreate() override;
  // Lets the provider report and watches for a new local day.
  void OnUpdate() override;
  void OnApplicationPause(bool paused) override;

 private:
  void InitPushService();
  void OnPushPermissionAnswer(bool granted);
  void NewDay();

  std::shared_ptr<platform::PushService> provider_;
  platform::DeviceInfo::LocalDay today_;
  bool inBackground_ = false;
};

}  // namespace Velonti::Mosaro
