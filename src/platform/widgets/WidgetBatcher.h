#pragma once
// What the interface looks like as quads, ready for a renderer: every root canvas, in drawing
// order, each object of it in hierarchy order (inactive objects and disabled graphics left out),
// images as 1 quad (Simple), 9 quads (Sliced) or the filled part (Filled; a radial fill as up to
// 4 quads cut along the fill angle), text as one quad per glyph plus its underlines. Positions are
// screen pixels from the lower-left corner; colours are the graphics' drawn colours. Consecutive
// quads with the same texture (a sprite's texture, a font face's glyph atlas, or none for plain
// colour) and the same clip rectangle share one batch, so a screen costs a handful of draw calls.
#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/widgets/Rect.h"

namespace platform {

struct WidgetVertex {
  glm::vec2 position{0.0f};  // screen pixels
  glm::vec2 uv{0.0f};        // texture coordinates, v = 0 at the first row uploaded
  Color color{1.0f};
};

struct WidgetBatch {
  enum class Kind { Plain, Sprite, Glyphs };
  Kind kind = Kind::Plain;
  std::shared_ptr<const Texture> texture;  // Sprite
  std::shared_ptr<Font> font;              // Glyphs: whose atlas to sample (coverage in red)
  std::optional<Rect> clip;                // screen pixels; none: unclipped
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;                 // 6 per quad
};

struct WidgetDrawList {
  std::vector<WidgetVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<WidgetBatch> batches;
  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
};

// Fills `out` (cleared first) from the root canvases of the loaded scenes.
void BuildWidgetDrawList(WidgetDrawList& out);

}  // namespace platform
