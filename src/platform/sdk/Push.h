#pragma once
// A push notification provider: registers the device with the push service, asks the player
// for permission to show notifications, and shows the notifications the application raises
// itself. The application id is the service's own text (a GUID). Callbacks arrive on the main
// thread.
#include <functional>
#include <string>
#include <vector>

namespace platform {

// How a notification that arrives while the application is in front is shown.
enum class PushForegroundDisplay { None, InApplication, SystemNotification };

class PushService {
 public:
  using OpenedHandler = std::function<void(const std::string& payload)>;
  using PermissionCallback = std::function<void(bool granted)>;

  virtual ~PushService() = default;

  // Registration: begin with the application id, set the options, end.
  virtual void BeginInit(const std::string& applicationId) = 0;
  // Called when the player opens a notification.
  virtual void SetNotificationOpenedHandler(OpenedHandler handler) = 0;
  // Whether the service asks for permission on its own as soon as it starts.
  virtual void SetAutoPromptForPermission(bool enabled) = 0;
  // Whether links in notifications open in a browser inside the application.
  virtual void SetOpenLinksInApplication(bool enabled) = 0;
  virtual void EndInit() = 0;

  virtual void SetForegroundDisplay(PushForegroundDisplay display) = 0;
  // Asks the player; the callback gets the answer.
  virtual void PromptForPermission(PermissionCallback callback) = 0;

  // Shows a notification of the application's own (a provider that cannot deliver it drops it
  // quietly). Whether the player allowed notifications is the caller's to check.
  virtual void ShowLocalNotification(const std::string& title, const std::string& body) = 0;
  // Called once per frame: a provider that works in the background reports here.
  virtual void Poll() {}
};

// The built-in provider: nothing is delivered; every request is recorded in order and logged,
// and a permission prompt answers at once as configured (no unless told otherwise).
class RecordingPushService final : public PushService {
 public:
  void BeginInit(const std::string& applicationId) override;
  void SetNotificationOpenedHandler(OpenedHandler handler) override;
  void SetAutoPromptForPermission(bool enabled) override;
  void SetOpenLinksInApplication(bool enabled) override;
  void EndInit() override;
  void SetForegroundDisplay(PushForegroundDisplay display) override;
  void PromptForPermission(PermissionCallback callback) override;
  void ShowLocalNotification(const std::string& title, const std::string& body) override;

  // The requests in order (the newest few thousand), as short texts ("BeginInit <id>", "AutoPrompt false", "EndInit").
  const std::vector<std::string>& Requests() const { return requests_; }
  // The device has been registered (BeginInit ... EndInit ran).
  bool Registered() const { return registered_; }
  // Opens a notification: the registered handler gets the payload.
  void OpenNotification(const std::string& payload) const;

  void SetPermissionAnswer(bool granted) { permissionAnswer_ = granted; }

  // The notifications shown, in order (the newest few thousand), as "<title>\n<body>".
  const std::vector<std::string>& Notifications() const { return notifications_; }

 private:
  void Record(std::string request);

  std::vector<std::string> requests_;
  std::vector<std::string> notifications_;
  OpenedHandler opened_;
  bool permissionAnswer_ = false;
  bool initializing_ = false;
  bool registered_ = false;
};

}  // namespace platform
