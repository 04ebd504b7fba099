#pragma once
// An offscreen picture to draw into: colour and depth, multisampled when asked, resolved into a
// plain colour buffer that can be read back.
#include <epoxy/gl.h>

namespace platform::gl {

class Framebuffer {
 public:
  Framebuffer() = default;
  ~Framebuffer();
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  // Makes (or remakes) the buffers for this size and sample count (0: no multisampling; the
  // count is lowered to what the driver offers) and binds them for drawing.
  void Bind(int width, int height, int samples);
  // Resolves the drawn picture into the readable buffer (a copy when not multisampled).
  void Resolve();
  // The framebuffer to read the resolved picture from.
  GLuint ReadFramebuffer() const { return samples_ > 0 ? resolveFbo_ : drawFbo_; }
  // The framebuffer drawn into (multisampled when asked).
  GLuint DrawFramebuffer() const { return drawFbo_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Samples() const { return samples_; }

 private:
  void Release();

  GLuint drawFbo_ = 0;
  GLuint colour_ = 0;
  GLuint depth_ = 0;
  GLuint resolveFbo_ = 0;
  GLuint resolveColour_ = 0;
  int width_ = 0;
  int height_ = 0;
  int samples_ = -1;
};

}  // namespace platform::gl
