/*
 * Manages an offscreen target with colour and depth-stencil storage, multisampled on request. Bind
 * builds it or reuses it and makes it the target; after drawing, Resolve averages the samples into
 * a second, single-sample framebuffer. All of it, the destructor included, needs the owning OpenGL
 * context to be current.
 */
#include "platform/backend/sdl/GlFramebuffer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform::gl {

Framebuffer::~Framebuffer() { Release(); }

void Framebuffer::Release() {
  if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (resolveColour_) glDeleteRenderbuffers(1, &resolveColour_);
  // Zeroed names make a second Release harmless, and -1 is a sample count that Bind never asks
  // for.
  drawFbo_ = resolveFbo_ = colour_ = depth_ = resolveColour_ = 0;
  width_ = height_ = 0;
  samples_ = -1;
}

void Framebuffer::Bind(int width, int height, int samples) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Clamped before the comparison: with a limit of 4, a request for 8 is stored as 4, and
  // comparing the raw 8 would rebuild everything on each call.
  samples = std::clamp(samples, 0, std::max(maxSamples, 0));
  if (drawFbo_ == 0 || width != width_ || height != height_ || samples != samples_) {
    Release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    // With 0 samples this allocates ordinary single-sample storage, so one path serves both cases.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // Taken while drawFbo_ is still bound; after the block below it would describe the resolve
    // framebuffer instead.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (samples > 0) {
      glGenFramebuffers(1, &resolveFbo_);
      glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
      glGenRenderbuffers(1, &resolveColour_);
      glBindRenderbuffer(GL_RENDERBUFFER, resolveColour_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      // Leaves the object empty before throwing, so a later Bind starts afresh.
      Release();
      throw std::runtime_error("The offscreen picture of " + std::to_string(width) + "x" + std::to_string(height) +
                               " cannot be made (status " + std::to_string(status) + ")");
    }
  }
  // Needed after a rebuild as well, since that may leave resolveFbo_ bound.
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
}

void Framebuffer::Resolve() {
  // Without multisampling the picture is already in drawFbo_; -1 means nothing has been built.
  if (samples_ <= 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // Source and target rectangles are equal because a multisample blit cannot scale. Only colour is
  // copied, not depth or stencil.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform::gl
