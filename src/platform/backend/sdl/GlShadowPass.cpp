// The renderer's shadow pass: the batches drawn into the shadow map from the scene's light.
#include "platform/backend/sdl/GlRendererImpl.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <limits>

namespace platform {
namespace {

// The light's view of the batches' instances: an orthographic projection along the light that
// just holds them all, nearest the light at the near plane.
struct LightView {
  glm::mat4 viewProjection{1.0f};
  float depth = 1.0f;  // from the near plane to the far one, in scene units
};

LightView ShadowViewProjection(const std::vector<Batch>& batches, size_t used) {
  const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), -kLightDirection, glm::vec3(0, 1, 0));
  glm::vec3 low(std::numeric_limits<float>::max());
  glm::vec3 high(std::numeric_limits<float>::lowest());
  for (size_t b = 0; b < used; ++b) {
    const GpuMesh& mesh = *batches[b].key.mesh;
    for (const gl::GlInstance& instance : batches[b].instances) {
      const glm::mat4 toLight = view * instance.model;
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? mesh.boundsMax.x : mesh.boundsMin.x, (corner & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                              (corner & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
        const glm::vec3 at(toLight * glm::vec4(local, 1.0f));
        low = glm::min(low, at);
        high = glm::max(high, at);
      }
    }
  }
  low -= glm::vec3(kShadowMargin);
  high += glm::vec3(kShadowMargin);
  return {glm::orthoLH_NO(low.x, high.x, low.y, high.y, low.z, high.z) * view, high.z - low.z};
}

}  // namespace

// The depth of the batches as the light sees them; the lit shader is set to read it. False when
// there is no shadow map to draw into.
bool GlRenderer::Impl::DrawShadowMap(const std::vector<size_t>& offsets) {
  if (shadowMapFailed) return false;
  GLint framebuffer = 0;
  GLint view[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_VIEWPORT, view);
  if (!shadowMap.BeginDrawing()) {
    shadowMapFailed = true;
    log::Error("The shadow map cannot be made; shadows are off");
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    return false;
  }
  const LightView light = ShadowViewProjection(batches, usedBatches);
  const glm::mat4& lightViewProjection = light.viewProjection;
  // Only the sides facing away from the light are drawn: the closed tiles keep the depth of
  // their far side, so the faces the light reaches never shade themselves.
  glCullFace(GL_FRONT);
  glUseProgram(shadowDepth.Id());
  glUniformMatrix4fv(shadowDepthViewProjection, 1, GL_FALSE, &lightViewProjection[0][0]);
  for (size_t b = 0; b < usedBatches; ++b) {
    Batch& batch = batches[b];
    GpuMesh& mesh = *batch.key.mesh;
    glBindVertexArray(mesh.vao);
    const auto* indices = reinterpret_cast<const void*>(static_cast<size_t>(batch.key.firstIndex) * sizeof(uint32_t));
    const auto count = static_cast<GLsizei>(batch.indexCount);
    if (instancing) {
      DrawBatchInstanced(batch, offsets[b]);
      ++stats.drawCalls;
      ++stats.shadowDrawCalls;
    } else {
      for (const gl::GlInstance& instance : batch.instances) {
        mesh.UseConstants(instance);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, indices);
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
      }
    }
  }
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  glViewport(view[0], view[1], view[2], view[3]);

  // From the light's clip space (-1..1) to the map's texture coordinates and depth (0..1).
  glm::mat4 toTexture(0.5f);
  toTexture[3] = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
  const glm::mat4 shadowMatrix = toTexture * lightViewProjection;
  glUseProgram(lit.Id());
  glUniformMatrix4fv(litShadowMatrix, 1, GL_FALSE, &shadowMatrix[0][0]);
  glUniform1f(litShadowBias, kShadowBias / light.depth);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowMap.Texture());
  glActiveTexture(GL_TEXTURE0);
  return true;
}

}  // namespace platform
