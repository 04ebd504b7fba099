#pragma once
// The catalogue of the collections of the collection mode, in menu order.
//
// JSON: {"type": "OriginsCollectionSet", "Collections": ["Collections/Basics", "Collections/Terra"]}
// (resource paths of OriginsCollection assets).
#include <vector>

#include "board/AssetReference.h"
#include "modes/OriginsCollection.h"
#include "platform/content/ConfigAsset.h"

namespace Velonti::Mosaro {

class OriginsCollectionSet : public platform::ConfigAsset {
 public:
  static constexpr const char* kTypeName = "OriginsCollectionSet";

  std::vector<AssetReference<OriginsCollection>> Collections;

  // Appends a collection.
  void AddNewCollection(OriginsCollection* collection);

  void Read(const nlohmann::json& data) override;
};

}  // namespace Velonti::Mosaro
