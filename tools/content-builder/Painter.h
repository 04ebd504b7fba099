#pragma once
// Painting of tile pictures on a square canvas whose points run from -0.5 to 0.5 (y up):
// the ceramic ground, and symbols given by a signed-distance field with an outline, a soft drop
// shadow, a light rim along the top-left edges, an inner shading towards the bottom-right and
// a gloss. Canvases are drawn at twice their final size and shrunk, so every edge is
// anti-aliased twice over.
#include <functional>

#include "Image.h"
#include "Shapes.h"

namespace contentbuilder {

using Field = std::function<float(Vec2)>;
// A colour per point, for fills that vary inside a shape.
using Shader = std::function<Rgba(Vec2)>;

class Canvas {
 public:
  // `size` is the final pixel size; drawing happens at twice that.
  explicit Canvas(int size, Rgba fill = {});

  int Size() const { return image_.Width(); }
  // One pixel of the drawing resolution in canvas units.
  float Pixel() const { return pixel_; }
  Vec2 PointAt(int x, int y) const;

  // Runs `paint` on every pixel: it receives the point and the colour to change.
  void ForEach(const std::function<void(Vec2, Rgba&)>& paint);
  // The finished picture at the final size.
  Image Finish() const { return image_.Downsampled(2); }

 private:
  Image image_;
  float pixel_;
};

struct SymbolStyle {
  Shader fill;             // the colour inside the shape
  Rgba outline;            // the edge line
  float outlineWidth = 0.018f;
  float rim = 0.35f;       // strength of the light rim and inner shading
  float rimWidth = 0.055f; // how far inside the edge the rim reaches
  float gloss = 0.16f;
  float shadow = 0.30f;    // drop-shadow opacity, 0 for none
};

// A vertical gradient from `light` (top) over `base` to `dark` (bottom) across the span
// `top`..`bottom` in canvas units.
Shader Gradient(Rgba light, Rgba base, Rgba dark, float top = 0.3f, float bottom = -0.3f);
Shader Solid(Rgba color);

// The glazed ceramic ground of a face or body: `center` in the middle darkening to `edge`
// towards the border, with an engraved inset line when `groove` is set.
void PaintCeramic(Canvas& canvas, Rgba center, Rgba edge, bool groove);
void PaintSymbol(Canvas& canvas, const Field& shape, const SymbolStyle& style);
// A flat shape (details on a symbol, ornaments): anti-aliased, no shading.
void PaintFlat(Canvas& canvas, const Field& shape, Rgba color, float opacity = 1.0f);
// A soft glow around a point (sparkles, light).
void PaintGlow(Canvas& canvas, Vec2 center, float radius, Rgba color, float opacity);

float SmoothStep(float edge0, float edge1, float x);

}  // namespace contentbuilder
