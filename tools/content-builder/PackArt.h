#pragma once
// The pictures of the collection packs (textures/ui/packs/<pack>.png, square, opaque RGB): the
// stack of the pack's first puzzle as the game builds it, ivory tiles with their real faces,
// seen from above at the level's own turn, over a soft ground in the colours of the
// collection's backdrop. Read from the source content: the collection set, each collection,
// its pack configurations and the level catalogues they name.
#include <filesystem>
#include <string>
#include <vector>

#include "Backdrops.h"
#include "Image.h"

namespace contentbuilder {

inline constexpr int kPackArtSize = 288;

struct PackArtPicture {
  std::string name;  // the pack configuration's file name: "Basics_1"
  Image image;
};

// Every pack of every collection of `contentDir`/Collections/Collections.json, in collection
// and pack order. `backdrops` are the built backdrops the collections name as their pictures.
// Throws std::runtime_error naming the file when the content cannot be read.
std::vector<PackArtPicture> BuildPackArt(const std::filesystem::path& contentDir, const std::vector<Backdrop>& backdrops);

}  // namespace contentbuilder
