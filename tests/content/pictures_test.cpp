// The generated pictures: the tile atlas (faces told apart by shape and under colour
// blindness, shown upright by the game's cut), the special tile texture, the colour list and
// the backdrops.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ContentFiles.h"

namespace contenttest {
namespace {

constexpr int kFaces = 48;
constexpr int kShownSize = 48;  // a tile face on a phone screen

Rgb Grey(const Rgb& c) {
  const float l = Luma(c);
  return {l, l, l};
}

// Mean luma of a band of rows of a shown face, as a fraction of its height.
float BandLuma(const ColorImage& image, float from, float to) {
  double sum = 0.0;
  int count = 0;
  for (int y = static_cast<int>(from * image.size); y < static_cast<int>(to * image.size); ++y) {
    for (int x = 0; x < image.size; ++x) {
      sum += Luma(image.pixels[static_cast<size_t>(y * image.size + x)]);
      ++count;
    }
  }
  return static_cast<float>(sum / count);
}

// Faces are lit from above: the ceramic at their top edge is lighter than at the bottom edge,
// where the symbols also cast their shadows. A face cut upside down fails this.
bool LooksUpright(const ColorImage& face) { return BandLuma(face, 0.0f, 0.12f) > BandLuma(face, 0.88f, 1.0f) + 0.005f; }

struct ClosestPair {
  int a = -1, b = -1;
  float difference = 1e9f;
};

ClosestPair Closest(const std::vector<ColorImage>& images) {
  ClosestPair closest;
  for (size_t i = 0; i < images.size(); ++i) {
    for (size_t j = i + 1; j < images.size(); ++j) {
      const float d = MeanDifference(images[i], images[j]);
      if (d < closest.difference) closest = {static_cast<int>(i), static_cast<int>(j), d};
    }
  }
  return closest;
}

class TileAtlas : public ::testing::Test {
 protected:
  void SetUp() override {
    auto picture = LoadPicture(ContentDir() / "textures/tiles/faces_atlas.png");
    ASSERT_TRUE(picture) << "faces_atlas.png is missing or not a picture";
    atlas = std::move(*picture);
  }
  Picture atlas;
};

TEST_F(TileAtlas, IsEightBySevenSquareCells) {
  EXPECT_EQ(atlas.width % 8, 0);
  EXPECT_EQ(atlas.height % 7, 0);
  EXPECT_EQ(atlas.width / 8, atlas.height / 7);
  EXPECT_EQ(atlas.width, 1024);
  EXPECT_EQ(atlas.height, 896);
  // Tiles are drawn without blending: every face and the body must be fully opaque.
  size_t clear = 0;
  for (size_t i = 3; i < atlas.rgba.size(); i += 4) clear += atlas.rgba[i] != 255;
  EXPECT_EQ(clear, 0u);
}

TEST_F(TileAtlas, FacesDifferByShapeAndUnderDeuteranopia) {
  std::vector<ColorImage> grey, deuteranopia;
  for (int slot = 0; slot < kFaces; ++slot) {
    const ColorImage shown = ShownSlot(atlas, slot, kShownSize);
    grey.push_back(Mapped(shown, Grey));
    deuteranopia.push_back(Mapped(shown, SimulateDeuteranopia));
  }
  // Without any colour at all, every pair of faces still differs clearly: shape carries them.
  const ClosestPair g = Closest(grey);
  EXPECT_GT(g.difference, 0.02f) << "faces " << g.a << " and " << g.b << " look alike in grey";
  const ClosestPair d = Closest(deuteranopia);
  EXPECT_GT(d.difference, 0.02f) << "faces " << d.a << " and " << d.b << " look alike under deuteranopia";
}

TEST_F(TileAtlas, EverySlotShowsItsPictureUprightAndTheBodyIsPlain) {
  const ColorImage body = ShownSlot(atlas, 48, kShownSize);
  EXPECT_LT(LumaSpread(body), 0.05f) << "slot 48, the tile body, should be plain ceramic";
  for (int slot = 49; slot < 56; ++slot) {
    EXPECT_LT(MeanDifference(ShownSlot(atlas, slot, kShownSize), body), 0.01f) << "slot " << slot << " should repeat the body";
  }
  for (int slot = 0; slot < kFaces; ++slot) {
    const ColorImage face = ShownSlot(atlas, slot, kShownSize);
    EXPECT_GT(LumaSpread(face), 0.08f) << "slot " << slot << " shows no symbol";
    EXPECT_TRUE(LooksUpright(face)) << "slot " << slot << " shows upside down";
  }
}

// The special styles' cuts of their texture: entry 0 the face, entry 1 the body.
struct Cut {
  const char* name;
  float offsetX, offsetY, scaleX, scaleY;
  bool face;
};
constexpr Cut kSpecialCuts[] = {
    {"time face", 0.125f, 0.859f, 0.125f, 0.15f, true},          {"time body", 0.25f, 0.86f, 0.125f, 0.1428f, false},
    {"wild face", 0.375f, 0.86f, 0.125f, -0.1428571f, true},     {"wild body", 0.5f, 0.875f, 0.125f, 0.125f, false},
    {"gem face", 0.625f, 0.86f, 0.125f, 0.1428f, true},          {"gem body", 0.75f, 0.875f, 0.125f, 0.125f, false},
};

TEST(SpecialTiles, EachCutLandsOnItsPicture) {
  const auto texture = LoadPicture(ContentDir() / "textures/tiles/special_tiles.png");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width, 1024);
  EXPECT_EQ(texture->height, 896);
  std::vector<ColorImage> faces;
  for (const Cut& cut : kSpecialCuts) {
    const ColorImage shown = ShownCut(*texture, cut.offsetX, cut.offsetY, cut.scaleX, cut.scaleY, kShownSize);
    if (cut.face) {
      EXPECT_GT(LumaSpread(shown), 0.08f) << cut.name << " shows no picture";
      EXPECT_TRUE(LooksUpright(shown)) << cut.name << " shows upside down";
      faces.push_back(shown);
    } else {
      EXPECT_LT(LumaSpread(shown), 0.05f) << cut.name << " should be plain ceramic";
    }
  }
  const auto gem = LoadPicture(ContentDir() / "textures/tiles/gem_replacement.png");
  ASSERT_TRUE(gem);
  EXPECT_EQ(gem->width, gem->height);
  faces.push_back(ShownCut(*gem, 0.0f, 0.0f, 1.0f, 1.0f, kShownSize));
  EXPECT_TRUE(LooksUpright(faces.back()));
  const ClosestPair closest = Closest(faces);
  EXPECT_GT(closest.difference, 0.05f) << "special faces " << closest.a << " and " << closest.b << " look alike";
}

TEST(TileColors, StayApartUnderDeuteranopia) {
  const auto json = nlohmann::json::parse(ReadFile(ContentDir() / "textures/tiles/colors.json"), nullptr, false);
  ASSERT_FALSE(json.is_discarded());
  EXPECT_EQ(json.value("type", ""), "TileColoredStyle");
  const auto& list = json["Colors"];
  ASSERT_TRUE(list.is_array());
  ASSERT_GE(list.size(), 8u);
  std::vector<Rgb> colors;
  for (const auto& entry : list) {
    ASSERT_TRUE(entry.is_array() && entry.size() == 4) << entry.dump();
    for (const auto& channel : entry) ASSERT_TRUE(channel.is_number() && channel >= 0.0 && channel <= 1.0) << entry.dump();
    EXPECT_EQ(entry[3].get<float>(), 1.0f);
    colors.push_back({entry[0].get<float>(), entry[1].get<float>(), entry[2].get<float>()});
  }
  for (size_t i = 0; i < colors.size(); ++i) {
    for (size_t j = i + 1; j < colors.size(); ++j) {
      EXPECT_GT(DeltaE(SimulateDeuteranopia(colors[i]), SimulateDeuteranopia(colors[j])), 15.0f) << "colours " << i << " and " << j;
      EXPECT_GT(DeltaE(colors[i], colors[j]), 15.0f) << "colours " << i << " and " << j;
    }
  }
}

// The colour challenges' atlas: every face a glazed colour of its own, the twelve colours told
// apart by colour alone (as the eye and under deuteranopia), repeating from face 12 on.
TEST(ColorTintAtlas, ShowsTwelveColoursAtTheGameCutUprightAndDistinct) {
  const auto atlas = LoadPicture(ContentDir() / "textures/tiles/color_tint_atlas.png");
  ASSERT_TRUE(atlas) << "color_tint_atlas.png is missing or not a picture";
  EXPECT_EQ(atlas->width * 7, atlas->height * 8);
  EXPECT_LE(atlas->width, 512) << "a small texture: the faces are plain colours";
  const auto mean = [](const ColorImage& image) {
    Rgb sum;
    for (const Rgb& p : image.pixels) sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b};
    const float n = static_cast<float>(image.pixels.size());
    return Rgb{sum.r / n, sum.g / n, sum.b / n};
  };
  constexpr int kColors = 12;
  std::vector<Rgb> colors;
  for (int slot = 0; slot < kColors; ++slot) {
    const ColorImage face = ShownSlot(*atlas, slot, kShownSize);
    EXPECT_TRUE(LooksUpright(face)) << "slot " << slot << " is lit from below";
    colors.push_back(mean(face));
  }
  for (int i = 0; i < kColors; ++i) {
    for (int j = i + 1; j < kColors; ++j) {
      EXPECT_GT(DeltaE(colors[i], colors[j]), 12.0f) << "faces " << i << " and " << j;
      EXPECT_GT(DeltaE(SimulateDeuteranopia(colors[i]), SimulateDeuteranopia(colors[j])), 12.0f) << "faces " << i << " and " << j;
    }
  }
  for (int slot = kColors; slot < kFaces; ++slot) {
    EXPECT_LT(MeanDifference(ShownSlot(*atlas, slot, kShownSize), ShownSlot(*atlas, slot % kColors, kShownSize)), 0.01f) << "slot " << slot;
  }
  const ColorImage body = ShownSlot(*atlas, 48, kShownSize);
  EXPECT_LT(LumaSpread(body), 0.05f) << "slot 48, the tile body, should be plain ceramic";
}

TEST(Backdrops, EveryModeHasCalmPicturesOfTheAuthoredSize) {
  // The endless and relaxation modes change picture every few levels: they need several.
  const std::vector<std::pair<std::string, size_t>> modes = {{"collection", 1}, {"endless", 3}, {"relaxation", 3}, {"tutorial", 1}, {"daily", 1}};
  for (const auto& [mode, least] : modes) {
    size_t count = 0;
    while (std::filesystem::exists(ContentDir() / "textures/backdrops" / (mode + "_" + std::to_string(count) + ".png"))) ++count;
    EXPECT_GE(count, least) << mode;
    for (size_t n = 0; n < count; ++n) {
      const std::string name = mode + "_" + std::to_string(n);
      const auto picture = LoadPicture(ContentDir() / "textures/backdrops" / (name + ".png"));
      ASSERT_TRUE(picture) << name;
      EXPECT_GE(picture->width, 1024) << name;
      EXPECT_EQ(picture->width * 9, picture->height * 16) << name;
      // Calm: no hard detail. The mean step between neighbouring pixels stays small, and the
      // middle, where the tiles stand, is darker than their ivory.
      double steps = 0.0, middle = 0.0;
      int middleCount = 0;
      for (int y = 0; y < picture->height; ++y) {
        for (int x = 0; x + 1 < picture->width; ++x) {
          const uint8_t* p = picture->At(x, y);
          const uint8_t* q = picture->At(x + 1, y);
          steps += (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2])) / (3.0 * 255.0);
          if (std::abs(x - picture->width / 2) < picture->width / 4 && std::abs(y - picture->height / 2) < picture->height / 4) {
            middle += Luma({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f});
            ++middleCount;
          }
        }
      }
      EXPECT_LT(steps / (static_cast<double>(picture->width - 1) * picture->height), 0.01) << name;
      EXPECT_LT(middle / middleCount, 0.8) << name;
    }
  }
}

}  // namespace
}  // namespace contenttest
