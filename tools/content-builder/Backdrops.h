#pragma once
// The scene backdrops, 1024 × 576 (the size the backdrop placement is authored for), several
// per game mode: "<mode>_<n>" for the collection, endless, relaxation, tutorial and daily
// modes. Calm, muted and darker towards the middle-ground so the ivory tiles stand out.
#include <string>
#include <vector>

#include "Image.h"

namespace contentbuilder {

inline constexpr int kBackdropWidth = 1024;
inline constexpr int kBackdropHeight = 576;

struct Backdrop {
  std::string name;  // "endless_2"
  Image image;
};

std::vector<Backdrop> BuildBackdrops();
// Layers with transparency for the menus' depth (hills and crests in front of a backdrop, seen
// from a camera that moves sideways): "layer_<name>", same size, clear above their shapes.
std::vector<Backdrop> BuildBackdropLayers();

}  // namespace contentbuilder
