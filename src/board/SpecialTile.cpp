/*
 * Removes the child object named "Particles" from a tile, and does nothing if no such child
 * exists.
 */
#include "board/SpecialTile.h"

#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

void SpecialTile::DestroyParticles() {
  if (platform::SceneObject* particles = Object().FindChild("Particles")) Object().Graph().Destroy(*particles);
}

}  // namespace Velonti::Mosaro
