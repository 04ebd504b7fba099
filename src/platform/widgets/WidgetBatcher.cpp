#include "platform/widgets/WidgetBatcher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/TextWidget.h"
#include "platform/widgets/WidgetEvents.h"

namespace platform {
namespace {

// One quad before it joins the list: corners in the order lower-left, lower-right, upper-right,
// upper-left (a radial fill's wedges also start at the centre and run round), drawn as the fan
// (0, 1, 2), (0, 2, 3).
struct BatchQuad {
  std::array<glm::vec2, 4> position;
  std::array<glm::vec2, 4> uv;
  Color color{1.0f};
  WidgetBatch::Kind kind = WidgetBatch::Kind::Plain;
  std::shared_ptr<const Texture> texture;
  std::shared_ptr<Font> font;
};

// A font whose atlas a text's texture coordinates read, with the atlas generation they were
// read under.
struct BatchAtlasUse {
  const Font* font = nullptr;
  uint64_t generation = 0;
};

// An axis-aligned quad from a screen rectangle and a texture rectangle (uv of its lower-left and
// upper-right corners).
BatchQuad BatchBox(const Rect& box, const glm::vec2& uv0, const glm::vec2& uv1) {
  BatchQuad quad;
  quad.position = {box.min, glm::vec2(box.max.x, box.min.y), box.max, glm::vec2(box.min.x, box.max.y)};
  quad.uv = {uv0, glm::vec2(uv1.x, uv0.y), uv1, glm::vec2(uv0.x, uv1.y)};
  return quad;
}

// The sprite's rectangle in texture pixels (the whole texture when it has none) and the
// texture's size; none for a plain colour.
struct BatchSpriteArea {
  bool textured = false;
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 textureSize{1.0f};
  glm::vec2 Uv(const glm::vec2& pixel) const { return pixel / textureSize; }
  // A flipped sprite reads its rectangle from the top row down.
  bool flipped = false;
  glm::vec2 UvMin() const { return Uv(flipped ? glm::vec2(position.x, position.y + size.y) : position); }
  glm::vec2 UvMax() const { return Uv(flipped ? glm::vec2(position.x + size.x, position.y) : position + size); }
};

BatchSpriteArea BatchAreaOf(const Sprite& sprite) {
  BatchSpriteArea area;
  const Texture* texture = sprite.texture.get();
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return area;
  area.textured = true;
  area.textureSize = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  area.position = sprite.rectPosition;
  area.size = sprite.rectSize;
  if (area.size.y < 0.0f) {
    // A negative height: the rectangle above its position, read upside down (the cells of an
    // atlas stored so for the tiles' cut).
    area.flipped = true;
    area.size.y = -area.size.y;
    area.position.y -= area.size.y;
  }
  if (area.size.x <= 0.0f || area.size.y <= 0.0f) {
    area.position = glm::vec2(0.0f);
    area.size = area.textureSize;
  }
  return area;
}

// Screen pixels per unit of the object's own rectangle, along x and y (a mirroring scale draws
// unmirrored: the screen rectangle is where it lies).
glm::vec2 BatchPixelsPerUnit(const RectTransform& rect) {
  const glm::vec2 perPixel = glm::abs(rect.PixelToLocalScale());
  return {perPixel.x > 0.0f ? 1.0f / perPixel.x : 0.0f, perPixel.y > 0.0f ? 1.0f / perPixel.y : 0.0f};
}

// The part of `box` with the sprite's aspect, placed by the pivot (centred for the usual pivot).
Rect BatchPreserveAspect(const Rect& box, const glm::vec2& spriteSize, const glm::vec2& pivot) {
  if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || box.Empty()) return box;
  const float aspect = spriteSize.x / spriteSize.y;
  glm::vec2 size = box.Size();
  if (size.x / size.y > aspect) {
    size.x = size.y * aspect;
  } else {
    size.y = size.x / aspect;
  }
  const glm::vec2 at = box.min + (box.Size() - size) * pivot;
  return {at, at + size};
}

void BatchSliced(const Image& image, const Rect& box, const BatchSpriteArea& area, const glm::vec2& pixelsPerUnit,
                 std::vector<BatchQuad>& out) {
  if (!area.textured) {
    out.push_back(BatchBox(box, glm::vec2(0.0f), glm::vec2(1.0f)));
    return;
  }
  // Borders in texture pixels, kept inside the sprite.
  glm::vec4 border = glm::max(image.border, glm::vec4(0.0f));
  border.x = std::min(border.x, area.size.x);
  border.z = std::min(border.z, area.size.x - border.x);
  border.y = std::min(border.y, area.size.y);
  border.w = std::min(border.w, area.size.y - border.y);
  // On screen: texture pixels to canvas units to screen pixels; a rectangle too small for both
  // borders shares it out between them.
  const float unitsPerPixel = image.pixelsPerUnit > 0.0f ? 1.0f / image.pixelsPerUnit : 1.0f;
  glm::vec2 low = glm::vec2(border.x, border.y) * unitsPerPixel * pixelsPerUnit;
  glm::vec2 high = glm::vec2(border.z, border.w) * unitsPerPixel * pixelsPerUnit;
  const glm::vec2 size = box.Size();
  for (int axis = 0; axis < 2; ++axis) {
    const float both = low[axis] + high[axis];
    if (both > size[axis] && both > 0.0f) {
      low[axis] *= size[axis] / both;
      high[axis] *= size[axis] / both;
    }
  }
  const float xs[4] = {box.min.x, box.min.x + low.x, box.max.x - high.x, box.max.x};
  const float ys[4] = {box.min.y, box.min.y + low.y, box.max.y - high.y, box.max.y};
  const glm::vec2 p0 = area.position;
  const glm::vec2 p1 = area.position + area.size;
  const float us[4] = {p0.x, p0.x + border.x, p1.x - border.z, p1.x};
  const float vs[4] = {p0.y, p0.y + border.y, p1.y - border.w, p1.y};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const Rect part{{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}};
      if (part.Empty()) continue;  // a border of nothing
      out.push_back(BatchBox(part, area.Uv({us[column], vs[row]}), area.Uv({us[column + 1], vs[row + 1]})));
    }
  }
}

void BatchLinearFill(const Image& image, const Rect& box, const BatchSpriteArea& area, float amount, std::vector<BatchQuad>& out) {
  const int axis = image.fillMethod == FillMethod::Horizontal ? 0 : 1;
  const bool fromEnd = image.fillOrigin == 1;
  Rect shown = box;
  glm::vec2 uv0 = area.UvMin();
  glm::vec2 uv1 = area.UvMax();
  if (fromEnd) {
    shown.min[axis] = box.max[axis] - box.Size()[axis] * amount;
    uv0[axis] = uv1[axis] - (uv1[axis] - uv0[axis]) * amount;
  } else {
    shown.max[axis] = box.min[axis] + box.Size()[axis] * amount;
    uv1[axis] = uv0[axis] + (uv1[axis] - uv0[axis]) * amount;
  }
  if (!shown.Empty()) out.push_back(BatchBox(shown, uv0, uv1));
}

// Radial fills work in the rectangle's own square, -1..1 on both axes around its centre: the
// four quarters from the starting edge round, each a quad fanned from the centre; the quarter
// the fill ends in is cut along the fill angle (a triangle, as a quad with a repeated corner,
// while the cut runs through its first edge).
void BatchRadialFill(const Image& image, const Rect& box, const BatchSpriteArea& area, float amount, std::vector<BatchQuad>& out) {
  static constexpr glm::vec2 kStarts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // bottom, right, top, left
  const int origin = ((image.fillOrigin % 4) + 4) % 4;
  const glm::vec2 start = kStarts[origin];
  // A quarter turn in the fill's direction (clockwise with y up: bottom to left).
  const auto turn = [&](const glm::vec2& v) { return image.fillClockwise ? glm::vec2(v.y, -v.x) : glm::vec2(-v.y, v.x); };
  const glm::vec2 centre = box.Center();
  const glm::vec2 half = box.Size() * 0.5f;
  const glm::vec2 uvCentre = (area.UvMin() + area.UvMax()) * 0.5f;
  const glm::vec2 uvHalf = (area.UvMax() - area.UvMin()) * 0.5f;
  const auto quadOf = [&](const std::array<glm::vec2, 4>& corners) {
    BatchQuad quad;
    for (size_t i = 0; i < 4; ++i) {
      quad.position[i] = centre + corners[i] * half;
      quad.uv[i] = uvCentre + corners[i] * uvHalf;
    }
    return quad;
  };
  glm::vec2 edge = start;  // where this quarter begins, on the square's edge
  for (int quarter = 0; quarter < 4; ++quarter) {
    const glm::vec2 next = turn(edge);
    const glm::vec2 corner = edge + next;
    const float filled = std::clamp(amount * 4.0f - static_cast<float>(quarter), 0.0f, 1.0f);
    if (filled <= 0.0f) break;
    if (filled >= 1.0f) {
      out.push_back(quadOf({glm::vec2(0.0f), edge, corner, next}));
    } else {
      const float angle = filled * 1.5707963f;
      if (angle <= 0.7853982f) {
        const glm::vec2 cut = edge + next * std::tan(angle);
        out.push_back(quadOf({glm::vec2(0.0f), edge, cut, cut}));
      } else {
        const glm::vec2 cut = next + edge * std::tan(1.5707963f - angle);
        out.push_back(quadOf({glm::vec2(0.0f), edge, corner, cut}));
      }
    }
    edge = next;
  }
}

void BatchImage(const Image& image, const Color& colour, std::vector<BatchQuad>& out) {
  const RectTransform& rect = image.Rect();
  Rect box = rect.ScreenRect();
  const BatchSpriteArea area = BatchAreaOf(image.sprite);
  if (image.preserveAspect && area.textured && image.type != ImageType::Sliced) {
    box = BatchPreserveAspect(box, area.size, rect.pivot);
  }
  if (box.Empty()) return;
  switch (image.type) {
    case ImageType::Simple: out.push_back(BatchBox(box, area.UvMin(), area.UvMax())); break;
    case ImageType::Sliced: BatchSliced(image, box, area, BatchPixelsPerUnit(rect), out); break;
    case ImageType::Filled: {
      const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
      if (!(amount > 0.0f)) break;
      if (image.fillMethod == FillMethod::Radial360) {
        BatchRadialFill(image, box, area, amount, out);
      } else {
        BatchLinearFill(image, box, area, amount, out);
      }
      break;
    }
  }
  for (BatchQuad& quad : out) {
    quad.color = colour;
    if (area.textured) {
      quad.kind = WidgetBatch::Kind::Sprite;
      quad.texture = image.sprite.texture;
    }
  }
}

void BatchText(TextWidget& text, std::vector<BatchQuad>& out, std::vector<BatchAtlasUse>& atlases) {
  // The glyphs' own colours carry the widget's colour (or a tag's); the tint, the dimmed look and
  // the groups' alpha come on top.
  Color modulate = text.tint * text.dim;
  modulate.a *= GroupAlpha(text.Object());
  if (!(modulate.a > 0.0f)) return;
  const TextWidgetLayout& layout = text.Layout();
  if (layout.glyphs.empty() && layout.underlines.empty()) return;
  const std::shared_ptr<Font> faces[2] = {text.Fonts(0), text.Fonts(1)};
  for (const auto& face : faces) {
    if (face) atlases.push_back({face.get(), face->Atlas().Generation()});
  }

  const RectTransform& rect = text.Rect();
  const glm::vec2 origin = rect.ScreenRect().min;
  const glm::vec2 scale = BatchPixelsPerUnit(rect);
  const auto toScreen = [&](const glm::vec2& local) { return origin + local * scale; };
  // Glyphs face by face, so that a text costs one batch per face whatever its mix of runs.
  for (int face = 0; face < 2; ++face) {
    if (!faces[face] || (face == 1 && faces[1] == faces[0])) continue;
    for (const TextGlyph& glyph : layout.glyphs) {
      const int glyphFace = glyph.face == 1 && faces[1] ? 1 : 0;
      if (faces[glyphFace] != faces[face]) continue;
      const Color colour = glyph.color * modulate;
      if (!(colour.a > 0.0f)) continue;
      BatchQuad quad;
      for (size_t i = 0; i < 4; ++i) quad.position[i] = toScreen(glyph.corners[i]);
      quad.uv = {glyph.uvBottomLeft, glm::vec2(glyph.uvTopRight.x, glyph.uvBottomLeft.y), glyph.uvTopRight,
                 glm::vec2(glyph.uvBottomLeft.x, glyph.uvTopRight.y)};
      quad.color = colour;
      quad.kind = WidgetBatch::Kind::Glyphs;
      quad.font = faces[face];
      out.push_back(std::move(quad));
    }
  }
  for (size_t i = 0; i < layout.underlines.size(); ++i) {
    const Color base = i < layout.underlineColors.size() ? layout.underlineColors[i] : text.color;
    const Color colour = base * modulate;
    if (!(colour.a > 0.0f)) continue;
    const Rect& line = layout.underlines[i];
    BatchQuad quad = BatchBox({toScreen(line.min), toScreen(line.max)}, glm::vec2(0.0f), glm::vec2(1.0f));
    quad.color = colour;
    out.push_back(std::move(quad));
  }
}

// The screen box around some quads (at least one).
Rect BatchBounds(const BatchQuad* first, const BatchQuad* last) {
  Rect bounds{first->position[0], first->position[0]};
  for (const BatchQuad* quad = first; quad != last; ++quad) {
    for (const glm::vec2& p : quad->position) {
      bounds.min = glm::min(bounds.min, p);
      bounds.max = glm::max(bounds.max, p);
    }
  }
  return bounds;
}

// A run of one graphic's quads that share a texture (and its clip): what may be drawn together
// with the runs of other graphics.
struct BatchRun {
  size_t first = 0;  // in the canvas's quads
  size_t count = 0;
  std::optional<Rect> clip;
  Rect bounds;       // on screen, within the clip
  int layer = 0;
  size_t group = 0;  // which run of its layer first had its key
};

// Everything one canvas draws, in hierarchy order.
struct BatchCanvas {
  std::vector<BatchQuad> quads;
  std::vector<BatchRun> runs;
};

bool BatchSameKey(const BatchQuad& a, const std::optional<Rect>& clipA, const BatchQuad& b, const std::optional<Rect>& clipB) {
  return a.kind == b.kind && a.texture == b.texture && a.font == b.font && clipA == clipB;
}

bool BatchOverlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

void BatchGraphicOf(Graphic& graphic, BatchCanvas& canvas, std::vector<BatchAtlasUse>& atlases) {
  std::vector<BatchQuad> quads;
  if (auto* image = dynamic_cast<Image*>(&graphic)) {
    const Color colour = image->DrawnColor();
    if (!(colour.a > 0.0f)) return;
    BatchImage(*image, colour, quads);
  } else if (auto* text = dynamic_cast<TextWidget*>(&graphic)) {
    BatchText(*text, quads, atlases);
  }
  if (quads.empty()) return;
  const std::optional<Rect> clip = MaskClip(graphic.Object());
  const BatchQuad* all = quads.data();
  // Wholly outside its masks: nothing of it would show.
  if (clip && BatchBounds(all, all + quads.size()).Intersect(*clip).Empty()) return;
  for (size_t begin = 0; begin < quads.size();) {
    size_t end = begin + 1;
    while (end < quads.size() && BatchSameKey(quads[end], clip, quads[begin], clip)) ++end;
    BatchRun run;
    run.first = canvas.quads.size() + begin;
    run.count = end - begin;
    run.clip = clip;
    run.bounds = BatchBounds(all + begin, all + end);
    if (clip) run.bounds = run.bounds.Intersect(*clip);
    canvas.runs.push_back(std::move(run));
    begin = end;
  }
  canvas.quads.insert(canvas.quads.end(), std::make_move_iterator(quads.begin()), std::make_move_iterator(quads.end()));
}

// The frame round the control the keys gave the focus to: a light band outside its rectangle
// over a dark one, so that it shows on light and dark backgrounds alike, drawn above the control
// and its content, within the control's masks.
constexpr float kFocusFrameWidth = 4.0f;  // pixels, each band
const Color kFocusFrameLight{1.0f, 0.84f, 0.3f, 1.0f};
const Color kFocusFrameDark{0.12f, 0.08f, 0.02f, 0.85f};

void BatchFrame(const Rect& inner, float width, const Color& colour, std::vector<BatchQuad>& out) {
  const Rect outer{inner.min - glm::vec2(width), inner.max + glm::vec2(width)};
  const Rect bands[] = {
      {outer.min, {outer.max.x, inner.min.y}},                   // below
      {{outer.min.x, inner.max.y}, outer.max},                   // above
      {{outer.min.x, inner.min.y}, {inner.min.x, inner.max.y}},  // left
      {{inner.max.x, inner.min.y}, {outer.max.x, inner.max.y}},  // right
  };
  for (const Rect& band : bands) {
    BatchQuad quad = BatchBox(band, glm::vec2(0.0f), glm::vec2(1.0f));
    quad.color = colour;
    out.push_back(std::move(quad));
  }
}

void BatchFocusFrame(const SceneObject& object, BatchCanvas& canvas) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect || rect->ScreenRect().Empty()) return;
  std::vector<BatchQuad> quads;
  const Rect box = rect->ScreenRect();
  BatchFrame(box, kFocusFrameWidth, kFocusFrameDark, quads);
  BatchFrame({box.min - glm::vec2(kFocusFrameWidth), box.max + glm::vec2(kFocusFrameWidth)}, kFocusFrameWidth,
             kFocusFrameLight, quads);
  const std::optional<Rect> clip = MaskClip(object);
  const BatchQuad* all = quads.data();
  BatchRun run;
  run.first = canvas.quads.size();
  run.count = quads.size();
  run.clip = clip;
  run.bounds = BatchBounds(all, all + quads.size());
  if (clip) run.bounds = run.bounds.Intersect(*clip);
  if (run.bounds.Empty()) return;
  canvas.runs.push_back(std::move(run));
  canvas.quads.insert(canvas.quads.end(), quads.begin(), quads.end());
}

void BatchObject(SceneObject& object, BatchCanvas& canvas, std::vector<BatchAtlasUse>& atlases, const SceneObject* focus) {
  if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return;
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    if (graphic->Enabled()) BatchGraphicOf(*graphic, canvas, atlases);
  }
  // A copy: laying out text never changes the hierarchy, but keep the walk safe anyway.
  const std::vector<SceneObject*> children = object.Children();
  for (SceneObject* child : children) BatchObject(*child, canvas, atlases, focus);
  if (&object == focus) BatchFocusFrame(object, canvas);
}

// The order the runs are drawn in: what the hierarchy order shows, with as few texture changes as
// that allows. A run goes on the layer above every earlier run it overlaps that has another key
// (on the same layer as those with its own key), so it is still drawn after all of them; inside a
// layer the runs of one key go together (runs of different keys there never overlap, and those
// of one key keep their order). Every run is checked against all before it, so a canvas with more
// runs than kBatchReorderLimit (far more than a screen has) is drawn as it comes instead.
constexpr size_t kBatchReorderLimit = 4096;
std::vector<size_t> BatchDrawingOrder(BatchCanvas& canvas) {
  std::vector<BatchRun>& runs = canvas.runs;
  std::vector<size_t> order(runs.size());
  for (size_t r = 0; r < order.size(); ++r) order[r] = r;
  if (runs.size() > kBatchReorderLimit) return order;
  const auto key = [&](const BatchRun& run) -> const BatchQuad& { return canvas.quads[run.first]; };
  for (size_t r = 0; r < runs.size(); ++r) {
    int layer = 0;
    for (size_t earlier = 0; earlier < r; ++earlier) {
      const BatchRun& before = runs[earlier];
      if (!BatchOverlap(before.bounds, runs[r].bounds)) continue;
      const bool same = BatchSameKey(key(before), before.clip, key(runs[r]), runs[r].clip);
      layer = std::max(layer, before.layer + (same ? 0 : 1));
    }
    runs[r].layer = layer;
    runs[r].group = r;
    for (size_t earlier = 0; earlier < r; ++earlier) {
      const BatchRun& before = runs[earlier];
      if (before.layer == layer && BatchSameKey(key(before), before.clip, key(runs[r]), runs[r].clip)) {
        runs[r].group = before.group;
        break;
      }
    }
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return runs[a].layer != runs[b].layer ? runs[a].layer < runs[b].layer : runs[a].group < runs[b].group;
  });
  return order;
}

void BatchAppend(WidgetDrawList& list, const BatchQuad& quad, const std::optional<Rect>& clip) {
  if (list.batches.empty() || !(list.batches.back().kind == quad.kind && list.batches.back().texture == quad.texture &&
                                list.batches.back().font == quad.font && list.batches.back().clip == clip)) {
    WidgetBatch batch;
    batch.kind = quad.kind;
    batch.texture = quad.texture;
    batch.font = quad.font;
    batch.clip = clip;
    batch.firstIndex = static_cast<uint32_t>(list.indices.size());
    list.batches.push_back(std::move(batch));
  }
  const auto first = static_cast<uint32_t>(list.vertices.size());
  for (size_t i = 0; i < 4; ++i) list.vertices.push_back({quad.position[i], quad.uv[i], quad.color});
  for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(first + index);
  list.batches.back().indexCount += 6;
}

}  // namespace

void BuildWidgetDrawList(WidgetDrawList& out) {
  const SceneObject* focus = Engine::HasCurrent() ? Engine::Current().Widgets().ShownFocus() : nullptr;
  std::vector<BatchAtlasUse> atlases;
  BatchCanvas canvas;
  // Laying out a later text may grow a shared glyph atlas (or start it over), which moves the
  // glyphs of the texts laid out before it: then the list is built once more, when every layout
  // is brought up to date. Two more tries cover an atlas that has to start over.
  for (int attempt = 0; attempt < 3; ++attempt) {
    out.Clear();
    atlases.clear();
    // Canvas by canvas: one is drawn wholly over the ones before it.
    for (Canvas* root : Canvas::RootCanvases()) {
      canvas.quads.clear();
      canvas.runs.clear();
      BatchObject(root->Object(), canvas, atlases, focus);
      for (size_t r : BatchDrawingOrder(canvas)) {
        const BatchRun& run = canvas.runs[r];
        for (size_t q = run.first; q < run.first + run.count; ++q) BatchAppend(out, canvas.quads[q], run.clip);
      }
    }
    const bool current = std::all_of(atlases.begin(), atlases.end(), [](const BatchAtlasUse& use) {
      return use.font->Atlas().Generation() == use.generation;
    });
    if (current) break;
  }
}

}  // namespace platform
