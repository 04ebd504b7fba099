#include "platform/backend/sdl/GlMesh.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <array>
#include <cmath>

namespace platform::gl {
namespace {

// A side of a box: its outward normal and the directions of the picture's right and up as seen
// from outside (right × up points inwards in this left-handed scene).
struct Side {
  glm::vec3 normal;
  glm::vec3 right;
  glm::vec3 up;
};

constexpr std::array<Side, 6> kSides{{
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front (towards a camera looking along +z)
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
}};
constexpr size_t kBottom = 5;
constexpr float kBodyInset = 0.1f;

// Appends a quad (corners in the order bottom-left, bottom-right, top-right, top-left as seen
// from outside): counter-clockwise on screen, the front-facing order.
void AddIndexedQuad(std::vector<uint32_t>& indices, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  for (uint32_t i : {a, b, c, a, c, d}) indices.push_back(i);
}

void AddQuad(std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices, const std::array<MeshVertex, 4>& corners) {
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), corners.begin(), corners.end());
  AddIndexedQuad(indices, base, base + 1, base + 2, base + 3);
}

}  // namespace

MeshData TileMesh(int bevelSegments) {
  const int n = bevelSegments < 1 ? 1 : bevelSegments;
  const float h = kTileHalfSize;
  const float b = kTileBevel;
  const float inner = h - b;

  // Grid lines along each side: the bevel is split into equal angles, the middle is one flat cell.
  std::vector<float> lines;
  for (int i = n; i >= 1; --i) lines.push_back(-inner - b * std::tan(0.78539816f * static_cast<float>(i) / static_cast<float>(n)));
  lines.push_back(-inner);
  lines.push_back(inner);
  for (int i = 1; i <= n; ++i) lines.push_back(inner + b * std::tan(0.78539816f * static_cast<float>(i) / static_cast<float>(n)));
  const int flat = n;  // the index of the flat middle cell along each side

  // A point of the unrounded box moved onto the rounded one: the box shrunk by the bevel, plus
  // the bevel radius along the direction from the shrunk box to the point.
  auto round = [&](const glm::vec3& p, const glm::vec3& sideNormal, const glm::vec2& uv) {
    const glm::vec3 core = glm::clamp(p, glm::vec3(-inner), glm::vec3(inner));
    const glm::vec3 out = p - core;
    const float length = glm::length(out);
    MeshVertex v;
    v.normal = length > 1e-6f ? out / length : sideNormal;
    v.position = length > 1e-6f ? core + v.normal * b : p;
    v.uv = uv;
    return v;
  };

  MeshData body;
  MeshData face;
  for (size_t s = 0; s < kSides.size(); ++s) {
    const Side& side = kSides[s];
    auto at = [&](float x, float y) { return side.normal * h + side.right * x + side.up * y; };
    // The body cells of a side share the vertices of its grid.
    const auto base = static_cast<uint32_t>(body.vertices.size());
    const auto lineCount = static_cast<uint32_t>(lines.size());
    for (float y : lines) {
      for (float x : lines) {
        // The body maps the whole side to the middle of its picture, so that filtering never
        // reaches the pictures next to it in an atlas.
        const glm::vec2 t((x + h) / (2.0f * h), (y + h) / (2.0f * h));
        body.vertices.push_back(round(at(x, y), side.normal, glm::vec2(kBodyInset) + t * (1.0f - 2.0f * kBodyInset)));
      }
    }
    for (uint32_t row = 0; row + 1 < lineCount; ++row) {
      for (uint32_t column = 0; column + 1 < lineCount; ++column) {
        if (s != kBottom && row == static_cast<uint32_t>(flat) && column == static_cast<uint32_t>(flat)) continue;
        const uint32_t a = base + row * lineCount + column;
        AddIndexedQuad(body.indices, a, a + 1, a + 1 + lineCount, a + lineCount);
      }
    }
    // The face: the flat middle, its picture filling 0..1.
    if (s != kBottom) {
      auto corner = [&](float x, float y) {
        return round(at(x, y), side.normal, glm::vec2((x + inner) / (2.0f * inner), (y + inner) / (2.0f * inner)));
      };
      AddQuad(face.vertices, face.indices, {corner(-inner, -inner), corner(inner, -inner), corner(inner, inner), corner(-inner, inner)});
    }
  }

  MeshData mesh;
  mesh.vertices = std::move(body.vertices);
  mesh.indices = std::move(body.indices);
  mesh.parts.push_back({0, static_cast<uint32_t>(mesh.indices.size())});
  const auto faceBase = static_cast<uint32_t>(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), face.vertices.begin(), face.vertices.end());
  const auto faceFirst = static_cast<uint32_t>(mesh.indices.size());
  for (uint32_t index : face.indices) mesh.indices.push_back(faceBase + index);
  mesh.parts.push_back({faceFirst, static_cast<uint32_t>(face.indices.size())});
  return mesh;
}

MeshData CubeMesh() {
  MeshData mesh;
  for (const Side& side : kSides) {
    auto corner = [&](float x, float y) {
      MeshVertex v;
      v.position = side.normal * 0.5f + side.right * (x - 0.5f) + side.up * (y - 0.5f);
      v.normal = side.normal;
      v.uv = {x, y};
      return v;
    };
    AddQuad(mesh.vertices, mesh.indices, {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)});
  }
  mesh.parts.push_back({0, static_cast<uint32_t>(mesh.indices.size())});
  return mesh;
}

MeshData QuadMesh() {
  MeshData mesh;
  auto corner = [](float x, float y) {
    MeshVertex v;
    v.position = {x - 0.5f, y - 0.5f, 0.0f};
    v.normal = {0.0f, 0.0f, -1.0f};
    v.uv = {x, y};
    return v;
  };
  AddQuad(mesh.vertices, mesh.indices, {corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)});
  mesh.parts.push_back({0, static_cast<uint32_t>(mesh.indices.size())});
  return mesh;
}

std::optional<MeshData> BuiltInMesh(std::string_view name) {
  if (name == "tile") return TileMesh();
  if (name == "cube") return CubeMesh();
  if (name == "quad") return QuadMesh();
  return std::nullopt;
}

}  // namespace platform::gl
