#pragma once
// The GPU copies of textures, made on first use from the texture's PNG file and kept per
// texture object. Textures without a file, and files that cannot be read, draw white (a file
// that fails is reported once). A screen that shows many new pictures at once (the main menu
// after the loading screen) has them read and decoded side by side (Preload) before its draws.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Material.h"

namespace platform::gl {

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GPU texture of a texture (white for none).
  GLuint Get(const Texture* texture);
  // Makes the GPU copies of the textures not made yet, their files read and decoded on several
  // threads at once (the uploads stay on this one); Get then finds them.
  void Preload(const std::vector<const Texture*>& textures);
  GLuint White() const { return white_; }
  // Forgets the GPU copies of textures that no longer exist.
  void Prune();
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::shared_ptr<bool> alive;  // the texture object's lifetime token
    GLuint id = 0;                // white_ when the texture could not be loaded
  };
  GLuint Load(const Texture& texture);
  bool Has(const Texture* texture) const;
  void Release(const Entry& entry);

  GLuint white_ = 0;
  std::unordered_map<const Texture*, Entry> entries_;
};

// Sampling of mesh textures (repeating, so atlas cuts may run past an edge) and of pictures
// (clamped, so a picture's border does not bleed in from the opposite side).
struct Samplers {
  Samplers();
  ~Samplers();
  Samplers(const Samplers&) = delete;
  Samplers& operator=(const Samplers&) = delete;
  GLuint repeat = 0;
  GLuint clamp = 0;
};

}  // namespace platform::gl
