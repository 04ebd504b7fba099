#pragma once
// Draws the interface over the finished scene: the quads of a widget draw list, in its order,
// from one vertex and one index buffer filled each frame, one draw call per batch. Sprites are
// tinted textures, glyphs the colour with the atlas's coverage (its red channel) as alpha, plain
// quads the colour alone; all alpha blended, without depth, clipped by the scissor. Positions are
// the interface's screen pixels, mapped onto the picture drawn whatever its size.
//
// Needs a current OpenGL 3.3 core context for its whole life.
#include <epoxy/gl.h>
#include <glm/vec2.hpp>

#include "platform/backend/sdl/GlShader.h"
#include "platform/backend/sdl/GlText.h"
#include "platform/backend/sdl/GlTextures.h"
#include "platform/widgets/WidgetBatcher.h"

namespace platform::gl {

class WidgetPainter {
 public:
  WidgetPainter();
  ~WidgetPainter();
  WidgetPainter(const WidgetPainter&) = delete;
  WidgetPainter& operator=(const WidgetPainter&) = delete;

  struct Counts {
    int drawCalls = 0;
    int quads = 0;
  };

  // Draws the list into the bound framebuffer of `viewport` pixels; `screen` is the size the
  // list's positions refer to (the input's screen size).
  Counts Draw(const WidgetDrawList& list, const glm::vec2& screen, const glm::ivec2& viewport, TextureCache& textures,
              FontCache& fonts, const Samplers& samplers);

 private:
  Program program_;
  GLint projection_ = -1;
  GLint mode_ = -1;
  GLuint vao_ = 0;
  GLuint vertices_ = 0;
  GLuint indices_ = 0;
};

}  // namespace platform::gl
