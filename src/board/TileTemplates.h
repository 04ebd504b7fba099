#pragma once
// The built-in tile templates: "Tiles/TileImaged", "Tiles/TileColored", "Tiles/TimeTile",
// "Tiles/WildTile", "Tiles/GemTile" and "Tiles/GemReplacementTile". Each makes a complete tile:
// the tile component, a box hit volume of 0.95, a child "Mesh" with the renderer of the mesh
// "tile" (picture tiles: 2 material slots, body and face; colour and gem replacement tiles: 1),
// a child "Sound" with a sound source, and an animation controller with the states "Idle",
// "Shake" and "Destroy" moved by the triggers "shake" and "destroy".
#include "platform/content/Resources.h"

namespace Velonti::Mosaro {

void RegisterTileTemplates(platform::Resources& content);

}  // namespace Velonti::Mosaro
