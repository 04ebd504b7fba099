/*
 * Paints one picture for each level pack, showing the pack's first level as a stack of tiles.
 * BuildPackArt follows the JSON files from the collection set to collections and packs, then reads
 * the level's layout from an XML catalogue. PackArtPaint traces parallel rays through that layout,
 * asking PackArtScene for shadow and occlusion and PackArtFaces for the tile pictures. One
 * PackArtFaces serves the whole run, so a face is painted once and reused by later packs. Source
 * files that are missing or malformed throw, while an unmatched backdrop only falls back to fixed
 * colours.
 */
#include "PackArt.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "Atlas.h"
#include "Faces.h"
#include "Painter.h"
#include "Palette.h"
#include "SpecialTiles.h"

namespace contentbuilder {
namespace {

// ---------------------------------------------------------------------------------------------
// Reading the source content

nlohmann::json PackArtReadJson(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, a syntax error comes back as a discarded value, so the error
  // thrown below can name the file.
  nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw std::runtime_error(file.string() + " is not a JSON object");
  return json;
}

std::vector<std::string> PackArtStrings(const nlohmann::json& object, const char* key, const std::filesystem::path& file) {
  const auto it = object.find(key);
  // A missing key and a wrong type fail alike, but an empty list passes; callers that need an
  // entry check for that themselves.
  if (it == object.end() || !it->is_array()) throw std::runtime_error(file.string() + " has no list \"" + key + "\"");
  std::vector<std::string> strings;
  for (const auto& value : *it) {
    if (!value.is_string()) throw std::runtime_error(file.string() + ": \"" + key + "\" holds a value that is not a text");
    strings.push_back(value.get<std::string>());
  }
  return strings;
}

std::string PackArtString(const nlohmann::json& object, const char* key, const std::filesystem::path& file) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) throw std::runtime_error(file.string() + " has no text \"" + key + "\"");
  return it->get<std::string>();
}

// One tile of a layout: its cell (column, layer, row) and the face it shows ("Url").
struct PackArtTile {
  int column = 0, layer = 0, row = 0;
  std::string url;
};

struct PackArtLayout {
  int columns = 0, layers = 0, rows = 0;
  int rotation = 0;  // degrees, as the level gives it
  std::vector<PackArtTile> tiles;
};

int PackArtCount(pugi::xml_attribute attribute, int fallback) {
  // A missing attribute takes the fallback, and a negative number becomes 0, which leaves the
  // layout without cells and ends in the "has no tiles" error.
  if (!attribute) return fallback;
  return std::max(0, attribute.as_int(fallback));
}

// The layout of level `id` of a catalogue, read as the game reads it: character c of row r of
// layer l is the cell at column c, row r, height l; '0' is empty, others are tile codes.
PackArtLayout PackArtReadLevel(const std::filesystem::path& file, const std::string& id) {
  pugi::xml_document document;
  if (!document.load_file(file.c_str())) throw std::runtime_error("cannot read the catalogue " + file.string());
  for (const pugi::xml_node level : document.child("LevelsInfo").children("Levels")) {
    if (id != level.attribute("Id").value()) continue;
    std::map<char, std::string> urls;
    for (const pugi::xml_node tile : level.child("TileImages").children("Tile")) {
      const std::string code = tile.attribute("Code").value();
      // Codes that are not exactly one character are skipped, since a cell holds a single
      // character. When a code is repeated, emplace keeps the first picture.
      if (code.size() == 1) urls.emplace(code[0], tile.attribute("Url").value());
    }
    const pugi::xml_node structure = level.child("TileStructure");
    const pugi::xml_node first = structure.child("Layers");
    const std::string firstRow = first.child("Rows").text().get();
    PackArtLayout layout;
    layout.rotation = level.attribute("Rotation").as_int(0);
    // Without X and Y the size comes from the first layer: the length of its first row and its
    // number of rows. Longer rows or extra rows in later layers are then cut off, which keeps each
    // tile inside the grid that PackArtScene allocates.
    layout.columns = PackArtCount(structure.attribute("X"), static_cast<int>(firstRow.size()));
    layout.rows = PackArtCount(structure.attribute("Y"), static_cast<int>(std::distance(first.children("Rows").begin(), first.children("Rows").end())));
    for (const pugi::xml_node layer : structure.children("Layers")) {
      int r = 0;
      for (const pugi::xml_node row : layer.children("Rows")) {
        if (r >= layout.rows) break;
        const std::string cells = row.text().get();
        for (int c = 0; c < std::min(layout.columns, static_cast<int>(cells.size())); ++c) {
          const char code = cells[static_cast<size_t>(c)];
          if (code == '0') continue;
          const auto url = urls.find(code);
          // layout.layers is still the index of the layer being read, as it grows only after the
          // layer ends. An unknown code keeps its tile with an empty url, which is later drawn as
          // a plain body.
          layout.tiles.push_back({c, layout.layers, r, url == urls.end() ? std::string() : url->second});
        }
        ++r;
      }
      // Counted for empty layers too, so the tiles above a gap keep their height.
      ++layout.layers;
    }
    // PackArtPaint scales by the extent of the tiles, so a layout must hold at least one.
    if (layout.tiles.empty()) throw std::runtime_error("level '" + id + "' of " + file.string() + " has no tiles");
    return layout;
  }
  throw std::runtime_error(file.string() + " has no level '" + id + "'");
}

// ---------------------------------------------------------------------------------------------
// The look of a collection

struct PackArtColours {
  Rgba top;      // the sky at the top of the picture
  Rgba horizon;  // the lighter ground below
};

// Averages a horizontal band given as fractions of the height, using every second column. For a
// 256 pixel high image, 0.4 to 0.62 covers rows 102 to 157. An empty band gives mid grey.
Rgba PackArtMean(const Image& image, float from, float to) {
  double r = 0.0, g = 0.0, b = 0.0;
  int count = 0;
  for (int y = static_cast<int>(from * static_cast<float>(image.Height())); y < static_cast<int>(to * static_cast<float>(image.Height())); ++y) {
    for (int x = 0; x < image.Width(); x += 2) {
      const Rgba& c = image.At(x, y);
      r += c.r, g += c.g, b += c.b;
      ++count;
    }
  }
  if (count == 0) return {0.5f, 0.5f, 0.5f, 1.0f};
  return {static_cast<float>(r / count), static_cast<float>(g / count), static_cast<float>(b / count), 1.0f};
}

// The colours of a collection's own backdrop, lightened into a soft ground.
PackArtColours PackArtColoursOf(const std::string& picture, const std::vector<Backdrop>& backdrops) {
  // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole string is
  // taken as the name.
  const std::string name = picture.substr(picture.find_last_of('/') + 1);
  for (const Backdrop& backdrop : backdrops) {
    if (backdrop.name != name) continue;
    return {Mix(PackArtMean(backdrop.image, 0.0f, 0.35f), Hex(0xFFFFFF), 0.2f), Mix(PackArtMean(backdrop.image, 0.4f, 0.62f), Hex(0xFFF8EC), 0.42f)};
  }
  std::fprintf(stderr, "mosaro-content-builder: no backdrop '%s' for the pack pictures, using blue\n", picture.c_str());
  return {Hex(0x5E7FA3), Hex(0xCBD8E4)};
}

// ---------------------------------------------------------------------------------------------
// The tile pictures

struct PackArtLook {
  // Borrowed from PackArtFaces, which must outlive the look.
  const Image* face = nullptr;
  Rgba body;
};

Rgba PackArtAverage(const Image& image) {
  double r = 0.0, g = 0.0, b = 0.0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) r += image.At(x, y).r, g += image.At(x, y).g, b += image.At(x, y).b;
  }
  const double n = static_cast<double>(image.Width()) * image.Height();
  return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1.0f};
}

// Copies one cell out of the top row of a texture whose cells lie side by side.
Image PackArtSpecialCell(const Image& texture, int column) {
  Image cell(kCellSize, kCellSize);
  for (int y = 0; y < kCellSize; ++y) {
    for (int x = 0; x < kCellSize; ++x) cell.At(x, y) = texture.At(column * kCellSize + x, y);
  }
  return cell;
}

// The faces and bodies the tiles show, painted once per kind.
class PackArtFaces {
 public:
  // bodyColour_ is computed from body_, so body_ must stay declared first: members are initialised
  // in the order of their declaration.
  PackArtFaces() : body_(PaintBody(kCellSize)), bodyColour_(PackArtAverage(body_)) {}

  PackArtLook Look(const std::string& url) {
    if (url == "TimeTile-0") {
      // Both time members are filled together on first use: cell 1 becomes the face, and the
      // average of cell 2 becomes the body colour.
      if (!time_) {
        const Image special = BuildSpecialTilesTexture();
        time_ = std::make_unique<Image>(PackArtSpecialCell(special, 1));
        timeBody_ = PackArtAverage(PackArtSpecialCell(special, 2));
      }
      return {time_.get(), timeBody_};
    }
    int id = -1;
    // At most two digits are accepted, so stoi cannot throw or overflow. "7" gives face 7, while
    // an empty or other text leaves -1 and shows the plain body.
    if (!url.empty() && url.size() <= 2 && std::all_of(url.begin(), url.end(), [](char c) { return c >= '0' && c <= '9'; })) id = std::stoi(url);
    if (id < 0 || id >= kFaceCount) return {&body_, bodyColour_};
    // The first request for an id creates an empty slot, which is painted at once. The image lives
    // on the heap, so pointers handed out earlier stay valid as the map grows.
    auto& face = faces_[id];
    if (!face) face = std::make_unique<Image>(PaintFace(id, kCellSize));
    return {face.get(), bodyColour_};
  }

 private:
  Image body_;
  Rgba bodyColour_;
  std::map<int, std::unique_ptr<Image>> faces_;
  std::unique_ptr<Image> time_;
  Rgba timeBody_;
};

// ---------------------------------------------------------------------------------------------
// Drawing the stack: an orthographic view traced through rounded cubes, in the board's own
// space (cells at whole coordinates: x the column, y the layer, z the row).

struct PackArtVec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};
PackArtVec3 operator+(PackArtVec3 a, PackArtVec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
PackArtVec3 operator-(PackArtVec3 a, PackArtVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
PackArtVec3 operator*(PackArtVec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float PackArtDot(PackArtVec3 a, PackArtVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The vector must not be zero, as its length is the divisor.
PackArtVec3 PackArtNormalised(PackArtVec3 a) { return a * (1.0f / std::sqrt(PackArtDot(a, a))); }

// The game's tile: a cube of half size 0.47 with edges rounded by 0.085; the faces cover the
// flat middles of the sides and the top.
constexpr float kPackArtHalf = 0.47f;
constexpr float kPackArtBevel = 0.085f;
// Half the width of the flat part of a side, 0.385. Cells are 1 apart, so neighbouring tiles leave
// a gap of 0.06.
constexpr float kPackArtInner = kPackArtHalf - kPackArtBevel;
constexpr float kPackArtElevation = 0.62f;  // the camera's angle above the horizon, radians

// Signed distance to the rounded cube, negative inside. It measures to a sharp cube of half size
// 0.385, then subtracts the bevel, which pushes the surface out and rounds the edges. For (0.6, 0,
// 0) this is 0.215 - 0.085 = 0.13, the same as 0.6 - 0.47.
float PackArtCubeDistance(PackArtVec3 p) {
  const float qx = std::fabs(p.x) - kPackArtInner, qy = std::fabs(p.y) - kPackArtInner, qz = std::fabs(p.z) - kPackArtInner;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f), oz = std::max(qz, 0.0f);
  return std::sqrt(ox * ox + oy * oy + oz * oz) + std::min(std::max(qx, std::max(qy, qz)), 0.0f) - kPackArtBevel;
}

// A grid lookup over the layout, so that a distance query tests the few cells around a point and
// not the whole tile list. A cell holds the tile's index, or -1 when empty.
class PackArtScene {
 public:
  explicit PackArtScene(const PackArtLayout& layout) : layout_(layout), cells_(static_cast<size_t>(layout.columns * layout.layers * layout.rows), -1) {
    for (size_t i = 0; i < layout.tiles.size(); ++i) {
      const PackArtTile& t = layout.tiles[i];
      cells_[Index(t.column, t.layer, t.row)] = static_cast<int>(i);
    }
  }

  int At(int c, int l, int r) const {
    // Outside the grid counts as empty, so Distance and the ground shadow can probe past the edges
    // without checks of their own.
    if (c < 0 || l < 0 || r < 0 || c >= layout_.columns || l >= layout_.layers || r >= layout_.rows) return -1;
    return cells_[Index(c, l, r)];
  }
  bool Column(int c, int r) const {
    for (int l = 0; l < layout_.layers; ++l) {
      if (At(c, l, r) >= 0) return true;
    }
    return false;
  }

  // Distance to the nearest tile, exact near the tiles and at most 0.5.
  float Distance(PackArtVec3 p) const {
    // Cell centres lie on whole coordinates, so floor and floor + 1 on each axis give the eight
    // cells around p. A tile in another cell has its centre at least 1 away on some axis, so its
    // surface is at least 0.53 off. The cap of 0.5 therefore never hides a nearer tile that was
    // not tested.
    const int c0 = static_cast<int>(std::floor(p.x)), l0 = static_cast<int>(std::floor(p.y)), r0 = static_cast<int>(std::floor(p.z));
    float d = 0.5f;
    for (int c = c0; c <= c0 + 1; ++c) {
      for (int l = l0; l <= l0 + 1; ++l) {
        for (int r = r0; r <= r0 + 1; ++r) {
          if (At(c, l, r) >= 0) {
            d = std::min(d, PackArtCubeDistance(p - PackArtVec3{static_cast<float>(c), static_cast<float>(l), static_cast<float>(r)}));
          }
        }
      }
    }
    return d;
  }

  // How much light reaches a point along `light`: 1 in the open, down to 0 behind a tile,
  // soft at the edges.
  float Light(PackArtVec3 p, PackArtVec3 light) const {
    float lit = 1.0f;
    // Starts a little way out so that the surface being lit does not shadow itself.
    float t = 0.04f;
    for (int step = 0; step < 48 && t < 14.0f; ++step) {
      const float d = Distance(p + light * t);
      if (d < 0.0005f) return 0.0f;
      // The clearance relative to the distance travelled sets the softness: passing 0.1 from a
      // tile after 2 units limits the light to 0.45. The same gap closer to the start darkens
      // less, so shadows blur with distance from the tile that casts them.
      lit = std::min(lit, 9.0f * d / t);
      // The lower limit keeps the march moving when the ray grazes a surface.
      t += std::clamp(d, 0.02f, 0.35f);
    }
    return lit;
  }

  // Ambient light left by the tiles around a point on a surface with normal n.
  float Open(PackArtVec3 p, PackArtVec3 n) const {
    float occlusion = 0.0f;
    for (const auto& [s, w] : {std::pair{0.05f, 2.4f}, std::pair{0.12f, 1.4f}, std::pair{0.24f, 0.8f}}) {
      // Above a lone flat surface the distance at height s is s itself, so nothing is added. A
      // nearby tile shortens it: a distance of 0.10 at height 0.24 adds 0.14 * 0.8 = 0.112. The
      // heights must stay below the 0.5 cap of Distance, or open surfaces would be affected as
      // well.
      occlusion += (s - Distance(p + n * s)) * w;
    }
    return std::clamp(1.0f - occlusion, 0.0f, 1.0f);
  }

 private:
  // Columns run fastest, then rows, then layers. With 4 columns and 3 rows, column 1 of row 1 in
  // layer 2 is (2 * 3 + 1) * 4 + 1 = 29.
  size_t Index(int c, int l, int r) const { return static_cast<size_t>((l * layout_.rows + r) * layout_.columns + c); }

  // Held by reference, so the layout must outlive the scene.
  const PackArtLayout& layout_;
  std::vector<int> cells_;
};

// Blends the four nearest pixels, with v pointing up while image rows run down. The half pixel
// shift puts the samples at pixel centres, and the clamp repeats the border.
Rgba PackArtSample(const Image& image, float u, float v) {
  const float x = std::clamp(u * static_cast<float>(image.Width()) - 0.5f, 0.0f, static_cast<float>(image.Width() - 1));
  const float y = std::clamp((1.0f - v) * static_cast<float>(image.Height()) - 0.5f, 0.0f, static_cast<float>(image.Height() - 1));
  // Stops one short of the last pixel so that ix + 1 stays inside; the image must be at least 2
  // pixels each way. At u = 1 and width 128, x is 127, ix is 126 and fx is 1, which picks the last
  // pixel.
  const int ix = std::min(static_cast<int>(x), image.Width() - 2), iy = std::min(static_cast<int>(y), image.Height() - 2);
  const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  return Mix(Mix(image.At(ix, iy), image.At(ix + 1, iy), fx), Mix(image.At(ix, iy + 1), image.At(ix + 1, iy + 1), fx), fy);
}

// The colour of a tile's surface at `local` (from the tile's centre) with normal n: its face
// picture on the flat middle of a side or the top, upright as the player sees it; the ceramic
// of the body on the bevels and the bottom.
Rgba PackArtSurface(const PackArtLook& look, PackArtVec3 local, PackArtVec3 n) {
  const auto flat = [](float a, float b) { return std::fabs(a) <= kPackArtInner && std::fabs(b) <= kPackArtInner; };
  // Stretches the flat part, -0.385 to 0.385, over the full picture from 0 to 1.
  const auto uv = [](float a) { return (a / kPackArtInner + 1.0f) * 0.5f; };
  constexpr float kFlat = 0.995f;
  // The signs in these cases keep a picture from being mirrored when seen from outside the cube.
  // On the top the upper edge of the picture points towards lower rows; on the sides it points to
  // the upper layer.
  if (n.y > kFlat && flat(local.x, local.z)) return PackArtSample(*look.face, uv(local.x), uv(-local.z));
  if (n.z > kFlat && flat(local.x, local.y)) return PackArtSample(*look.face, uv(local.x), uv(local.y));
  if (n.z < -kFlat && flat(local.x, local.y)) return PackArtSample(*look.face, uv(-local.x), uv(local.y));
  if (n.x > kFlat && flat(local.z, local.y)) return PackArtSample(*look.face, uv(-local.z), uv(local.y));
  if (n.x < -kFlat && flat(local.z, local.y)) return PackArtSample(*look.face, uv(local.z), uv(local.y));
  return look.body;
}

// The direction from the nearest point of the inner cube to p. On a flat side one component is
// left, so (0.47, 0.1, 0.1) gives (1, 0, 0); on an edge two are left and the normal turns smoothly
// across the bevel.
PackArtVec3 PackArtCubeNormal(PackArtVec3 p) {
  const auto out = [](float a) { return std::fabs(a) > kPackArtInner ? std::copysign(std::fabs(a) - kPackArtInner, a) : 0.0f; };
  PackArtVec3 n{out(p.x), out(p.y), out(p.z)};
  // A point inside the inner cube has no such direction, so the axis with the largest coordinate
  // is taken to avoid dividing by zero.
  if (PackArtDot(n, n) < 1e-12f) {
    const float ax = std::fabs(p.x), ay = std::fabs(p.y), az = std::fabs(p.z);
    n = ax >= ay && ax >= az ? PackArtVec3{std::copysign(1.0f, p.x), 0, 0} : ay >= az ? PackArtVec3{0, std::copysign(1.0f, p.y), 0} : PackArtVec3{0, 0, std::copysign(1.0f, p.z)};
  }
  return PackArtNormalised(n);
}

// PackArtCubeDistance without the height: the distance on the ground to the outline of one column.
float PackArtBoxDistance2d(float x, float z) {
  const float qx = std::fabs(x) - kPackArtInner, qz = std::fabs(z) - kPackArtInner;
  const float ox = std::max(qx, 0.0f), oz = std::max(qz, 0.0f);
  return std::sqrt(ox * ox + oz * oz) + std::min(std::max(qx, qz), 0.0f) - kPackArtBevel;
}

Image PackArtPaint(const PackArtLayout& layout, PackArtFaces& faces, const PackArtColours& colours) {
  std::vector<PackArtLook> looks;
  // looks and spans both follow the order of layout.tiles, so one index serves all three.
  for (const PackArtTile& tile : layout.tiles) looks.push_back(faces.Look(tile.url));
  const PackArtScene scene(layout);

  // The camera, turned into the board's space: the board is turned by the level's rotation
  // plus 45 degrees about the vertical, and seen from the front and above.
  const float yaw = static_cast<float>(layout.rotation + 45) * 3.14159265f / 180.0f;
  const float cy = std::cos(yaw), sy = std::sin(yaw);
  // Turns a camera direction about the vertical into board space. Rotation 0 becomes a yaw of 45
  // degrees, which shows the top and the sides facing lower columns and higher rows.
  const auto toBoard = [=](PackArtVec3 v) { return PackArtVec3{cy * v.x - sy * v.z, v.y, sy * v.x + cy * v.z}; };
  const float ce = std::cos(kPackArtElevation), se = std::sin(kPackArtElevation);
  const PackArtVec3 right = toBoard({1.0f, 0.0f, 0.0f});
  const PackArtVec3 up = toBoard({0.0f, ce, -se});
  const PackArtVec3 back = toBoard({0.0f, se, ce});
  const PackArtVec3 forward = back * -1.0f;
  // The light is built from the camera's axes, so it comes from the upper left of the picture
  // whatever the level's rotation.
  const PackArtVec3 light = PackArtNormalised(right * -0.5f + up * 0.75f + back * 0.45f);
  // The view direction is the same for all pixels, so the half vector for the highlights is
  // computed once.
  const PackArtVec3 halfway = PackArtNormalised(light + back);

  // Framing: the stack's outline fills the upper middle, above the pack's number badge.
  float u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
  struct Span {
    float u0, u1, v0, v1;
  };
  std::vector<Span> spans;
  for (const PackArtTile& tile : layout.tiles) {
    Span span{1e9f, -1e9f, 1e9f, -1e9f};
    for (int corner = 0; corner < 8; ++corner) {
      const PackArtVec3 p{static_cast<float>(tile.column) + ((corner & 1) ? kPackArtHalf : -kPackArtHalf),
                          static_cast<float>(tile.layer) + ((corner & 2) ? kPackArtHalf : -kPackArtHalf),
                          static_cast<float>(tile.row) + ((corner & 4) ? kPackArtHalf : -kPackArtHalf)};
      const float u = PackArtDot(p, right), v = PackArtDot(p, up);
      // Each tile's extent on the picture plane comes from its eight sharp corners. These enclose
      // the rounded cube, so rejecting pixels outside the span loses no part of it.
      span = {std::min(span.u0, u), std::max(span.u1, u), std::min(span.v0, v), std::max(span.v1, v)};
    }
    spans.push_back(span);
    u0 = std::min(u0, span.u0), u1 = std::max(u1, span.u1), v0 = std::min(v0, span.v0), v1 = std::max(v1, span.v1);
  }
  const float size = static_cast<float>(kPackArtSize);
  // The tighter of the two limits wins, which keeps the proportions. With the centre at 0.44, a
  // stack limited by height spans from 0.12 to 0.76 of the picture.
  const float scale = std::min(size * 0.8f / (u1 - u0), size * 0.64f / (v1 - v0));
  const float centreX = size * 0.5f, centreY = size * 0.44f;
  const float midU = (u0 + u1) * 0.5f, midV = (v0 + v1) * 0.5f;
  // The ground plane lies just under the bottom layer, whose tiles end at -0.47.
  const float lowest = -0.5f;

  // Traced at double size and reduced at the end, so four rays feed one final pixel and smooth its
  // edges.
  constexpr int kScale = 2;
  const int n = kPackArtSize * kScale;
  Image image(n, n);
  for (int py = 0; py < n; ++py) {
    for (int px = 0; px < n; ++px) {
      const float fx = (static_cast<float>(px) + 0.5f) / kScale, fy = (static_cast<float>(py) + 0.5f) / kScale;
      // v grows upwards and pixel rows grow downwards, hence the minus.
      const float u = midU + (fx - centreX) / scale, v = midV - (fy - centreY) / scale;
      const PackArtVec3 origin = right * u + up * v + back * 60.0f;
      float best = 1e9f;
      int hit = -1;
      for (size_t i = 0; i < layout.tiles.size(); ++i) {
        const Span& s = spans[i];
        if (u < s.u0 || u > s.u1 || v < s.v0 || v > s.v1) continue;
        const PackArtTile& tile = layout.tiles[i];
        const PackArtVec3 centre{static_cast<float>(tile.column), static_cast<float>(tile.layer), static_cast<float>(tile.row)};
        const PackArtVec3 o = origin - centre;
        // Entry into the tile's bounding box, then along the ray onto its rounded surface.
        float t0 = -1e9f, t1 = 1e9f;
        const float os[3] = {o.x, o.y, o.z}, ds[3] = {forward.x, forward.y, forward.z};
        for (int a = 0; a < 3; ++a) {
          if (std::fabs(ds[a]) < 1e-7f) {
            // The ray runs parallel to this pair of sides and outside them. An entry of 1e9
            // survives the later max and fails the test after the loop.
            if (std::fabs(os[a]) > kPackArtHalf) t0 = 1e9f;
            continue;
          }
          const float ta = (-kPackArtHalf - os[a]) / ds[a], tb = (kPackArtHalf - os[a]) / ds[a];
          t0 = std::max(t0, std::min(ta, tb));
          t1 = std::min(t1, std::max(ta, tb));
        }
        // A tile whose box is entered no nearer than the best hit cannot improve on it. This makes
        // the result independent of the order of the tiles.
        if (t0 > t1 || t0 >= best) continue;
        float t = t0;
        for (int step = 0; step < 40 && t <= t1; ++step) {
          // The distance is a step that cannot pass through the surface. A ray that crosses the
          // box only where the edge is rounded away runs beyond t1 without a hit, leaving the
          // background or another tile visible.
          const float d = PackArtCubeDistance(o + forward * t);
          if (d < 0.0004f) {
            if (t < best) best = t, hit = static_cast<int>(i);
            break;
          }
          t += d;
        }
      }

      const float across = fy / size;
      // The background is layered from a vertical blend, a warm glow behind the stack and darker
      // corners. A tile hit below replaces it entirely.
      Rgba colour = Mix(colours.top, colours.horizon, SmoothStep(0.0f, 0.95f, across));
      const float glow = 1.0f - SmoothStep(0.0f, size * 0.62f, std::hypot(fx - centreX, fy - centreY * 0.9f));
      colour = Over(colour, Hex(0xFFFBF2), glow * 0.5f);
      const float corner = SmoothStep(size * 0.45f, size * 0.8f, std::hypot(fx - size * 0.5f, fy - size * 0.5f));
      colour = Scaled(colour, 1.0f - corner * 0.22f);
      if (hit < 0) {
        // The stack's soft shadow on the ground below it.
        if (forward.y < -1e-4f) {
          const float tg = (lowest - origin.y) / forward.y;
          const PackArtVec3 g = origin + forward * tg;
          // With no column nearby d stays huge and the shadow fades to nothing. Two cells each way
          // are enough: a column further off is at least 2.03 away, while the fade ends at 1.1.
          // Under a column's middle d is -0.47, which gives the full strength of 0.42.
          float d = 1e9f;
          const int gc = static_cast<int>(std::lround(g.x)), gr = static_cast<int>(std::lround(g.z));
          for (int c = gc - 2; c <= gc + 2; ++c) {
            for (int r = gr - 2; r <= gr + 2; ++r) {
              // A tile at any height marks its column, so raised tiles darken the ground straight
              // below them too.
              if (scene.Column(c, r)) d = std::min(d, PackArtBoxDistance2d(g.x - static_cast<float>(c), g.z - static_cast<float>(r)));
            }
          }
          colour = Over(colour, Hex(0x2A2030), 0.42f * (1.0f - SmoothStep(-0.35f, 1.1f, d)));
        }
      } else {
        const PackArtTile& tile = layout.tiles[static_cast<size_t>(hit)];
        const PackArtVec3 centre{static_cast<float>(tile.column), static_cast<float>(tile.layer), static_cast<float>(tile.row)};
        const PackArtVec3 p = origin + forward * best;
        const PackArtVec3 normal = PackArtCubeNormal(p - centre);
        const Rgba albedo = PackArtSurface(looks[static_cast<size_t>(hit)], p - centre, normal);
        const float facing = PackArtDot(normal, light);
        // Surfaces turned away from the light skip the shadow march. The small lift along the
        // normal keeps the first sample clear of the tile's own surface.
        const float lit = facing > 0.0f ? facing * scene.Light(p + normal * 0.01f, light) : 0.0f;
        const float open = scene.Open(p, normal);
        const Rgba sky = Mix(colours.horizon, Hex(0xFFFFFF), 0.5f);
        // Upward surfaces take the sky tint and downward ones the warm ground colour; a vertical
        // side gets an equal mix.
        const Rgba ambient = Mix(Hex(0xD8CCB8), sky, 0.5f + 0.5f * normal.y);
        // The highlight needs direct light: it vanishes where lit is 0 and reaches its full
        // strength once lit is 0.5.
        const float gloss = std::pow(std::max(PackArtDot(normal, halfway), 0.0f), 36.0f) * 0.22f * (lit > 0.0f ? std::min(1.0f, lit * 2.0f) : 0.0f);
        const float warm = 0.5f * lit;
        colour = {albedo.r * (ambient.r * 0.78f * open + warm * 1.0f) + gloss, albedo.g * (ambient.g * 0.78f * open + warm * 0.97f) + gloss,
                  albedo.b * (ambient.b * 0.78f * open + warm * 0.9f) + gloss, 1.0f};
        // Ambient and direct light can add up to 1.28 before gloss, so bright faces would
        // otherwise go past 1.
        colour = {std::clamp(colour.r, 0.0f, 1.0f), std::clamp(colour.g, 0.0f, 1.0f), std::clamp(colour.b, 0.0f, 1.0f), 1.0f};
      }
      colour.a = 1.0f;
      image.At(px, py) = colour;
    }
  }
  return image.Downsampled(kScale);
}

}  // namespace

std::vector<PackArtPicture> BuildPackArt(const std::filesystem::path& contentDir, const std::vector<Backdrop>& backdrops) {
  PackArtFaces faces;
  std::vector<PackArtPicture> pictures;
  const std::filesystem::path setFile = contentDir / "Collections/Collections.json";
  // PackArtStrings returns copies, so the parsed document may be gone by the time the loop runs.
  // The listed paths are relative to contentDir and carry no extension.
  for (const std::string& collectionPath : PackArtStrings(PackArtReadJson(setFile), "Collections", setFile)) {
    const std::filesystem::path collectionFile = contentDir / (collectionPath + ".json");
    const nlohmann::json collection = PackArtReadJson(collectionFile);
    const PackArtColours colours = PackArtColoursOf(PackArtString(collection, "CollectionImage", collectionFile), backdrops);
    for (const std::string& packPath : PackArtStrings(collection, "OriginsSet", collectionFile)) {
      const std::filesystem::path packFile = contentDir / (packPath + ".json");
      const nlohmann::json pack = PackArtReadJson(packFile);
      const std::vector<std::string> ids = PackArtStrings(pack, "LevelIds", packFile);
      // Checked before the first id is taken below, as front() on an empty vector is undefined.
      if (ids.empty()) throw std::runtime_error(packFile.string() + " lists no levels");
      const std::filesystem::path catalogue = contentDir / (PackArtString(pack, "LevelsSource", packFile) + ".xml");
      const PackArtLayout layout = PackArtReadLevel(catalogue, ids.front());
      // The picture is named after the last part of the pack's path, and pictures keep the order
      // in which the packs are listed.
      pictures.push_back({packPath.substr(packPath.find_last_of('/') + 1), PackArtPaint(layout, faces, colours)});
    }
  }
  return pictures;
}

}  // namespace contentbuilder
