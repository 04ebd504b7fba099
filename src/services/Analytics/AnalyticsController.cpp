/*
 * Turns moments of the game into named events and fans each one out to three services. Event
 * methods go through SendCurrent, which adds the mode in play, or straight to SendEvent, which
 * appends the common properties, passes the event on and logs it. OnCreate has to run first: it
 * picks the services, starts the dependency check behind availability_ and settles the user type
 * that later events carry. One stored handle marks the live controller, and the lifecycle methods
 * compare themselves with it so that a duplicate leaves the live one's state alone.
 */
#include "services/Analytics/AnalyticsController.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/content/Resources.h"
#include "services/Analytics/ReportingServiceObject.h"
#include "services/SocialServices/SocialPlatformsManager.h"

namespace Velonti::Mosaro::Analytics {
namespace {

// A function-local static is built on first use, so the handle exists however early another source
// file asks for it.
platform::Handle<AnalyticsController>& AnalyticsStored() {
  static platform::Handle<AnalyticsController> instance;
  return instance;
}

struct AnalyticsNextServices {
  std::shared_ptr<platform::ReportingService> reporting;
  std::shared_ptr<platform::EventAnalyticsService> eventAnalytics;
  std::shared_ptr<platform::AttributionService> attribution;
};

// What is stored here stays for every controller made later: OnCreate copies the pointers and does
// not clear them.
AnalyticsNextServices& AnalyticsNext() {
  static AnalyticsNextServices next;
  return next;
}

// These strings are what the services receive, and they need not match the enumerators: TimeIsUp
// goes out as "Time_Out".
const char* GameEndReasonName(Enums::GameEndReason reason) {
  switch (reason) {
    case Enums::GameEndReason::Restart: return "Restart";
    case Enums::GameEndReason::TimeIsUp: return "Time_Out";
    case Enums::GameEndReason::Win: return "Win";
  }
  // Reached only by a value cast from outside the listed enumerators. GameEnd builds its property
  // list before calling SendCurrent, so the throw leaves before anything is sent.
  throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'reason')");
}

}  // namespace

AnalyticsController* AnalyticsController::Instance() { return AnalyticsStored().Get(); }

void AnalyticsController::UseServices(std::shared_ptr<platform::ReportingService> reporting,
                                      std::shared_ptr<platform::EventAnalyticsService> eventAnalytics,
                                      std::shared_ptr<platform::AttributionService> attribution) {
  // All three slots are overwritten together, so a null argument drops an earlier choice and
  // OnCreate fills that slot with the recording service.
  AnalyticsNext() = {std::move(reporting), std::move(eventAnalytics), std::move(attribution)};
}

void AnalyticsController::OnCreate() {
  auto& instance = AnalyticsStored();
  // A later controller leaves here before it is given any services. SendEvent and FlushReporting
  // therefore test the pointers before using them.
  if (instance && instance.Get() != this) {
    Object().Graph().Destroy(Object());
    return;
  }
  // Set before the reporting object is made, because that object's component finds the controller
  // through Instance().
  instance = this;
  Object().Graph().DontDestroyOnLoad(Object());

  auto& engine = Object().Graph().OwnerEngine();
  progressPath_ = engine.Data().Root().string() + "/progress.xml";
  // One pointer can speak for all three, since SetServices and this block each set them together.
  if (!reporting_) {
    // The built-in service stands in for any the application did not hand over.
    auto recording = std::make_shared<platform::RecordingAnalyticsService>();
    const AnalyticsNextServices& next = AnalyticsNext();
    reporting_ = next.reporting ? next.reporting : recording;
    eventAnalytics_ = next.eventAnalytics ? next.eventAnalytics : recording;
    attribution_ = next.attribution ? next.attribution : recording;
  }
  // These calls rely on the steps above: InitEventAnalytics dereferences eventAnalytics_, and
  // InitUserType looks for the file at progressPath_.
  InitReportingService();
  InitEventAnalytics();
  InitUserType();
}

void AnalyticsController::OnDestroy() {
  // A duplicate being destroyed must not clear the handle, which still points to the first
  // controller.
  if (AnalyticsStored().Get() != this) return;
  FlushReporting();
  AnalyticsStored().Reset();
}

void AnalyticsController::OnApplicationQuit() {
  if (AnalyticsStored().Get() == this) FlushReporting();
}

void AnalyticsController::FlushReporting() {
  if (reporting_) reporting_->Flush();
  if (eventAnalytics_) eventAnalytics_->Flush();
}

void AnalyticsController::OnUpdate() {
  if (AnalyticsStored().Get() == this && eventAnalytics_) eventAnalytics_->Update();
}

bool AnalyticsController::CollectorSwitchedOff(const platform::Preferences& prefs) {
  return prefs.GetInt(kCollectorOffKey, 0) == 1;
}

void AnalyticsController::SetCollectorSwitchedOff(platform::Preferences& prefs, bool off) {
  prefs.SetInt(kCollectorOffKey, off ? 1 : 0);
  prefs.Save();
}

void AnalyticsController::InitReportingService() {
  if (reportingServiceTemplate.empty()) return;
  auto& content = platform::Resources::Current();
  // The built-in template unless the content brings its own.
  if (reportingServiceTemplate == ReportingServiceObject::kTemplatePath) RegisterReportingServiceTemplate(content);
  if (const platform::ObjectTemplate* made = content.LoadTemplate(reportingServiceTemplate)) {
    reportingServiceObject = &made->Instantiate(Object().Graph(), &Object());
  }
}

void AnalyticsController::CrashReport(const platform::crash::CrashReport& report) {
  // Sent without "gameMode", as the crash belongs to an earlier run. The common properties that
  // SendEvent adds describe the present run.
  SendEvent("Crash_Report", {{"signal", report.signal},
                             {"version", report.version},
                             {"run", report.run},
                             {"backtrace", report.backtrace}});
}

void AnalyticsController::SetServices(std::shared_ptr<platform::ReportingService> reporting,
                                      std::shared_ptr<platform::EventAnalyticsService> eventAnalytics,
                                      std::shared_ptr<platform::AttributionService> attribution) {
  // Checked before the first assignment, so a rejected call leaves the previous three services in
  // place.
  if (!reporting || !eventAnalytics || !attribution) throw std::invalid_argument("Analytics services must not be empty");
  reporting_ = std::move(reporting);
  eventAnalytics_ = std::move(eventAnalytics);
  attribution_ = std::move(attribution);
  InitEventAnalytics();
}

void AnalyticsController::InitEventAnalytics() {
  // Replacing the flag frees the old one, as the callback holds only a weak pointer. A late answer
  // from a replaced service, or one that arrives after the controller is gone, then fails to lock
  // and is dropped.
  availability_ = std::make_shared<std::atomic<bool>>(false);
  std::weak_ptr<std::atomic<bool>> flag = availability_;
  eventAnalytics_->CheckDependencies([flag](platform::EventAnalyticsService::DependencyStatus status) {
    if (auto available = flag.lock()) {
      available->store(status == platform::EventAnalyticsService::DependencyStatus::Available);
    }
  });
}

void AnalyticsController::InitUserType() {
  auto& engine = Object().Graph().OwnerEngine();
  const std::string key = ApplicationIdentifier + "_userType";
  // A stored preference wins over the file test. On a first launch with neither the key nor
  // progress.xml the type is "new"; if the file is there without the key, it is "returning".
  if (engine.Prefs().HasKey(key)) {
    userType_ = engine.Prefs().GetString(key);
  } else {
    // The overload taking an error code does not throw on a file system error; it answers false,
    // which counts as "new".
    std::error_code error;
    userType_ = std::filesystem::exists(progressPath_, error) ? "returning" : "new";
  }
  // Written after the read above, so this run keeps its own value in userType_ and the next launch
  // finds "returning".
  engine.Prefs().SetString(key, "returning");
  engine.Prefs().Save();
}

platform::AnalyticsProperties AnalyticsController::BuildEventParameters(const platform::AnalyticsProperties& properties) {
  return properties;
}

// Properties keep their order: the caller's own, then gameMode if given, screenSize, signedIn and
// userType. The list is taken by value, so appending does not touch the caller's copy.
void AnalyticsController::SendEvent(const std::string& name, platform::AnalyticsProperties properties,
                                    std::optional<GameModeType> mode) {
  if (!reporting_) return;  // a second controller, going away this frame
  if (mode) properties.emplace_back("gameMode", ToString(*mode));
  const auto screen = Object().Graph().OwnerEngine().Input().ScreenSize();
  properties.emplace_back("screenSize", fmt::format("{0}x{1}", screen.x, screen.y));
  const bool signedIn = SocialServices::SocialPlatformsManager::Instance().Provider().IsSignedIn();
  properties.emplace_back("signedIn", signedIn ? "true" : "false");
  properties.emplace_back("userType", userType_);

  reporting_->TrackEvent(name, properties);
  // Until the check has answered Available, events skip this service and are not queued for it;
  // the other two receive them regardless.
  if (availability_->load()) eventAnalytics_->LogEvent(name, BuildEventParameters(properties));
  attribution_->SendEvent(name, properties);

  std::string pairs;
  for (const auto& [key, value] : properties) {
    // The separator goes before each pair but the first, so the line has no trailing "; ".
    if (!pairs.empty()) pairs += "; ";
    pairs += key;
    pairs += '=';
    pairs += value;
  }
  platform::log::Warning("!Analytics! {}: {}", name, pairs);
}

void AnalyticsController::SendCurrent(const std::string& name, platform::AnalyticsProperties properties) {
  SendEvent(name, std::move(properties), CurrentGameMode());
}

void AnalyticsController::StartButtonImpression() {
  if (startImpressionSent_) return;
  // Nothing sets this back, so coming back to the menu in the same run sends no second impression.
  startImpressionSent_ = true;
  SendEvent("Start_Button_Impression");
}

void AnalyticsController::StartButtonClick(GameModeType mode) { SendEvent("Start_Button_Click", {}, mode); }
void AnalyticsController::HelpPopupImpression(GameModeType mode) { SendEvent("How_To_Play_Impression", {}, mode); }
void AnalyticsController::GameStart() { SendCurrent("Game_Start"); }

void AnalyticsController::GameEnd(Enums::GameEndReason reason) {
  SendCurrent("Game_End", {{"gameEndReason", GameEndReasonName(reason)}});
}

void AnalyticsController::PlayAgainButtonClick() { SendCurrent("Play_Again_Click"); }
void AnalyticsController::MenuButtonClick() { SendCurrent("Menu_Button_Click"); }
void AnalyticsController::RewardProposed() { SendCurrent("Reward_Proposed"); }
void AnalyticsController::RewardRejected() { SendCurrent("Reward_Rejected"); }
void AnalyticsController::RewardAccepted() { SendCurrent("Reward_Accepted"); }
void AnalyticsController::DailyRewardProposed() { SendCurrent("Daily_Reward_Proposed"); }
void AnalyticsController::DailyRewardAccepted() { SendCurrent("Daily_Reward_Accepted"); }
void AnalyticsController::DailyRewardDeclined() { SendCurrent("Daily_Reward_Declined"); }
void AnalyticsController::RelaxRewardProposed() { SendCurrent("Relax_Reward_Proposed"); }
void AnalyticsController::RelaxRewardAccepted() { SendCurrent("Relax_Reward_Accepted"); }
void AnalyticsController::RelaxRewardDeclined() { SendCurrent("Relax_Reward_Declined"); }
void AnalyticsController::HintUsed(int level, int hintsInGame, float timeCost) {
  // The cost is rounded to whole seconds, halves away from zero: 14.5 is sent as "15" and 14.4 as
  // "14".
  SendCurrent("Hint_Used", {{"level", std::to_string(level)},
                            {"hintsInGame", std::to_string(hintsInGame)},
                            {"timeCost", std::to_string(static_cast<int>(std::lround(timeCost)))}});
}
void AnalyticsController::TopBannerShow() { SendCurrent("Top_Banner_Show"); }
void AnalyticsController::ConsentAccept() { SendCurrent("LicenceAgreementPopup", {{"action", "Agree"}}); }
void AnalyticsController::ConsentDecline() { SendCurrent("LicenceAgreementPopup", {{"action", "NotAgree"}}); }

}  // namespace Velonti::Mosaro::Analytics
