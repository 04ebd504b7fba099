/*
 * Paints the game's background pictures and the transparent hill layers that go in front of them.
 * Each recipe builds one image by calling the scenery painters from back to front, so the order of
 * calls decides what covers what. Full backdrops start from a blank image and a sky, while layers
 * go through Matted, which works out their transparency from two paintings. The two build
 * functions at the end run the recipes and return each picture with its name.
 */
#include "Backdrops.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Scenery.h"

namespace contentbuilder {
namespace {

// Gives every backdrop and layer the same size.
Image Blank() { return Image(kBackdropWidth, kBackdropHeight); }

// Collection: warm dusk over layered hills.
Image DuskValley() {
  Image image = Blank();
  const Noise noise(101);
  // The sky comes first because everything else is laid over it. Its colour stops are listed from
  // position 0 upwards.
  PaintSky(image, {{0.0f, Hex(0x2E2A5C)}, {0.35f, Hex(0x7D5A8C)}, {0.58f, Hex(0xE7A07E)}, {0.7f, Hex(0xF4C79A)}});
  PaintLight(image, 0.66f, 0.62f, 0.16f, Hex(0xFFE2B0), 0.8f);
  PaintClouds(image, noise, 0.12f, 0.5f, Hex(0xF1B8A0), 0.42f, 0.35f);
  // The ridges go from far to near: their first value rises from 0.6 to 0.86 while their colours
  // darken. A far ridge painted later would cover a nearer one.
  PaintRidge(image, Noise(102), {0.6f, 0.12f, 2.0f, 6, Hex(0x8C6A9A), Hex(0xD9A38E), 0.6f, 0.2f, 0.0f, 0.6f});
  PaintRidge(image, Noise(103), {0.7f, 0.14f, 2.6f, 5, Hex(0x5E4A7E), Hex(0xB58296), 0.55f, 0.22f, 0.0f, 0.3f});
  // Painted between the second and third ridge, so the haze veils the hills behind it and leaves
  // the nearest one clear.
  PaintMist(image, 0.78f, 0.05f, Hex(0xE8B6A6), 0.35f);
  PaintRidge(image, Noise(104), {0.86f, 0.1f, 3.2f, 5, Hex(0x3A2E55), Hex(0x6B4E72), 0.4f, 0.2f});
  // The vignette comes last so that it darkens the finished picture, near hills included.
  PaintVignette(image, 0.35f);
  return image;
}

// Collection: a still morning over a teal lake between mountains.
Image MorningLake() {
  Image image = Blank();
  const Noise noise(111);
  PaintSky(image, {{0.0f, Hex(0x23435E)}, {0.4f, Hex(0x5C8FA3)}, {0.62f, Hex(0xC9DCCB)}});
  PaintLight(image, 0.3f, 0.55f, 0.2f, Hex(0xFFF3D6), 0.6f);
  PaintClouds(image, noise, 0.08f, 0.4f, Hex(0xDCEBEA), 0.38f, 0.3f);
  PaintRidge(image, Noise(112), {0.52f, 0.15f, 1.6f, 6, Hex(0x5A8493), Hex(0xA3C4C3), 0.5f, 0.14f, 0.0f, 0.8f});
  PaintRidge(image, Noise(113), {0.6f, 0.1f, 2.6f, 5, Hex(0x3F6B78), Hex(0x8EB3B2), 0.35f, 0.06f, 0.04f});
  // The water needs the sky and mountains to be on the image already, so it follows them. Its 0.62
  // is also the last stop of the sky and the height of the mist below, so the three should be
  // moved together.
  PaintReflection(image, Noise(114), 0.62f, Hex(0x2E5866), 0.3f);
  PaintMist(image, 0.62f, 0.03f, Hex(0xD5E6E1), 0.45f);
  PaintVignette(image, 0.4f);
  return image;
}

// Endless: a green aurora over snowy peaks.
Image AuroraNight() {
  Image image = Blank();
  PaintSky(image, {{0.0f, Hex(0x050B1E)}, {0.55f, Hex(0x0D2238)}, {0.8f, Hex(0x17384A)}});
  // Stars go in before the aurora and the ridges; painted later they would shine through the
  // mountains.
  PaintStars(image, 121, 420, 0.75f, 0.9f);
  PaintAurora(image, Noise(122), {0.46f, 0.3f, Hex(0x3DF2A2), Hex(0x5B6CF0), 0.6f, 0.1f});
  // A second curtain with its own noise and colours, so that it does not simply repeat the folds
  // of the first.
  PaintAurora(image, Noise(123), {0.3f, 0.2f, Hex(0x6FF0C8), Hex(0xB46AE8), 0.3f, 0.06f});
  PaintRidge(image, Noise(124), {0.74f, 0.16f, 2.2f, 6, Hex(0x1B3044), Hex(0x2E5270), 0.35f, 0.12f, 0.0f, 0.9f});
  PaintRidge(image, Noise(125), {0.9f, 0.06f, 3.6f, 5, Hex(0x0B1624), Hex(0x14283A), 0.2f, 0.1f, 0.035f});
  PaintVignette(image, 0.45f);
  return image;
}

// Endless: a violet nebula across a dense starfield.
Image Nebula() {
  Image image = Blank();
  const Noise noise(131);
  PaintSky(image, {{0.0f, Hex(0x0A0716)}, {0.5f, Hex(0x1A1036)}, {1.0f, Hex(0x0C0A1E)}});
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      // Both coordinates are divided by the same number, so the noise keeps its proportions
      // whatever the shape of the picture.
      const float u = static_cast<float>(x) / 576.0f;
      const float v = static_cast<float>(y) / 576.0f;
      // A band of gas along a diagonal, shaped by layered noise.
      const float band = std::exp(-std::pow((v - 0.25f - u * 0.35f + 0.18f * noise.Fractal(u * 0.8f, 3)) / 0.2f, 2.0f));
      // Moves noise from around -1..1 to 0..1; the clamp catches sums that go beyond.
      const float gas = std::clamp(noise.Fractal(u * 2.0f, v * 2.0f, 6, 0.55f) * 0.5f + 0.5f, 0.0f, 1.0f);
      // Squaring the gas thins out its weak parts: inside the band 0.9 keeps 0.81, but 0.5 keeps
      // only 0.25.
      const float a = band * gas * gas;
      Rgba& c = image.At(x, y);
      // Denser gas shifts from violet to pink. The strength is capped at 0.8, so an a of 0.6 gives
      // 0.8 and not 0.9, and the gas never covers the sky completely.
      c = Screen(c, Mix(Hex(0x7A3FB8), Hex(0xE07AB8), gas), std::fmin(a * 1.5f, 0.8f));
      // The blue glow builds on the result of the line above. Shifting u by 5 reads another part
      // of the same noise, so the blue patches do not follow the gas. Noise of -0.5 or less adds
      // no blue at all.
      c = Screen(c, Hex(0x4FA8E8), a * std::clamp(noise.Value(u * 3.0f + 5.0f, v * 3.0f) * 0.5f + 0.25f, 0.0f, 1.0f) * 0.6f);
    }
  }
  // Stars follow the gas so that they stay crisp on top of it.
  PaintStars(image, 132, 650, 1.0f, 0.95f);
  PaintVignette(image, 0.5f);
  return image;
}

// Endless: moonrise over dark blue hills.
Image Moonrise() {
  Image image = Blank();
  PaintSky(image, {{0.0f, Hex(0x0B1430)}, {0.6f, Hex(0x24386A)}, {0.8f, Hex(0x445C8E)}});
  PaintStars(image, 141, 300, 0.65f, 0.8f);
  // A wide, faint halo and then a small, bright disc at the same centre make up the moon. Both
  // calls must keep the same position.
  PaintLight(image, 0.72f, 0.3f, 0.22f, Hex(0x9FB6E8), 0.45f);
  PaintLight(image, 0.72f, 0.3f, 0.055f, Hex(0xFFF8E8), 1.0f);
  // Painted after the moon, so that clouds can drift across it.
  PaintClouds(image, Noise(142), 0.3f, 0.55f, Hex(0x5A6C9C), 0.4f, 0.4f);
  PaintRidge(image, Noise(143), {0.7f, 0.12f, 2.0f, 5, Hex(0x2A3A66), Hex(0x5A6E9C), 0.5f, 0.18f, 0.0f, 0.4f});
  PaintRidge(image, Noise(144), {0.82f, 0.08f, 3.0f, 5, Hex(0x141E3E), Hex(0x2A3A66), 0.4f, 0.16f, 0.04f});
  PaintVignette(image, 0.45f);
  return image;
}

// Endless: a rose and teal aurora over a frozen lake.
Image FrozenLake() {
  Image image = Blank();
  PaintSky(image, {{0.0f, Hex(0x090A22)}, {0.45f, Hex(0x1C1B46)}, {0.62f, Hex(0x2F3E66)}});
  PaintStars(image, 151, 360, 0.6f, 0.85f);
  PaintAurora(image, Noise(152), {0.42f, 0.28f, Hex(0x44E0D0), Hex(0xF06AA8), 0.55f, 0.09f});
  PaintRidge(image, Noise(153), {0.6f, 0.1f, 2.4f, 6, Hex(0x1A2444), Hex(0x2C3C62), 0.3f, 0.08f, 0.0f, 0.85f});
  // Only the sky, aurora and ridge are on the image by now. The shore line at 0.62 matches the
  // last stop of the sky.
  PaintReflection(image, Noise(154), 0.62f, Hex(0x101A34), 0.35f);
  PaintVignette(image, 0.45f);
  return image;
}

// Relaxation: pastel bokeh drifting in a soft lilac haze.
Image PastelBokeh() {
  Image image = Blank();
  PaintSky(image, {{0.0f, Hex(0x6E5C94)}, {0.5f, Hex(0xB08AB4)}, {1.0f, Hex(0xE2B3B8)}});
  PaintLight(image, 0.25f, 0.3f, 0.35f, Hex(0xFFD9E8), 0.35f);
  PaintBokeh(image, 161, {40, 0.03f, 0.13f, 0.22f, {Hex(0xFFE3F0), Hex(0xFFF2D6), Hex(0xD8E6FF), Hex(0xE9D6FF)}});
  // A second, separate scattering over the first, with its own numbers and a paler set of colours.
  PaintBokeh(image, 162, {70, 0.008f, 0.03f, 0.35f, {Hex(0xFFFFFF), Hex(0xFFE9C8)}});
  PaintVignette(image, 0.3f);
  return image;
}

// Relaxation: a sea of clouds at sunrise.
Image CloudSea() {
  Image image = Blank();
  PaintSky(image, {{0.0f, Hex(0x5B7CB0)}, {0.4f, Hex(0xA7B8D6)}, {0.6f, Hex(0xF3D1B5)}, {1.0f, Hex(0xE6B6A6)}});
  PaintLight(image, 0.62f, 0.6f, 0.16f, Hex(0xFFF0D0), 0.6f);
  PaintClouds(image, Noise(171), 0.05f, 0.4f, Hex(0xF4E6E6), 0.35f, 0.35f);
  // The cloud banks are made with the ridge painter in pale colours, again from far to near.
  PaintRidge(image, Noise(172), {0.64f, 0.05f, 4.0f, 6, Hex(0xF2E0DC), Hex(0xD8B8BC), 0.5f, 0.3f});
  PaintRidge(image, Noise(173), {0.76f, 0.05f, 5.0f, 6, Hex(0xE0C6CC), Hex(0xB898A8), 0.5f, 0.3f});
  PaintRidge(image, Noise(174), {0.9f, 0.05f, 6.0f, 6, Hex(0xC9A9B8), Hex(0xA08496), 0.5f, 0.2f});
  PaintVignette(image, 0.3f);
  return image;
}

// Relaxation: misty fir forest in soft greens.
Image MistyForest() {
  Image image = Blank();
  PaintSky(image, {{0.0f, Hex(0x5F8A86)}, {0.5f, Hex(0xA9C6B6)}, {0.75f, Hex(0xD6E2CF)}});
  PaintLight(image, 0.62f, 0.35f, 0.25f, Hex(0xFFF6DA), 0.5f);
  PaintRidge(image, Noise(181), {0.55f, 0.12f, 2.0f, 5, Hex(0x86A898), Hex(0xC4D6C8), 0.6f, 0.08f, 0.05f});
  // Mist follows each of the two far rows of trees and comes before the next one, which makes the
  // rows fade with distance. The nearest row gets none.
  PaintMist(image, 0.6f, 0.06f, Hex(0xDDE8DC), 0.5f);
  PaintRidge(image, Noise(182), {0.68f, 0.1f, 2.6f, 5, Hex(0x557D6E), Hex(0xA5C2B2), 0.55f, 0.08f, 0.07f});
  PaintMist(image, 0.74f, 0.05f, Hex(0xD3E2D5), 0.45f);
  PaintRidge(image, Noise(183), {0.86f, 0.08f, 3.2f, 5, Hex(0x2F5246), Hex(0x5E8272), 0.4f, 0.1f, 0.1f});
  PaintVignette(image, 0.35f);
  return image;
}

// Relaxation: a twilight lagoon with lights on the water.
Image TwilightLagoon() {
  Image image = Blank();
  PaintSky(image, {{0.0f, Hex(0x1F2A5A)}, {0.4f, Hex(0x5A5A9A)}, {0.6f, Hex(0xD59AA8)}});
  PaintStars(image, 191, 120, 0.35f, 0.6f);
  PaintLight(image, 0.42f, 0.6f, 0.2f, Hex(0xFFC8A8), 0.6f);
  PaintRidge(image, Noise(192), {0.6f, 0.16f, 2.2f, 5, Hex(0x3E3A6C), Hex(0x8A6E96), 0.4f, 0.06f, 0.0f, 0.5f});
  PaintReflection(image, Noise(193), 0.6f, Hex(0x2A2E5E), 0.3f);
  // The lights come after the water, so they lie on its surface and are not taken up by the
  // reflection.
  PaintBokeh(image, 194, {22, 0.003f, 0.008f, 0.8f, {Hex(0xFFD8A0), Hex(0xFFB8C8)}, 0.56f, 0.6f});
  PaintVignette(image, 0.4f);
  return image;
}

// Tutorial: a friendly bright sky over green hills, gentle bokeh.
Image FriendlyHills() {
  Image image = Blank();
  PaintSky(image, {{0.0f, Hex(0x3F7FB8)}, {0.55f, Hex(0x9CCBE0)}, {0.75f, Hex(0xDDEDE0)}});
  PaintLight(image, 0.2f, 0.2f, 0.25f, Hex(0xFFF8DC), 0.55f);
  PaintClouds(image, Noise(201), 0.08f, 0.5f, Hex(0xFFFFFF), 0.5f, 0.6f);
  PaintRidge(image, Noise(202), {0.66f, 0.14f, 1.6f, 4, Hex(0x8DBE99), Hex(0xC8E2C4), 0.5f, 0.2f});
  PaintRidge(image, Noise(203), {0.82f, 0.12f, 2.0f, 4, Hex(0x5E9A72), Hex(0x8DBE99), 0.4f, 0.2f});
  
  PaintVignette(image, 0.3f);
  return image;
}

// Daily: a golden sunrise with rays over the hills.
Image GoldenSunrise() {
  Image image = Blank();
  PaintSky(image, {{0.0f, Hex(0x3A3A6E)}, {0.35f, Hex(0xB0708A)}, {0.6f, Hex(0xF2B46E)}, {0.72f, Hex(0xFFD89A)}});
  // The rays go in before the sun, whose glow then covers the place where they meet. Both are
  // centred at 0.5 across.
  PaintRays(image, 0.5f, 0.7f, Hex(0xFFE6B0), 0.16f, 9, 211);
  PaintLight(image, 0.5f, 0.68f, 0.14f, Hex(0xFFF0C8), 0.95f);
  PaintClouds(image, Noise(212), 0.15f, 0.5f, Hex(0xF6C29A), 0.36f, 0.4f);
  PaintRidge(image, Noise(213), {0.72f, 0.16f, 2.2f, 5, Hex(0x8E5A6E), Hex(0xE0A07E), 0.55f, 0.18f, 0.0f, 0.5f});
  PaintRidge(image, Noise(214), {0.86f, 0.1f, 3.0f, 5, Hex(0x4E3450), Hex(0x8E5A6E), 0.4f, 0.18f});
  PaintVignette(image, 0.4f);
  return image;
}

// Daily: an indigo night with a crescent glow and drifting clouds.
Image IndigoNight() {
  Image image = Blank();
  PaintSky(image, {{0.0f, Hex(0x0E0F2E)}, {0.5f, Hex(0x28296A)}, {0.85f, Hex(0x4A3E82)}});
  PaintStars(image, 221, 380, 0.8f, 0.85f);
  // As with the moonrise, a broad glow and a small, bright spot share one centre.
  PaintLight(image, 0.22f, 0.24f, 0.18f, Hex(0xB8A8F0), 0.4f);
  PaintLight(image, 0.22f, 0.24f, 0.045f, Hex(0xFFF6E6), 0.95f);
  PaintClouds(image, Noise(222), 0.35f, 0.75f, Hex(0x7A6AB8), 0.5f, 0.45f);
  PaintRidge(image, Noise(223), {0.84f, 0.06f, 2.8f, 5, Hex(0x1A1A40), Hex(0x2E2A5E), 0.35f, 0.15f, 0.04f});
  PaintVignette(image, 0.45f);
  return image;
}

// A layer with transparency: the strokes are painted twice, over black and over white, and
// where the two differ the ground shows through. Clear pixels take the colour of the first
// painted pixel below them, so filtering at the layer's edge leaves no dark fringe.
Image Matted(const std::function<void(Image&)>& paint) {
  // The recipe runs once on each ground, so it must paint exactly the same both times. The layer
  // recipes create their noise inside the lambda for this reason; anything carried over between
  // runs would be taken for transparency.
  Image black(kBackdropWidth, kBackdropHeight, Rgba{0.0f, 0.0f, 0.0f, 1.0f});
  Image white(kBackdropWidth, kBackdropHeight, Rgba{1.0f, 1.0f, 1.0f, 1.0f});
  paint(black);
  paint(white);
  Image layer = Blank();
  for (int x = 0; x < layer.Width(); ++x) {
    // Starts afresh for each column, so no colour leaks in from the neighbour. A column without
    // any paint keeps this default colour and stays clear.
    Rgba below{};
    // Runs from the bottom up, since the hills fill the lower part and the clear pixels above them
    // need the colour of the crest.
    for (int y = layer.Height() - 1; y >= 0; --y) {
      const Rgba& b = black.At(x, y);
      const Rgba& w = white.At(x, y);
      // A stroke of colour c and cover a leaves c * a on black and c * a + 1 - a on white, so the
      // difference is the uncovered share. With c = 0.8 and a = 0.5 the pixels are 0.4 and 0.9,
      // which gives 0.5. Averaging the channels evens out rounding.
      const float through = ((w.r - b.r) + (w.g - b.g) + (w.b - b.b)) / 3.0f;
      const float a = std::clamp(1.0f - through, 0.0f, 1.0f);
      // Dividing by the cover recovers the stroke's own colour: 0.4 / 0.5 is 0.8 again. Almost
      // clear pixels are left out because dividing by a tiny cover would blow up rounding errors,
      // and the cap holds the result at 1.
      if (a > 0.004f) below = {std::fmin(b.r / a, 1.0f), std::fmin(b.g / a, 1.0f), std::fmin(b.b / a, 1.0f), 1.0f};
      layer.At(x, y) = {below.r, below.g, below.b, a};
    }
  }
  return layer;
}

// Main menu, in front of the dusk: violet hills in the evening haze.
Image DuskHills() {
  // A layer paints no sky and no vignette. Either would put colour over the open area above the
  // hills, which has to stay clear for the backdrop behind.
  return Matted([](Image& image) {
    PaintRidge(image, Noise(301), {0.72f, 0.1f, 1.8f, 5, Hex(0x6A4E80), Hex(0xB8879A), 0.55f, 0.25f, 0.0f, 0.2f});
    // Where the mist reaches beyond the hills it comes out partly transparent, so it softens
    // whatever lies behind the layer too.
    PaintMist(image, 0.86f, 0.06f, Hex(0xC89AA8), 0.3f);
  });
}

// Main menu, nearest: a dark wooded crest.
Image DuskCrest() {
  return Matted([](Image& image) {
    PaintRidge(image, Noise(311), {0.88f, 0.07f, 2.4f, 5, Hex(0x2A1F3E), Hex(0x4A3658), 0.3f, 0.12f, 0.045f, 0.1f});
  });
}

// Collection menu, nearest: fir forest on the lake's near shore.
Image LakeShore() {
  return Matted([](Image& image) {
    PaintRidge(image, Noise(321), {0.86f, 0.05f, 2.0f, 5, Hex(0x1E3E48), Hex(0x3A6470), 0.35f, 0.1f, 0.06f, 0.0f});
  });
}

// How-to-play pages, nearest: a green meadow with a few trees.
Image MeadowHill() {
  return Matted([](Image& image) {
    PaintRidge(image, Noise(331), {0.86f, 0.06f, 1.4f, 4, Hex(0x3E7A54), Hex(0x6FA07C), 0.35f, 0.15f, 0.03f, 0.0f});
  });
}

}  // namespace

std::vector<Backdrop> BuildBackdropLayers() {
  // The table holds the painters themselves, and none of them runs until the loop below reaches
  // it.
  const std::vector<std::pair<std::string, std::function<Image()>>> recipes = {
      {"layer_dusk_hills", DuskHills}, {"layer_dusk_crest", DuskCrest},
      {"layer_lake_shore", LakeShore}, {"layer_meadow_hill", MeadowHill},
  };
  std::vector<Backdrop> layers;
  // The result keeps the order of the table, and all the finished images are held in memory
  // together.
  for (const auto& [name, paint] : recipes) layers.push_back({name, paint()});
  return layers;
}

std::vector<Backdrop> BuildBackdrops() {
  // A new backdrop has to be entered here to be built. The numbers at the end of the names count
  // from 0 within each group, for example endless_0 to endless_3.
  const std::vector<std::pair<std::string, std::function<Image()>>> recipes = {
      {"collection_0", DuskValley},    {"collection_1", MorningLake}, {"endless_0", AuroraNight},
      {"endless_1", Nebula},           {"endless_2", Moonrise},       {"endless_3", FrozenLake},
      {"relaxation_0", PastelBokeh},   {"relaxation_1", CloudSea},    {"relaxation_2", MistyForest},
      {"relaxation_3", TwilightLagoon}, {"tutorial_0", FriendlyHills}, {"daily_0", GoldenSunrise},
      {"daily_1", IndigoNight},
  };
  std::vector<Backdrop> backdrops;
  for (const auto& [name, paint] : recipes) backdrops.push_back({name, paint()});
  return backdrops;
}

}  // namespace contentbuilder
