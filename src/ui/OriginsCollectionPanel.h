#pragma once
// The collection menu's collections page: the two collections played last (the preferences
// "LastCollection" and "PreLastCollection") on top, then a card for every collection of the set.
//
//   {"type": "OriginsCollectionPanel", "CollectionButton": "UI/OriginMenu/CollectionButton",
//    "RecentlyPlayed": "Recent/Cards", "AllCollections": "All/Cards"}
#include <functional>

#include "board/AssetReference.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {
class OriginsCollection;
class OriginsCollectionSet;
}

namespace Velonti::Mosaro::UI {

class OriginsCollectionButton;

class OriginsCollectionPanel : public platform::Component {
 public:
  static constexpr const char* kTypeName = "OriginsCollectionPanel";
  // The asset name of the collection of the pack started last, and the one before it.
  static constexpr const char* kLastCollectionKey = "LastCollection";
  static constexpr const char* kPreLastCollectionKey = "PreLastCollection";

  using CollectionAction = std::function<void(OriginsCollection*)>;

  TemplateReference CollectionButton;
  platform::ObjectHandle RecentlyPlayed;
  platform::ObjectHandle AllCollections;
  platform::Handle<OriginsCollectionSet> collectionSet;

  // Takes the set, then makes the recently played cards and a card for every collection.
  void CreateContent(OriginsCollectionSet* set, const CollectionAction& callback);
  // The cards of "LastCollection" and "PreLastCollection", in that order. A preference naming
  // no collection of the set is deleted. Without "LastCollection" the section is hidden.
  void createRecentlyPlayed(const CollectionAction& callback);
  // One card per collection of the set, in the set's order.
  void createAllCollections(const CollectionAction& callback);

  // The collection of the set with this asset name, or none.
  OriginsCollection* FindCollection(const std::string& assetName) const;
  // Records a collection as played last: the previous "LastCollection" (when another one)
  // becomes "PreLastCollection"; the preferences are written to disk.
  static void RecordRecentlyPlayed(const OriginsCollection& collection);

 private:
  // The recently played card of the collection named by a preference; the preference is
  // deleted when it names none.
  void createRecentButton(const char* key, const CollectionAction& callback);
  OriginsCollectionButton* createButton(platform::SceneObject& container, OriginsCollection& collection,
                                        const CollectionAction& callback);
};

}  // namespace Velonti::Mosaro::UI
