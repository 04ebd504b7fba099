/*
 * Draws an engine's scene with OpenGL 3.3, either into the window or into an offscreen picture
 * that can be read back. Each frame starts by gathering the enabled renderers once. Then every
 * camera, in order of its depth value, filters them by layer and draws opaque meshes, sprites,
 * text and particles, and the widgets go on top. Meshes are grouped into batches that share a mesh
 * range, shader and texture. The passes share one instance buffer that each upload replaces, so a
 * pass has to finish drawing before the next one uploads. The GL context must be current for
 * construction, drawing, reading back and destruction.
 */
#include "platform/backend/sdl/GlRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/backend/sdl/GlFramebuffer.h"
#include "platform/backend/sdl/GlMesh.h"
#include "platform/backend/sdl/GlShader.h"
#include "platform/backend/sdl/GlShadowMap.h"
#include "platform/backend/sdl/GlText.h"
#include "platform/backend/sdl/GlTextures.h"
#include "platform/backend/sdl/GlWidgets.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/widgets/WidgetBatcher.h"

namespace platform {
namespace {

// The one shader name that is accepted without a warning; ShaderOf draws materials of other names
// with the same program.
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
  // The bounds start from the first vertex rather than from zero, so a mesh lying wholly between x
  // = 2 and x = 3 does not get bounds that reach back to the origin. ShadowViewProjection fits the
  // light's view to them.
  explicit GpuMesh(const gl::MeshData& data) : parts(data.parts) {
    if (!data.vertices.empty()) boundsMin = boundsMax = data.vertices.front().position;
    for (const gl::MeshVertex& vertex : data.vertices) {
      boundsMin = glm::min(boundsMin, vertex.position);
      boundsMax = glm::max(boundsMax, vertex.position);
    }
    // The vertex array records the attribute pointers, the divisors and the index buffer binding
    // made while it is bound. So it is bound first and released last, and drawing later needs only
    // the vertex array.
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
    // A divisor of 1 moves these attributes on once per instance instead of once per vertex. It is
    // part of the vertex array's state, so setting it here once is enough, even while the arrays
    // are still disabled.
    for (GLuint location = gl::kModel0; location <= gl::kLastInstance; ++location) glVertexAttribDivisor(location, 1);
    glBindVertexArray(0);
  }
  // Deleting needs the GL context that made the objects to be current.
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
    // Enabling is remembered by the vertex array, so the calls are made only when the mesh was
    // last drawn with constants or not drawn yet.
    if (!instanceArrays) {
      for (GLuint location = gl::kModel0; location <= gl::kLastInstance; ++location) glEnableVertexAttribArray(location);
      instanceArrays = true;
    }
    const auto stride = static_cast<GLsizei>(sizeof(gl::GlInstance));
    // With a buffer bound to GL_ARRAY_BUFFER, GL takes the pointer argument as a byte offset into
    // that buffer, not as an address.
    auto at = [offset](size_t field) { return reinterpret_cast<const void*>(offset + field); };
    // A matrix takes one attribute location per column. The pointers are set again for each batch
    // because an instanced draw in OpenGL 3.3 has no argument for the first instance: moving the
    // pointers is how a batch starts part way into the buffer.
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
    // An enabled array takes precedence over the constant value, so the arrays have to be switched
    // off or the draw would read the instance buffer instead. The quad needs this switch both
    // ways, as sprites may use constants while text and particles use the buffer.
    if (instanceArrays) {
      for (GLuint location = gl::kModel0; location <= gl::kLastInstance; ++location) glDisableVertexAttribArray(location);
      instanceArrays = false;
    }
    // Constant attribute values belong to the context, not to the vertex array, so they are given
    // again before each draw.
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
  // Mirrors whether the per-instance arrays are enabled in vao. It starts false because the
  // constructor sets their divisors without enabling them.
  bool instanceArrays = false;
};

// What one instanced draw call shares: the mesh range, the shader and the texture.
struct BatchKey {
  // Borrowed from Impl's mesh map, whose entries sit behind unique_ptr, so the pointer stays valid
  // while the map grows.
  GpuMesh* mesh = nullptr;
  uint32_t firstIndex = 0;
  const gl::Program* program = nullptr;
  GLuint texture = 0;
  bool operator==(const BatchKey&) const = default;
};

// Mixes the same four fields that equality compares. Two keys with the same hash are still told
// apart by equality, so a collision costs time but does not merge batches.
struct BatchKeyHash {
  size_t operator()(const BatchKey& key) const {
    size_t h = std::hash<const void*>()(key.mesh);
    h = h * 31 + key.firstIndex;
    h = h * 31 + std::hash<const void*>()(key.program);
    return h * 31 + key.texture;
  }
};

// One draw call when instancing is on, one call per instance when it is off. The entries are
// reused from camera to camera, so the instance list keeps its memory.
struct Batch {
  BatchKey key;
  uint32_t indexCount = 0;
  std::vector<gl::GlInstance> instances;
};

// A sprite waiting to be sorted. It is kept apart from the batches because blending needs distance
// order, which grouping by texture would break.
struct SpriteDraw {
  float depth = 0.0f;  // along the camera's view direction
  GLuint texture = 0;
  gl::GlInstance instance;
};

// Left-handed, with clip depth from -1 to 1 as OpenGL expects by default. The orthographic size is
// half the visible height: a size of 5 at an aspect of 2 shows 10 units up and 20 across. The
// field of view is vertical and given in degrees.
glm::mat4 Projection(const Camera& camera, float aspect) {
  if (camera.orthographic) {
    const float h = camera.orthographicSize;
    const float w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, camera.nearClip, camera.farClip);
  }
  return glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
}

// Layer 5 is tested against bit 32 of the camera's mask. The range check comes first because
// shifting a 32-bit value by a negative amount or by 32 and more is undefined, so an object with
// such a layer is seen by no camera.
bool SeenBy(const Camera& camera, const SceneObject& object) {
  const int layer = object.Layer();
  return layer >= 0 && layer < 32 && (camera.cullingMask & (1u << static_cast<unsigned>(layer))) != 0;
}

// The spot particles without a texture are drawn with: white, its alpha falling off smoothly
// from the middle to nothing at the rim.
GLuint MakeSoftSpot() {
  constexpr int kSize = 64;
  std::vector<unsigned char> rgba(static_cast<size_t>(kSize * kSize * 4), 255);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Measured at pixel centres and scaled to -1..1 across the picture: column 0 gives 0.5 / 32
      // - 1 = -0.984, column 63 gives +0.984. The spot is therefore symmetric, with no single
      // middle pixel.
      const float dx = (static_cast<float>(x) + 0.5f) / (kSize * 0.5f) - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / (kSize * 0.5f) - 1.0f;
      // Corners lie further out than the rim; capping at 1 makes their falloff exactly 0 instead
      // of letting the curve rise again beyond it.
      const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
      // Halfway out, r = 0.5 gives 0.25 * 2 = 0.5, which is stored as alpha 128.
      const float falloff = (1.0f - r) * (1.0f - r) * (1.0f + 2.0f * r);  // smooth, 1 in the middle, 0 at the rim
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

// Glyphs are drawn into the atlas at the first of these pixel sizes that is at least the label's
// line height on screen: sharp text without a size for every distance.
constexpr int kGlyphPixelSizes[] = {12, 16, 24, 32, 48, 64, 96, 128};
constexpr int kGlyphPixelSizeUnseen = 32;  // for a label reaching behind the camera

// Picks the glyph size by projecting the label's centre and the points one label size away along
// its own up and right axes, then measuring those distances in pixels. In a 720 pixel high
// viewport, an up point 0.1 above the centre in clip units is 0.1 * 360 = 36 pixels away, so size
// 48 is chosen.
int GlyphPixelSize(const glm::mat4& viewProjection, const glm::mat4& world, float size, const glm::vec2& viewport) {
  const glm::vec4 centre = viewProjection * world[3];
  const glm::vec4 up = viewProjection * (world[3] + world[1] * size);
  const glm::vec4 right = viewProjection * (world[3] + world[0] * size);
  constexpr float kNear = 1e-4f;
  // Dividing by a w near zero or below it would give huge or mirrored positions, so a label with
  // any of the three points at or behind the camera gets the fixed size.
  if (centre.w <= kNear || up.w <= kNear || right.w <= kNear) return kGlyphPixelSizeUnseen;
  const glm::vec2 middle = glm::vec2(centre) / centre.w;
  const glm::vec2 half = viewport * 0.5f;
  // The larger of the label's height and its height turned sideways: a label seen at a slant
  // keeps the size of its longer side.
  const float onScreen = std::max(glm::length((glm::vec2(up) / up.w - middle) * half),
                                  glm::length((glm::vec2(right) / right.w - middle) * half));
  for (int pixels : kGlyphPixelSizes) {
    if (static_cast<float>(pixels) >= onScreen) return pixels;
  }
  // Labels taller than the largest size are magnified from it, which bounds how much atlas room
  // one glyph can take.
  return kGlyphPixelSizes[std::size(kGlyphPixelSizes) - 1];
}

// The light's view of the batches' instances: an orthographic projection along the light that
// just holds them all, nearest the light at the near plane.
struct LightView {
  glm::mat4 viewProjection{1.0f};
  float depth = 1.0f;  // from the near plane to the far one, in scene units
};

// Needs at least one instance among the first used batches: with none, low and high would keep
// their starting extremes and the box would be inside out. DrawBatches returns early when there
// are no batches, which keeps this true.
LightView ShadowViewProjection(const std::vector<Batch>& batches, size_t used) {
  // kLightDirection points towards the light, so the view looks along its opposite. The eye can
  // stay at the origin because the projection is fitted around the casters afterwards, and in an
  // orthographic view the near plane may lie behind the eye.
  const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), -kLightDirection, glm::vec3(0, 1, 0));
  glm::vec3 low(std::numeric_limits<float>::max());
  glm::vec3 high(std::numeric_limits<float>::lowest());
  for (size_t b = 0; b < used; ++b) {
    const GpuMesh& mesh = *batches[b].key.mesh;
    for (const gl::GlInstance& instance : batches[b].instances) {
      const glm::mat4 toLight = view * instance.model;
      // The three low bits of the counter choose min or max on x, y and z: corner 5 is binary 101,
      // so it takes max x, min y and max z. All eight are needed because a rotated box may have
      // any of its corners outermost.
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? mesh.boundsMax.x : mesh.boundsMin.x, (corner & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                              (corner & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
        const glm::vec3 at(toLight * glm::vec4(local, 1.0f));
        low = glm::min(low, at);
        high = glm::max(high, at);
      }
    }
  }
  // The margin also keeps the box from being flat: a single quad facing the light has no depth of
  // its own but still gets 0.2 units, so the projection and the bias in DrawShadowMap never divide
  // by zero.
  low -= glm::vec3(kShadowMargin);
  high += glm::vec3(kShadowMargin);
  return {glm::orthoLH_NO(low.x, high.x, low.y, high.y, low.z, high.z) * view, high.z - low.z};
}

// Rounds down to a supported step: 8 becomes 4, 3 becomes 2, and 1 or a negative number becomes 0,
// which turns multisampling off.
int AllowedSamples(int samples) {
  if (samples >= 4) return 4;
  if (samples >= 2) return 2;
  return 0;
}

}  // namespace

// Holds the GL objects and the working lists of the frame. Draw fills the lists that all cameras
// share; each camera then rebuilds the batches, sprites, text and particle lists for itself.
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
    // glUniform calls act on the program in use, so each program is made current before its fixed
    // values are set. They stay with the program, which is why the light and the texture units are
    // not set again per frame.
    glUseProgram(lit.Id());
    glUniform1i(lit.Uniform("uMainTex"), 0);
    glUniform3fv(lit.Uniform("uLightDirection"), 1, &kLightDirection[0]);
    glUniform3fv(lit.Uniform("uLightColor"), 1, &kLightColor[0]);
    glUniform3fv(lit.Uniform("uAmbient"), 1, &kAmbient[0]);
    glUniform1i(lit.Uniform("uShadowMap"), kShadowUnit);
    // Shadows start off in the shader; DrawBatches sets this again for every camera, once it knows
    // whether a shadow map was drawn.
    glUniform1i(litShadows, 0);
    glUseProgram(sprite.Id());
    glUniform1i(sprite.Uniform("uMainTex"), 0);
    glUseProgram(text.Id());
    glUniform1i(text.Uniform("uMainTex"), 0);
    glUseProgram(0);
    softSpot = MakeSoftSpot();
  }
  // Runs before the members release their own GL objects, so the context has to stay current until
  // the whole of Impl is gone.
  ~Impl() {
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteTextures(1, &softSpot);
  }

  GpuMesh* Mesh(const std::string& name) {
    auto it = meshes.find(name);
    if (it != meshes.end()) return it->second.get();
    auto data = gl::BuiltInMesh(name);
    if (!data) log::Warning("Mesh '{}' is not known; renderers of it are not drawn", name);
    // The entry is made even when the name is unknown. The empty pointer left there is found by
    // later calls, so the warning comes once per name instead of once per frame, and callers get
    // null.
    auto& slot = meshes[name];
    if (data) slot = std::make_unique<GpuMesh>(*data);
    return slot.get();
  }

  const gl::Program* ShaderOf(const Material& material) {
    const std::string& name = material.Shader();
    if (name == kLitShaderName) return &lit;
    // insert reports true only the first time a name is added, which limits the warning to one per
    // shader name.
    if (warnedShaders.insert(name).second) {
      log::Warning("Shader '{}' is not known; its materials are drawn with {}", name, kLitShaderName);
    }
    return &lit;
  }

  // Finds the batch of a key or opens the next free one. The returned reference holds only until
  // the next call, since batches may grow and move; CollectMeshes uses it at once for a single
  // push_back.
  Batch& BatchFor(const BatchKey& key, uint32_t indexCount) {
    auto [it, added] = batchIndex.try_emplace(key, usedBatches);
    if (added) {
      // Entries beyond usedBatches are left over from earlier cameras or frames. They are taken
      // over before the vector is grown, and cleared here because they still hold old instances.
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
  // Counts a visible draw. The shadow pass raises the draw call numbers itself instead, so that an
  // instance is not counted a second time for its shadow.
  void Count(int instanceCount) {
    ++stats.drawCalls;
    stats.instances += instanceCount;
  }
  // Uploads instance data to the shared instance buffer, returning the byte offset of the first.
  void Upload(const std::vector<gl::GlInstance>& all) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto bytes = static_cast<GLsizeiptr>(all.size() * sizeof(gl::GlInstance));
    // Giving the buffer new storage lets the driver keep the old contents for draws still in
    // flight, instead of making the upload wait for them. It also means that offsets from an
    // earlier upload are no longer valid.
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
  // Set at the first failure and not cleared, so the map is not tried again and the error is
  // logged once.
  bool shadowMapFailed = false;
  gl::TextureCache textures;
  gl::FontCache fonts;
  gl::Samplers samplers;
  // Used by RenderOffscreen, and by Render too when multisampling is on, so either one replaces
  // the picture the other left there.
  gl::Framebuffer offscreen;
  gl::WidgetPainter widgets;
  GLuint instanceBuffer = 0;
  GLuint softSpot = 0;
  std::map<std::string, std::unique_ptr<GpuMesh>, std::less<>> meshes;
  std::set<std::string, std::less<>> warnedShaders;

  // Per frame, kept to reuse their memory.
  std::vector<MeshRenderer*> meshRenderers;
  struct Placement {
    glm::mat4 model;
    glm::mat3 normals;
  };
  // Runs parallel to meshRenderers: entry r belongs to renderer r. Both lists are cleared and
  // filled together in Draw, so the matrices are worked out once per frame, however many cameras
  // there are.
  std::vector<Placement> placements;
  std::vector<SpriteRenderer*> spriteRenderers;
  std::vector<Batch> batches;
  // How many entries at the front of batches belong to the current camera; the ones after it are
  // stale and kept for their memory.
  size_t usedBatches = 0;
  std::unordered_map<BatchKey, size_t, BatchKeyHash> batchIndex;
  std::vector<gl::GlInstance> uploads;
  std::vector<SpriteDraw> sprites;
  std::vector<ParticleSystem*> particleSystems;
  struct ParticleDraw {
    float depth = 0.0f;
    size_t order = 0;  // equal depths keep the system's order
    gl::GlInstance instance;
  };
  std::vector<ParticleDraw> particleDraws;
  // A run of particleDraws belonging to one system, given by index. As uploads copies that list in
  // order, the same index finds the run in the instance buffer.
  struct ParticleBatch {
    size_t first = 0;
    size_t count = 0;
    GLuint texture = 0;
    bool additive = true;
  };
  std::vector<ParticleBatch> particleBatches;
  std::vector<TextLabel*> textLabels;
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
  // Borrowed from the engine and set again by each Draw; DrawText loads fonts through it.
  Resources* content = nullptr;
  glm::vec2 viewport{0.0f};

  Stats stats;
  int samples = 0;
  bool instancing = true;
  // Tells ReadPixels where the last picture is: in the offscreen buffer or in the window's back
  // buffer.
  bool lastOffscreen = false;
};

// The depth of the batches as the light sees them; the lit shader is set to read it. False when
// there is no shadow map to draw into.
bool GlRenderer::Impl::DrawShadowMap(const std::vector<size_t>& offsets) {
  if (shadowMapFailed) return false;
  GLint framebuffer = 0;
  GLint view[4] = {0, 0, 0, 0};
  // The scene may be going to the window or to the offscreen picture, so the target and viewport
  // are asked for here and put back after the shadow pass, instead of assuming framebuffer 0.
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
    // The index argument is a byte offset into the bound index buffer: a part starting at index
    // 870 begins at byte 3480.
    const auto* indices = reinterpret_cast<const void*>(static_cast<size_t>(batch.key.firstIndex) * sizeof(uint32_t));
    const auto count = static_cast<GLsizei>(batch.indexCount);
    if (instancing) {
      // The offsets are the ones DrawBatches worked out for its own upload, so the shadow pass
      // draws from data already on the GPU. They mean something only with instancing; otherwise
      // they are all zero and not read.
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      mesh.UseInstanceBuffer(offsets[b]);
      glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, indices, static_cast<GLsizei>(batch.instances.size()));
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
  // Back to what DrawBatches set up before calling: its own draws cull the back faces and do not
  // set this again.
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  glViewport(view[0], view[1], view[2], view[3]);

  // From the light's clip space (-1..1) to the map's texture coordinates and depth (0..1).
  glm::mat4 toTexture(0.5f);
  // Together with the 0.5 on the diagonal this maps -1 to 0, 0 to 0.5 and 1 to 1 on each axis. The
  // last element is 1 so that w passes through unchanged.
  toTexture[3] = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
  const glm::mat4 shadowMatrix = toTexture * lightViewProjection;
  glUseProgram(lit.Id());
  glUniformMatrix4fv(litShadowMatrix, 1, GL_FALSE, &shadowMatrix[0][0]);
  // The bias is in scene units but the map stores depth as 0..1 over the light's whole range, and
  // orthographic depth is linear, so a division converts it: over a range of 4 units, 0.02 becomes
  // 0.005. The offset in the scene stays the same however far the casters spread.
  glUniform1f(litShadowBias, kShadowBias / light.depth);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowMap.Texture());
  // DrawBatches binds its pictures without choosing a unit again, so unit 0 must be the active one
  // on return.
  glActiveTexture(GL_TEXTURE0);
  return true;
}

// Draws a whole frame into whatever framebuffer is bound. Both sizes must be positive, as the
// aspect divides by the height; Render and RenderOffscreen see to that and bind the target first.
void GlRenderer::Impl::Draw(Engine& engine, int width, int height) {
  stats = {};
  textures.Prune();
  fonts.Prune();
  SceneGraph& world = engine.World();

  std::vector<Camera*> cameras;
  for (Camera* camera : world.FindObjectsOfType<Camera>()) {
    if (camera->IsActiveAndEnabled()) cameras.push_back(camera);
  }
  // Cameras with a lower depth value draw first, so later ones appear over them; equal values keep
  // the order in which the scene lists them.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  meshRenderers.clear();
  placements.clear();
  for (MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->IsActiveAndEnabled() || !renderer->Visible() || renderer->SharedMaterials().empty()) continue;
    meshRenderers.push_back(renderer);
    const glm::mat4 model = renderer->Object().LocalToWorld();
    // Normals need the inverse transpose so they stay at right angles to the surface under uneven
    // scaling: an object stretched by 2 along x has its normals scaled by 0.5 along x. The 3x3
    // part leaves out the translation, which must not affect directions.
    placements.push_back({model, glm::transpose(glm::inverse(glm::mat3(model)))});
  }
  spriteRenderers.clear();
  for (SpriteRenderer* renderer : world.FindObjectsOfType<SpriteRenderer>()) {
    if (renderer->IsActiveAndEnabled() && renderer->Visible()) spriteRenderers.push_back(renderer);
  }
  particleSystems.clear();
  for (ParticleSystem* system : world.FindObjectsOfType<ParticleSystem>()) {
    if (system->IsActiveAndEnabled() && system->ParticleCount() > 0) particleSystems.push_back(system);
  }
  textLabels.clear();
  for (TextLabel* label : world.FindObjectsOfType<TextLabel>()) {
    if (label->IsActiveAndEnabled() && !label->text.empty() && label->size > 0.0f && label->color.a > 0.0f) {
      textLabels.push_back(label);
    }
  }
  content = &engine.Content();
  viewport = {static_cast<float>(width), static_cast<float>(height)};

  glViewport(0, 0, width, height);
  // Clearing obeys the scissor test and the write masks, so leftovers from earlier drawing are
  // reset first, or parts of the old picture could remain.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  if (samples > 0) glEnable(GL_MULTISAMPLE);
  // Clearing is otherwise done by the cameras. Without one, the picture is made black here so the
  // widgets are not drawn over an old frame.
  if (cameras.empty()) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  for (const Camera* camera : cameras) DrawCamera(*camera, aspect);
  DrawWidgets(engine, width, height);

  glBindVertexArray(0);
  glUseProgram(0);
  // A sampler object overrides the texture's own filtering and wrapping, so one left on unit 0
  // would affect whatever is drawn there next.
  glBindSampler(0, 0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::Impl::DrawCamera(const Camera& camera, float aspect) {
  // A camera whose background is fully transparent draws over what the cameras before it drew.
  GLbitfield clear = GL_DEPTH_BUFFER_BIT;
  // Depth is cleared for every camera, whatever its background, so a later camera's objects are
  // not hidden by those of an earlier one.
  if (camera.backgroundColor.a > 0.0f) {
    const Color& c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  glDepthMask(GL_TRUE);
  glClear(clear);

  const glm::mat4 viewProjection = Projection(camera, aspect) * camera.ViewMatrix();
  // Opaque meshes go first because they write the depth that the blended passes test against.
  // Sprites, text and particles do not write depth, so among those three the later pass blends
  // over the earlier one, whatever their distances.
  CollectMeshes(camera);
  DrawBatches(viewProjection);
  DrawSprites(camera, viewProjection);
  DrawText(camera, viewProjection);
  DrawParticles(camera, viewProjection);
}

// Turns the renderers this camera sees into batches, one instance per drawn material slot. Batches
// come out in the order their keys are first met, which is enough for opaque surfaces since the
// depth test settles what is in front.
void GlRenderer::Impl::CollectMeshes(const Camera& camera) {
  batchIndex.clear();
  usedBatches = 0;
  for (size_t r = 0; r < meshRenderers.size(); ++r) {
    MeshRenderer& renderer = *meshRenderers[r];
    if (!SeenBy(camera, renderer.Object())) continue;
    GpuMesh* mesh = Mesh(renderer.mesh);
    if (!mesh || mesh->parts.empty()) continue;
    // Whatever the list is now: the renderer's own copies once it has them, else the shared ones.
    const std::vector<MaterialPtr>& materials = renderer.SharedMaterials();
    // Between 1 and the number of mesh parts: a renderer that asks for 0 slots still gets one, and
    // surplus slots are ignored. The check for an empty part list above keeps the upper limit from
    // falling below the lower one.
    const size_t slots = std::clamp<size_t>(static_cast<size_t>(std::max(renderer.SlotCount(), 1)), 1, mesh->parts.size());
    for (size_t slot = 0; slot < slots && slot < materials.size(); ++slot) {
      const Material* material = materials[slot].get();
      // A slot without a material is not drawn, and neither are slots past the end of the material
      // list; their parts of the mesh stay invisible.
      if (!material) continue;
      // The last slot draws the remaining parts of the mesh too (they follow one another).
      const gl::MeshPart& first = mesh->parts[slot];
      const gl::MeshPart& last = slot + 1 == slots ? mesh->parts.back() : first;
      // Counts from the start of the first part to the end of the last. The tile's body has
      // indices 0 to 869 and its face the 30 after them, so a renderer with one slot draws 870 +
      // 30 - 0 = 900, while with two slots they are drawn as 870 and 30.
      const uint32_t indexCount = last.firstIndex + last.indexCount - first.firstIndex;

      gl::GlInstance instance;
      instance.model = placements[r].model;
      for (int column = 0; column < 3; ++column) instance.normal[column] = glm::vec4(placements[r].normals[column], 0.0f);
      const auto& textureSlots = material->Textures();
      const auto mainTex = textureSlots.find("_MainTex");
      const Texture* texture = nullptr;
      if (mainTex != textureSlots.end()) {
        texture = mainTex->second.texture.get();
        instance.uvTransform = glm::vec4(mainTex->second.scale, mainTex->second.offset);
      }
      instance.color = material->GetColor("_Color", Color(1.0f));
      instance.extra.x = material->GetFloat("_Bloom", 0.0f);

      // Looked up even when the material has no main texture, in which case the cache is asked
      // with null and its answer becomes part of the key.
      const BatchKey key{mesh, first.firstIndex, ShaderOf(*material), textures.Get(texture)};
      BatchFor(key, indexCount).instances.push_back(instance);
    }
  }
}

void GlRenderer::Impl::DrawBatches(const glm::mat4& viewProjection) {
  // Also protects the shadow pass, which cannot fit a light view around nothing.
  if (usedBatches == 0) return;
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
    for (size_t b = 0; b < usedBatches; ++b) {
      // The offset is taken before the batch is appended: with batches of 3 and 2 instances, the
      // offsets are 0 and 3 times the size of one instance.
      offsets[b] = uploads.size() * sizeof(gl::GlInstance);
      uploads.insert(uploads.end(), batches[b].instances.begin(), batches[b].instances.end());
    }
    // One upload serves both the shadow pass and the visible pass.
    Upload(uploads);
  }
  const bool shadowed = shadows && DrawShadowMap(offsets);
  // The shadow pass may have left another program in use, and the flag has to be written for the
  // lit one. It is set either way, so that an earlier camera's value does not linger.
  glUseProgram(lit.Id());
  glUniform1i(litShadows, shadowed ? 1 : 0);

  // Starting from null makes the first batch set its program and matrix; after that they are set
  // only when the program changes.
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
    const auto* indices = reinterpret_cast<const void*>(static_cast<size_t>(batch.key.firstIndex) * sizeof(uint32_t));
    const auto count = static_cast<GLsizei>(batch.indexCount);
    if (instancing) {
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      mesh.UseInstanceBuffer(offsets[b]);
      glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, indices, static_cast<GLsizei>(batch.instances.size()));
      Count(static_cast<int>(batch.instances.size()));
    } else {
      for (const gl::GlInstance& instance : batch.instances) {
        mesh.UseConstants(instance);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, indices);
        Count(1);
      }
    }
  }
  // The shadow map is only read while the batches are drawn, so it is taken off its unit before
  // the next camera can draw into it again.
  if (shadowed) {
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
  }
}

void GlRenderer::Impl::DrawSprites(const Camera& camera, const glm::mat4& viewProjection) {
  sprites.clear();
  const glm::vec3 eye = camera.Object().Position();
  const glm::vec3 forward = camera.Forward();
  for (SpriteRenderer* renderer : spriteRenderers) {
    if (!SeenBy(camera, renderer->Object())) continue;
    const Sprite& picture = renderer->sprite;
    const Texture* texture = picture.texture.get();
    glm::vec2 size = picture.rectSize;
    glm::vec2 position = picture.rectPosition;
    const glm::vec2 textureSize = texture ? glm::vec2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()))
                                          : glm::vec2(0.0f);
    // A sprite without a rectangle shows its whole texture.
    if ((size.x <= 0.0f || size.y <= 0.0f) && textureSize.x > 0.0f && textureSize.y > 0.0f) {
      size = textureSize;
      position = glm::vec2(0.0f);
    }
    // With neither a rectangle nor a texture size to fall back on, there is nothing to show.
    if (size.x <= 0.0f || size.y <= 0.0f) continue;

    SpriteDraw draw;
    const glm::mat4 world = renderer->Object().LocalToWorld();
    // Distance along the view direction, not straight to the eye, so sprites in one plane parallel
    // to the picture count as equally far and keep the scene's order.
    draw.depth = glm::dot(glm::vec3(world[3]) - eye, forward);
    draw.texture = textures.Get(texture);
    // The quad is one unit wide, so scaling it gives the sprite its size in scene units:
    // kSpritePixelsPerUnit pixels make one unit. This scale applies before the object's own
    // transform.
    draw.instance.model = glm::scale(world, glm::vec3(size / kSpritePixelsPerUnit, 1.0f));
    glm::vec2 uvScale(1.0f);
    glm::vec2 uvOffset(0.0f);
    if (textureSize.x > 0.0f && textureSize.y > 0.0f) {
      // Turns pixels into texture coordinates: a 32x64 rectangle at (64, 0) in a 128x128 texture
      // has scale (0.25, 0.5) and offset (0.5, 0).
      uvScale = size / textureSize;
      uvOffset = position / textureSize;
    }
    // Mirrors by starting at the far edge and running backwards: offset 0.5 with scale 0.25
    // becomes offset 0.75 with scale -0.25, which covers the same pixels from 0.75 down to 0.5.
    // The quad itself keeps its shape.
    if (renderer->flipX) {
      uvOffset.x += uvScale.x;
      uvScale.x = -uvScale.x;
    }
    if (renderer->flipY) {
      uvOffset.y += uvScale.y;
      uvScale.y = -uvScale.y;
    }
    draw.instance.uvTransform = glm::vec4(uvScale, uvOffset);
    draw.instance.color = renderer->color;
    sprites.push_back(draw);
  }
  if (sprites.empty()) return;
  // Back to front; equal distances keep the scene's order.
  std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteDraw& a, const SpriteDraw& b) { return a.depth > b.depth; });

  // The name is one that BuiltInMesh knows, so the result is not null and needs no check.
  GpuMesh* quad = Mesh("quad");
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Sprites are tested against the opaque meshes but leave no depth behind. Otherwise the
  // transparent rim of one sprite could hide something drawn after it.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's coverage adds up properly: over an opaque
  // background the result is a + 1 * (1 - a) = 1. Using the colour factors for alpha as well would
  // leave see-through spots in a picture read back.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // A sprite turned away from the camera, or mirrored by a negative scale, is still drawn.
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, samplers.clamp);
  glUseProgram(sprite.Id());
  glUniformMatrix4fv(spriteViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glBindVertexArray(quad->vao);
  const auto count = static_cast<GLsizei>(quad->parts.front().indexCount);

  if (instancing) {
    uploads.clear();
    for (const SpriteDraw& draw : sprites) uploads.push_back(draw.instance);
    Upload(uploads);
  }
  // Runs of pictures with the same texture go together, keeping the back-to-front order.
  for (size_t begin = 0; begin < sprites.size();) {
    // Without instancing a run is one sprite. With it, textures A, A, B, A in depth order make
    // three draws of 2, 1 and 1 instances; the last A may not join the first two, as it has to be
    // drawn after B.
    size_t end = begin + 1;
    if (instancing) {
      while (end < sprites.size() && sprites[end].texture == sprites[begin].texture) ++end;
    }
    glBindTexture(GL_TEXTURE_2D, sprites[begin].texture);
    if (instancing) {
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      // Instances were uploaded in the sorted order, so a sprite's place in the list is also its
      // place in the buffer.
      quad->UseInstanceBuffer(begin * sizeof(gl::GlInstance));
      glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - begin));
    } else {
      quad->UseConstants(sprites[begin].instance);
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    }
    Count(static_cast<int>(end - begin));
    begin = end;
  }
  // The next camera's depth clear and the other passes count on depth writes being on.
  glDepthMask(GL_TRUE);
}

// Gathers the particles of all visible systems into one list, uploads it once and draws each
// system as a run of it. Systems are not sorted against each other: they are drawn in the order
// the scene gives them. This pass uses instancing even when it is switched off for meshes and
// sprites.
void GlRenderer::Impl::DrawParticles(const Camera& camera, const glm::mat4& viewProjection) {
  particleDraws.clear();
  particleBatches.clear();
  const glm::vec3 eye = camera.Object().Position();
  const glm::vec3 forward = camera.Forward();
  // Quads turned as the camera is: facing it, upright in the picture.
  const glm::mat4 facing = glm::mat4_cast(camera.Object().Rotation());
  for (ParticleSystem* system : particleSystems) {
    if (!SeenBy(camera, system->Object())) continue;
    ParticleBatch batch;
    batch.first = particleDraws.size();
    batch.texture = system->texture ? textures.Get(system->texture.get()) : softSpot;
    batch.additive = system->blend == ParticleBlend::Additive;
    for (const Particle& particle : system->Particles()) {
      const float size = system->SizeOf(particle);
      const Color colour = system->ColorOf(particle);
      // Particles that cannot be seen are left out before the upload, so the particle count in the
      // statistics is of those drawn.
      if (size <= 0.0f || colour.a <= 0.0f) continue;
      const glm::vec3 at = system->WorldPosition(particle);
      ParticleDraw draw;
      draw.depth = glm::dot(at - eye, forward);
      draw.order = particleDraws.size();
      draw.instance.model = glm::scale(glm::translate(glm::mat4(1.0f), at) * facing, glm::vec3(size, size, 1.0f));
      draw.instance.color = colour;
      particleDraws.push_back(draw);
    }
    batch.count = particleDraws.size() - batch.first;
    // The system added nothing, so dropping its batch leaves no gap in the list.
    if (batch.count == 0) continue;
    // Adding light gives the same sum in any order, so additive systems skip the sort.
    if (!batch.additive) {
      // Blended by alpha: back to front within the system.
      std::sort(particleDraws.begin() + static_cast<std::ptrdiff_t>(batch.first), particleDraws.end(),
                [](const ParticleDraw& a, const ParticleDraw& b) {
                  // std::sort may swap equal elements, and that could change from frame to frame
                  // and show as flicker. Comparing the original order at equal depth gives one
                  // fixed result.
                  return a.depth > b.depth || (a.depth == b.depth && a.order < b.order);
                });
    }
    particleBatches.push_back(batch);
  }
  if (particleBatches.empty()) return;

  uploads.clear();
  for (const ParticleDraw& draw : particleDraws) uploads.push_back(draw.instance);
  Upload(uploads);

  GpuMesh* quad = Mesh("quad");
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, samplers.clamp);
  glUseProgram(sprite.Id());
  glUniformMatrix4fv(spriteViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glBindVertexArray(quad->vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const auto count = static_cast<GLsizei>(quad->parts.front().indexCount);
  // One draw call per system, whatever its number of particles.
  for (const ParticleBatch& batch : particleBatches) {
    if (batch.additive) {
      // Adds the colour weighted by its alpha and leaves the target's alpha as it was: a channel
      // of 0.8 at alpha 0.5 adds 0.4 to what is there.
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
  glDepthMask(GL_TRUE);
}

// Works in three steps: group the visible labels by font, lay them out into glyph instances, then
// upload and draw. All layouts are finished before the first draw, so the instances already hold
// their final atlas positions. Like particles, text is drawn with instancing whatever the setting.
void GlRenderer::Impl::DrawText(const Camera& camera, const glm::mat4& viewProjection) {
  usedTextBatches = 0;
  for (TextLabel* label : textLabels) {
    if (!SeenBy(camera, label->Object())) continue;
    gl::FontCache::Entry* font = fonts.Get(*content, label->fontPath);
    if (!font) continue;
    TextBatch* batch = nullptr;
    // A plain search through the fonts used so far by this camera. The pointer found is used only
    // within this turn of the loop, since adding a batch may move the others.
    for (size_t b = 0; b < usedTextBatches && !batch; ++b) {
      if (textBatches[b].font == font) batch = &textBatches[b];
    }
    if (!batch) {
      if (usedTextBatches == textBatches.size()) textBatches.emplace_back();
      batch = &textBatches[usedTextBatches++];
      batch->font = font;
      // A reused entry still holds the items of an earlier camera or frame, whose label pointers
      // may no longer be valid.
      batch->items.clear();
    }
    const glm::mat4 world = label->Object().LocalToWorld();
    batch->items.push_back({label, world, GlyphPixelSize(viewProjection, world, label->size, viewport)});
  }
  if (usedTextBatches == 0) return;

  // Glyph quads in the label's plane: the text block centred on the object, each line centred
  // in it, reading along the object's +x with its top towards +y, seen from the object's -z.
  uploads.clear();
  for (size_t b = 0; b < usedTextBatches; ++b) {
    TextBatch& batch = textBatches[b];
    Font& font = *batch.font->font;
    batch.first = uploads.size();
    // Laying a label out may grow the atlas or start it over, which moves the glyphs of the
    // labels laid out before it: then they are all laid out once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
      // Drops the glyphs of a first attempt, whose atlas positions are out of date, while keeping
      // those of the fonts before this one.
      uploads.resize(batch.first);
      // The lowest generation any layout was made with. If the labels came out at 3, 3 and 4, the
      // lowest is 3 while the atlas is at 4, so the first two are out of date and the second
      // attempt runs. The extreme start value means no label had glyphs, which needs no repeat.
      uint64_t oldest = std::numeric_limits<uint64_t>::max();
      for (const TextItem& item : batch.items) {
        const TextLayout layout = font.Layout(item.label->text, item.pixelSize);
        if (layout.quads.empty()) continue;
        oldest = std::min(oldest, layout.atlasGeneration);
        const float lineHeight = font.LineHeight(item.pixelSize);
        if (lineHeight <= 0.0f) continue;
        // Makes one line as high as the label's size, whichever pixel size was picked: size 0.5
        // with a line height of 40 gives 0.0125 units per pixel. The choice of glyph size thus
        // changes sharpness but not the label's size.
        const float unit = item.label->size / lineHeight;  // scene units per layout pixel
        const float top = layout.size.y * 0.5f;
        for (const GlyphQuad& quad : layout.quads) {
          const auto line = static_cast<size_t>(quad.line);
          const float lineWidth = line < layout.lineWidths.size() ? layout.lineWidths[line] : layout.size.x;
          const glm::vec2 middle = (quad.position + quad.size * 0.5f + glm::vec2(-lineWidth * 0.5f, top)) * unit;
          gl::GlInstance glyph;
          glyph.model = glm::scale(glm::translate(item.world, glm::vec3(middle, 0.0f)), glm::vec3(quad.size * unit, 1.0f));
          // Scale and offset carry the quad's 0..1 range onto the glyph's rectangle in the atlas,
          // from its bottom-left corner to its top-right.
          glyph.uvTransform = glm::vec4(quad.uvTopRight - quad.uvBottomLeft, quad.uvBottomLeft);
          glyph.color = item.label->color;
          uploads.push_back(glyph);
        }
      }
      if (oldest == std::numeric_limits<uint64_t>::max() || oldest == font.Atlas().Generation()) break;
    }
    batch.count = uploads.size() - batch.first;
  }
  if (uploads.empty()) return;
  Upload(uploads);

  GpuMesh* quad = Mesh("quad");
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  // Pulled a little towards the camera, so text lying on a face does not flicker with it.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Text is one-sided: from behind its object it is not drawn.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, samplers.clamp);
  glUseProgram(text.Id());
  glUniformMatrix4fv(textViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glBindVertexArray(quad->vao);
  const auto count = static_cast<GLsizei>(quad->parts.front().indexCount);
  // One draw call per font, whatever its number of labels.
  for (size_t b = 0; b < usedTextBatches; ++b) {
    TextBatch& batch = textBatches[b];
    if (batch.count == 0) continue;
    glBindTexture(GL_TEXTURE_2D, fonts.Texture(*batch.font));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    quad->UseInstanceBuffer(batch.first * sizeof(gl::GlInstance));
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.count));
    Count(static_cast<int>(batch.count));
    ++stats.textDrawCalls;
    stats.glyphs += static_cast<int>(batch.count);
  }
  // The offset would otherwise also shift particles, widgets and the next camera's meshes in
  // depth.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::DrawWidgets(Engine& engine, int width, int height) {
  // The toolkit sees the canvases of the current engine.
  if (!Engine::HasCurrent() || &Engine::Current() != &engine) return;
  // After the scene: laying the interface's text out may grow atlases the labels drew with.
  BuildWidgetDrawList(widgetList);
  // The painter counts its own work. Its calls are added to the frame's total, while its quads
  // stay a separate number and are not part of the instance count.
  const gl::WidgetPainter::Counts counts =
      widgets.Draw(widgetList, glm::vec2(engine.Input().ScreenSize()), {width, height}, textures, fonts, samplers);
  stats.widgetDrawCalls = counts.drawCalls;
  stats.widgetQuads = counts.quads;
  stats.drawCalls += counts.drawCalls;
}

GlRenderer::GlRenderer() {
  // Both checks come before Impl is made, because its constructor compiles shaders and creates
  // buffers straight away.
  if (!SDL_GL_GetCurrentContext()) throw std::logic_error("GlRenderer needs a current OpenGL context");
  // The version comes as ten times the major number plus the minor one, so 33 means 3.3, and 21 is
  // reported in the message as 2.1.
  if (epoxy_gl_version() < 33) {
    throw std::logic_error("GlRenderer needs OpenGL 3.3; the current context has " + std::to_string(epoxy_gl_version() / 10) +
                           "." + std::to_string(epoxy_gl_version() % 10));
  }
  impl_ = std::make_unique<Impl>();
}

// Defined here because Impl is a complete type only in this source file, and deleting it through
// the unique pointer needs that.
GlRenderer::~GlRenderer() = default;

// Leaves the finished frame in the window's back buffer without swapping it. With a size of zero
// nothing is drawn, and the statistics stay those of the previous frame.
void GlRenderer::Render(Engine& engine, int drawableWidth, int drawableHeight) {
  if (drawableWidth <= 0 || drawableHeight <= 0) return;  // a minimised window
  if (impl_->samples > 0) {
    // The window's own picture is not multisampled: draw into a multisampled one and resolve it
    // straight into the window.
    impl_->offscreen.Bind(drawableWidth, drawableHeight, impl_->samples);
    impl_->Draw(engine, drawableWidth, drawableHeight);
    // Reads from the multisampled buffer itself, so Resolve and its extra copy are not needed. A
    // multisampled blit must have source and target rectangles of the same size, which is why both
    // use the drawable's size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->offscreen.DrawFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, drawableWidth, drawableHeight, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    impl_->Draw(engine, drawableWidth, drawableHeight);
  }
  impl_->lastOffscreen = false;
}

// Draws into the offscreen picture and resolves it, so that ReadPixels can fetch it afterwards.
// Unlike Render, it throws on an empty size, as no minimised window explains one here.
void GlRenderer::RenderOffscreen(Engine& engine, int width, int height) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument("RenderOffscreen needs a positive size, not " + std::to_string(width) + "x" +
                                std::to_string(height));
  }
  impl_->offscreen.Bind(width, height, impl_->samples);
  impl_->Draw(engine, width, height);
  impl_->offscreen.Resolve();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  impl_->lastOffscreen = true;
}

// Returns four bytes per pixel, RGBA, starting at the bottom-left corner with the bottom row
// first, as GL stores pictures. After Render, call it before the buffers are swapped, since the
// back buffer's contents are undefined after a swap.
std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument("ReadPixels needs a positive size, not " + std::to_string(width) + "x" + std::to_string(height));
  }
  if (impl_->lastOffscreen) {
    // A smaller size is fine and gives the bottom-left part of the picture. Larger ones are
    // refused because pixels outside the framebuffer would come back undefined.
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
  // The factors are widened before multiplying, so a large picture does not overflow int.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return pixels;
}

// The reference is to the live counters, which the next frame resets; copy them to compare frames.
const GlRenderer::Stats& GlRenderer::LastFrameStats() const { return impl_->stats; }

// Takes effect at the next frame, when the offscreen buffers are bound with the new count. Samples
// returns the rounded number, so asking for 8 reads back as 4.
void GlRenderer::SetSamples(int samples) { impl_->samples = AllowedSamples(samples); }
int GlRenderer::Samples() const { return impl_->samples; }

// Records what was asked for. If the shadow map could not be made, Shadows still returns true
// while frames are drawn without them.
void GlRenderer::SetShadows(bool shadows) { impl_->shadows = shadows; }
bool GlRenderer::Shadows() const { return impl_->shadows; }

// Switches meshes, their shadows and sprites between one call per batch and one call per object;
// text and particles are not affected.
void GlRenderer::SetInstancing(bool instancing) { impl_->instancing = instancing; }
bool GlRenderer::Instancing() const { return impl_->instancing; }

}  // namespace platform
