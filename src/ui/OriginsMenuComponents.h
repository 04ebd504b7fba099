#pragma once
// The collection menu's layout component types:
//   {"type": "OriginsMenu", "TutorialGameModeInfo": asset path, "collectionSet": asset path,
//    "allCollectionsHolder": path, "collectionsPanel": path, "packsPanel": path}
//   {"type": "OriginsCollectionPanel", "CollectionButton": template path, "RecentlyPlayed": path,
//    "AllCollections": path}
//   {"type": "OriginsCollectionButton", "button", "buttonText", "collectionImage",
//    "collectionProgressText": paths}
//   {"type": "OriginsPacksPanel", "SetButton": template path, "Content": path, "CollectionName": path}
//   {"type": "OriginsPackButton", "button", "buttonText", "packImage", "lockGO", "starsHolder":
//    paths, "_starsImages": [paths]}
// Paths are child paths from the component's object.
namespace Velonti::Mosaro::UI {

void RegisterOriginsMenuComponents();

}  // namespace Velonti::Mosaro::UI
