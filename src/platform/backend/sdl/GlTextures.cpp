/*
 * Turns picture files into mipmapped GPU textures, one per texture object, with a single white
 * pixel standing in where there is no picture. Get looks an object up by its address and calls
 * Load on a miss, which reads, decodes and flips the file before Upload makes the texture. How
 * textures are filtered and wrapped is kept apart from them, in the two sampler objects.
 */
#include "platform/backend/sdl/GlTextures.h"

#include <stb/stb_image.h>

#include <cstring>
#include <vector>

#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"

namespace platform::gl {
namespace {

GLuint Upload(const unsigned char* rgba, int width, int height, bool mipmaps) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
  } else {
    // Only level 0 exists. Without this limit the mipmapped filter of the samplers would find the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

}  // namespace

TextureCache::TextureCache() {
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = Upload(white, 1, 1, false);
}

TextureCache::~TextureCache() {
  for (const auto& [texture, entry] : entries_) Release(entry);
  glDeleteTextures(1, &white_);
}

void TextureCache::Release(const Entry& entry) {
  // Many entries may share white_, so it outlives them and the destructor deletes it once, after
  // the entries.
  if (entry.id != white_) glDeleteTextures(1, &entry.id);
}

GLuint TextureCache::Get(const Texture* texture) {
  if (!texture) return white_;
  auto it = entries_.find(texture);
  if (it != entries_.end()) {
    if (*it->second.alive) return it->second.id;
    // Another texture now lives at the address of one that is gone.
    Release(it->second);
    entries_.erase(it);
  }
  // A failed load is stored as well, with white_ as its id, so the file is not read or reported
  // again while the texture object lives.
  Entry entry{texture->AliveToken(), Load(*texture)};
  entries_.emplace(texture, entry);
  return entry.id;
}

GLuint TextureCache::Load(const Texture& texture) {
  if (texture.Path().empty()) return white_;
  const auto bytes = ReadFile(texture.Path());
  // The decoder takes the length as an int, and 0x7fffffff is the largest that fits.
  if (!bytes || bytes->empty() || bytes->size() > 0x7fffffffu) {
    log::Warning("Texture '{}': '{}' cannot be read; it is drawn white", texture.Name(), texture.Path());
    return white_;
  }
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, which is why a row below is width * 4
  // bytes.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), static_cast<int>(bytes->size()),
                                          &width, &height, &channels, 4);
  if (!pixels || width <= 0 || height <= 0) {
    log::Warning("Texture '{}': '{}' is not a picture ({}); it is drawn white", texture.Name(), texture.Path(),
                 stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    if (pixels) stbi_image_free(pixels);
    return white_;
  }
  // Pictures are stored top row first; texture coordinates start at the bottom-left corner.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> flipped(row * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // With a height of 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
    std::memcpy(flipped.data() + row * static_cast<size_t>(height - 1 - y), pixels + row * static_cast<size_t>(y), row);
  }
  stbi_image_free(pixels);
  return Upload(flipped.data(), width, height, true);
}

void TextureCache::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Only the token is looked at: the key may point to a texture that is gone and must not be
    // followed.
    if (!*it->second.alive) {
      Release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

Samplers::Samplers() {
  glGenSamplers(1, &repeat);
  // A bound sampler overrides the filter and wrap settings of the texture itself, so Upload sets
  // none.
  glSamplerParameteri(repeat, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(repeat, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(repeat, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(repeat, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glGenSamplers(1, &clamp);
  glSamplerParameteri(clamp, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(clamp, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(clamp, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(clamp, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Samplers::~Samplers() {
  glDeleteSamplers(1, &repeat);
  glDeleteSamplers(1, &clamp);
}

}  // namespace platform::gl
