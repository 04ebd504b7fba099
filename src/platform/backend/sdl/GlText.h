#pragma once
// The fonts the renderer draws with and the GPU copies of their glyph atlases (one
// single-channel texture per font, brought up to date when the atlas has changed). Fonts come
// from the content (Resources::LoadFont), so text labels and interface text set in one file
// share one font and one atlas; a font that cannot be had is reported once by the content.
#include <epoxy/gl.h>

#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/content/Resources.h"
#include "platform/render/Font.h"

namespace platform::gl {

class FontCache {
 public:
  // The font of labels that name none.
  static constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";

  struct Entry {
    std::shared_ptr<Font> font;
    GLuint texture = 0;
    int textureWidth = 0;
    int textureHeight = 0;
  };

  FontCache() = default;
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font at a content path ("fonts/DejaVuSans.ttf", or without the extension); the default
  // font for an empty path. None when the font is missing or unreadable (logged the first time).
  Entry* Get(Resources& content, std::string_view path);
  // The entry of a font had from the content by someone else (the faces of interface text).
  Entry& Of(const std::shared_ptr<Font>& font);
  // The entry's atlas texture, uploaded first if the atlas has changed since the last upload.
  GLuint Texture(Entry& entry);
  // Lets go of the fonts nothing else holds any more (their content is gone) and their textures.
  void Prune();

 private:
  std::unordered_map<const Font*, std::unique_ptr<Entry>> entries_;
};

}  // namespace platform::gl
