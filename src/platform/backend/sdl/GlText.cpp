#include "platform/backend/sdl/GlText.h"

#include "platform/base/Log.h"

namespace platform::gl {

FontCache::~FontCache() {
  for (auto& [file, entry] : files_) {
    if (entry->texture != 0) glDeleteTextures(1, &entry->texture);
  }
}

FontCache::Entry* FontCache::Get(const Resources& content, std::string_view path) {
  if (path.empty()) path = kDefaultFont;
  // The same path in another content folder may be another font.
  std::string key = content.ContentRoot().string();
  key += '\n';
  key += path;
  if (auto known = paths_.find(key); known != paths_.end()) return known->second;

  Entry* found = nullptr;
  if (auto file = content.Locate(path, {"", ".ttf"})) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(*file, ec);
    if (ec) canonical = *file;
    auto [it, added] = files_.try_emplace(canonical);
    if (added) {
      it->second = std::make_unique<Entry>();
      it->second->font = Font::Load(canonical);  // says why when it cannot be read
    }
    if (it->second->font) found = it->second.get();
  } else {
    log::Error("Font '{}' was not found in the content; its text labels are not drawn", path);
  }
  paths_.emplace(std::move(key), found);
  return found;
}

GLuint FontCache::Texture(Entry& entry) {
  GlyphAtlas& atlas = entry.font->Atlas();
  const bool resized = entry.textureWidth != atlas.Width() || entry.textureHeight != atlas.Height();
  if (entry.texture != 0 && !resized && !atlas.Dirty()) return entry.texture;
  if (entry.texture == 0) glGenTextures(1, &entry.texture);
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (resized) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE, atlas.Pixels().data());
    // One level only: glyphs sit a pixel apart, smaller levels would blur them into each other.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    entry.textureWidth = atlas.Width();
    entry.textureHeight = atlas.Height();
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.Width(), atlas.Height(), GL_RED, GL_UNSIGNED_BYTE, atlas.Pixels().data());
  }
  atlas.ClearDirty();
  return entry.texture;
}

}  // namespace platform::gl
