#pragma once
// The terms screen: at the first start it covers the main menu with the terms-of-use and
// privacy text (its two links coloured and underlined) and Accept and Decline. Accepting hides
// it for good ("ConsentAccepted" = 1); declining quits the game, which asks again at the next
// start. While it is shown the back key answers nothing. Goes on the root of its layout, with
// children "Panel/Body" (a rich text), "Panel/Buttons/AcceptButton" and
// "Panel/Buttons/DeclineButton".
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/TextWidget.h"

namespace platform {
class Preferences;
}

namespace Velonti::Mosaro {

class ConsentScreen : public platform::Component {
 public:
  static constexpr const char* kTypeName = "ConsentScreen";
  static constexpr const char* kConsentAcceptedKey = "ConsentAccepted";
  static constexpr const char* kBodyKey = "ConsentBody";
  static constexpr const char* kLinkColour = "#0094bf";

  platform::Handle<platform::TextWidget> bodyText;

  // Whether a terms screen is up (for the back key).
  static bool IsShown();
  // Whether the player accepted the terms.
  static bool IsAccepted(const platform::Preferences& prefs);
  // The localized body with its four placeholders made into the two links.
  static std::string BodyText(const std::string& localized, const std::string& agreementUrl, const std::string& privacyUrl);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void Accept();
  void Decline();

 private:
  bool answered_ = false;
};

// Lets layouts name the component ({"type": "ConsentScreen"}).
void RegisterConsentScreen();

}  // namespace Velonti::Mosaro
