/*
 * Keeps a GPU texture beside each font's glyph atlas and refreshes it only when asked. Get and Of
 * hand out an entry keyed by the font's address, and Texture brings that entry's copy up to date
 * just before it is drawn with. Calls that make or delete textures need the GL context current,
 * the destructor included.
 */
#include "platform/backend/sdl/GlText.h"

namespace platform::gl {

FontCache::~FontCache() {
  for (auto& [font, entry] : entries_) {
    if (entry->texture != 0) glDeleteTextures(1, &entry->texture);
  }
}

FontCache::Entry* FontCache::Get(Resources& content, std::string_view path) {
  if (path.empty()) path = kDefaultFont;
  // The content keeps one font per file and remembers (and reports once) the ones it cannot have.
  std::shared_ptr<Font> font = content.LoadFont(path);
  return font ? &Of(font) : nullptr;
}

FontCache::Entry& FontCache::Of(const std::shared_ptr<Font>& font) {
  // The entry shares ownership of its font, so this address cannot pass to another font while the
  // entry stands.
  auto [it, added] = entries_.try_emplace(font.get());
  if (added) {
    it->second = std::make_unique<Entry>();
    it->second->font = font;
  }
  return *it->second;
}

GLuint FontCache::Texture(Entry& entry) {
  GlyphAtlas& atlas = entry.font->Atlas();
  const bool resized = entry.textureWidth != atlas.Width() || entry.textureHeight != atlas.Height();
  if (entry.texture != 0 && !resized && !atlas.Dirty()) return entry.texture;
  if (entry.texture == 0) glGenTextures(1, &entry.texture);
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  // Atlas rows are one byte a pixel without padding; at the default alignment of 4 a width of 510
  // would be read as 512 bytes a row.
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

void FontCache::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A count of 1 is the entry's own reference, so nobody else holds the font.
    if (it->second->font.use_count() == 1) {
      if (it->second->texture != 0) glDeleteTextures(1, &it->second->texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::gl
