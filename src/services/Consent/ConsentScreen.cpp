/*
 * Keeps the player in front of the terms until they are accepted, and counts the screens that are
 * up so that IsShown() can answer without holding one. OnCreate counts the screen and wires its
 * buttons; OnStart either removes it, when the stored answer is already yes, or fills in the text
 * and follows language changes. The count must be given back exactly once per screen, and
 * answered_ records whether that has happened.
 */
#include "services/Consent/ConsentScreen.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/WidgetLayout.h"
#include "services/Analytics/AnalyticsController.h"
#include "services/Consent/ConsentLinks.h"
#include "services/Localization/LocalizationManager.h"

namespace Velonti::Mosaro {
namespace {

int& ShownScreens() {
  static int shown = 0;
  return shown;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  // The search goes on after the inserted text, so a replacement that contains the placeholder is
  // not expanded again. The sought text must not be empty, or every search would find a match.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) text.replace(at, what.size(), with);
}

platform::Button* ButtonAt(const platform::SceneObject& root, std::string_view path) {
  platform::SceneObject* child = root.FindChild(path);
  platform::Button* button = child ? child->GetComponent<platform::Button>() : nullptr;
  if (!button) platform::log::Error("The terms screen has no button '{}'", path);
  return button;
}

}  // namespace

bool ConsentScreen::IsShown() { return ShownScreens() > 0; }

bool ConsentScreen::IsAccepted(const platform::Preferences& prefs) { return prefs.GetInt(kConsentAcceptedKey, 0) == 1; }

// In "Read {0}the terms{1}", {0} becomes the opening link, colour and underline tags and {1}
// closes them in reverse order, so the words between stay the translator's.
std::string ConsentScreen::BodyText(const std::string& localized, const std::string& agreementUrl, const std::string& privacyUrl) {
  std::string text = localized;
  const std::string look = std::string("<color=") + kLinkColour + "><u>";
  const std::string end = "</u></color></link>";
  ReplaceAll(text, "{0}", "<link=\"" + agreementUrl + "\">" + look);
  ReplaceAll(text, "{1}", end);
  ReplaceAll(text, "{2}", "<link=\"" + privacyUrl + "\">" + look);
  ReplaceAll(text, "{3}", end);
  return text;
}

void ConsentScreen::OnCreate() {
  ++ShownScreens();
  // Answered before anything else: the keyboard stays on the screen.
  if (!Object().GetComponent<platform::FocusScope>()) Object().AddComponent<platform::FocusScope>();
  const platform::SceneObject& screen = Object();
  if (platform::SceneObject* body = screen.FindChild("Panel/Body")) bodyText = body->GetComponent<platform::TextWidget>();
  if (!bodyText) platform::log::Error("The terms screen has no text at 'Panel/Body'");
  if (platform::Button* accept = ButtonAt(screen, "Panel/Buttons/AcceptButton")) accept->onClick.Subscribe([this] { Accept(); });
  if (platform::Button* decline = ButtonAt(screen, "Panel/Buttons/DeclineButton")) decline->onClick.Subscribe([this] { Decline(); });
}

void ConsentScreen::OnStart() {
  if (IsAccepted(Object().Graph().OwnerEngine().Prefs())) {
    // Marking the screen answered before destroying it keeps OnDestroy from taking the count down
    // a second time.
    answered_ = true;
    --ShownScreens();
    Object().Graph().Destroy(Object());
    return;
  }
  const auto show = [this] {
    const ConsentLinks& links = ConsentLinks::Instance();
    if (platform::TextWidget* body = bodyText.Get()) {
      body->SetText(BodyText(::Localization::Localized(kBodyKey), links.VisitorAgreementURL(), links.PrivacyPolicyURL()));
    }
  };
  show();
  if (auto* localization = ::Localization::LocalizationManager::Instance()) {
    // The handler is tied to this screen's lifetime, since it captures the screen by pointer.
    localization->SubscribeLanguageChanged(*this, [show](const ::Localization::Language&) { show(); });
  }
}

void ConsentScreen::OnDestroy() {
  // Covers a screen that goes away unanswered, or after Decline, which leaves answered_ false.
  if (!answered_) --ShownScreens();
}

void ConsentScreen::Accept() {
  if (answered_) return;
  answered_ = true;
  --ShownScreens();
  // Fetched while the screen is still in place: after Destroy nothing here goes through Object()
  // any more.
  platform::Preferences& prefs = Object().Graph().OwnerEngine().Prefs();
  Object().Graph().Destroy(Object());
  prefs.SetInt(kConsentAcceptedKey, 1);
  prefs.Save();
  platform::log::Info("The terms were accepted");
  if (Analytics::AnalyticsController* analytics = Analytics::AnalyticsController::Instance()) analytics->ConsentAccept();
}

void ConsentScreen::Decline() {
  if (Analytics::AnalyticsController* analytics = Analytics::AnalyticsController::Instance()) analytics->ConsentDecline();
  platform::log::Info("The terms were declined: the game quits");
  Object().Graph().OwnerEngine().RequestQuit();
}

void RegisterConsentScreen() {
  platform::WidgetComponentRegistry::Register(ConsentScreen::kTypeName,
                                              [](platform::SceneObject& object, const nlohmann::json&, platform::WidgetLayoutContext&) {
                                                object.AddComponent<ConsentScreen>();
                                              });
}

}  // namespace Velonti::Mosaro
