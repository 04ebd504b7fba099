#pragma once
// Where the player sees a tile: a point of its top face, or of a side face turned to the camera,
// that the camera's ray reaches without meeting another tile first and that no part of the
// interface covers. The keyboard's tile cursor moves between such tiles; the autoplay bot
// clicks them there.
#include <glm/vec2.hpp>

#include <optional>

#include "board/Tile.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/widgets/WidgetEvents.h"

namespace Velonti::Mosaro {

// The screen point where the tile shows, or none when it is hidden (behind other tiles, under the
// interface or off the screen). It tries the top face and the side faces that turn towards the
// camera, each at a few points (a tile under another may show only the lower part of a side).
std::optional<glm::vec2> VisibleTilePoint(const Tile& tile, const platform::Camera& camera,
                                          const platform::PhysicsWorld& physics, const platform::WidgetSystem& widgets);

}  // namespace Velonti::Mosaro
