#pragma once
// The illustrations of the how-to-play pages (textures/ui/howto/<name>.png, 768 × 512 RGBA with
// rounded corners): tiles drawn from the real faces and special tiles, in the interface's warm
// palette.
//   dash_overview        a stack, the clock gaining time, more stacks queuing behind
//   dash_controls        the free-tile rule seen from above: a glowing free pair, tiles blocked
//                        along a row and along a column, the turning arrow
//   dash_tips            the speed chain meter and the time, wild and gem tiles
//   origin_overview      the packs of a collection with their stars, the next one locked
//   origin_controls      turning the stack: the arc arrow, arrow keys and the mouse wheel
//   origin_tips          the star meter over the clock's time left
//   relaxation_overview  a calm lagoon at dusk with a small stack, no clock
//   relaxation_controls  the four seasons over a glowing free pair
#include <string>
#include <vector>

#include "Image.h"

namespace contentbuilder {

inline constexpr int kHowToWidth = 768;
inline constexpr int kHowToHeight = 512;

struct HowToPicture {
  std::string name;  // "dash_controls"
  Image image;
};

std::vector<HowToPicture> BuildHowToPictures();

}  // namespace contentbuilder
