#pragma once
// How a layered backdrop was arranged when its scene was made: groups of pictures at
// increasing depth in front of the camera the menus move sideways. Plain records: nothing of
// this runs while the game runs (the template builder of the backdrops reads the same numbers
// when it stands the layers in place).
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {

class CameraController;

class ParallaxGroup : public platform::Component {
 public:
  static constexpr const char* kTypeName = "ParallaxGroup";
  // The group's rank: its depth is StartingZ + Id * DistanceBetweenGroups.
  int Id = 0;
};

class ParallaxHolder : public platform::Component {
 public:
  static constexpr const char* kTypeName = "ParallaxHolder";

  std::vector<platform::Handle<ParallaxGroup>> Groups;
  platform::Handle<Velonti::Mosaro::CameraController> CameraController;
  float DistanceBetweenGroups = 10.0f;
  float StartingZ = 10.0f;

  // The depth in front of the camera of a group with this Id.
  float GroupDistance(int id) const { return StartingZ + static_cast<float>(id) * DistanceBetweenGroups; }
};

}  // namespace Velonti::Mosaro
