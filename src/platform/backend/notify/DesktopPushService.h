#pragma once
// The push provider of the desktop: there is no push server to register with, so registration
// only records its settings; the permission is the game's own question (the desktop asks nothing
// more and answers yes); the application's notifications go to the freedesktop notification
// service on the session bus. Without a session bus or a notification service nothing is shown:
// that is said once at information level and every later notification is dropped quietly.
//
// Talking to the bus can block (a service being started, a service that does not answer), so the
// notifications are handed to a worker thread of this object; what it finds out is logged on the
// main thread, in Poll.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/sdk/Push.h"

namespace platform {

class DesktopPushService final : public PushService {
 public:
  // applicationName: the name the notifications are shown under; iconName: a themed icon name
  // or an icon file's path (may be empty).
  DesktopPushService(std::string applicationName, std::string iconName);
  ~DesktopPushService() override;
  DesktopPushService(const DesktopPushService&) = delete;
  DesktopPushService& operator=(const DesktopPushService&) = delete;

  void BeginInit(const std::string& applicationId) override;
  void SetNotificationOpenedHandler(OpenedHandler handler) override;
  void SetAutoPromptForPermission(bool enabled) override;
  void SetOpenLinksInApplication(bool enabled) override;
  void EndInit() override;
  void SetForegroundDisplay(PushForegroundDisplay display) override;
  void PromptForPermission(PermissionCallback callback) override;
  void ShowLocalNotification(const std::string& title, const std::string& body) override;
  void Poll() override;

  // Blocks until every notification handed over so far has been dealt with, then reports as
  // Poll does (for tests and the end of a run).
  void Flush();

  // Whether a session bus can be reached at all: its address in the environment, or the
  // user's bus socket in the runtime folder.
  static bool SessionBusAddressKnown();

  // How many notifications the service took.
  int Shown() const;

 private:
  void Work();
  // On the worker: shows one notification; false with the reason when the service is not there.
  bool Deliver(const std::string& title, const std::string& body, std::string& reason);

  const std::string applicationName_;
  const std::string iconName_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::pair<std::string, std::string>> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  bool unavailable_ = false;
  // Set by the worker, logged (once) by the main thread.
  std::string unavailableReason_;
  bool reasonLogged_ = false;
  int shown_ = 0;
  bool initialised_ = false;  // the library (worker only)
  std::thread worker_;
};

}  // namespace platform
