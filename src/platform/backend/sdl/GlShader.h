#pragma once
// Shader programs of the renderer. Every program reads the same vertex layout: the mesh's
// position, normal and uv, and the per-instance model matrix, texture offset and scale, colour
// and emission (see GlInstance).
#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace platform::gl {

// Attribute locations shared by every program.
enum Attribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kModel0 = 3,  // four columns: 3, 4, 5, 6
  kUvTransform = 7,
  kColor = 8,
  kExtra = 9,
  kNormal0 = 10,  // three columns: 10, 11, 12
  kLastInstance = 12,
};

// What one instance of a draw carries.
struct GlInstance {
  glm::mat4 model{1.0f};
  glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};  // scale xy, offset zw
  glm::vec4 color{1.0f};
  glm::vec4 extra{0.0f};  // x: emission ("_Bloom")
  // The columns of the normals' matrix (the inverse transpose of the model matrix's rotation
  // and scale), worked out once per renderer rather than once per vertex.
  glm::vec4 normal[3] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};

class Program {
 public:
  // Compiles and links; throws std::runtime_error with the driver's log when that fails (the
  // sources are ours, so a failure is a fault of the program, not of the data).
  Program(const char* name, const char* vertexSource, const char* fragmentSource);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  GLuint Id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

// The lit material shader: diffuse light from one direction plus ambient, "_MainTex" with its
// offset and scale, "_Color", and "_Bloom" that brightens (or, below zero, darkens). With
// shadows on, the diffuse light is taken away where the shadow map says the light is blocked.
extern const char* const kLitVertexShader;
extern const char* const kLitFragmentShader;
// The shadow map's depth pass: the meshes' depth only, as the light sees them.
extern const char* const kShadowVertexShader;
extern const char* const kShadowFragmentShader;
// Pictures: the texture tinted by the colour, alpha blended, unlit.
extern const char* const kSpriteVertexShader;
extern const char* const kSpriteFragmentShader;
// Text: the colour with the glyph atlas's coverage (its red channel) as alpha; drawn with the
// picture vertex shader.
extern const char* const kTextFragmentShader;

}  // namespace platform::gl
