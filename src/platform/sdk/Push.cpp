/*
 * Imitates a push provider by turning requests into short texts that are logged and kept in a
 * bounded list. Nothing runs in the background: the permission answer and an opened notification
 * reach the caller's function before the call returns.
 */
#include "platform/sdk/Push.h"

#include <fmt/format.h>

#include "platform/base/BoundedRecord.h"
#include "platform/base/Log.h"

namespace platform {
namespace {
const char* PushDisplayName(PushForegroundDisplay display) {
  switch (display) {
    case PushForegroundDisplay::None: return "None";
    case PushForegroundDisplay::InApplication: return "InApplication";
    case PushForegroundDisplay::SystemNotification: return "SystemNotification";
  }
  return "Unknown";
}
}  // namespace

void RecordingPushService::Record(std::string request) {
  log::Info("Push service: {}", request);
  // The text is logged first because it is moved from here.
  AppendBounded(requests_, std::move(request), kRecordingKept);
}

void RecordingPushService::BeginInit(const std::string& applicationId) {
  initializing_ = true;
  Record(fmt::format("BeginInit {}", applicationId));
}

void RecordingPushService::SetNotificationOpenedHandler(OpenedHandler handler) {
  opened_ = std::move(handler);
  Record("SetNotificationOpenedHandler");
}

void RecordingPushService::SetAutoPromptForPermission(bool enabled) { Record(fmt::format("AutoPrompt {}", enabled)); }

void RecordingPushService::SetOpenLinksInApplication(bool enabled) {
  Record(fmt::format("OpenLinksInApplication {}", enabled));
}

void RecordingPushService::EndInit() {
  // Only an EndInit that follows BeginInit registers; one on its own is recorded and changes
  // nothing else.
  if (initializing_) registered_ = true;
  initializing_ = false;
  Record("EndInit");
}

void RecordingPushService::SetForegroundDisplay(PushForegroundDisplay display) {
  Record(fmt::format("ForegroundDisplay {}", PushDisplayName(display)));
}

void RecordingPushService::PromptForPermission(PermissionCallback callback) {
  Record("PromptForPermission");
  // Recorded before the callback runs, so requests made inside it come later in the list.
  if (callback) callback(permissionAnswer_);
}

void RecordingPushService::ShowLocalNotification(const std::string& title, const std::string& body) {
  Record(fmt::format("Notification {}", title));
  // The request text has only the title; the body is kept here.
  AppendBounded(notifications_, title + "\n" + body, kRecordingKept);
}

void RecordingPushService::OpenNotification(const std::string& payload) const {
  // Without a handler the payload is dropped.
  if (opened_) opened_(payload);
}

}  // namespace platform
