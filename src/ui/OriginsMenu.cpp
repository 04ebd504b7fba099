/*
 * Runs the two-page collection menu and turns a chosen pack into the mode the game scene will
 * play. OnCreate builds the collection cards, and OnStart picks the first page from the transition
 * record. From there a card click leads through ShowCollection to the packs page, and a pack click
 * to SetMode, which writes the choice into the shared GameModesController before the scene
 * changes. The collection handle links the two: ShowCollection sets it, and SetMode does nothing
 * without it.
 */
#include "ui/OriginsMenu.h"

#include <memory>
#include <string>
#include <vector>

#include "board/BaseInputManager.h"
#include "modes/GameModesController.h"
#include "modes/OriginsCollection.h"
#include "modes/OriginsCollectionSet.h"
#include "modes/OriginsGameModeInfo.h"
#include "modes/TutorialGameModeInfo.h"
#include "modes/TutorialInfo.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/Preferences.h"
#include "platform/widgets/Selectable.h"
#include "progress/BaseTitleModeInfo.h"
#include "progress/ProgressController.h"
#include "ui/OriginsCollectionPanel.h"
#include "ui/OriginsPacksPanel.h"
#include "ui/ScenesController.h"

namespace Velonti::Mosaro::UI {
namespace {

// The viewport's colour on this menu: a deep sea green.
constexpr platform::Color kOriginsViewportColor{0.0f, 0.643f, 0.506f, 0.8f};

}  // namespace

void OriginsMenu::OnCreate() {
  ScrollableMenu::OnCreate();
  if (OriginsCollectionPanel* panel = collectionsPanel.Get()) {
    // The empty level name means that no pack was just won, so no stars are animated.
    panel->CreateContent(collectionSet.Get(), [this](OriginsCollection* clicked) { ShowCollection(clicked, ""); });
  } else {
    platform::log::Error("The collection menu has no collections page");
  }
}

void OriginsMenu::OnStart() {
  ScrollableMenu::OnStart();
  if (platform::SceneObject* back = Object().FindDescendant("BackButton")) {
    if (auto* button = back->GetComponent<platform::Button>()) button->onClick.Subscribe([this] { OnBackClick(); });
  }
  if (BaseInputManager* input = BaseInputManager::Current.Get()) {
    // The manager is remembered with its token so that OnDestroy unsubscribes from the very object
    // subscribed to here, even if Current has changed since. The handler captures this and must
    // not outlive the menu.
    backSource_ = input;
    backToken_ = input->OnEscCliced.Subscribe([this] { OnBackClick(); });
  }
  SetColor(kOriginsViewportColor);

  const auto record = ScenesController::RequestLoadInfo<OriginTransitionInfo>();
  if (!record || record->ScreenMode != ShowMode::Levels) {
    SwitchToMode(ShowMode::Collections);
    return;
  }
  // A name in the record wins; otherwise the preference that RecordRecentlyPlayed wrote when a
  // pack was chosen is used.
  const std::string last = record->CollectionName.empty()
                               ? Object().Graph().OwnerEngine().Prefs().GetString(OriginsCollectionPanel::kLastCollectionKey)
                               : record->CollectionName;
  OriginsCollectionPanel* panel = collectionsPanel.Get();
  OriginsCollection* lastCollection = panel ? panel->FindCollection(last) : nullptr;
  if (!lastCollection) return;
  // After a lost pack the record names no pack: there are no stars to show, only the packs.
  if (record->LevelName.empty()) {
    platform::log::Info("Show the packs of {}", lastCollection->AssetName());
  } else {
    platform::log::Info("Show passed stars in {}", record->LevelName);
  }
  ShowCollection(lastCollection, record->LevelName);
}

void OriginsMenu::OnDestroy() {
  if (BaseInputManager* input = backSource_.Get()) input->OnEscCliced.Unsubscribe(backToken_);
  ScrollableMenu::OnDestroy();
}

void OriginsMenu::ShowCollection(OriginsCollection* shown, const std::string& levelName) {
  if (!shown) return;
  // The packs page is activated before it is filled, so its star animations start on an active
  // page.
  SwitchToMode(ShowMode::Levels);
  collection = shown;
  if (OriginsPacksPanel* panel = packsPanel.Get()) {
    panel->ShowContent(*shown, [this](OriginsGameModeInfo* info) { SetMode(info); }, levelName);
  }
}

void OriginsMenu::SwitchToMode(ShowMode mode) {
  _currentMode = mode;
  if (OriginsCollectionPanel* panel = collectionsPanel.Get()) panel->Object().SetActive(mode == ShowMode::Collections);
  if (OriginsPacksPanel* panel = packsPanel.Get()) panel->Object().SetActive(mode == ShowMode::Levels);
  // A page opens at its left end.
  ScrollToPosition(0.0f, false);
}

void OriginsMenu::SetMode(OriginsGameModeInfo* info) {
  OriginsCollection* shown = collection.Get();
  if (!info || !shown) return;
  GameModesController& modes = GameModesController::Instance();
  modes.CurrentCollectionName = shown->Name;
  // Cleared first because the controller is shared and may still hold the packs of an earlier
  // choice; unresolved packs are left out.
  modes.CurrentCollectionSets.clear();
  for (const auto& pack : shown->OriginsSet) {
    if (const OriginsGameModeInfo* set = pack.Get()) modes.CurrentCollectionSets.push_back(set->Name());
  }
  Mosaro::TutorialGameModeInfo* tutorial = TutorialGameModeInfo.Get();
  const bool passed = TutorialInfo::IsTutorialPassed(Object().Graph().OwnerEngine().Prefs());
  // The pack starts directly once the tutorial is passed, or when none is configured. Otherwise
  // the tutorial becomes the mode and is given the pack as its root game info; LastPlayed is not
  // touched on that path, though the collection is recorded on both.
  if (passed || !tutorial) {
    if (!tutorial && !passed) {
      platform::log::Warning("The collection menu has no tutorial configuration; the pack starts at once");
    }
    modes.ModeInfo = info;
    ProgressController& progress = modes.Progress();
    progress.LastPlayed = std::make_shared<BaseTitleModeInfo>(*info);
    progress.Save();
    OriginsCollectionPanel::RecordRecentlyPlayed(*shown);
  } else {
    OriginsCollectionPanel::RecordRecentlyPlayed(*shown);
    tutorial->SetRootGameInfo(info);
    modes.ModeInfo = tutorial;
  }
  StartRoutine(ScenesController::LoadGameScene(nullptr));
}

void OriginsMenu::OnBackClick() {
  if (_currentMode == ShowMode::Levels) {
    SwitchToMode(ShowMode::Collections);
    return;
  }
  StartRoutine(ScenesController::LoadMainMenuScene(MainMenuTransitionInfo::ModePickerPoint()));
}

}  // namespace Velonti::Mosaro::UI
