/*
 * Connects the tiles and buttons of the menu page to scene changes, page scrolling and dialogs.
 * OnCreate gathers the controls; OnStart hands over the progress, subscribes, and then places the
 * page by the last transition record; OnDestroy gives the subscriptions back. Game starts follow
 * one pattern: the chosen configuration goes into GameModesController's ModeInfo first, and then
 * the load routine of the game scene starts on this component. Sources of events are kept as
 * handles beside their tokens, because a source may be gone before the menu is.
 */
#include "ui/ScrollableMainMenu.h"

#include <array>
#include <ctime>
#include <stdexcept>

#include "board/MainMenuInputManager.h"
#include "challenges/DateTimeHelper.h"
#include "challenges/MonthChallengesInfo.h"
#include "modes/GameModesController.h"
#include "modes/TutorialInfo.h"
#include "platform/base/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/TextWidget.h"
#include "progress/ProgressController.h"
#include "services/Ads/AdsManager.h"
#include "services/Analytics/AnalyticsController.h"
#include "services/Localization/LocalizationManager.h"
#include "ui/DailyChallengeHolder.h"
#include "ui/DailyChallengeStart.h"
#include "ui/DailyTileState.h"
#include "ui/ScenesController.h"
#include "ui/ScrollableTutorial.h"
#include "ui/SettingsDialog.h"
#include "ui/SimpleQuestionDialog.h"

namespace Velonti::Mosaro::UI {
namespace {

using MainMenuMonths = std::array<const char*, 12>;

// The tables are indexed by month - 1, so entries must stay in calendar order. All twelve must be
// present: a shorter list would still compile and leave null pointers at its end.
constexpr MainMenuMonths kMainMenuMonthsEn = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
constexpr MainMenuMonths kMainMenuMonthsRu = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                              "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
constexpr MainMenuMonths kMainMenuMonthsDe = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                              "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
// French writes month names in lower case, as does Spanish below, and the tile shows them exactly
// as they stand here.
constexpr MainMenuMonths kMainMenuMonthsFr = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                              "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
constexpr MainMenuMonths kMainMenuMonthsEs = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                              "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};

}  // namespace

// Only the first two characters of the code count and case matters: "de-AT" finds the German
// table, while "DE" or an empty code stays with English. For "de" and 3 the result is "März". The
// range check comes first because the array access at the end has none of its own.
std::string ScrollableMainMenu::FullMonthName(const std::string& languageCode, unsigned month) {
  if (month < 1 || month > 12) throw std::out_of_range("A month is 1 to 12, not " + std::to_string(month));
  const std::string language = languageCode.substr(0, 2);
  const MainMenuMonths* names = &kMainMenuMonthsEn;
  if (language == "ru") names = &kMainMenuMonthsRu;
  if (language == "de") names = &kMainMenuMonthsDe;
  if (language == "fr") names = &kMainMenuMonthsFr;
  if (language == "es") names = &kMainMenuMonthsEs;
  return (*names)[month - 1];
}

void ScrollableMainMenu::OnCreate() {
  AdsManager::Instance();
  // The base finds the scroll view here, and Content() below depends on it, so this must come
  // before the search for the panel.
  ScrollableMenu::OnCreate();
  Selectors.clear();
  for (ModeSelector* selector : Object().GetComponentsInChildren<ModeSelector>(true)) Selectors.emplace_back(selector);
  // A missing parent, a missing child and a child without a button all end in the same logged
  // error and a null result. Without the tutorial panel the log therefore gets five errors: one
  // for the panel and one for each of its four buttons.
  auto button = [](platform::SceneObject* parent, const char* name) -> platform::Button* {
    platform::SceneObject* child = parent ? parent->FindChild(name) : nullptr;
    platform::Button* found = child ? child->GetComponent<platform::Button>() : nullptr;
    if (!found) platform::log::Error("The main menu has no button '{}'", name);
    return found;
  };
  platform::RectTransform* content = Content();
  platform::SceneObject* panel = content ? content->Object().FindChild("TutorialPanel") : nullptr;
  if (!panel) platform::log::Error("The main menu's page has no 'TutorialPanel'");
  _tutorialDashButton = button(panel, "TutorialDash");
  _tutorialOriginButton = button(panel, "TutorialOrigin");
  _tutorialRelaxButton = button(panel, "TutorialRelaxation");
  _tutorialPlayButton = button(panel, "TutorialPlay");
  _quitButton = button(&Object(), "QuitButton");
  _settingsButton = button(&Object(), "SettingsButton");
}

void ScrollableMainMenu::OnStart() {
  if (Analytics::AnalyticsController* analytics = Analytics::AnalyticsController::Instance()) analytics->StartButtonImpression();
  gmc = &GameModesController::Instance();
  // The progress is handed over before the tiles and buttons are subscribed, so no click handler
  // of this menu runs ahead of it.
  gmc->SetProgress(ProgressController::Load());
  // The base start sets the parallax for position 0, so the scrolling to the record's part has to
  // come after it.
  ScrollableMenu::OnStart();

  for (const auto& handle : Selectors) {
    ModeSelector* selector = handle.Get();
    if (!selector) continue;
    // The handler holds a bare pointer to the menu, which is why its token is kept for OnDestroy.
    selectorTokens_.push_back(selector->OnClickAction.Subscribe([this](GameModeType type) { OnModeSelect(type); }));
    if (selector->ModeType == GameModeType::DailyChallenge) WriteDailyDate(*selector);
  }
  // Once the panel has shown a day, the daily tile tells today's state.
  if (DailyChallengeHolder* holder = Object().GetComponentInChildren<DailyChallengeHolder>(true)) {
    const platform::Handle<ScrollableMainMenu> self(this);
    dailyHolder_ = holder;
    // The handler goes through a weak handle and does nothing once the menu is gone. The time is
    // read when the event is raised, not when the menu started, so the tile's state follows the
    // clock across a long stay on the page.
    dailyToken_ = holder->OnDayShown.Subscribe([self] {
      ScrollableMainMenu* menu = self.Get();
      if (!menu) return;
      for (const auto& handle : menu->Selectors) {
        ModeSelector* tile = handle.Get();
        if (tile && tile->ModeType == GameModeType::DailyChallenge) {
          WriteDailyTileState(*tile, MonthChallengesInfo::Instance(), DailyNow(menu->Object().Graph()));
        }
      }
    });
  }
  // Pairs a button with a member function. A button that was not found is skipped and leaves no
  // entry in clickTokens_, so the menu still works with the remaining ones.
  auto listen = [this](const platform::Handle<platform::Button>& button, void (ScrollableMainMenu::*action)()) {
    if (platform::Button* target = button.Get()) {
      clickTokens_.push_back({button, target->onClick.Subscribe([this, action] { (this->*action)(); })});
    }
  };
  listen(_tutorialPlayButton, &ScrollableMainMenu::OnPlayTutorialClick);
  listen(_tutorialDashButton, &ScrollableMainMenu::OnDashTutorialClick);
  listen(_tutorialOriginButton, &ScrollableMainMenu::OnOriginTutorialClick);
  listen(_tutorialRelaxButton, &ScrollableMainMenu::OnRelaxTutorialClick);
  listen(_quitButton, &ScrollableMainMenu::OnQuitButtonClick);
  listen(_settingsButton, &ScrollableMainMenu::OnSettingsButtonClick);
  // The back key asks the same question as the quit button. The manager is remembered so that
  // OnDestroy unsubscribes from this very one.
  if (MainMenuInputManager* input = MainMenuInputManager::Instance()) {
    backSource_ = input;
    backToken_ = input->OnEscCliced.Subscribe([this] { OnQuitButtonClick(); });
  }

  // The record stays available after it is read. It is null when the last transition carried none
  // or one of another type, and the page then stays where the base start left it.
  const auto record = ScenesController::RequestLoadInfo<MainMenuTransitionInfo>();
  if (!record) return;
  switch (record->Point) {
    case MainMenuTransitionInfo::MenuPoint::TutorialPicker:
      ScrollToContentChild("TutorialPanel");
      break;
    case MainMenuTransitionInfo::MenuPoint::ModePicker:
      ScrollToContentChild("ModeSelectors");
      break;
    case MainMenuTransitionInfo::MenuPoint::DailyChallengesPicker: {
      ScrollToContentChild("DailyChallengeHolder");
      // A plain menu record may also name the daily panel; then the page only scrolls there. The
      // coin animation needs the derived record.
      auto daily = std::dynamic_pointer_cast<DailyMainMenuTransitionInfo>(record);
      DailyChallengeHolder* holder = Object().GetComponentInChildren<DailyChallengeHolder>(true);
      if (daily && holder) holder->AnimateGetCoins(daily);
      break;
    }
  }
  // The scrolling above is an immediate jump, so the position read here is already the final one,
  // and the camera is placed for it instead of for 0.
  if (platform::ScrollRect* scroll = MainScroll.Get()) UpdateParallax(scroll->NormalizedPosition());
}

// Sources that have already been destroyed give a null pointer and are skipped; their
// subscriptions ended with them. The base runs last and releases Tab and its own subscriptions.
void ScrollableMainMenu::OnDestroy() {
  for (const auto& [button, token] : clickTokens_) {
    if (platform::Button* target = button.Get()) target->onClick.Unsubscribe(token);
  }
  clickTokens_.clear();
  for (size_t i = 0; i < Selectors.size() && i < selectorTokens_.size(); ++i) {
    if (ModeSelector* selector = Selectors[i].Get()) selector->OnClickAction.Unsubscribe(selectorTokens_[i]);
  }
  selectorTokens_.clear();
  if (BaseInputManager* input = backSource_.Get()) input->OnEscCliced.Unsubscribe(backToken_);
  if (DailyChallengeHolder* holder = dailyHolder_.Get()) holder->OnDayShown.Unsubscribe(dailyToken_);
  ScrollableMenu::OnDestroy();
}

void ScrollableMainMenu::OnModeSelect(GameModeType type) {
  switch (type) {
    case GameModeType::Dash:
      StartGame(DashGameModeInfo.Get());
      break;
    case GameModeType::Origin:
      // This mode goes to the collection menu rather than straight into a game, so no ModeInfo is
      // set here.
      StartRoutine(ScenesController::LoadOriginScene(OriginTransitionInfo::CollectionsMode()));
      break;
    case GameModeType::Relaxation:
      StartGame(RelaxationGameModeInfo.Get());
      break;
    case GameModeType::DailyChallenge:
      // The daily tile changes no scene; it moves the page to the panel where a day is chosen.
      ScrollToContentChild("DailyChallengeHolder");
      break;
    case GameModeType::Tutorial:
      break;
  }
  // Reported for every type, including a tile that only scrolled the page and a start that failed
  // for lack of a configuration.
  if (Analytics::AnalyticsController* analytics = Analytics::AnalyticsController::Instance()) analytics->StartButtonClick(type);
}

// While the tutorial has not been passed, a tap on the Dash tile puts the tutorial into ModeInfo
// with the Dash configuration as its root; afterwards the same tap puts the Dash configuration
// there directly. A null info leaves ModeInfo untouched and loads nothing.
void ScrollableMainMenu::StartGame(BasicGameModeInfo* info) {
  if (!info) {
    platform::log::Error("The main menu has no configuration for the chosen mode");
    return;
  }
  GameModesController& modes = GameModesController::Instance();
  if (TutorialInfo::IsTutorialPassed(Object().Graph().OwnerEngine().Prefs())) {
    modes.ModeInfo = info;
  } else {
    Mosaro::TutorialGameModeInfo* tutorial = TutorialGameModeInfo.Get();
    if (!tutorial) {
      platform::log::Error("The main menu has no tutorial configuration; starting the mode itself");
      // Without a tutorial configuration the player still gets the chosen mode instead of a dead
      // tile.
      modes.ModeInfo = info;
    } else {
      tutorial->SetRootGameInfo(info);
      modes.ModeInfo = tutorial;
    }
  }
  // No record is passed: the choice travels in ModeInfo, which must therefore be set before the
  // routine starts.
  StartRoutine(ScenesController::LoadGameScene(nullptr));
}

void ScrollableMainMenu::OnPlayTutorialClick() {
  Mosaro::TutorialGameModeInfo* tutorial = TutorialGameModeInfo.Get();
  if (!tutorial) {
    platform::log::Error("The main menu has no tutorial configuration");
    return;
  }
  // Clears the root that an earlier StartGame may have left on the configuration, since this
  // tutorial was not started on the way to a mode.
  tutorial->SetRootGameInfo(nullptr);
  GameModesController::Instance().ModeInfo = tutorial;
  StartRoutine(ScenesController::LoadGameScene(nullptr));
}

void ScrollableMainMenu::OnDashTutorialClick() {
  // The block travels in a static field instead of a transition record, so it is written before
  // the load begins. The next two handlers do the same with their own blocks.
  ScrollableTutorial::SelectedBlock = ScrollableTutorial::TutorialBlock::DashOverview;
  StartRoutine(ScenesController::LoadTutorialScene(nullptr));
}

void ScrollableMainMenu::OnOriginTutorialClick() {
  ScrollableTutorial::SelectedBlock = ScrollableTutorial::TutorialBlock::OriginOverview;
  StartRoutine(ScenesController::LoadTutorialScene(nullptr));
}

void ScrollableMainMenu::OnRelaxTutorialClick() {
  ScrollableTutorial::SelectedBlock = ScrollableTutorial::TutorialBlock::RelaxationOverview;
  StartRoutine(ScenesController::LoadTutorialScene(nullptr));
}

void ScrollableMainMenu::OnSettingsButtonClick() { SettingsDialog::CreateForMenu(); }

void ScrollableMainMenu::OnQuitButtonClick() {
  SimpleQuestionDialog* dialog = SimpleQuestionDialog::Create();
  if (!dialog) return;
  dialog->Init(::Localization::Localized("QuitGame"), ::Localization::Localized("QuitGame"), ::Localization::Localized("Yes"), ::Localization::Localized("No"));
  // The handler captures nothing of the menu, so its token needs no place in OnDestroy.
  dialog->OnPositiveClickAction.Subscribe([] {
    platform::log::Info("Quitting the game from the main menu");
    platform::Engine::Current().RequestQuit();
  });
}

// The page stays where it is when the named part is missing. The final false asks for a jump
// instead of a glide.
void ScrollableMainMenu::ScrollToContentChild(const char* name) {
  platform::RectTransform* content = Content();
  platform::SceneObject* target = content ? content->Object().FindChild(name) : nullptr;
  if (!target) {
    platform::log::Error("The main menu's page has no '{}' to scroll to", name);
    return;
  }
  ScrollToChildTransform(&platform::RectTransform::Of(*target), false);
}

void ScrollableMainMenu::WriteDailyDate(ModeSelector& selector) {
  // Today's date for the daily tile: the world's GameHooks::Today, else the daily challenges' day.
  const CalendarDay local = DateTimeHelper::LocalDay(DailyNow(Object().Graph()));
  const std::chrono::year_month_day today{std::chrono::year{local.year}, std::chrono::month{static_cast<unsigned>(local.month)},
                                          std::chrono::day{static_cast<unsigned>(local.day)}};
  // Each lookup tolerates a null from the one before, so a break anywhere in the path ends in the
  // single error below.
  platform::SceneObject* image = selector.Object().FindChild("Background/Mask/ModeImage");
  platform::SceneObject* month = image ? image->FindChild("TextMonth") : nullptr;
  platform::SceneObject* day = image ? image->FindChild("TextDay") : nullptr;
  platform::TextWidget* monthText = month ? month->GetComponent<platform::TextWidget>() : nullptr;
  platform::TextWidget* dayText = day ? day->GetComponent<platform::TextWidget>() : nullptr;
  // Both texts are required: if one is missing, neither is written, and the tile cannot show half
  // a date.
  if (!monthText || !dayText) {
    platform::log::Error("The daily tile '{}' has no date texts", selector.Object().Name());
    return;
  }
  // For 7 March and a French device this writes "mars" and, below, "7" without a leading zero.
  monthText->SetText(FullMonthName(platform::DeviceInfo::Current().LanguageCode(), static_cast<unsigned>(today.month())));
  dayText->SetText(std::to_string(static_cast<unsigned>(today.day())));
}

}  // namespace Velonti::Mosaro::UI
