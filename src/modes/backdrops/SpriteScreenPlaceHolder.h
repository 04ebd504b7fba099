#pragma once
// Keeps a picture (a sprite renderer on the same object) sized to the screen's shape: the
// picture's scale was authored for BaseScreenSize; on a wider screen it grows sideways, on a
// taller one upwards (or both alike with KeepAspect). Pictures only grow, never shrink.
#include <glm/vec2.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {

// A viewport anchor (0..1 on both axes).
struct SpriteAnchor {
  float X = 0.0f;
  float Y = 0.0f;
};

class SpriteScreenPlaceHolder : public platform::Component {
 public:
  static constexpr const char* kTypeName = "SpriteScreenPlaceHolder";

  // Screen size in pixels that the picture's scale was authored for.
  glm::vec2 BaseScreenSize{1024.0f, 576.0f};
  bool KeepAspect = false;
  SpriteAnchor Anchor;
  // The main camera when not set.
  platform::Handle<platform::Camera> TargetCamera;
  bool ChangeEveryFrame = false;
  bool ReScale = true;
  bool ChangePosition = true;

  // Remembers the base aspects, the base scale and the distance to the camera; rescales when
  // ReScale is set.
  void OnCreate() override;
  void OnUpdate() override;

  // The local x and y scale from the base scale and the camera's pixel size; z is left as is.
  void RecalculateScale();
  // Takes the other holder's settings and base scale (then rescales, when ReScale is set, so
  // the picture is sized from that base scale rather than from its own creation scale).
  void CopyParameters(const SpriteScreenPlaceHolder& other);

  // (width / height, height / width) of BaseScreenSize.
  glm::vec2 BaseAspects() const { return baseAspects_; }
  glm::vec2 BaseScale() const { return baseScale_; }
  float DistanceToCamera() const { return distanceToCamera_; }

 private:
  platform::Camera* Target() const;

  glm::vec2 baseAspects_{1.0f};
  glm::vec2 baseScale_{1.0f};
  float distanceToCamera_ = 0.0f;
};

}  // namespace Velonti::Mosaro
