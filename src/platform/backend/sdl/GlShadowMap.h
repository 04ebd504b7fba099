#pragma once
// The depth picture of the scene as the light sees it: a square depth texture with a
// framebuffer to draw it, read by the lit shader through a comparing sampler (each lookup is
// already filtered between the four nearest texels). Outside the picture everything is lit.
#include <epoxy/gl.h>

namespace platform::gl {

class ShadowMap {
 public:
  static constexpr int kSize = 2048;

  ShadowMap() = default;  // the texture is made on first use
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Binds the framebuffer for drawing, with the viewport of the whole map, and clears it; false
  // (and nothing bound) when the driver cannot make the map.
  bool BeginDrawing();
  GLuint Texture() const { return texture_; }

 private:
  GLuint fbo_ = 0;
  GLuint texture_ = 0;
};

}  // namespace platform::gl
