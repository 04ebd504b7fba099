/*
 * Builds the collections page and keeps the record of what was played last. CreateContent stores
 * the set, makes the recent cards and then the full list; both go through createButton, which
 * instantiates the card template and hands over the click callback. The recent cards depend on two
 * preferences holding asset names, which RecordRecentlyPlayed writes when a pack is chosen and
 * createRecentButton resolves against the set when the page is next built.
 */
#include "ui/OriginsCollectionPanel.h"

#include <string>

#include "modes/OriginsCollection.h"
#include "modes/OriginsCollectionSet.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/Preferences.h"
#include "ui/OriginsCollectionButton.h"

namespace Velonti::Mosaro::UI {

void OriginsCollectionPanel::CreateContent(OriginsCollectionSet* set, const CollectionAction& callback) {
  // Both steps below look collections up through this handle. Without it FindCollection returns
  // null, and createRecentButton would then delete the stored names as unknown.
  collectionSet = set;
  createRecentlyPlayed(callback);
  createAllCollections(callback);
}

void OriginsCollectionPanel::createRecentlyPlayed(const CollectionAction& callback) {
  platform::Preferences& prefs = Object().Graph().OwnerEngine().Prefs();
  platform::SceneObject* recent = RecentlyPlayed.Get();
  if (prefs.HasKey(kLastCollectionKey)) {
    if (recent) recent->SetActive(true);
    createRecentButton(kLastCollectionKey, callback);
  } else if (recent && recent->Parent()) {
    // With nothing played last, the parent of the container is hidden, and with it whatever is
    // placed beside the cards.
    recent->Parent()->SetActive(false);
  }
  if (prefs.HasKey(kPreLastCollectionKey)) createRecentButton(kPreLastCollectionKey, callback);
}

void OriginsCollectionPanel::createRecentButton(const char* key, const CollectionAction& callback) {
  platform::Preferences& prefs = Object().Graph().OwnerEngine().Prefs();
  const std::string name = prefs.GetString(key);
  OriginsCollection* collection = FindCollection(name);
  if (!collection) {
    platform::log::Info("The recently played collection '{}' is no longer in the set; forgotten", name);
    prefs.DeleteKey(key);
    return;
  }
  if (platform::SceneObject* recent = RecentlyPlayed.Get()) createButton(*recent, *collection, callback);
}

void OriginsCollectionPanel::createAllCollections(const CollectionAction& callback) {
  OriginsCollectionSet* set = collectionSet.Get();
  platform::SceneObject* all = AllCollections.Get();
  if (!set || !all) return;
  for (const auto& reference : set->Collections) {
    if (OriginsCollection* collection = reference.Get()) {
      createButton(*all, *collection, callback);
    } else {
      platform::log::Warning("The collection set '{}' names a missing collection '{}'", set->Name(), reference.Path());
    }
  }
}

OriginsCollection* OriginsCollectionPanel::FindCollection(const std::string& assetName) const {
  OriginsCollectionSet* set = collectionSet.Get();
  if (!set) return nullptr;
  // Linear search in set order: unresolved references are skipped, and if two collections share an
  // asset name the first is returned.
  for (const auto& reference : set->Collections) {
    OriginsCollection* collection = reference.Get();
    if (collection && collection->AssetName() == assetName) return collection;
  }
  return nullptr;
}

void OriginsCollectionPanel::RecordRecentlyPlayed(const OriginsCollection& collection) {
  platform::Preferences& prefs = platform::Engine::Current().Prefs();
  // The old value must be read before it is overwritten below. With last = A and pre-last = B,
  // playing C gives last = C and pre-last = A; playing A again leaves both as they were, so a
  // repeat does not push B out.
  if (prefs.HasKey(kLastCollectionKey)) {
    const std::string last = prefs.GetString(kLastCollectionKey);
    if (last != collection.AssetName()) prefs.SetString(kPreLastCollectionKey, last);
  }
  prefs.SetString(kLastCollectionKey, collection.AssetName());
  prefs.Save();
}

OriginsCollectionButton* OriginsCollectionPanel::createButton(platform::SceneObject& container, OriginsCollection& collection,
                                                              const CollectionAction& callback) {
  const platform::ObjectTemplate* card = CollectionButton.Get();
  if (!card) {
    platform::log::Error("The collections page has no card template ('{}')", CollectionButton.Path());
    return nullptr;
  }
  platform::SceneObject& object = card->Instantiate(&container);
  object.SetParent(&container, false);
  auto* button = object.GetComponent<OriginsCollectionButton>();
  if (!button) {
    platform::log::Error("The card template '{}' has no OriginsCollectionButton", CollectionButton.Path());
    return nullptr;
  }
  button->Setup(collection, callback);
  return button;
}

}  // namespace Velonti::Mosaro::UI
