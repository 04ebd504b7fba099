#pragma once
// One collection of the collection mode: its name, its picture and its puzzle sets, each a mode
// configuration of its own with a picture of its own.
//
// JSON (references are resource paths):
//   {"type": "OriginsCollection", "Name": "Basics", "NameLocolizationKey": "Collection_Basics",
//    "CollectionImage": "textures/collections/basics",
//    "OriginsSet": ["Collections/Basics/Basics_1", "Collections/Basics/Basics_2"],
//    "PackImages": ["textures/packs/basics_1", "textures/packs/basics_2"]}
// Name is also the key of the collection's completion achievement ("Basics", "Terra",
// "Chrono", "Aurora").
#include <string>
#include <vector>

#include "board/AssetReference.h"
#include "modes/OriginsGameModeInfo.h"
#include "platform/content/ConfigAsset.h"

namespace Velonti::Mosaro {

class OriginsCollection : public platform::ConfigAsset {
 public:
  static constexpr const char* kTypeName = "OriginsCollection";

  std::string Name;  // the collection's own name (hides the asset's name: see AssetName)
  std::string NameLocolizationKey;
  TextureReference CollectionImage;
  std::vector<AssetReference<OriginsGameModeInfo>> OriginsSet;  // the puzzle sets, in order
  std::vector<TextureReference> PackImages;                     // one picture per puzzle set

  // The asset's name (its file name), which the menus remember the collection by.
  const std::string& AssetName() const { return ConfigAsset::Name(); }

  // Whether the set at the index may be played: every set may.
  bool GetSetAvailability(int setIndex) const;

  void Read(const nlohmann::json& data) override;
};

}  // namespace Velonti::Mosaro
