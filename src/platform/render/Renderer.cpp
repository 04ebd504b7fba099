/*
 * Copy-on-write for a material list: the setters store shared pointers and clear owns_, and the
 * next Materials() call swaps each non-null slot for a private copy.
 */
#include "platform/render/Renderer.h"

namespace platform {

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
  materials_ = std::move(materials);
  owns_ = false;
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
  } else {
    Materials();  // keep the other slots' own copies if there are any
    materials_[0] = std::move(material);
  }
  // Materials() will now copy every slot again, so pointers from earlier OwnMaterial() calls go
  // stale.
  owns_ = false;
}

const std::vector<MaterialPtr>& Renderer::Materials() {
  if (!owns_) {
    for (auto& m : materials_) {
      if (m) m = std::make_shared<Material>(*m);
    }
    owns_ = true;
  }
  return materials_;
}

Material* Renderer::OwnMaterial() {
  const auto& own = Materials();
  return own.empty() ? nullptr : own.front().get();
}

}  // namespace platform
