#pragma once
// The built-in meshes ("tile", "cube", "quad") as vertex data, and their buffers on the GPU.
// A mesh is split into parts, one per material slot: a renderer with fewer slots than the mesh
// has parts draws the remaining parts with its last slot.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::gl {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 0.0f, -1.0f};
  glm::vec2 uv{0.0f};
};

// A range of the index list drawn with one material slot.
struct MeshPart {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<MeshPart> parts;
};

// Tile sizes: neighbouring tiles sit one unit apart, so a tile leaves a small gap around it.
inline constexpr float kTileHalfSize = 0.47f;
inline constexpr float kTileBevel = 0.085f;

// A cube with rounded edges and corners. Part 0, the body: the bottom and the bevels. Part 1,
// the face: the flat middle of the four sides and the top, each mapped to the full 0..1 texture
// range, upright as the player sees it (bottom-left of the picture at uv 0,0).
MeshData TileMesh(int bevelSegments = 2);
// A unit cube (one part) centred on the origin, each side mapped to 0..1.
MeshData CubeMesh();
// A unit square in the x-y plane centred on the origin, facing -z (towards a camera looking
// along +z), uv 0..1 from its bottom-left corner.
MeshData QuadMesh();
// The built-in mesh of a name; none for other names.
std::optional<MeshData> BuiltInMesh(std::string_view name);

}  // namespace platform::gl
