#pragma once
// The layers the backdrops are composed of: sky gradients, glows, stars, aurora curtains,
// mountain ridges, mist, clouds, bokeh, light rays, water reflections and a vignette. Positions
// are fractions of the picture: u across (0 left), v down (0 top); sizes are fractions of its
// height.
#include <cstdint>
#include <vector>

#include "Image.h"
#include "Noise.h"

namespace contentbuilder {

struct ColorStop {
  float at;
  Rgba color;
};

// Lightens towards `light` (screen blend) by `amount` 0..1.
Rgba Screen(const Rgba& under, const Rgba& light, float amount);

void PaintSky(Image& image, const std::vector<ColorStop>& stops);
void PaintLight(Image& image, float u, float v, float radius, Rgba color, float strength);
void PaintStars(Image& image, uint64_t seed, int count, float bottom, float brightness);

struct Aurora {
  float base = 0.45f;    // where the curtains hang down to
  float height = 0.3f;   // how far up they glow
  Rgba low;              // colour at the lower edge
  Rgba high;             // colour towards the top
  float strength = 0.6f;
  float waviness = 0.08f;
};
void PaintAurora(Image& image, const Noise& noise, const Aurora& aurora);

struct Ridge {
  float base = 0.7f;       // mean height of the ridge line
  float amplitude = 0.1f;  // its ups and downs
  float frequency = 3.0f;  // bumps across the picture
  int octaves = 5;
  Rgba color;
  Rgba fog;                // the colour it fades to towards its foot
  float fogAmount = 0.5f;
  float fogDepth = 0.25f;
  float trees = 0.0f;      // > 0: a line of fir trees of this height along the ridge
  float sharpness = 0.0f;  // 0 rolling hills .. 1 rugged peaks
};
void PaintRidge(Image& image, const Noise& noise, const Ridge& ridge);

void PaintMist(Image& image, float v, float thickness, Rgba color, float strength);
void PaintClouds(Image& image, const Noise& noise, float top, float bottom, Rgba color, float cover, float strength);

struct Bokeh {
  int count = 30;
  float minRadius = 0.02f;
  float maxRadius = 0.08f;
  float strength = 0.25f;
  std::vector<Rgba> colors;
  float top = 0.0f;
  float bottom = 1.0f;
};
void PaintBokeh(Image& image, uint64_t seed, const Bokeh& bokeh);

void PaintRays(Image& image, float u, float v, Rgba color, float strength, int count, uint64_t seed);
// Mirrors everything above `horizon` below it, rippled and tinted towards `water`.
void PaintReflection(Image& image, const Noise& noise, float horizon, Rgba water, float tint);
void PaintVignette(Image& image, float strength);

}  // namespace contentbuilder
