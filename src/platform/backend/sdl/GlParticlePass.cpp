// The renderer's particle pass: every particle system a camera sees as camera-facing quads, one
// draw call per system.
#include "platform/backend/sdl/GlRendererImpl.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "platform/render/ParticleSystem.h"

namespace platform {

// Builds the 64x64 texture once, for Impl's constructor; Impl keeps the id and deletes it. Only
// alpha varies, while the colour stays white up to the edge, so filtering cannot bring in a dark
// fringe.
GLuint MakeSoftSpot() {
  constexpr int kSize = 64;
  std::vector<unsigned char> rgba(static_cast<size_t>(kSize * kSize * 4), 255);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Pixel centres mapped to -1..1: x = 0 gives 0.5 / 32 - 1 = -0.984, x = 32 gives 0.016. In
      // the corners the distance exceeds 1 and is clamped below, which makes their alpha 0.
      const float dx = (static_cast<float>(x) + 0.5f) / (kSize * 0.5f) - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / (kSize * 0.5f) - 1.0f;
      const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
      const float falloff = (1.0f - r) * (1.0f - r) * (1.0f + 2.0f * r);  // smooth, 1 in the middle, 0 at the rim
      // Halfway out, r = 0.5 gives 0.25 * 2 = 0.5, stored as 128.
      rgba[static_cast<size_t>((y * kSize + x) * 4 + 3)] = static_cast<unsigned char>(std::lround(falloff * 255.0f));
    }
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

// Works in two steps: first gathers the visible particles of all systems into particleDraws, with
// one ParticleBatch per system marking its range, then uploads them together and draws range by
// range. Systems are drawn in the scene's order and are not sorted against one another.
void GlRenderer::Impl::DrawParticles(const Camera& camera, const glm::mat4& viewProjection) {
  particleDraws.clear();
  particleBatches.clear();
  const glm::vec3 eye = camera.Object().Position();
  const glm::vec3 forward = camera.Forward();
  // Quads turned as the camera is: facing it, upright in the picture.
  const glm::mat4 facing = glm::mat4_cast(camera.Object().Rotation());
  for (ParticleSystem* system : scene.particleSystems) {
    if (!SeenBy(camera, system->Object())) continue;
    ParticleBatch batch;
    batch.first = particleDraws.size();
    batch.texture = system->texture ? textures.Get(system->texture.get()) : softSpot;
    batch.additive = system->blend == ParticleBlend::Additive;
    for (const Particle& particle : system->Particles()) {
      const float size = system->SizeOf(particle);
      const Color colour = system->ColorOf(particle);
      if (size <= 0.0f || colour.a <= 0.0f) continue;
      const glm::vec3 at = system->WorldPosition(particle);
      ParticleDraw draw;
      // Distance along the view direction, not from the eye, so particles in one plane parallel to
      // the picture have equal depth.
      draw.depth = glm::dot(at - eye, forward);
      draw.order = particleDraws.size();
      // Applied right to left: scale, turn to the camera, move into place. The quad is one unit
      // wide, so size is the full width of the particle.
      draw.instance.model = glm::scale(glm::translate(glm::mat4(1.0f), at) * facing, glm::vec3(size, size, 1.0f));
      draw.instance.color = colour;
      particleDraws.push_back(draw);
    }
    batch.count = particleDraws.size() - batch.first;
    // An empty range added nothing to particleDraws, so the next system simply starts at the same
    // index.
    if (batch.count == 0) continue;
    if (!batch.additive) {
      // Blended by alpha: back to front within the system.
      std::sort(particleDraws.begin() + static_cast<std::ptrdiff_t>(batch.first), particleDraws.end(),
                [](const ParticleDraw& a, const ParticleDraw& b) {
                  // std::sort is not stable; without the order tie-break, particles of equal depth
                  // could swap places from frame to frame.
                  return a.depth > b.depth || (a.depth == b.depth && a.order < b.order);
                });
    }
    particleBatches.push_back(batch);
  }
  if (particleBatches.empty()) return;

  uploads.clear();
  for (const ParticleDraw& draw : particleDraws) uploads.push_back(draw.instance);
  // uploads has the same order as particleDraws, so batch.first also counts instances in the
  // buffer.
  Upload(uploads);

  GpuMesh* quad = Mesh("quad");
  const GLsizei count = BeginQuadPass(*quad, sprite, spriteViewProjection, viewProjection);
  glDisable(GL_CULL_FACE);
  // Mesh("quad") may have just created the mesh, which leaves its vertex buffer bound here.
  // UseInstanceBuffer takes its attributes from whatever is bound to GL_ARRAY_BUFFER.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // One draw call per system, whatever its number of particles.
  for (const ParticleBatch& batch : particleBatches) {
    if (batch.additive) {
      // Adds light weighted by alpha and leaves the picture's own alpha as it was.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    quad->UseInstanceBuffer(batch.first * sizeof(gl::GlInstance));
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.count));
    Count(static_cast<int>(batch.count));
    ++stats.particleDrawCalls;
    stats.particles += static_cast<int>(batch.count);
  }
  // BeginQuadPass turned depth writes off.
  glDepthMask(GL_TRUE);
}

}  // namespace platform
