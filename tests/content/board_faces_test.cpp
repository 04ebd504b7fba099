// The faces every shipped board shows, as a player sees them: each level of each catalogue
// dressed as the builder dresses it (the main style's suits), every pair of its faces compared
// in the atlas at the size of a tile on screen, upright (a side of the tile) and turned and
// foreshortened (its top, seen from above the stack at the stack's starting turn).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "board/BoardFaces.h"
#include "board/Xml/LevelInfoParser.h"

namespace contenttest {
namespace boardfaces {
namespace {

namespace M = Velonti::Mosaro;

constexpr int kShownSize = 48;  // a tile face on screen, in pixels
constexpr int kFineSize = 144;  // the face sampled finer first, to turn it

// The top of a tile as the camera sees it: the face turned by 45 degrees (the stack starts
// turned so) and squashed to `squash` of its height (the camera looks down at the stack at a
// slant), on the tile's ceramic.
ColorImage TopView(const ColorImage& fine, float squash) {
  ColorImage out;
  out.size = kShownSize;
  out.pixels.resize(static_cast<size_t>(kShownSize * kShownSize));
  const Rgb ground = fine.pixels[static_cast<size_t>(fine.size / 2)];  // the face's upper border
  const float c = std::cos(0.7854f), s = std::sin(0.7854f);
  constexpr int kSub = 3;  // samples per pixel along each axis
  for (int y = 0; y < kShownSize; ++y) {
    for (int x = 0; x < kShownSize; ++x) {
      Rgb sum;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          // Screen point in -0.75..0.75 (the turned face reaches 0.71 out), unsquashed.
          const float u = ((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSub) / kShownSize - 0.5f) * 1.5f;
          const float v = ((static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSub) / kShownSize - 0.5f) * 1.5f / squash;
          const float fx = c * u + s * v + 0.5f;
          const float fy = -s * u + c * v + 0.5f;
          Rgb p = ground;
          if (fx >= 0.0f && fx < 1.0f && fy >= 0.0f && fy < 1.0f) {
            p = fine.pixels[static_cast<size_t>(static_cast<int>(fy * fine.size) * fine.size + static_cast<int>(fx * fine.size))];
          }
          sum.r += p.r;
          sum.g += p.g;
          sum.b += p.b;
        }
      }
      const float n = kSub * kSub;
      out.pixels[static_cast<size_t>(y * kShownSize + x)] = {sum.r / n, sum.g / n, sum.b / n};
    }
  }
  return out;
}

Rgb Grey(const Rgb& c) {
  const float l = Luma(c);
  return {l, l, l};
}

struct Views {
  ColorImage side, top;
};

M::FaceSuits MainStyleSuits() {
  const auto style = nlohmann::json::parse(ReadFile(ContentDir() / "Styles/MainStyle.json"), nullptr, false);
  M::FaceSuits suits;
  if (style.is_object() && style.contains("faceSuits") && style["faceSuits"].is_object()) {
    suits.suits = style["faceSuits"].value("suits", 0);
    suits.symbols = style["faceSuits"].value("symbols", 0);
  }
  return suits;
}

TEST(BoardFaces, EveryShippedBoardMixesTheSuitsAndItsFacesTellApartOnEverySideAtTileSize) {
  const auto picture = LoadPicture(ContentDir() / "textures/tiles/faces_atlas.png");
  ASSERT_TRUE(picture);
  const M::FaceSuits suits = MainStyleSuits();
  ASSERT_TRUE(suits.InSuits()) << "the main style should lay its faces out in suits";
  ASSERT_LE(suits.Faces(), 48);

  std::vector<Views> views;
  for (int face = 0; face < suits.Faces(); ++face) {
    const ColorImage fine = ShownSlot(*picture, face, kFineSize);
    views.push_back({ShownSlot(*picture, face, kShownSize), TopView(fine, 0.6f)});
  }
  // How far apart two faces look: the closer of the two sides, in colour and, for the shape and
  // the mark alone, in grey (scaled, a grey difference counts for as much as a colour one).
  auto apart = [&](int a, int b) {
    float closest = 1e9f;
    for (const auto member : {&Views::side, &Views::top}) {
      const ColorImage& x = views[static_cast<size_t>(a)].*member;
      const ColorImage& y = views[static_cast<size_t>(b)].*member;
      closest = std::min(closest, MeanDifference(x, y));
    }
    return closest;
  };
  auto apartInGrey = [&](int a, int b) {
    float closest = 1e9f;
    for (const auto member : {&Views::side, &Views::top}) {
      closest = std::min(closest, MeanDifference(Mapped(views[static_cast<size_t>(a)].*member, Grey),
                                                 Mapped(views[static_cast<size_t>(b)].*member, Grey)));
    }
    return closest;
  };

  int boards = 0;
  float worst = 1e9f, worstGrey = 1e9f;
  std::string worstPair, worstGreyPair;
  for (const auto& file : std::filesystem::directory_iterator(ContentDir() / "Levels")) {
    if (file.path().extension() != ".xml") continue;
    const M::Xml::LevelsInfo catalogue = M::Xml::LevelInfoParser::ParseLevelsInfo(ReadFile(file.path()));
    for (const M::Xml::Level& level : catalogue.Levels) {
      const std::string name = file.path().stem().string() + " " + level.Id.value_or("?");
      std::vector<int32_t> values;
      for (const auto& tile : level.TileImages.Tile) {
        if (const auto value = M::Xml::ParseDecimalInt(tile.Url.value_or(""))) values.push_back(*value);
      }
      std::sort(values.begin(), values.end());
      values.erase(std::unique(values.begin(), values.end()), values.end());
      const M::BoardFaces dressed = M::BoardFaces::Mix(values, suits);
      std::map<int, int> perSuit;
      std::vector<int> faces;
      for (int32_t value : values) {
        const int face = dressed.Of(value);
        ASSERT_GE(face, 0) << name;
        ASSERT_LT(face, suits.Faces()) << name;
        faces.push_back(face);
        ++perSuit[suits.SuitOf(face)];
      }
      ++boards;
      const int k = static_cast<int>(faces.size());
      // No suit takes more than its share of the board's kinds (a board of one colour).
      for (const auto& [suit, count] : perSuit) {
        EXPECT_LE(count, (k + suits.suits - 1) / suits.suits) << name << ": suit " << suit << " dresses " << count << " of " << k << " kinds";
      }
      for (size_t i = 0; i < faces.size(); ++i) {
        for (size_t j = i + 1; j < faces.size(); ++j) {
          const std::string pair = name + ": faces " + std::to_string(faces[i]) + " and " + std::to_string(faces[j]);
          const float d = apart(faces[i], faces[j]);
          if (d < worst) worst = d, worstPair = pair;
          // Of one suit, the shape and the mark alone must tell them apart.
          if (suits.SuitOf(faces[i]) == suits.SuitOf(faces[j])) {
            const float g = apartInGrey(faces[i], faces[j]);
            if (g < worstGrey) worstGrey = g, worstGreyPair = pair;
          }
        }
      }
    }
  }
  EXPECT_GT(boards, 200);
  // The closest pairs are two faces of one suit seen on a tile's top, where the face is small and
  // mostly ceramic: the atlas before the inner marks and the bolder ornaments came to 0.0054 in
  // grey there (jade bolt and clover), and boards of one colour fail the suits' share above.
  EXPECT_GT(worst, 0.0075f) << worstPair << " look alike at " << kShownSize << " px";
  EXPECT_GT(worstGrey, 0.0065f) << worstGreyPair << " differ too little in shape and mark at " << kShownSize << " px";
}

}  // namespace
}  // namespace boardfaces
}  // namespace contenttest
