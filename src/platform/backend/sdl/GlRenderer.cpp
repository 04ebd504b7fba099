/*
 * Runs a frame from start to end and manages where it lands. Render and RenderOffscreen choose the
 * framebuffer and hand over to Impl::Draw, which gathers the scene once, draws each camera in turn
 * and puts the interface on top. Both record in lastOffscreen where the picture went, and
 * ReadPixels uses that to pick its source. The setters only store values in Impl, which the next
 * frame reads.
 */
#include "platform/backend/sdl/GlRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/trigonometric.hpp>

#include <stdexcept>
#include <string>

#include "platform/backend/sdl/GlRendererImpl.h"

namespace platform {
namespace {

// Rounds down to a supported count: 8 becomes 4, 3 becomes 2, and 1 or a negative number becomes
// 0.
int AllowedSamples(int samples) {
  if (samples >= 4) return 4;
  if (samples >= 2) return 2;
  return 0;
}

}  // namespace

// Left-handed, with depth mapped to -1..1 as OpenGL expects by default. orthographicSize is half
// the height of the view: size 5 at aspect 2 shows 10 units by 20. fieldOfView is the vertical
// angle in degrees.
glm::mat4 Projection(const Camera& camera, float aspect) {
  if (camera.orthographic) {
    const float h = camera.orthographicSize;
    const float w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, camera.nearClip, camera.farClip);
  }
  return glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
}

bool SeenBy(const Camera& camera, const SceneObject& object) {
  const int layer = object.Layer();
  // The range is checked before the shift, since shifting a 32-bit value by 32 or more is
  // undefined. Layer 3 tests mask bit 8; a layer outside 0..31 is seen by no camera.
  return layer >= 0 && layer < 32 && (camera.cullingMask & (1u << static_cast<unsigned>(layer))) != 0;
}

// Draws into whichever framebuffer the caller has bound. Both callers reject sizes of zero or
// less, which the division for aspect relies on.
void GlRenderer::Impl::Draw(Engine& engine, int width, int height) {
  stats = {};
  textures.Prune();
  fonts.Prune();
  SceneGraph& world = engine.World();

  GatherScene(world, scene);
  content = &engine.Content();
  viewport = {static_cast<float>(width), static_cast<float>(height)};

  glViewport(0, 0, width, height);
  // Scissor, colour mask and depth mask also limit glClear, so they are reset before anything is
  // cleared.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  if (samples > 0) glEnable(GL_MULTISAMPLE);
  // With no camera nothing else would clear the picture, and the interface would be drawn over old
  // contents.
  if (scene.cameras.empty()) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  for (const Camera* camera : scene.cameras) DrawCamera(*camera, aspect);
  DrawWidgets(engine, width, height);

  glBindVertexArray(0);
  glUseProgram(0);
  // A bound sampler overrides the texture's own filtering and wrapping, so none is left on unit 0.
  glBindSampler(0, 0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::Impl::DrawCamera(const Camera& camera, float aspect) {
  // A camera whose background is fully transparent draws over what the cameras before it drew.
  GLbitfield clear = GL_DEPTH_BUFFER_BIT;
  if (camera.backgroundColor.a > 0.0f) {
    const Color& c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  glDepthMask(GL_TRUE);
  glClear(clear);

  const glm::mat4 viewProjection = Projection(camera, aspect) * camera.ViewMatrix();
  // Meshes come first because they write the depth that the sprites, text and particles are then
  // tested against.
  CollectMeshes(camera);
  DrawBatches(viewProjection);
  DrawSprites(camera, viewProjection);
  DrawText(camera, viewProjection);
  DrawParticles(camera, viewProjection);
}

GlRenderer::GlRenderer() {
  // Comes before the version check, which itself needs a current context. Both come before Impl,
  // whose constructor already creates GL objects.
  if (!SDL_GL_GetCurrentContext()) throw std::logic_error("GlRenderer needs a current OpenGL context");
  // epoxy gives the version as major * 10 + minor, so 3.2 arrives as 32 and is refused.
  if (epoxy_gl_version() < 33) {
    throw std::logic_error("GlRenderer needs OpenGL 3.3; the current context has " + std::to_string(epoxy_gl_version() / 10) +
                           "." + std::to_string(epoxy_gl_version() % 10));
  }
  impl_ = std::make_unique<Impl>();
}

// Defined here because unique_ptr needs the complete Impl to delete it. Impl frees GL objects, so
// the context must still be current.
GlRenderer::~GlRenderer() = default;

void GlRenderer::Render(Engine& engine, int drawableWidth, int drawableHeight) {
  if (drawableWidth <= 0 || drawableHeight <= 0) return;  // a minimised window
  if (impl_->samples > 0) {
    // The window's own picture is not multisampled: draw into a multisampled one and resolve it
    // straight into the window.
    impl_->offscreen.Bind(drawableWidth, drawableHeight, impl_->samples);
    impl_->Draw(engine, drawableWidth, drawableHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->offscreen.DrawFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Resolving samples in a blit needs source and destination rectangles of the same size.
    glBlitFramebuffer(0, 0, drawableWidth, drawableHeight, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    impl_->Draw(engine, drawableWidth, drawableHeight);
  }
  // Also false after the multisampled path, as the finished picture is in the window by then.
  impl_->lastOffscreen = false;
}

void GlRenderer::RenderOffscreen(Engine& engine, int width, int height) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument("RenderOffscreen needs a positive size, not " + std::to_string(width) + "x" +
                                std::to_string(height));
  }
  impl_->offscreen.Bind(width, height, impl_->samples);
  impl_->Draw(engine, width, height);
  // Has to come before ReadPixels, which reads the framebuffer given by ReadFramebuffer().
  impl_->offscreen.Resolve();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  impl_->lastOffscreen = true;
}

// A size smaller than the picture reads its bottom-left corner. A larger one throws after an
// offscreen frame; for the window the size is not checked.
std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument("ReadPixels needs a positive size, not " + std::to_string(width) + "x" + std::to_string(height));
  }
  if (impl_->lastOffscreen) {
    if (width > impl_->offscreen.Width() || height > impl_->offscreen.Height()) {
      throw std::invalid_argument("ReadPixels of " + std::to_string(width) + "x" + std::to_string(height) +
                                  " is larger than the picture drawn (" + std::to_string(impl_->offscreen.Width()) + "x" +
                                  std::to_string(impl_->offscreen.Height()) + ")");
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->offscreen.ReadFramebuffer());
    glReadBuffer(GL_COLOR_ATTACHMENT0);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return pixels;
}

const GlRenderer::Stats& GlRenderer::LastFrameStats() const { return impl_->stats; }

void GlRenderer::SetSamples(int samples) { impl_->samples = AllowedSamples(samples); }
int GlRenderer::Samples() const { return impl_->samples; }

void GlRenderer::SetShadows(bool shadows) { impl_->shadows = shadows; }
bool GlRenderer::Shadows() const { return impl_->shadows; }

void GlRenderer::SetInstancing(bool instancing) { impl_->instancing = instancing; }
bool GlRenderer::Instancing() const { return impl_->instancing; }

}  // namespace platform
