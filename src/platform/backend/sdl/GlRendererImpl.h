#pragma once
// The OpenGL renderer's own state and the pieces its passes share: the meshes on the GPU, the
// instanced batches, the programs and the per-frame lists. Each pass lives in a file of its own
// (GlMeshPass, GlShadowPass, GlSpritePass, GlTextPass, GlParticlePass, GlWidgetPass); the
// scene's lists come from GlSceneGather. Only the renderer's files include this.
#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/GlFramebuffer.h"
#include "platform/backend/sdl/GlMesh.h"
#include "platform/backend/sdl/GlRenderer.h"
#include "platform/backend/sdl/GlSceneGather.h"
#include "platform/backend/sdl/GlShader.h"
#include "platform/backend/sdl/GlShadowMap.h"
#include "platform/backend/sdl/GlText.h"
#include "platform/backend/sdl/GlTextures.h"
#include "platform/backend/sdl/GlWidgets.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/widgets/WidgetBatcher.h"

namespace platform {

constexpr const char* kLitShaderName = "Custom/BloomedDiffuse";

// The light of the scene: from above, a little from the left and from the viewer's side.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(-0.35f, 0.85f, -0.45f));
const glm::vec3 kLightColor{0.55f};
const glm::vec3 kAmbient{0.5f};
// The shadow map's room around the casters and its depth bias, in scene units.
constexpr float kShadowMargin = 0.1f;
constexpr float kShadowBias = 0.02f;
// The texture unit the lit shader reads the shadow map from.
constexpr GLint kShadowUnit = 1;

// A mesh on the GPU: its vertices and indices in one vertex array, with the per-instance
// attributes read from the shared instance buffer.
struct GpuMesh {
  explicit GpuMesh(const gl::MeshData& data) : parts(data.parts) {
    if (!data.vertices.empty()) boundsMin = boundsMax = data.vertices.front().position;
    for (const gl::MeshVertex& vertex : data.vertices) {
      boundsMin = glm::min(boundsMin, vertex.position);
      boundsMax = glm::max(boundsMax, vertex.position);
    }
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(gl::MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(gl::MeshVertex));
    glEnableVertexAttribArray(gl::kPosition);
    glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gl::MeshVertex, position)));
    glEnableVertexAttribArray(gl::kNormal);
    glVertexAttribPointer(gl::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gl::MeshVertex, normal)));
    glEnableVertexAttribArray(gl::kUv);
    glVertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(gl::MeshVertex, uv)));
    glGenBuffers(1, &ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    for (GLuint location = gl::kModel0; location <= gl::kLastInstance; ++location) glVertexAttribDivisor(location, 1);
    glBindVertexArray(0);
  }
  ~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
  }
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Per-instance attributes from the instance buffer at this byte offset (the vertex array
  // must be bound, and the instance buffer bound to GL_ARRAY_BUFFER).
  void UseInstanceBuffer(size_t offset) {
    if (!instanceArrays) {
      for (GLuint location = gl::kModel0; location <= gl::kLastInstance; ++location) glEnableVertexAttribArray(location);
      instanceArrays = true;
    }
    const auto stride = static_cast<GLsizei>(sizeof(gl::GlInstance));
    auto at = [offset](size_t field) { return reinterpret_cast<const void*>(offset + field); };
    for (GLuint column = 0; column < 4; ++column) {
      glVertexAttribPointer(gl::kModel0 + column, 4, GL_FLOAT, GL_FALSE, stride,
                            at(offsetof(gl::GlInstance, model) + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(gl::kUvTransform, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(gl::GlInstance, uvTransform)));
    glVertexAttribPointer(gl::kColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(gl::GlInstance, color)));
    glVertexAttribPointer(gl::kExtra, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(gl::GlInstance, extra)));
    for (GLuint column = 0; column < 3; ++column) {
      glVertexAttribPointer(gl::kNormal0 + column, 4, GL_FLOAT, GL_FALSE, stride,
                            at(offsetof(gl::GlInstance, normal) + column * sizeof(glm::vec4)));
    }
  }

  // Per-instance attributes as constants, one draw at a time (the vertex array must be bound).
  void UseConstants(const gl::GlInstance& instance) {
    if (instanceArrays) {
      for (GLuint location = gl::kModel0; location <= gl::kLastInstance; ++location) glDisableVertexAttribArray(location);
      instanceArrays = false;
    }
    for (GLuint column = 0; column < 4; ++column) glVertexAttrib4fv(gl::kModel0 + column, &instance.model[static_cast<int>(column)][0]);
    glVertexAttrib4fv(gl::kUvTransform, &instance.uvTransform[0]);
    glVertexAttrib4fv(gl::kColor, &instance.color[0]);
    glVertexAttrib4fv(gl::kExtra, &instance.extra[0]);
    for (GLuint column = 0; column < 3; ++column) glVertexAttrib4fv(gl::kNormal0 + column, &instance.normal[column][0]);
  }

  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ebo = 0;
  std::vector<gl::MeshPart> parts;
  glm::vec3 boundsMin{0.0f};  // of the vertices, in the mesh's own space
  glm::vec3 boundsMax{0.0f};
  bool instanceArrays = false;
};

// What one instanced draw call shares: the mesh range, the shader and the texture.
struct BatchKey {
  GpuMesh* mesh = nullptr;
  uint32_t firstIndex = 0;
  const gl::Program* program = nullptr;
  GLuint texture = 0;
  bool operator==(const BatchKey&) const = default;
};

struct BatchKeyHash {
  size_t operator()(const BatchKey& key) const {
    size_t h = std::hash<const void*>()(key.mesh);
    h = h * 31 + key.firstIndex;
    h = h * 31 + std::hash<const void*>()(key.program);
    return h * 31 + key.texture;
  }
};

struct Batch {
  BatchKey key;
  uint32_t indexCount = 0;
  std::vector<gl::GlInstance> instances;
};

struct SpriteDraw {
  float depth = 0.0f;  // along the camera's view direction
  GLuint texture = 0;
  gl::GlInstance instance;
};

glm::mat4 Projection(const Camera& camera, float aspect);
// Whether the camera draws the object's display layer.
bool SeenBy(const Camera& camera, const SceneObject& object);
// The spot particles without a texture are drawn with: white, its alpha falling off smoothly
// from the middle to nothing at the rim.
GLuint MakeSoftSpot();

struct GlRenderer::Impl {
  Impl()
      : lit("lit", gl::kLitVertexShader, gl::kLitFragmentShader),
        sprite("sprite", gl::kSpriteVertexShader, gl::kSpriteFragmentShader),
        text("text", gl::kSpriteVertexShader, gl::kTextFragmentShader),
        shadowDepth("shadow depth", gl::kShadowVertexShader, gl::kShadowFragmentShader) {
    glGenBuffers(1, &instanceBuffer);
    litViewProjection = lit.Uniform("uViewProjection");
    spriteViewProjection = sprite.Uniform("uViewProjection");
    textViewProjection = text.Uniform("uViewProjection");
    shadowDepthViewProjection = shadowDepth.Uniform("uViewProjection");
    litShadowMatrix = lit.Uniform("uShadowMatrix");
    litShadows = lit.Uniform("uShadows");
    litShadowBias = lit.Uniform("uShadowBias");
    glUseProgram(lit.Id());
    glUniform1i(lit.Uniform("uMainTex"), 0);
    glUniform3fv(lit.Uniform("uLightDirection"), 1, &kLightDirection[0]);
    glUniform3fv(lit.Uniform("uLightColor"), 1, &kLightColor[0]);
    glUniform3fv(lit.Uniform("uAmbient"), 1, &kAmbient[0]);
    glUniform1i(lit.Uniform("uShadowMap"), kShadowUnit);
    glUniform1i(litShadows, 0);
    glUseProgram(sprite.Id());
    glUniform1i(sprite.Uniform("uMainTex"), 0);
    glUseProgram(text.Id());
    glUniform1i(text.Uniform("uMainTex"), 0);
    glUseProgram(0);
    softSpot = MakeSoftSpot();
  }
  ~Impl() {
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteTextures(1, &softSpot);
  }

  GpuMesh* Mesh(const std::string& name) {
    auto it = meshes.find(name);
    if (it != meshes.end()) return it->second.get();
    auto data = gl::BuiltInMesh(name);
    if (!data) log::Warning("Mesh '{}' is not known; renderers of it are not drawn", name);
    auto& slot = meshes[name];
    if (data) slot = std::make_unique<GpuMesh>(*data);
    return slot.get();
  }

  const gl::Program* ShaderOf(const Material& material) {
    const std::string& name = material.Shader();
    if (name == kLitShaderName) return &lit;
    if (warnedShaders.insert(name).second) {
      log::Warning("Shader '{}' is not known; its materials are drawn with {}", name, kLitShaderName);
    }
    return &lit;
  }

  Batch& BatchFor(const BatchKey& key, uint32_t indexCount) {
    auto [it, added] = batchIndex.try_emplace(key, usedBatches);
    if (added) {
      if (usedBatches == batches.size()) batches.emplace_back();
      Batch& batch = batches[usedBatches++];
      batch.key = key;
      batch.indexCount = indexCount;
      batch.instances.clear();
    }
    return batches[it->second];
  }

  void Draw(Engine& engine, int width, int height);
  void DrawCamera(const Camera& camera, float aspect);
  void CollectMeshes(const Camera& camera);
  void DrawBatches(const glm::mat4& viewProjection);
  bool DrawShadowMap(const std::vector<size_t>& offsets);
  void DrawSprites(const Camera& camera, const glm::mat4& viewProjection);
  void DrawParticles(const Camera& camera, const glm::mat4& viewProjection);
  void DrawText(const Camera& camera, const glm::mat4& viewProjection);
  void DrawWidgets(Engine& engine, int width, int height);
  // The state every pass of quads starts from (pictures, glyphs, particles): tested against
  // depth without writing it, blended, the quad bound with the program; the quad's index count.
  GLsizei BeginQuadPass(const GpuMesh& quad, const gl::Program& program, GLint viewProjectionUniform,
                        const glm::mat4& viewProjection) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, samplers.clamp);
    glUseProgram(program.Id());
    glUniformMatrix4fv(viewProjectionUniform, 1, GL_FALSE, &viewProjection[0][0]);
    glBindVertexArray(quad.vao);
    return static_cast<GLsizei>(quad.parts.front().indexCount);
  }
  // One instanced draw of the batch, its instances read from the instance buffer at this byte
  // offset (the batch's mesh bound).
  void DrawBatchInstanced(const Batch& batch, size_t offset) {
    const auto* indices = reinterpret_cast<const void*>(static_cast<size_t>(batch.key.firstIndex) * sizeof(uint32_t));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    batch.key.mesh->UseInstanceBuffer(offset);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT, indices,
                            static_cast<GLsizei>(batch.instances.size()));
  }
  void Count(int instanceCount) {
    ++stats.drawCalls;
    stats.instances += instanceCount;
  }
  // Uploads instance data to the shared instance buffer, returning the byte offset of the first.
  void Upload(const std::vector<gl::GlInstance>& all) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto bytes = static_cast<GLsizeiptr>(all.size() * sizeof(gl::GlInstance));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // a fresh buffer each time
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, all.data());
  }

  gl::Program lit;
  gl::Program sprite;
  gl::Program text;
  GLint litViewProjection = -1;
  GLint spriteViewProjection = -1;
  GLint textViewProjection = -1;
  gl::Program shadowDepth;
  GLint shadowDepthViewProjection = -1;
  GLint litShadowMatrix = -1;
  GLint litShadows = -1;
  GLint litShadowBias = -1;
  gl::ShadowMap shadowMap;
  bool shadows = false;
  bool shadowMapFailed = false;
  gl::TextureCache textures;
  gl::FontCache fonts;
  gl::Samplers samplers;
  gl::Framebuffer offscreen;
  gl::WidgetPainter widgets;
  GLuint instanceBuffer = 0;
  GLuint softSpot = 0;
  std::map<std::string, std::unique_ptr<GpuMesh>, std::less<>> meshes;
  std::set<std::string, std::less<>> warnedShaders;

  // Per frame, kept to reuse their memory.
  GlSceneLists scene;
  std::vector<Batch> batches;
  size_t usedBatches = 0;
  std::unordered_map<BatchKey, size_t, BatchKeyHash> batchIndex;
  std::vector<gl::GlInstance> uploads;
  std::vector<SpriteDraw> sprites;
  struct ParticleDraw {
    float depth = 0.0f;
    size_t order = 0;  // equal depths keep the system's order
    gl::GlInstance instance;
  };
  std::vector<ParticleDraw> particleDraws;
  struct ParticleBatch {
    size_t first = 0;
    size_t count = 0;
    GLuint texture = 0;
    bool additive = true;
  };
  std::vector<ParticleBatch> particleBatches;
  struct TextItem {
    const TextLabel* label = nullptr;
    glm::mat4 world{1.0f};
    int pixelSize = 0;
  };
  // The labels of one font, drawn together.
  struct TextBatch {
    gl::FontCache::Entry* font = nullptr;
    std::vector<TextItem> items;
    size_t first = 0;
    size_t count = 0;
  };
  std::vector<TextBatch> textBatches;
  size_t usedTextBatches = 0;
  WidgetDrawList widgetList;
  Resources* content = nullptr;
  glm::vec2 viewport{0.0f};

  Stats stats;
  int samples = 0;
  bool instancing = true;
  bool lastOffscreen = false;
};

}  // namespace platform
