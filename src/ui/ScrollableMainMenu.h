#pragma once
// The main menu: one wide page with the mode tiles, the daily panel and the tutorial panel, and
// a quit button beside it. A tile starts its mode (through the tutorial while it was never
// passed) or opens the collection menu; the tutorial panel plays the tutorial or opens the
// how-to-play pages of a mode; quitting asks first. Coming back from elsewhere, the page opens
// at the part the transition record names.
//
//   {"type": "ScrollableMainMenu", "TutorialGameModeInfo": "Modes/Tutorial",
//    "DashGameModeInfo": "Modes/Endless", "RelaxationGameModeInfo": "Modes/Relaxation"}
//
// The page's content must hold "ModeSelectors", "DailyChallengeHolder" and "TutorialPanel"
// (with "TutorialPlay", "TutorialDash", "TutorialOrigin", "TutorialRelaxation"); "QuitButton"
// is a child of the menu. The daily tile shows today's date on its
// "Background/Mask/ModeImage/TextMonth" and ".../TextDay".
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "board/AssetReference.h"
#include "modes/DashGameModeInfo.h"
#include "core/GameModeType.h"
#include "modes/OriginsGameModeInfo.h"
#include "modes/RelaxationGameModeInfo.h"
#include "modes/TutorialGameModeInfo.h"
#include "platform/widgets/Selectable.h"
#include "ui/ModeSelector.h"
#include "ui/ScrollableMenu.h"

namespace Velonti::Mosaro {
class GameModesController;
}

namespace Velonti::Mosaro::UI {

class DailyChallengeHolder;

class ScrollableMainMenu : public ScrollableMenu {
 public:
  static constexpr const char* kTypeName = "ScrollableMainMenu";

  // Set by the scene.
  AssetReference<Mosaro::TutorialGameModeInfo> TutorialGameModeInfo;
  // Set by the scene; the collection mode starts from the collection menu.
  AssetReference<OriginsGameModeInfo> OriginModeInfo;
  AssetReference<Mosaro::DashGameModeInfo> DashGameModeInfo;
  AssetReference<Mosaro::RelaxationGameModeInfo> RelaxationGameModeInfo;
  // Found when created.
  std::vector<platform::Handle<ModeSelector>> Selectors;

  // A month's full name (1..12) in a language (a code such as "de"); English for a language
  // without a table.
  static std::string FullMonthName(const std::string& languageCode, unsigned month);

  // Makes sure the ads service exists, then the page's creation; takes the tiles and buttons.
  void OnCreate() override;
  // The impression, the progress store, the page's first frame, the tiles, the buttons, the
  // back key, and the part of the page the transition record names.
  void OnStart() override;
  void OnDestroy() override;

  void OnModeSelect(GameModeType type);
  void OnPlayTutorialClick();
  void OnDashTutorialClick();
  void OnOriginTutorialClick();
  void OnRelaxTutorialClick();
  // The quit question: "Yes" ends the application, "No" closes it.
  void OnQuitButtonClick();
  // The settings of the menu: the game's settings with the language, the games service's
  // screens and the terms and privacy links.
  void OnSettingsButtonClick();

  platform::Button* TutorialPlayButton() const { return _tutorialPlayButton.Get(); }
  platform::Button* QuitButton() const { return _quitButton.Get(); }
  platform::Button* SettingsButton() const { return _settingsButton.Get(); }

 private:
  // The info to play, or the tutorial first (with the info as its root) while it was never passed.
  void StartGame(BasicGameModeInfo* info);
  void ScrollToContentChild(const char* name);
  void WriteDailyDate(ModeSelector& selector);

  platform::Handle<platform::Button> _tutorialDashButton;
  platform::Handle<platform::Button> _tutorialOriginButton;
  platform::Handle<platform::Button> _tutorialRelaxButton;
  platform::Handle<platform::Button> _tutorialPlayButton;
  platform::Handle<platform::Button> _quitButton;
  platform::Handle<platform::Button> _settingsButton;
  GameModesController* gmc = nullptr;

  struct ClickToken {
    platform::Handle<platform::Button> button;
    platform::EventToken token;
  };
  std::vector<ClickToken> clickTokens_;
  std::vector<platform::EventToken> selectorTokens_;
  platform::EventToken backToken_;
  platform::Handle<BaseInputManager> backSource_;
  platform::Handle<DailyChallengeHolder> dailyHolder_;
  platform::EventToken dailyToken_;
};

// The layout types of the main menu: "ScrollableMainMenu", "ModeSelector", "SelectionItem",
// "EventSensitiveScrollRect" and "DailyChallengeHolder".
void RegisterMainMenuComponents();

}  // namespace Velonti::Mosaro::UI
