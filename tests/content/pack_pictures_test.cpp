// The pictures of the collection packs: every pack names its own, drawn from its first puzzle's
// stack over the colours of its collection.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "ContentFiles.h"

namespace contenttest {
namespace {

nlohmann::json PackJson(const std::string& path) {
  auto json = nlohmann::json::parse(ReadFile(ContentDir() / (path + ".json")), nullptr, false);
  EXPECT_FALSE(json.is_discarded()) << path;
  return json;
}

// A square region of a picture, as fractions of its size.
ColorImage PackRegion(const Picture& picture, float x0, float y0, float span) {
  ColorImage image;
  image.size = static_cast<int>(span * static_cast<float>(picture.width));
  const int left = static_cast<int>(x0 * static_cast<float>(picture.width)), top = static_cast<int>(y0 * static_cast<float>(picture.height));
  for (int y = 0; y < image.size; ++y) {
    for (int x = 0; x < image.size; ++x) {
      const uint8_t* p = picture.At(left + x, top + y);
      image.pixels.push_back({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f});
    }
  }
  return image;
}

Rgb PackMean(const ColorImage& image) {
  Rgb mean;
  for (const Rgb& p : image.pixels) mean.r += p.r, mean.g += p.g, mean.b += p.b;
  const float n = static_cast<float>(image.pixels.size());
  return {mean.r / n, mean.g / n, mean.b / n};
}

struct PackShown {
  std::string collection;
  std::string pack;
  Picture picture;
};

std::vector<PackShown> AllPackPictures() {
  std::vector<PackShown> shown;
  const nlohmann::json set = PackJson("Collections/Collections");
  for (const auto& collectionPath : set["Collections"]) {
    const nlohmann::json collection = PackJson(collectionPath.get<std::string>());
    const auto& packs = collection["OriginsSet"];
    const auto& images = collection["PackImages"];
    EXPECT_EQ(images.size(), packs.size()) << collectionPath;
    for (size_t i = 0; i < packs.size() && i < images.size(); ++i) {
      const std::string pack = packs[i].get<std::string>();
      const std::string name = pack.substr(pack.find_last_of('/') + 1);
      // In pack order: the i-th picture is the i-th pack's own.
      EXPECT_EQ(images[i].get<std::string>(), "textures/ui/packs/" + name);
      auto picture = LoadPicture(ContentDir() / ("textures/ui/packs/" + name + ".png"));
      EXPECT_TRUE(picture) << name;
      if (picture) shown.push_back({collection.value("Name", ""), name, std::move(*picture)});
    }
  }
  return shown;
}

TEST(PackPictures, ShowEachPacksOwnStackOverItsCollectionsColours) {
  const std::vector<PackShown> shown = AllPackPictures();
  ASSERT_GE(shown.size(), 4u);
  for (const PackShown& pack : shown) {
    SCOPED_TRACE(pack.pack);
    // Square like the button's picture frame, and opaque.
    EXPECT_EQ(pack.picture.width, pack.picture.height);
    EXPECT_GE(pack.picture.width, 256);
    size_t clear = 0;
    for (size_t i = 3; i < pack.picture.rgba.size(); i += 4) clear += pack.picture.rgba[i] != 255;
    EXPECT_EQ(clear, 0u);
    // The tiles with their faces fill the middle with detail; the corners are a smooth ground.
    EXPECT_GT(LumaSpread(PackRegion(pack.picture, 0.3f, 0.25f, 0.4f)), 0.06f);
    EXPECT_LT(LumaSpread(PackRegion(pack.picture, 0.0f, 0.0f, 0.08f)), 0.025f);
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = i + 1; j < shown.size(); ++j) {
      SCOPED_TRACE(shown[i].pack + " and " + shown[j].pack);
      EXPECT_GT(MeanDifference(PackRegion(shown[i].picture, 0.0f, 0.0f, 1.0f), PackRegion(shown[j].picture, 0.0f, 0.0f, 1.0f)), 0.01f);
      // The ground's colour is the collection's: shared inside a collection, apart between two.
      const float apart = DeltaE(PackMean(PackRegion(shown[i].picture, 0.0f, 0.0f, 0.08f)), PackMean(PackRegion(shown[j].picture, 0.0f, 0.0f, 0.08f)));
      if (shown[i].collection == shown[j].collection) {
        EXPECT_LT(apart, 2.0f);
      } else {
        EXPECT_GT(apart, 4.0f);
      }
    }
  }
}

}  // namespace
}  // namespace contenttest
