#pragma once
// Keeps the whole board in view: the main camera moves along its view direction (and sideways)
// so that the stack fills the free area of the screen, the part that the interface leaves open
// between its side controls and below its top bar. The stack is measured as the upright cylinder
// around its turning axis that holds every tile, so turning it never moves the camera.
//
// The camera comes no closer than MinDistance (small boards keep the size they always had) and
// re-frames only when the stack's size changed by more than ReframeChange (a cleared pair on the
// edge does not shift the tiles under the pointer), gliding there, never while a press is held.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/widgets/Rect.h"

namespace Velonti::Mosaro {

class TilesGroup;
class TilesGroupController;

// The cylinder around the stack, in scene units: its axis stands at `center` (the board's root),
// holding every tile from `bottom` to `top` (heights in the scene).
struct BoardExtent {
  glm::vec3 center{0.0f};
  float radius = 0.0f;
  float bottom = 0.0f;
  float top = 0.0f;
};

// The extent of the board's tiles (none without tiles), tiles counted as unit cubes.
std::optional<BoardExtent> MeasureBoard(const TilesGroup& board, const platform::SceneObject& root);

struct FramingView {
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the camera's, kept
  float fieldOfView = 40.0f;                    // vertical, degrees
  float aspect = 16.0f / 9.0f;
  platform::Rect area{{0.0f, 0.0f}, {1.0f, 1.0f}};  // the free part of the screen, 0..1
  glm::vec3 target{0.0f};                           // the point the camera looks at by default
  float minDistance = 10.0f;                        // from the target
};

// The camera position at which the extent is centred in the free area and fits it (at no less
// than the minimum distance).
glm::vec3 FramedCameraPosition(const FramingView& view, const BoardExtent& extent);

class BoardFraming : public platform::Component {
 public:
  static constexpr const char* kTypeName = "BoardFraming";

  glm::vec3 Target{0.0f};
  float MinDistance = 0.0f;  // 0: the camera's distance from Target when created
  float ReframeChange = 0.15f;
  float GlideRate = 5.0f;  // per second: the part of the way left covered
  // A height in the scene kept in view above the stack (what the stack rises towards), if any.
  std::optional<float> KeepInViewTop;

  // The free area of the screen (viewport units, 0..1); the game screen sets it every frame.
  void SetFreeArea(const platform::Rect& area) { area_ = area; }
  const platform::Rect& FreeArea() const { return area_; }
  // Where the camera is going (its position when it is not moving).
  const glm::vec3& Destination() const { return destination_; }

  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  platform::Rect area_{{0.0f, 0.0f}, {1.0f, 1.0f}};
  platform::Handle<TilesGroupController> controller_;
  // What the destination was framed for.
  std::optional<BoardExtent> framed_;
  platform::Rect framedArea_{};
  float framedAspect_ = 0.0f;
  const TilesGroup* framedBoard_ = nullptr;
  glm::vec3 destination_{0.0f};
  bool placed_ = false;

  bool NeedsReframe(const BoardExtent& extent, float aspect, const TilesGroup* board) const;
};

}  // namespace Velonti::Mosaro
