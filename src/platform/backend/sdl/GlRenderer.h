#pragma once
// The OpenGL renderer of the real backend: draws the scene's mesh and picture renderers for
// every enabled camera, in increasing camera depth. Mesh renderers that share a mesh part, a
// shader and a texture are drawn together with one instanced draw call, whatever their number;
// pictures are sorted back to front and alpha blended; text labels are drawn as flat glyph
// quads in their objects' planes, all labels of one font in one draw call; then every particle
// system is drawn as camera-facing quads in one draw call of its own. Text and particles are
// tested against depth without writing it. Last, over everything, the interface: the canvases'
// quads in their batches (see WidgetBatcher.h), one draw call per batch. With shadows on, the
// meshes are first drawn into a shadow map from the light (see SetShadows).
//
// Needs a current OpenGL 3.3 core context for its whole life (construction included).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Engine.h"

namespace platform {

class GlRenderer {
 public:
  GlRenderer();  // needs a current OpenGL 3.3 core context
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws the frame into the window's own picture (the default framebuffer).
  void Render(Engine& engine, int drawableWidth, int drawableHeight);
  // Draws the frame into an offscreen picture of this size, multisampled by Samples() and
  // resolved; ReadPixels reads it afterwards.
  void RenderOffscreen(Engine& engine, int width, int height);
  // The picture last drawn (window or offscreen), RGBA, bottom row first.
  std::vector<uint8_t> ReadPixels(int width, int height);

  struct Stats {
    int drawCalls = 0;  // all of them, particle and interface draws included
    int instances = 0;
    int particleDrawCalls = 0;
    int particles = 0;
    int textDrawCalls = 0;
    int glyphs = 0;
    int widgetDrawCalls = 0;  // the interface's
    int widgetQuads = 0;
    int shadowDrawCalls = 0;  // the shadow map's (counted in drawCalls too)
  };
  const Stats& LastFrameStats() const;

  // Multisampling: 0, 2 or 4 samples (other counts are lowered to the nearest of these). The
  // window's picture is multisampled when its context was made so; offscreen pictures use it.
  void SetSamples(int samples);
  int Samples() const;

  // Shadows: the mesh renderers seen by a camera cast shadows on one another from the scene's
  // light, through a shadow map drawn from the light with the same batches (one more draw call
  // per batch). Off by default.
  void SetShadows(bool shadows);
  bool Shadows() const;

  // With instancing off every renderer is drawn with draw calls of its own (the reference the
  // benchmarks compare against).
  void SetInstancing(bool instancing);
  bool Instancing() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
