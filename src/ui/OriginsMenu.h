#pragma once
// The collection menu ("origin_menu"): a collections page and a packs page on the scrolling
// page. A collection's card opens its packs; an unlocked pack starts it (through the tutorial
// while that was never passed). Back (the "BackButton" child or the back key) goes from the
// packs to the collections, and from the collections to the main menu's mode picker. Coming back
// from a pack, the menu opens the packs of the collection played last and animates the stars of
// the pack just won.
//
//   {"type": "OriginsMenu", "TutorialGameModeInfo": "Modes/Tutorial",
//    "collectionSet": "Collections/Collections", "allCollectionsHolder": "...",
//    "collectionsPanel": "Scroll/Viewport/Content/Collections", "packsPanel": ".../Packs"}
#include <cstdint>
#include <string>

#include "board/AssetReference.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "modes/ScenesTransitionInfo.h"
#include "ui/ScrollableMenu.h"

namespace Velonti::Mosaro {
class BaseInputManager;
class OriginsCollection;
class OriginsCollectionSet;
class OriginsGameModeInfo;
class TutorialGameModeInfo;
}

namespace Velonti::Mosaro::UI {

class OriginsCollectionPanel;
class OriginsPacksPanel;

class OriginsMenu : public ScrollableMenu {
 public:
  static constexpr const char* kTypeName = "OriginsMenu";
  // The pages (Collections = 0, Levels = 1), as the transition record names them.
  using ShowMode = OriginTransitionInfo::ShowMode;

  AssetReference<Mosaro::TutorialGameModeInfo> TutorialGameModeInfo;
  AssetReference<OriginsCollectionSet> collectionSet;
  platform::ObjectHandle allCollectionsHolder;
  platform::Handle<OriginsCollectionPanel> collectionsPanel;
  platform::Handle<OriginsPacksPanel> packsPanel;

  ShowMode CurrentMode() const { return _currentMode; }
  OriginsCollection* ShownCollection() const { return collection.Get(); }

  // The scrolling page's creation, then the collections page.
  void OnCreate() override;
  // The scrolling page's first frame; back button and key; the viewport colour; the page the
  // transition record asks for.
  void OnStart() override;
  void OnDestroy() override;

  // The packs page of the collection; the pack named levelName shows its stars animated.
  void ShowCollection(OriginsCollection* shown, const std::string& levelName);
  void SwitchToMode(ShowMode mode);
  // A pack is chosen: it becomes the mode to play (the tutorial first while never passed), the
  // collection becomes the one played last, and the game scene loads.
  void SetMode(OriginsGameModeInfo* info);
  void OnBackClick();

 private:
  platform::Handle<OriginsCollection> collection;
  ShowMode _currentMode = ShowMode::Collections;
  platform::Handle<BaseInputManager> backSource_;
  platform::EventToken backToken_;
};

}  // namespace Velonti::Mosaro::UI
