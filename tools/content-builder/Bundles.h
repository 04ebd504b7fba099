#pragma once
// The downloadable looks of the daily challenges: zip archives in the game's bundle format (a
// "bundle.json" listing the files and assets, a tile style set with its JSON and textures, a
// backdrop template with its pictures), each with a manifest text whose "Hash: " line carries
// the first 32 hexadecimal digits of the archive's SHA-256. They are written to
// served/AssetBundles/Android/NAME.txt and NAME.manifest: what the content hosts serve at
// assets/mosaro/AssetBundles/Android/.
//
//   AutumnLook  warm-toned tile pictures and an amber backdrop (any challenge)
//   ColorGlow   a plain set and a coloured set of brighter colours, with a violet night
//               backdrop: colour challenges take the coloured set, others the plain one
#include <cstdint>
#include <string>
#include <vector>

#include "Backdrops.h"
#include "Image.h"

namespace contentbuilder {

inline constexpr const char* kServedBundlesFolder = "served/AssetBundles/Android";

struct BuiltBundle {
  std::string name;
  std::vector<uint8_t> archive;
  std::string manifest;
};

// From the faces atlas and the backdrops the game ships.
std::vector<BuiltBundle> BuildBundles(const Image& facesAtlas, const std::vector<Backdrop>& backdrops);

}  // namespace contentbuilder
