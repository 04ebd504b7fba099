#pragma once
// What the player does, as analytics events of a fixed vocabulary. Each event goes to the
// reporting service, to the event analytics service once that has found its dependencies
// usable, and to the attribution service, with three common properties ("screenSize",
// "signedIn", "userType") and, for most events, "gameMode". Each is also logged as
// "!Analytics! <event>: key=value; key=value".
//
// The controller is a scene component: the first one made becomes the instance and survives
// scene changes; any later one destroys its own object.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "core/GameEndReason.h"
#include "core/GameModeType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/CrashReports.h"

namespace Velonti::Mosaro::Analytics {

class AnalyticsController : public platform::Component {
 public:
  static constexpr const char* kTypeName = "AnalyticsController";

  // The preference of the player's switch that keeps the events from the collector (1: off);
  // the local events file is written either way.
  static constexpr const char* kCollectorOffKey = "AnalyticsCollectorOff";
  // The preference that may hold the collector's address (MOSARO_ANALYTICS_URL wins).
  static constexpr const char* kCollectorUrlKey = "AnalyticsCollectorUrl";
  static bool CollectorSwitchedOff(const platform::Preferences& prefs);
  static void SetCollectorSwitchedOff(platform::Preferences& prefs, bool off);

  // The application identifier; the user type is kept under it + "_userType".
  std::string ApplicationIdentifier = "com.velonti.mosaro";

  // The template of the reporting service's scene object (a resource path): a copy is made as
  // a child of the controller when it starts; it sends the crash reports of earlier runs and
  // flushes the reporting service when the application quits.
  std::string reportingServiceTemplate = "Analytics/ReportingService";
  platform::ObjectHandle reportingServiceObject;

  // The one controller, or none before the first one is made.
  static AnalyticsController* Instance();

  // The services the next controller is made with (the built-in recording one for all three
  // when none are given). Replacing them does not touch a controller that already exists.
  static void UseServices(std::shared_ptr<platform::ReportingService> reporting,
                          std::shared_ptr<platform::EventAnalyticsService> eventAnalytics,
                          std::shared_ptr<platform::AttributionService> attribution);

  // Replaces the services (the built-in recording one until then) and checks the new event
  // analytics service's dependencies. Empty services are misuse.
  void SetServices(std::shared_ptr<platform::ReportingService> reporting,
                   std::shared_ptr<platform::EventAnalyticsService> eventAnalytics,
                   std::shared_ptr<platform::AttributionService> attribution);

  // "new" on the first run after installing, "returning" afterwards.
  const std::string& UserType() const { return userType_; }
  bool IsEventAnalyticsAvailable() const { return availability_->load(); }

  // The vocabulary.
  void StartButtonImpression();  // sent once per run
  void StartButtonClick(GameModeType mode);
  void HelpPopupImpression(GameModeType mode);
  void GameStart();
  // Throws std::out_of_range for a reason outside the enumeration.
  void GameEnd(Enums::GameEndReason reason);
  void PlayAgainButtonClick();
  void MenuButtonClick();
  void RewardProposed();
  void RewardRejected();
  void RewardAccepted();
  void DailyRewardProposed();
  void DailyRewardAccepted();
  void DailyRewardDeclined();
  void RelaxRewardProposed();
  void RelaxRewardAccepted();
  void RelaxRewardDeclined();
  // A hint taken: the puzzle, the hints of the game so far, the seconds it cost.
  void HintUsed(int level, int hintsInGame, float timeCost);
  void TopBannerShow();
  void ConsentAccept();
  void ConsentDecline();
  // A crash of an earlier run: "Crash_Report" with "signal", "version", "run" and "backtrace".
  void CrashReport(const platform::crash::CrashReport& report);
  // The reporting service puts what it was given where it lasts.
  void FlushReporting();

  // The mode of the game being played, "DailyChallenge" outside the game scene. The game
  // controller tells it (through its scene services) when its mode is made and when it goes.
  GameModeType CurrentGameMode() const { return modeInPlay_.value_or(GameModeType::DailyChallenge); }
  void SetModeInPlay(std::optional<GameModeType> mode) { modeInPlay_ = mode; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;
  // Moves the services' transfers on.
  void OnUpdate() override;

 private:
  void InitReportingService();
  void InitEventAnalytics();
  void InitUserType();
  void SendEvent(const std::string& name, platform::AnalyticsProperties properties = {},
                 std::optional<GameModeType> mode = std::nullopt);
  void SendCurrent(const std::string& name, platform::AnalyticsProperties properties = {});
  static platform::AnalyticsProperties BuildEventParameters(const platform::AnalyticsProperties& properties);

  std::optional<GameModeType> modeInPlay_;
  std::shared_ptr<platform::ReportingService> reporting_;
  std::shared_ptr<platform::EventAnalyticsService> eventAnalytics_;
  std::shared_ptr<platform::AttributionService> attribution_;
  // Set by the dependency check of the current event analytics service, which may answer on
  // another thread (and after the service was replaced: a fresh flag per check).
  std::shared_ptr<std::atomic<bool>> availability_ = std::make_shared<std::atomic<bool>>(false);
  std::string progressPath_;
  std::string userType_ = "new";
  bool startImpressionSent_ = false;
};

}  // namespace Velonti::Mosaro::Analytics
