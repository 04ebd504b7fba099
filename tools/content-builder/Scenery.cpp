/*
 * Paints the layers of a backdrop straight into an image, one full pass per layer, each blending
 * over what earlier calls left. The sky comes first because it overwrites every pixel. Glowing
 * layers lighten through Screen, while solid or hazy ones cover with Over or Mix. Distances across
 * are multiplied by the aspect ratio, so that they share the unit of distances down, the picture's
 * height. Random layers draw from a generator with a fixed seed, so the same arguments repeat the
 * same picture.
 */
#include "Scenery.h"

#include <algorithm>
#include <cmath>

#include "Painter.h"
#include "Rng.h"

namespace contentbuilder {
namespace {

float U(const Image& image, int x) { return (static_cast<float>(x) + 0.5f) / static_cast<float>(image.Width()); }
float V(const Image& image, int y) { return (static_cast<float>(y) + 0.5f) / static_cast<float>(image.Height()); }
float Aspect(const Image& image) { return static_cast<float>(image.Width()) / static_cast<float>(image.Height()); }

}  // namespace

// Multiplies what each colour leaves dark, so channels within 0..1 cannot pass 1 however many
// lights pile up: 0.5 lit by 0.5 at full amount gives 0.75. The alpha of `under` is kept.
Rgba Screen(const Rgba& under, const Rgba& light, float amount) {
  const float k = std::clamp(amount, 0.0f, 1.0f);
  auto screen = [k](float a, float b) { return 1.0f - (1.0f - a) * (1.0f - b * k); };
  return {screen(under.r, light.r), screen(under.g, light.g), screen(under.b, light.b), under.a};
}

// `stops` must hold at least one entry and be sorted by `at`, because the search takes the first
// stop at or below the row.
void PaintSky(Image& image, const std::vector<ColorStop>& stops) {
  for (int y = 0; y < image.Height(); ++y) {
    const float v = V(image, y);
    Rgba c = stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i) {
      if (v <= stops[i].at) {
        // The floor on the divisor lets two stops share a position, which makes a hard colour
        // edge. Above the first stop t is negative, and SmoothStep clamps it to the first colour.
        const float t = (v - stops[i - 1].at) / std::fmax(stops[i].at - stops[i - 1].at, 1e-5f);
        c = Mix(stops[i - 1].color, stops[i].color, SmoothStep(0.0f, 1.0f, t));
        break;
      }
      // Carried forward so that rows below the last stop keep its colour.
      c = stops[i].color;
    }
    c.a = 1.0f;
    for (int x = 0; x < image.Width(); ++x) image.At(x, y) = c;
  }
}

void PaintLight(Image& image, float u, float v, float radius, Rgba color, float strength) {
  const float aspect = Aspect(image);
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      // Without the aspect factor the glow would be an ellipse on a picture that is not square.
      const float dx = (U(image, x) - u) * aspect;
      const float dy = V(image, y) - v;
      const float t = (dx * dx + dy * dy) / (radius * radius);
      // Four radii out, exp(-16) adds nothing visible, so the blend is skipped.
      if (t > 16.0f) continue;
      image.At(x, y) = Screen(image.At(x, y), color, strength * std::exp(-t));
    }
  }
}

// Every star takes five draws in a fixed order: across, down, size, glow and warmth. Adding,
// dropping or moving a draw changes the whole sky for a given seed.
void PaintStars(Image& image, uint64_t seed, int count, float bottom, float brightness) {
  Rng rng(seed);
  const float w = static_cast<float>(image.Width());
  const float h = static_cast<float>(image.Height());
  for (int i = 0; i < count; ++i) {
    const float sx = static_cast<float>(rng.Uniform()) * w;
    // More stars high up, thinning towards `bottom`.
    const float sy = static_cast<float>(std::pow(rng.Uniform(), 1.4)) * bottom * h;
    // Sizes run from 0.45 to 1.75 pixels, and the fourth power keeps most of them small. Only
    // draws above about 0.91 pass the 1.35 needed for spikes, roughly one star in eleven.
    const float size = 0.45f + static_cast<float>(std::pow(rng.Uniform(), 4.0)) * 1.3f;
    const float glow = brightness * (0.35f + 0.65f * static_cast<float>(rng.Uniform())) * (1.0f - 0.6f * sy / (bottom * h));
    const float warmth = static_cast<float>(rng.Uniform());
    const Rgba tint = Mix(Hex(0xCFE0FF), Hex(0xFFF1D8), warmth);
    const bool spikes = size > 1.35f;
    // Three sizes hold the round core, which is down to exp(-9) there; spikes fade more slowly and
    // need six.
    const int reach = static_cast<int>(std::ceil(size * (spikes ? 6.0f : 3.0f)));
    for (int y = static_cast<int>(sy) - reach; y <= static_cast<int>(sy) + reach; ++y) {
      for (int x = static_cast<int>(sx) - reach; x <= static_cast<int>(sx) + reach; ++x) {
        // Stars near the border are clipped here, since their square may reach outside the image.
        if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) continue;
        const float dx = static_cast<float>(x) + 0.5f - sx;
        const float dy = static_cast<float>(y) + 0.5f - sy;
        float a = std::exp(-(dx * dx + dy * dy) / (size * size));
        // Two thin crossed streaks: each falls off sharply across its width but only gently along
        // its length.
        if (spikes) a += 0.35f * (std::exp(-dy * dy * 4.0f) * std::exp(-std::fabs(dx) / size) + std::exp(-dx * dx * 4.0f) * std::exp(-std::fabs(dy) / size));
        image.At(x, y) = Screen(image.At(x, y), tint, a * glow);
      }
    }
  }
}

void PaintAurora(Image& image, const Noise& noise, const Aurora& aurora) {
  const float aspect = Aspect(image);
  for (int x = 0; x < image.Width(); ++x) {
    const float u = U(image, x) * aspect;
    // The curtain's lower edge waves; its brightness varies in soft folds and fine streaks.
    const float edge = aurora.base + aurora.waviness * 2.2f * noise.Fractal(u * 0.9f, 4);
    // The offset of 40 reads another stretch of the noise, so the bright folds do not follow the
    // waves of the edge.
    const float fold = std::clamp(0.5f + 0.9f * noise.Fractal(u * 1.7f + 40.0f, 4), 0.0f, 1.0f);
    const float folds = 0.15f + 0.85f * fold * fold;
    for (int y = 0; y < image.Height(); ++y) {
      const float v = V(image, y);
      // Positive above the curtain's edge, because v grows downwards.
      const float above = edge - v;
      // Keeps a thin strip under the edge for the soft foot. At 1.6 heights up the fade has fallen
      // to about 0.03, so the cut hardly shows.
      if (above < -0.03f || above > aurora.height * 1.6f) continue;
      // The noise changes quickly across and slowly down, which draws upright streaks; the inner
      // noise bends their spacing so they do not look regular.
      const float streak = 0.7f + 0.3f * noise.Value(u * 45.0f + 3.0f * noise.Value(u * 4.0f, 7.0f), v * 0.8f);
      // Fades in across the edge and adds up to 60% more light right on it, dying away within a
      // few hundredths of the height.
      const float foot = SmoothStep(-0.02f, 0.006f, above) * (1.0f + 0.6f * std::exp(-std::fmax(above, 0.0f) / 0.02f));
      const float fade = std::exp(-std::fmax(above, 0.0f) / (aurora.height * 0.45f));
      const float t = std::clamp(above / aurora.height, 0.0f, 1.0f);
      const Rgba c = Mix(aurora.low, aurora.high, t);
      image.At(x, y) = Screen(image.At(x, y), c, aurora.strength * foot * fade * folds * streak);
    }
  }
}

void PaintRidge(Image& image, const Noise& noise, const Ridge& ridge) {
  const float h = static_cast<float>(image.Height());
  const float aspect = Aspect(image);
  // The trees are seeded from the ridge's height: base 0.5 gives 577. Moving a ridge therefore
  // rearranges its trees, and ridges with equal bases share the same draws.
  Rng rng(static_cast<uint64_t>(ridge.base * 1000.0f) + 77);
  std::vector<float> line(static_cast<size_t>(image.Width()));
  for (int x = 0; x < image.Width(); ++x) {
    const float u = U(image, x) * aspect;
    // Rougher ridges keep more of their fine octaves.
    const float n = noise.Fractal(u * ridge.frequency / aspect, ridge.octaves, 0.45f + 0.2f * ridge.sharpness);
    // Subtracted because v grows downwards: positive noise lifts the ridge. The division by the
    // aspect above cancels the factor in `u`, so `frequency` counts across the whole width
    // whatever the picture's shape.
    line[static_cast<size_t>(x)] = ridge.base - ridge.amplitude * 1.8f * n;
  }
  if (ridge.trees > 0.0f) {
    // Fir trees: narrow triangles standing on the ridge line, taller ones scattered among them.
    std::vector<float> crowned = line;
    float at = 0.0f;
    while (at < static_cast<float>(image.Width())) {
      // Heights run from 0.5 to 1.5 times `trees`; the half width is 0.22 of the height, converted
      // to pixels.
      const float treeHeight = ridge.trees * (0.5f + static_cast<float>(rng.Uniform()));
      const float halfWidth = treeHeight * h * 0.22f;
      const int centre = static_cast<int>(at);
      // Read from the bare ridge, not from `crowned`, or trees would climb on the tops of their
      // neighbours. The extra 0.01 sinks the foot into the ground.
      const float foot = line[static_cast<size_t>(std::clamp(centre, 0, image.Width() - 1))] + 0.01f;
      for (int x = centre - static_cast<int>(halfWidth) - 1; x <= centre + static_cast<int>(halfWidth) + 1; ++x) {
        if (x < 0 || x >= image.Width()) continue;
        const float k = 1.0f - std::fabs(static_cast<float>(x) - at) / halfWidth;
        if (k <= 0.0f) continue;
        const float top = foot - treeHeight * k;
        float& current = crowned[static_cast<size_t>(x)];
        // The smaller v is the higher point, so overlapping trees merge into one outline and never
        // lower the ridge.
        current = std::fmin(current, top);
      }
      // A step of 0.8 to 2 half widths keeps the trees close together. It is positive because
      // `trees` is above zero here, which the loop needs to end.
      at += halfWidth * (0.8f + 1.2f * static_cast<float>(rng.Uniform()));
    }
    line = crowned;
  }
  for (int x = 0; x < image.Width(); ++x) {
    const float top = line[static_cast<size_t>(x)];
    // Starts a row early to catch the partly covered pixel on the line; a peak above the picture
    // starts at row 0.
    for (int y = std::max(0, static_cast<int>(top * h) - 1); y < image.Height(); ++y) {
      const float v = V(image, y);
      // Softens the line over one pixel: a pixel centred exactly on it is half covered.
      const float coverage = std::clamp((v - top) * h + 0.5f, 0.0f, 1.0f);
      if (coverage <= 0.0f) continue;
      // Aerial haze: the ridge fades towards its foot at the same height everywhere.
      const float fog = SmoothStep(ridge.base - ridge.amplitude, ridge.base + ridge.fogDepth, v) * ridge.fogAmount;
      image.At(x, y) = Over(image.At(x, y), Mix(ridge.color, ridge.fog, fog), coverage);
    }
  }
}

// A level band that is strongest at `v0` and falls off as a bell curve both ways; at one
// `thickness` away about 37% is left.
void PaintMist(Image& image, float v0, float thickness, Rgba color, float strength) {
  for (int y = 0; y < image.Height(); ++y) {
    const float d = (V(image, y) - v0) / thickness;
    const float a = strength * std::exp(-d * d);
    // Below about half an 8-bit step the row would not visibly change.
    if (a < 0.002f) continue;
    for (int x = 0; x < image.Width(); ++x) image.At(x, y) = Over(image.At(x, y), color, a);
  }
}

void PaintClouds(Image& image, const Noise& noise, float top, float bottom, Rgba color, float cover, float strength) {
  const float aspect = Aspect(image);
  for (int y = 0; y < image.Height(); ++y) {
    const float v = V(image, y);
    if (v < top || v > bottom) continue;
    // Rises from 0 at `top` to 1 midway and back to 0 at `bottom`, so the band has no hard border.
    const float band = std::sin(3.14159265f * (v - top) / (bottom - top));
    for (int x = 0; x < image.Width(); ++x) {
      const float u = U(image, x) * aspect;
      // Stretched sideways: long soft streaks of cloud.
      const float n = noise.Fractal(u * 2.2f, v * 7.0f, 5, 0.55f) * 0.5f + 0.5f;
      // `cover` lowers the threshold: at 0.4 cloud begins where the noise passes 0.6 and is full
      // at 0.95.
      const float a = SmoothStep(1.0f - cover, 1.0f - cover + 0.35f, n) * band * strength;
      if (a > 0.001f) image.At(x, y) = Over(image.At(x, y), color, a);
    }
  }
}

// `bokeh.colors` must not be empty when `count` is above zero, since each disc picks one by index.
void PaintBokeh(Image& image, uint64_t seed, const Bokeh& bokeh) {
  Rng rng(seed);
  const float h = static_cast<float>(image.Height());
  const float w = static_cast<float>(image.Width());
  for (int i = 0; i < bokeh.count; ++i) {
    const float cx = static_cast<float>(rng.Uniform()) * w;
    const float cy = (bokeh.top + static_cast<float>(rng.Uniform()) * (bokeh.bottom - bokeh.top)) * h;
    // Squaring the draw favours small discs. The strength below falls with the square root of the
    // radius, so a disc four times the minimum is half as bright.
    const float r = (bokeh.minRadius + static_cast<float>(std::pow(rng.Uniform(), 2.0)) * (bokeh.maxRadius - bokeh.minRadius)) * h;
    const Rgba color = bokeh.colors[static_cast<size_t>(rng.Below(static_cast<int>(bokeh.colors.size())))];
    // Small discs are brighter, large ones fainter, like out-of-focus lights.
    const float strength = bokeh.strength * (0.5f + 0.5f * static_cast<float>(rng.Uniform())) * std::sqrt(bokeh.minRadius * h / r);
    for (int y = std::max(0, static_cast<int>(cy - r - 2)); y <= std::min(image.Height() - 1, static_cast<int>(cy + r + 2)); ++y) {
      for (int x = std::max(0, static_cast<int>(cx - r - 2)); x <= std::min(image.Width() - 1, static_cast<int>(cx + r + 2)); ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx;
        const float dy = static_cast<float>(y) + 0.5f - cy;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d > r + 1.5f) continue;
        const float disc = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
        // Peaks on the disc's edge, giving a brighter ring; the added 1 keeps the ring about a
        // pixel wide on tiny discs.
        const float rim = std::exp(-(r - d) * (r - d) / (r * r * 0.02f + 1.0f));
        image.At(x, y) = Screen(image.At(x, y), color, strength * disc * (0.7f + 0.5f * rim));
      }
    }
  }
}

void PaintRays(Image& image, float u0, float v0, Rgba color, float strength, int count, uint64_t seed) {
  Rng rng(seed);
  std::vector<float> angles, widths, powers;
  for (int i = 0; i < count; ++i) {
    // Angles are in radians from the right, counter-clockwise, so 0.2 to 2.94 fans the rays
    // upwards from the source, clear of the horizontal.
    angles.push_back(static_cast<float>(rng.Range(0.2, 2.94)));
    widths.push_back(static_cast<float>(rng.Range(0.05, 0.12)));
    powers.push_back(static_cast<float>(rng.Range(0.4, 1.0)));
  }
  const float aspect = Aspect(image);
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const float dx = (U(image, x) - u0) * aspect;
      // Turned round so that up is positive, matching the angles drawn above.
      const float dy = v0 - V(image, y);
      const float angle = std::atan2(dy, dx);
      const float dist = std::sqrt(dx * dx + dy * dy);
      float a = 0.0f;
      for (int i = 0; i < count; ++i) {
        const float da = (angle - angles[static_cast<size_t>(i)]) / widths[static_cast<size_t>(i)];
        a += powers[static_cast<size_t>(i)] * std::exp(-da * da);
      }
      // Light dies away with distance, and the last factor darkens the source itself, where all
      // the rays would otherwise pile into a blot.
      a *= strength * std::exp(-dist * 1.2f) * SmoothStep(0.0f, 0.08f, dist);
      if (a > 0.001f) image.At(x, y) = Screen(image.At(x, y), color, a);
    }
  }
}

// Replaces everything from the horizon down, so the scenery above it has to be painted first and
// anything floating on the water afterwards.
void PaintReflection(Image& image, const Noise& noise, float horizon, Rgba water, float tint) {
  const float h = static_cast<float>(image.Height());
  const int start = static_cast<int>(horizon * h);
  const Image source = image;
  for (int y = start; y < image.Height(); ++y) {
    const float depth = (static_cast<float>(y - start) + 0.5f) / h;
    for (int x = 0; x < image.Width(); ++x) {
      // A sideways shift in pixels that grows with depth. Dividing by the depth packs the waves
      // tightly near the horizon and stretches them towards the viewer.
      const float ripple = noise.Fractal(static_cast<float>(x) * 0.01f, depth * 60.0f / (depth + 0.05f), 3) * 6.0f * (depth * 4.0f + 0.2f);
      const int sx = std::clamp(static_cast<int>(static_cast<float>(x) + ripple), 0, image.Width() - 1);
      // With the horizon at row 300, row 300 mirrors 299 and row 310 mirrors 289. When the water
      // is taller than the scene above, the top row repeats.
      const int sy = std::clamp(2 * start - y - 1, 0, image.Height() - 1);
      const Rgba mirrored = source.At(sx, sy);
      // The reflection gives way to plain water with depth: a tint of 0.4 reaches it half a
      // picture height below the horizon.
      image.At(x, y) = Mix(mirrored, water, std::clamp(tint + depth * 1.2f, 0.0f, 1.0f));
    }
  }
}

void PaintVignette(Image& image, float strength) {
  const float aspect = Aspect(image);
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const float dx = (U(image, x) - 0.5f) * aspect / 1.2f;
      const float dy = V(image, y) - 0.5f;
      // Nothing darkens within 0.35 of the centre. On a 16:9 picture the corners lie at about 0.89
      // and get some 93% of `strength`.
      const float k = 1.0f - strength * SmoothStep(0.35f, 1.0f, std::sqrt(dx * dx + dy * dy));
      Rgba& c = image.At(x, y);
      c = {c.r * k, c.g * k, c.b * k, 1.0f};
    }
  }
}

}  // namespace contentbuilder
