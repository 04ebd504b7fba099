/*
 * Turns a widget draw list into OpenGL draws with one shader program and one vertex array. The
 * constructor fixes the vertex layout and the uniform places once. Draw then works in stages: it
 * finds the texture of each batch, uploads vertices and indices, sets the blending state, and
 * walks the batches in list order, changing scissor, mode and texture between them. With the depth
 * test off, that order alone decides what covers what.
 */
#include "platform/backend/sdl/GlWidgets.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace platform::gl {
namespace {

// The fragment shader compares uMode with the bare numbers 1 and 2, so these values and the shader
// must change together; 0 matches neither branch and leaves the plain colour.
enum WidgetMode : GLint { kWidgetPlain = 0, kWidgetSprite = 1, kWidgetGlyphs = 2 };

// The locations 0, 1 and 2 are the attribute numbers the constructor enables for position, uv and
// colour.
const char* const kWidgetVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

// Plain quads are their colour; sprites tint their texture; glyphs take the atlas's coverage
// (its red channel) as alpha.
const char* const kWidgetFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform int uMode;
out vec4 fragColor;
void main() {
  vec4 color = vColor;
  if (uMode == 1) {
    color *= texture(uMainTex, vUv);
  } else if (uMode == 2) {
    color.a *= texture(uMainTex, vUv).r;
  }
  if (color.a <= 0.0) discard;
  fragColor = color;
}
)";

}  // namespace

WidgetPainter::WidgetPainter() : program_("widgets", kWidgetVertexShader, kWidgetFragmentShader) {
  projection_ = program_.Uniform("uProjection");
  mode_ = program_.Uniform("uMode");
  // glUniform1i writes to the program in use, so it is bound for this. The sampler then stays on
  // texture unit 0, the unit Draw binds to.
  glUseProgram(program_.Id());
  glUniform1i(program_.Uniform("uMainTex"), 0);
  glUseProgram(0);

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertices_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  const auto stride = static_cast<GLsizei>(sizeof(WidgetVertex));
  glEnableVertexAttribArray(0);
  // Each pointer call remembers the buffer bound at that moment. Draw refills that same buffer, so
  // the layout need not be set again.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(WidgetVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(WidgetVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(WidgetVertex, color)));
  glGenBuffers(1, &indices_);
  // The index buffer's binding belongs to the vertex array, so unbinding it before vao_ is
  // released would detach it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

WidgetPainter::~WidgetPainter() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vertices_);
  glDeleteBuffers(1, &indices_);
}

WidgetPainter::Counts WidgetPainter::Draw(const WidgetDrawList& list, const glm::vec2& screen, const glm::ivec2& viewport,
                                          TextureCache& textures, FontCache& fonts, const Samplers& samplers) {
  Counts counts;
  // Leaving here also keeps zero sizes out of the projection and of the division that gives
  // toPixels.
  if (list.batches.empty() || list.indices.empty() || screen.x <= 0.0f || screen.y <= 0.0f || viewport.x <= 0 || viewport.y <= 0) {
    return counts;
  }
  // Textures first: uploading a glyph atlas binds it, which must not disturb the draws. The new
  // pictures of a screen are read together.
  std::vector<const Texture*> pictures;
  for (const WidgetBatch& batch : list.batches) {
    if (batch.kind == WidgetBatch::Kind::Sprite && batch.texture) pictures.push_back(batch.texture.get());
  }
  textures.Preload(pictures);
  // Runs parallel to list.batches; plain batches, and glyph batches without a font, keep 0.
  std::vector<GLuint> bound(list.batches.size(), 0);
  for (size_t b = 0; b < list.batches.size(); ++b) {
    const WidgetBatch& batch = list.batches[b];
    if (batch.kind == WidgetBatch::Kind::Sprite) {
      bound[b] = textures.Get(batch.texture.get());
    } else if (batch.kind == WidgetBatch::Kind::Glyphs && batch.font) {
      bound[b] = fonts.Texture(fonts.Of(batch.font));
    }
  }

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  const auto vertexBytes = static_cast<GLsizeiptr>(list.vertices.size() * sizeof(WidgetVertex));
  glBufferData(GL_ARRAY_BUFFER, vertexBytes, nullptr, GL_STREAM_DRAW);  // a fresh buffer each frame
  glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, list.vertices.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  const auto indexBytes = static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t));
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, list.indices.data());

  // The depth mask and the scissor test are reset at the end; depth test, culling, blending,
  // program and sampler stay as set here.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that covering an opaque picture leaves it opaque: 0.5 over 1
  // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, samplers.clamp);
  glUseProgram(program_.Id());
  // Interface pixels from the bottom-left corner onto the whole picture.
  const glm::mat4 projection = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f);
  glUniformMatrix4fv(projection_, 1, GL_FALSE, &projection[0][0]);
  // For a 1280 wide screen on a 1920 wide viewport this is 1.5: a clip from 10.5 to 20.5 becomes
  // 15.75 to 30.75, so the scissor starts at 15 and is 16 wide.
  const glm::vec2 toPixels = glm::vec2(viewport) / screen;

  GLint mode = -1;
  bool scissor = false;
  for (size_t b = 0; b < list.batches.size(); ++b) {
    const WidgetBatch& batch = list.batches[b];
    // A range that runs past the index list drops the whole batch, which is then not counted
    // either.
    if (batch.indexCount == 0 || static_cast<size_t>(batch.firstIndex) + batch.indexCount > list.indices.size()) continue;
    if (batch.kind == WidgetBatch::Kind::Glyphs && bound[b] == 0) continue;  // a face that cannot be had
    if (batch.clip) {
      // The clip in picture pixels, rounded outwards to whole ones.
      const glm::vec2 low = glm::floor(batch.clip->min * toPixels);
      const glm::vec2 high = glm::ceil(batch.clip->max * toPixels);
      const glm::ivec2 at = glm::max(glm::ivec2(low), glm::ivec2(0));
      const glm::ivec2 end = glm::min(glm::ivec2(high), viewport);
      // glScissor refuses negative sizes, so a clip wholly outside the viewport must leave before
      // it. The scissor state is untouched, so the flag still holds for the next batch.
      if (end.x <= at.x || end.y <= at.y) continue;  // nothing of it shows
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      scissor = true;
      glScissor(at.x, at.y, end.x - at.x, end.y - at.y);
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
      scissor = false;
    }
    const GLint wanted = batch.kind == WidgetBatch::Kind::Sprite   ? kWidgetSprite
                         : batch.kind == WidgetBatch::Kind::Glyphs ? kWidgetGlyphs
                                                                   : kWidgetPlain;
    // The starting -1 equals no mode, so the first batch drawn sets the uniform.
    if (wanted != mode) {
      mode = wanted;
      glUniform1i(mode_, mode);
    }
    if (mode != kWidgetPlain) glBindTexture(GL_TEXTURE_2D, bound[b]);
    // With an index buffer bound, the last argument is a byte offset: firstIndex 12 becomes 48.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(batch.firstIndex) * sizeof(uint32_t)));
    ++counts.drawCalls;
    // A quad is two triangles, so 18 indices count as 3.
    counts.quads += static_cast<int>(batch.indexCount / 6);
  }
  if (scissor) glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  // glClear obeys the depth mask, so leaving it off would stop later depth clears.
  glDepthMask(GL_TRUE);
  return counts;
}

}  // namespace platform::gl
