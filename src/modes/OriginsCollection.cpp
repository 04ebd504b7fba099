/*
 * Loads a collection's names, pictures and puzzle sets from JSON.
 */
#include "modes/OriginsCollection.h"

#include "platform/content/AssetFields.h"

namespace Velonti::Mosaro {

bool OriginsCollection::GetSetAvailability(int /*setIndex*/) const { return true; }

void OriginsCollection::Read(const nlohmann::json& data) {
  ConfigAsset::Read(data);
  // Name here is the collection's field, not the asset name that AssetName returns. The qualified
  // call is needed because the member Read hides the free one.
  platform::fields::Read(data, "Name", Name);
  platform::fields::Read(data, "NameLocolizationKey", NameLocolizationKey);
  ReadReference(data, "CollectionImage", CollectionImage);
  ReadReferenceList(data, "OriginsSet", OriginsSet);
  ReadReferenceList(data, "PackImages", PackImages);
}

}  // namespace Velonti::Mosaro
