/*
 * Fills the collection catalogue, either from JSON or by appending; entries keep the order they
 * arrive in.
 */
#include "modes/OriginsCollectionSet.h"

namespace Velonti::Mosaro {

void OriginsCollectionSet::AddNewCollection(OriginsCollection* collection) { Collections.emplace_back(collection); }

void OriginsCollectionSet::Read(const nlohmann::json& data) {
  ConfigAsset::Read(data);
  ReadReferenceList(data, "Collections", Collections);
}

}  // namespace Velonti::Mosaro
