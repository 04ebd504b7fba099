/*
 * Queues each notification under a mutex and lets one worker thread pass it to libnotify, so the
 * caller never waits for the desktop. ShowLocalNotification fills the queue, Work empties it
 * through Deliver, and Poll logs a failure on the thread that calls it. The first failure sets
 * unavailable_, which nothing here clears, so later notifications are dropped for the life of the
 * object.
 */
#include "platform/backend/notify/DesktopPushService.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/base/Log.h"

namespace platform {

DesktopPushService::DesktopPushService(std::string applicationName, std::string iconName)
    : applicationName_(std::move(applicationName)), iconName_(std::move(iconName)) {}

DesktopPushService::~DesktopPushService() {
  {
    // Set under the lock so that the worker cannot miss the wake-up between testing its condition
    // and going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joining comes before the library is shut down: initialised_ has no lock and belongs to the
  // worker until it has ended. Notifications still queued are discarded.
  if (worker_.joinable()) worker_.join();
  if (initialised_) notify_uninit();
}

bool DesktopPushService::SessionBusAddressKnown() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  std::error_code error;
  return std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", error);
}

void DesktopPushService::BeginInit(const std::string&) {}
void DesktopPushService::SetNotificationOpenedHandler(OpenedHandler) {}
void DesktopPushService::SetAutoPromptForPermission(bool) {}
void DesktopPushService::SetOpenLinksInApplication(bool) {}
void DesktopPushService::EndInit() {}
void DesktopPushService::SetForegroundDisplay(PushForegroundDisplay) {}

void DesktopPushService::PromptForPermission(PermissionCallback callback) {
  // The desktop has no permission of its own to ask for: the game's question was the question.
  if (callback) callback(true);
}

void DesktopPushService::ShowLocalNotification(const std::string& title, const std::string& body) {
  {
    std::lock_guard lock(mutex_);
    if (unavailable_ || stopping_) return;
    if (!SessionBusAddressKnown()) {
      unavailable_ = true;
      unavailableReason_ = "no session bus";
    } else {
      queue_.emplace_back(title, body);
      // Started by the first notification, so a run that shows none has no thread. The new worker
      // waits for the mutex held here.
      if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    }
  }
  wake_.notify_one();
  // Reports a missing bus at once; a failure in the worker usually surfaces at a later call.
  Poll();
}

void DesktopPushService::Poll() {
  std::string reason;
  {
    std::lock_guard lock(mutex_);
    if (!unavailable_ || reasonLogged_) return;
    reasonLogged_ = true;
    reason = unavailableReason_;
  }
  log::Info("Desktop notifications are not available ({}); none will be shown", reason);
}

void DesktopPushService::Flush() {
  {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, since the worker removes an entry before delivering it; busy_
    // covers that gap.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }
  Poll();
}

int DesktopPushService::Shown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

void DesktopPushService::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) break;
    auto [title, body] = std::move(queue_.front());
    queue_.pop_front();
    // Entries queued before the service became unavailable are dropped here.
    if (!unavailable_) {
      busy_ = true;
      // Delivery may block, so it runs unlocked and callers can go on queueing.
      lock.unlock();
      std::string reason;
      const bool delivered = Deliver(title, body, reason);
      lock.lock();
      busy_ = false;
      if (delivered) {
        ++shown_;
      } else {
        unavailable_ = true;
        unavailableReason_ = reason;
        queue_.clear();
      }
    }
    if (queue_.empty()) idle_.notify_all();
  }
  queue_.clear();
  idle_.notify_all();
}

bool DesktopPushService::Deliver(const std::string& title, const std::string& body, std::string& reason) {
  if (!initialised_) {
    if (!notify_init(applicationName_.c_str())) {
      reason = "the notification library did not start";
      return false;
    }
    initialised_ = true;
  }
  NotifyNotification* notification =
      notify_notification_new(title.c_str(), body.c_str(), iconName_.empty() ? nullptr : iconName_.c_str());
  if (!notification) {
    reason = "no notification could be made";
    return false;
  }
  GError* error = nullptr;
  const bool shown = notify_notification_show(notification, &error) != FALSE;
  // The message is copied into reason before the error that owns it is freed.
  if (!shown) reason = error && error->message ? error->message : "the notification service did not answer";
  if (error) g_error_free(error);
  g_object_unref(G_OBJECT(notification));
  return shown;
}

}  // namespace platform
