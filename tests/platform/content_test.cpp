/*
 * Writes small JSON and text files into the test's content folder and checks what the engine's
 * resources make of them, then checks that random streams replay. For an asset, the "type" field
 * picks the class, Read copies the fields over the defaults and OnEnable follows. A load that
 * fails gives null and leaves a line in the log, so the failure tests look at both. A derived type
 * is registered before it is loaded through its base.
 */
#include <gtest/gtest.h>

#include "platform/content/AssetFields.h"
#include "support/EngineFixture.h"

namespace {

// The initialisers are the values the tests expect for fields that a file leaves out or gets
// wrong. OnEnable only counts, which shows that loading enables an asset once.
struct ModeSettings : platform::ConfigAsset {
  static constexpr const char* kTypeName = "ModeSettings";
  int levels = 10;
  float startTime = 60.0f;
  std::string title = "untitled";
  std::vector<int> stars{1, 2, 3};
  bool enabled = false;
  int enableCalls = 0;
  void Read(const nlohmann::json& data) override {
    // The member goes in by reference and stays as it is when the key is absent or holds the wrong
    // kind of value, so "levels": "many" leaves 10.
    platform::fields::Read(data, "levels", levels);
    platform::fields::Read(data, "startTime", startTime);
    platform::fields::Read(data, "title", title);
    platform::fields::Read(data, "stars", stars);
    platform::fields::Read(data, "enabled", enabled);
  }
  void OnEnable() override { ++enableCalls; }
};

struct TimedSettings : ModeSettings {
  static constexpr const char* kTypeName = "TimedSettings";
  float bonus = 1.0f;
  void Read(const nlohmann::json& data) override {
    // Without this call the inherited fields would keep their defaults: levels would be 10 for
    // Timed.json, not 4.
    ModeSettings::Read(data);
    platform::fields::Read(data, "bonus", bonus);
  }
};

class ContentTest : public testsupport::EngineTest {
 protected:
  platform::Resources& Content() { return Engine().Content(); }
};

TEST_F(ContentTest, AssetsAreBuiltByTypeNameWithDefaultsForMissingFieldsAndLoadedOnce) {
  // Read never asks for "extra", so an unknown key does no harm, and startTime is left out to show
  // its default of 60.
  WriteContent("modes/Quick.json", R"({"type": "ModeSettings", "levels": 3, "title": "Quick", "extra": true})");
  ModeSettings* quick = Content().Load<ModeSettings>("modes/Quick");
  ASSERT_NE(quick, nullptr);
  EXPECT_EQ(quick->Name(), "Quick");
  EXPECT_EQ(quick->levels, 3);
  EXPECT_EQ(quick->title, "Quick");
  EXPECT_FLOAT_EQ(quick->startTime, 60.0f);
  EXPECT_EQ(quick->enableCalls, 1);
  // The same pointer means that the second load found the existing object instead of building
  // another.
  EXPECT_EQ(Content().Load<ModeSettings>("modes/Quick"), quick);

  // A subclass is found through the registry when loaded as its base.
  Content().RegisterAssetType<TimedSettings>();
  WriteContent("modes/Timed.json", R"({"type": "TimedSettings", "bonus": 2.5, "levels": 4})");
  // Load returns the base pointer, so only the dynamic cast shows that the object built really is
  // a TimedSettings.
  auto* timed = dynamic_cast<TimedSettings*>(Content().Load<ModeSettings>("modes/Timed"));
  ASSERT_NE(timed, nullptr);
  EXPECT_FLOAT_EQ(timed->bonus, 2.5f);
  EXPECT_EQ(timed->levels, 4);
}

TEST_F(ContentTest, BadAssetsAreLoggedAndGiveNothing) {
  struct Case {
    const char* file;
    const char* text;
    const char* logged;
  };
  const Case cases[] = {
      {"broken", "{\"type\": \"ModeSettings\", ", "is not a JSON object"},
      {"array", "[1, 2]", "is not a JSON object"},
      {"untyped", "{\"levels\": 2}", "has no \"type\" field"},
      {"alien", "{\"type\": \"Spaceship\"}", "has the unknown type 'Spaceship'"},
  };
  for (const Case& c : cases) {
    WriteContent(std::string(c.file) + ".json", c.text);
    EXPECT_EQ(Content().Load<ModeSettings>(c.file), nullptr) << c.file;
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, c.logged)) << c.file;
  }
  EXPECT_EQ(Content().Load<ModeSettings>("missing"), nullptr);
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "Resource 'missing' was not found"));
  // A path that climbs out of the content folder is refused with its own message, not reported as
  // not found.
  EXPECT_EQ(Content().Load<ModeSettings>("../outside"), nullptr);
  EXPECT_TRUE(log.Contains("Resource path '../outside' was refused"));

  // A field of the wrong kind keeps its default; the rest of the asset is read.
  WriteContent("odd.json", R"({"type": "ModeSettings", "levels": "many", "stars": [1, "x"], "startTime": 30})");
  ModeSettings* odd = Content().Load<ModeSettings>("odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->levels, 10);
  // One bad element rejects the whole list: the valid 1 is not kept, and the default stays
  // complete.
  EXPECT_EQ(odd->stars, (std::vector<int>{1, 2, 3}));
  EXPECT_FLOAT_EQ(odd->startTime, 30.0f);
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "Field 'levels' has the wrong kind of value"));

  // An asset of another type than asked for.
  Content().RegisterAssetType<TimedSettings>();
  WriteContent("timed.json", R"({"type": "TimedSettings"})");
  EXPECT_EQ(Content().Load<TimedSettings>("modes/none"), nullptr);
  EXPECT_NE(Content().Load<ModeSettings>("timed"), nullptr);
}

TEST_F(ContentTest, TextResourcesAndTemplatesByPath) {
  WriteContent("levels/Origins.xml", "<LevelsInfo/>");
  WriteContent("strings/en.txt", "hello");
  EXPECT_EQ(Content().LoadText("levels/Origins"), "<LevelsInfo/>");
  EXPECT_EQ(Content().LoadText("strings/en"), "hello");
  // A missing text tests false, which keeps it apart from a file that exists but is empty.
  EXPECT_FALSE(Content().LoadText("strings/fr"));

  Content().RegisterBuilder("Tile", [](platform::SceneObject& root, const nlohmann::json& layout) {
    root.SetTag(layout.value("tag", "plain"));
  });
  WriteContent("tiles/GoldTile.json", R"({"type": "ObjectTemplate", "builder": "Tile", "tag": "gold"})");
  // No file is called "Tile": the name of a registered builder serves as a template path by
  // itself, and its layout has no "tag", so the builder falls back to "plain".
  const platform::ObjectTemplate* plain = Content().LoadTemplate("Tile");
  const platform::ObjectTemplate* gold = Content().LoadTemplate("tiles/GoldTile");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(Content().LoadTemplate("tiles/GoldTile"), gold);
  EXPECT_EQ(gold->Name(), "GoldTile");
  EXPECT_EQ(plain->Instantiate().Tag(), "plain");
  EXPECT_EQ(gold->Instantiate().Tag(), "gold");

  WriteContent("tiles/Ghost.json", R"({"type": "ObjectTemplate", "builder": "Nobody"})");
  EXPECT_EQ(Content().LoadTemplate("tiles/Ghost"), nullptr);
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "names the unknown builder 'Nobody'"));
  EXPECT_EQ(Content().LoadTemplate("NoSuchTemplate"), nullptr);
}

TEST_F(ContentTest, RandomStreamsReplayForTheSameSeed) {
  auto draw = [](platform::RandomGenerator& g) {
    std::vector<int> v;
    for (int i = 0; i < 8; ++i) v.push_back(g.Range(0, 1000));
    return v;
  };
  const auto first = draw(Engine().Rng().Stream("deal"));
  // The match below holds only if the fixture's engine was seeded with 12345 too. The stream's
  // name counts as well, since "other" gives different numbers from the same seed.
  platform::RandomService same(12345);
  EXPECT_EQ(draw(same.Stream("deal")), first);
  EXPECT_NE(draw(same.Stream("other")), first);
  platform::RandomGenerator g(1);
  for (int i = 0; i < 1000; ++i) {
    // The lower bound can come up and the upper cannot: -3 to 3 here. Equal bounds give that
    // number back.
    const int v = g.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    const float f = g.Value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
  EXPECT_EQ(g.Range(5, 5), 5);
}

}  // namespace
