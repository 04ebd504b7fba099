// The renderer's mesh pass: the mesh renderers a camera sees, put into instanced batches by
// mesh part, shader and texture, and drawn one draw call per batch.
#include "platform/backend/sdl/GlRendererImpl.h"

#include <algorithm>

#include "platform/render/Renderer.h"

namespace platform {

// Rebuilds the batch list for one camera. Each mesh renderer on a layer the camera sees adds one
// instance per material slot, and BatchFor puts it with the others that share its key. DrawBatches
// reads the result, so this has to run first for every camera.
void GlRenderer::Impl::CollectMeshes(const Camera& camera) {
  batchIndex.clear();
  // Only the counter goes back to zero: the Batch objects stay, so BatchFor can refill their
  // instance vectors without allocating again.
  usedBatches = 0;
  for (size_t r = 0; r < scene.meshRenderers.size(); ++r) {
    MeshRenderer& renderer = *scene.meshRenderers[r];
    if (!SeenBy(camera, renderer.Object())) continue;
    GpuMesh* mesh = Mesh(renderer.mesh);
    if (!mesh || mesh->parts.empty()) continue;
    // Whatever the list is now: the renderer's own copies once it has them, else the shared ones.
    const std::vector<MaterialPtr>& materials = renderer.SharedMaterials();
    // At least one slot and at most one per part: with two parts, a slot count of 0 becomes 1 and
    // a count of 5 becomes 2. The max comes before the cast so that a negative count cannot wrap
    // to a huge size_t.
    const size_t slots = std::clamp<size_t>(static_cast<size_t>(std::max(renderer.SlotCount(), 1)), 1, mesh->parts.size());
    for (size_t slot = 0; slot < slots && slot < materials.size(); ++slot) {
      const Material* material = materials[slot].get();
      if (!material) continue;
      // The last slot draws the remaining parts of the mesh too (they follow one another).
      const gl::MeshPart& first = mesh->parts[slot];
      const gl::MeshPart& last = slot + 1 == slots ? mesh->parts.back() : first;
      // Runs from the start of the first part to the end of the last. With parts (first, count) of
      // (0,30), (30,24), (54,12) and two slots, slot 1 gets 54 + 12 - 30 = 36 indices.
      const uint32_t indexCount = last.firstIndex + last.indexCount - first.firstIndex;

      gl::GlInstance instance;
      instance.model = scene.placements[r].model;
      for (int column = 0; column < 3; ++column) instance.normal[column] = glm::vec4(scene.placements[r].normals[column], 0.0f);
      const auto& textureSlots = material->Textures();
      const auto mainTex = textureSlots.find("_MainTex");
      const Texture* texture = nullptr;
      if (mainTex != textureSlots.end()) {
        texture = mainTex->second.texture.get();
        instance.uvTransform = glm::vec4(mainTex->second.scale, mainTex->second.offset);
      }
      // Colour and bloom travel with the instance and are not in the key, so materials that differ
      // only in these still share a batch.
      instance.color = material->GetColor("_Color", Color(1.0f));
      instance.extra.x = material->GetFloat("_Bloom", 0.0f);

      const BatchKey key{mesh, first.firstIndex, ShaderOf(*material), textures.Get(texture)};
      BatchFor(key, indexCount).instances.push_back(instance);
    }
  }
}

void GlRenderer::Impl::DrawBatches(const glm::mat4& viewProjection) {
  if (usedBatches == 0) return;
  // Every state is set anew, because the quad passes of the camera before leave blending on, the
  // depth test at GL_LEQUAL and culling off.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, samplers.repeat);

  std::vector<size_t> offsets(usedBatches, 0);
  if (instancing) {
    uploads.clear();
    // All batches go into one upload, end to end. With 3 instances in the first batch and 2 in the
    // second, the offsets are 0 and 3 * sizeof(GlInstance).
    for (size_t b = 0; b < usedBatches; ++b) {
      offsets[b] = uploads.size() * sizeof(gl::GlInstance);
      uploads.insert(uploads.end(), batches[b].instances.begin(), batches[b].instances.end());
    }
    Upload(uploads);
  }
  const bool shadowed = shadows && DrawShadowMap(offsets);
  // glUniform1i writes to the program in use, so lit has to be bound before its shadow switch is
  // set.
  glUseProgram(lit.Id());
  glUniform1i(litShadows, shadowed ? 1 : 0);

  // Null matches no batch's program, so the first batch always binds its own and uploads the
  // matrix.
  const gl::Program* program = nullptr;
  for (size_t b = 0; b < usedBatches; ++b) {
    Batch& batch = batches[b];
    if (batch.key.program != program) {
      program = batch.key.program;
      glUseProgram(program->Id());
      glUniformMatrix4fv(program == &lit ? litViewProjection : spriteViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    }
    GpuMesh& mesh = *batch.key.mesh;
    glBindVertexArray(mesh.vao);
    glBindTexture(GL_TEXTURE_2D, batch.key.texture);
    // With an index buffer bound, GL takes this pointer as a byte offset into it: firstIndex 30
    // gives 120.
    const auto* indices = reinterpret_cast<const void*>(static_cast<size_t>(batch.key.firstIndex) * sizeof(uint32_t));
    const auto count = static_cast<GLsizei>(batch.indexCount);
    if (instancing) {
      DrawBatchInstanced(batch, offsets[b]);
      Count(static_cast<int>(batch.instances.size()));
    } else {
      for (const gl::GlInstance& instance : batch.instances) {
        mesh.UseConstants(instance);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, indices);
        Count(1);
      }
    }
  }
  if (shadowed) {
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
  }
}

}  // namespace platform
