/*
 * Builds GL programs from a pair of source strings and holds the GLSL text of the renderer's
 * materials. Program compiles both stages through Compile, links them and checks each result; a
 * failed step frees what was made so far and throws with the driver's log. The shader strings take
 * attributes by fixed location, so one vertex setup can feed the programs. A varying passed
 * between two stages must keep the same name and type in both strings, or linking fails.
 */
#include "platform/backend/sdl/GlShader.h"

#include <stdexcept>
#include <vector>

namespace platform::gl {
namespace {

// GL's reported length counts the closing zero and is 0 when there is no log. The buffer therefore
// holds at least one zero byte, which makes the result an empty string in that case.
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (program) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return std::string(text.data());
}

// Returns a shader the caller must delete. The name serves only the error text.
GLuint Compile(const char* name, GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log has to be read before the shader is deleted, since it goes with it.
    const std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("Shader '") + name + "' does not compile: " + log);
  }
  return shader;
}

}  // namespace

// A constructor that throws never gets its destructor run, so each failure path here has to
// release its own GL objects.
Program::Program(const char* name, const char* vertexSource, const char* fragmentSource) {
  const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = 0;
  try {
    fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    glDeleteShader(vertex);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vertex);
  glAttachShader(id_, fragment);
  glLinkProgram(id_);
  // Deleting an attached shader only marks it; GL frees it together with the program, so nothing
  // else needs to keep these ids.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = InfoLog(id_, true);
    glDeleteProgram(id_);
    id_ = 0;
    throw std::runtime_error(std::string("Shader '") + name + "' does not link: " + log);
  }
}

Program::~Program() {
  if (id_ != 0) glDeleteProgram(id_);
}

// The w of the shadow position is dropped without a divide, so uShadowMatrix must be affine, as
// for a parallel light. A uv of (1, 1) with scale (0.5, 0.5) and offset (0.5, 0) becomes (1, 0.5).
const char* const kLitVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iUvTransform;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iExtra;
layout(location = 10) in vec3 iNormal0;
layout(location = 11) in vec3 iNormal1;
layout(location = 12) in vec3 iNormal2;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;  // world to the shadow map's texture coordinates and depth
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vBloom;
out vec3 vShadowCoord;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
  vShadowCoord = (uShadowMatrix * world).xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vUv = aUv * iUvTransform.xy + iUvTransform.zw;
  vColor = iColor;
  vBloom = iExtra.x;
}
)";

// Depths at or past 1 lie beyond the map's range and count as lit. Bloom 0.5 turns a channel of
// 0.4 into 0.4 * 1.5 + 0.15 = 0.75, bloom -0.25 turns it into 0.3, and -1 or less gives black. The
// two samplers differ in type, so they must be set to different texture units even while uShadows
// is false, or GL refuses the draw.
const char* const kLitFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vBloom;
in vec3 vShadowCoord;
uniform sampler2D uMainTex;
uniform vec3 uLightDirection;  // towards the light, unit length
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowBias;  // in the map's depth units
out vec4 fragColor;
// How much of the light reaches the fragment: 3 x 3 filtered lookups around it, for soft rims.
float LightReaching() {
  if (vShadowCoord.z >= 1.0) return 1.0;
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      sum += texture(uShadowMap, vec3(vShadowCoord.xy + vec2(x, y) * texel, vShadowCoord.z - uShadowBias));
    }
  }
  return sum / 9.0;
}
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uLightDirection), 0.0);
  // Shadows take the light away, never the ambient.
  if (uShadows && diffuse > 0.0) diffuse *= LightReaching();
  vec4 albedo = texture(uMainTex, vUv) * vColor;
  vec3 lit = albedo.rgb * (uAmbient + uLightColor * diffuse);
  if (vBloom >= 0.0) {
    lit = lit * (1.0 + vBloom) + vec3(0.3 * vBloom);
  } else {
    lit = lit * max(1.0 + vBloom, 0.0);
  }
  fragColor = vec4(min(lit, vec3(1.0)), albedo.a);
}
)";

// Reads position and model matrix at the same locations as the lit shader, so the same buffers can
// feed both; here uViewProjection has to carry the light's view.
const char* const kShadowVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// The body is empty because depth is written without any fragment output.
const char* const kShadowFragmentShader = R"(#version 330 core
void main() {}
)";

const char* const kSpriteVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iUvTransform;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
  vUv = aUv * iUvTransform.xy + iUvTransform.zw;
  vColor = iColor;
}
)";

// Colour is not multiplied by alpha here, so blending has to weight it by source alpha. A
// discarded fragment touches neither colour nor depth.
const char* const kSpriteFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
  vec4 color = texture(uMainTex, vUv) * vColor;
  if (color.a <= 0.0) discard;
  fragColor = color;
}
)";

// Only the atlas's red channel is read: coverage 0.5 under a colour alpha of 0.8 gives 0.4.
const char* const kTextFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
  float alpha = vColor.a * texture(uMainTex, vUv).r;
  if (alpha <= 0.0) discard;
  fragColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace platform::gl
