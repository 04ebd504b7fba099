#pragma once
// The fonts of the scene's text labels, loaded from the content by path, and the GPU copies of
// their glyph atlases (one single-channel texture per font, brought up to date when the atlas
// has changed). Paths naming the same file share one font. A font that cannot be had is
// reported once and remembered as missing.
#include <epoxy/gl.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/Resources.h"
#include "platform/render/Font.h"

namespace platform::gl {

class FontCache {
 public:
  // The font of labels that name none.
  static constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";

  struct Entry {
    std::shared_ptr<Font> font;  // none when the font cannot be had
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
  Entry* Get(const Resources& content, std::string_view path);
  // The entry's atlas texture, uploaded first if the atlas has changed since the last upload.
  GLuint Texture(Entry& entry);

 private:
  // By file; and the entry of each path asked for (none for a font that cannot be had).
  std::map<std::filesystem::path, std::unique_ptr<Entry>> files_;
  std::map<std::string, Entry*, std::less<>> paths_;
};

}  // namespace platform::gl
