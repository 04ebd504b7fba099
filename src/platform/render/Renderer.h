#pragma once
// Renderers draw their object with a list of materials. The list is shared (prepared materials
// used by many objects) until it is written through Materials() or the material setters: then
// the renderer works on its own copies and the shared materials stay as they were.
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {

class Renderer : public Component {
 public:
  // The materials as set, possibly shared with other renderers.
  const std::vector<MaterialPtr>& SharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<MaterialPtr> materials);
  void SetSharedMaterial(MaterialPtr material);  // slot 0
  size_t MaterialCount() const { return materials_.size(); }
  // This renderer's own copies, made on first use after the shared list was set.
  const std::vector<MaterialPtr>& Materials();
  // Slot 0 of Materials(); none when the renderer has no materials.
  Material* OwnMaterial();
  bool OwnsMaterials() const { return owns_; }

  // How many material slots the renderer's mesh has (the content's template says so; the
  // material list may be shorter or longer).
  int SlotCount() const { return slotCount_; }
  void SetSlotCount(int slots) { slotCount_ = slots; }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

 private:
  std::vector<MaterialPtr> materials_;
  bool owns_ = false;
  int slotCount_ = 1;
  bool visible_ = true;
};

// A renderer of a mesh named by the content ("tile", "quad", ...).
class MeshRenderer : public Renderer {
 public:
  std::string mesh = "cube";
};

// Pictures are this many texture pixels per scene unit: a sprite renderer at scale 1 shows its
// picture this size (the backends draw it so, the placement of backdrops measures it so).
inline constexpr float kSpritePixelsPerUnit = 100.0f;

// A renderer of one sprite, tinted by a colour.
class SpriteRenderer : public Renderer {
 public:
  Sprite sprite;
  Color color{1.0f};
  bool flipX = false;
  bool flipY = false;
};

}  // namespace platform
