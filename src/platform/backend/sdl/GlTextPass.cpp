// The renderer's text pass: the text labels a camera sees as glyph quads in their objects'
// planes, all labels of one font in one draw call.
#include "platform/backend/sdl/GlRendererImpl.h"

#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <iterator>
#include <limits>

#include "platform/render/TextLabel.h"

namespace platform {
namespace {

// Glyphs are drawn into the atlas at the first of these pixel sizes that is at least the label's
// line height on screen: sharp text without a size for every distance.
constexpr int kGlyphPixelSizes[] = {12, 16, 24, 32, 48, 64, 96, 128};
constexpr int kGlyphPixelSizeUnseen = 32;  // for a label reaching behind the camera

int GlyphPixelSize(const glm::mat4& viewProjection, const glm::mat4& world, float size, const glm::vec2& viewport) {
  const glm::vec4 centre = viewProjection * world[3];
  const glm::vec4 up = viewProjection * (world[3] + world[1] * size);
  const glm::vec4 right = viewProjection * (world[3] + world[0] * size);
  constexpr float kNear = 1e-4f;
  if (centre.w <= kNear || up.w <= kNear || right.w <= kNear) return kGlyphPixelSizeUnseen;
  const glm::vec2 middle = glm::vec2(centre) / centre.w;
  const glm::vec2 half = viewport * 0.5f;
  // The larger of the label's height and its height turned sideways: a label seen at a slant
  // keeps the size of its longer side.
  const float onScreen = std::max(glm::length((glm::vec2(up) / up.w - middle) * half),
                                  glm::length((glm::vec2(right) / right.w - middle) * half));
  for (int pixels : kGlyphPixelSizes) {
    if (static_cast<float>(pixels) >= onScreen) return pixels;
  }
  return kGlyphPixelSizes[std::size(kGlyphPixelSizes) - 1];
}

}  // namespace

void GlRenderer::Impl::DrawText(const Camera& camera, const glm::mat4& viewProjection) {
  usedTextBatches = 0;
  for (TextLabel* label : scene.textLabels) {
    if (!SeenBy(camera, label->Object())) continue;
    gl::FontCache::Entry* font = fonts.Get(*content, label->fontPath);
    if (!font) continue;
    TextBatch* batch = nullptr;
    for (size_t b = 0; b < usedTextBatches && !batch; ++b) {
      if (textBatches[b].font == font) batch = &textBatches[b];
    }
    if (!batch) {
      if (usedTextBatches == textBatches.size()) textBatches.emplace_back();
      batch = &textBatches[usedTextBatches++];
      batch->font = font;
      batch->items.clear();
    }
    const glm::mat4 world = label->Object().LocalToWorld();
    batch->items.push_back({label, world, GlyphPixelSize(viewProjection, world, label->size, viewport)});
  }
  if (usedTextBatches == 0) return;

  // Glyph quads in the label's plane: the text block centred on the object, each line centred
  // in it, reading along the object's +x with its top towards +y, seen from the object's -z.
  uploads.clear();
  for (size_t b = 0; b < usedTextBatches; ++b) {
    TextBatch& batch = textBatches[b];
    Font& font = *batch.font->font;
    batch.first = uploads.size();
    // Laying a label out may grow the atlas or start it over, which moves the glyphs of the
    // labels laid out before it: then they are all laid out once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
      uploads.resize(batch.first);
      uint64_t oldest = std::numeric_limits<uint64_t>::max();
      for (const TextItem& item : batch.items) {
        const TextLayout layout = font.Layout(item.label->text, item.pixelSize);
        if (layout.quads.empty()) continue;
        oldest = std::min(oldest, layout.atlasGeneration);
        const float lineHeight = font.LineHeight(item.pixelSize);
        if (lineHeight <= 0.0f) continue;
        const float unit = item.label->size / lineHeight;  // scene units per layout pixel
        const float top = layout.size.y * 0.5f;
        for (const GlyphQuad& quad : layout.quads) {
          const auto line = static_cast<size_t>(quad.line);
          const float lineWidth = line < layout.lineWidths.size() ? layout.lineWidths[line] : layout.size.x;
          const glm::vec2 middle = (quad.position + quad.size * 0.5f + glm::vec2(-lineWidth * 0.5f, top)) * unit;
          gl::GlInstance glyph;
          glyph.model = glm::scale(glm::translate(item.world, glm::vec3(middle, 0.0f)), glm::vec3(quad.size * unit, 1.0f));
          glyph.uvTransform = glm::vec4(quad.uvTopRight - quad.uvBottomLeft, quad.uvBottomLeft);
          glyph.color = item.label->color;
          uploads.push_back(glyph);
        }
      }
      if (oldest == std::numeric_limits<uint64_t>::max() || oldest == font.Atlas().Generation()) break;
    }
    batch.count = uploads.size() - batch.first;
  }
  if (uploads.empty()) return;
  Upload(uploads);

  GpuMesh* quad = Mesh("quad");
  const GLsizei count = BeginQuadPass(*quad, text, textViewProjection, viewProjection);
  // Pulled a little towards the camera, so text lying on a face does not flicker with it.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Text is one-sided: from behind its object it is not drawn.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  // One draw call per font, whatever its number of labels.
  for (size_t b = 0; b < usedTextBatches; ++b) {
    TextBatch& batch = textBatches[b];
    if (batch.count == 0) continue;
    glBindTexture(GL_TEXTURE_2D, fonts.Texture(*batch.font));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    quad->UseInstanceBuffer(batch.first * sizeof(gl::GlInstance));
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.count));
    Count(static_cast<int>(batch.count));
    ++stats.textDrawCalls;
    stats.glyphs += static_cast<int>(batch.count);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
}

}  // namespace platform
