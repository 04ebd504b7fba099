#include "board/TilesBlockerProcessor.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

#include "board/TilesGroup.h"
#include "board/TilesGroupExtension.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

namespace {

// The neighbours found by the last query: one list per scene graph, reused by every query (the
// rule runs for every tile on every press).
struct BlockerNeighbours {
  std::vector<platform::BoxHitVolume*> found;
};

}  // namespace

bool TilesBlockerProcessor::IsTileBlocked(const Tile& tile) {
  const TilesGroup* board = tile.Board();
  return board && board->IsTileBlocked(tile);
}

bool TilesBlockerProcessor::IsTileBlocked(const Tile& tile, platform::PhysicsWorld& physics) {
  const platform::SceneObject& object = tile.Object();
  std::vector<platform::BoxHitVolume*>& found = object.Graph().Owned<BlockerNeighbours>().found;
  const glm::vec3 center = object.Position();
  physics.OverlapSphere(center, kReachRadius, found);

  const glm::vec3 forward = glm::normalize(object.TransformDirection({0.0f, 0.0f, 1.0f}));
  const glm::vec3 right = glm::normalize(object.TransformDirection({1.0f, 0.0f, 0.0f}));
  int onForward = 0;
  int onRight = 0;
  for (platform::BoxHitVolume* volume : found) {
    if (volume == tile.GetHitVolume()) continue;
    const Tile* other = volume->Object().GetComponent<Tile>();
    if (!other || other == &tile) continue;
    const glm::vec3 offset = other->Object().Position() - center;
    const float distance = glm::length(offset);
    if (distance <= 0.0f) continue;
    const glm::vec3 direction = offset / distance;
    const float alongForward = glm::dot(direction, forward);
    if (alongForward >= kAxisThreshold || -alongForward >= kAxisThreshold) {
      ++onForward;
    } else {
      const float alongRight = glm::dot(direction, right);
      if (alongRight >= kAxisThreshold || -alongRight >= kAxisThreshold) ++onRight;
    }
  }
  return onForward == 2 || onRight == 2;
}

bool TilesBlockerProcessor::HasPosibleMatchPairs(const TilesGroup& group) {
  if (group.Tiles.size() < 3) return true;
  // Every tile at rest in its cell: the board's state answers.
  if (group.StateInStep()) return group.State().HasPosibleMatchPairs();
  // Tiles of one value match unless one of them is special and the other is not of its class
  // (a collection level's time tiles carry the value of face 0): two free tiles of a group
  // count only when they match.
  std::vector<const Tile*> free;
  for (const auto& [value, tiles] : TilesGroupExtension::GetSortedTilesByValue(group)) {
    free.clear();
    for (const Tile* tile : tiles) {
      if (tile->IsBlocked()) continue;
      for (const Tile* other : free) {
        if (TilesGroup::IsValueEquels(*other, *tile)) return true;
      }
      free.push_back(tile);
    }
  }
  return false;
}

}  // namespace Velonti::Mosaro
