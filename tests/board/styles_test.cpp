// Tile styles: material preparation with the atlas arithmetic, colours, sprites and the special
// styles' two-material lists; the style set; the tile sounds; reading all of it from JSON.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/GemTileInfo.h"
#include "board/TileAudioClips.h"
#include "board/TileColoredStyle.h"
#include "board/TileImagedStyle.h"
#include "board/TileStyleSet.h"
#include "board/TileTemplates.h"
#include "board/TimeTileInfo.h"
#include "board/WildTileInfo.h"
#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"

namespace Velonti::Mosaro {
namespace {

using platform::AudioClip;
using platform::Color;
using platform::MaterialPtr;

// The tests put styles into the content store, in memory through Adopt or as JSON through
// WriteContent, and then ask them for materials, templates or sounds. Materials are compared by
// shader, texture, offset and scale. Sounds are judged from the audio history, which grows with
// each clip played through the one AudioSource that Source() gives, so a test that plays in rounds
// has to clear it between them.
class StylesTest : public testsupport::EngineTest {
 protected:
  // Styles name their templates by path, and the number of materials they prepare follows from the
  // template's slots, so the templates must be registered before a test body asks for any.
  StylesTest() { RegisterTileTemplates(Engine().Content()); }

  // T needs a default constructor. The store takes ownership through the unique_ptr, so tests keep
  // only the reference. The cast down is unchecked, but it fits because the object was made as a T
  // in the same expression.
  template <typename T>
  T& Adopt(const std::string& path) {
    return static_cast<T&>(Engine().Content().Adopt(path, std::make_unique<T>()));
  }

  // The clip names played so far.
  std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (const auto& sound : Engine().Audio().History()) names.push_back(sound.clip);
    return names;
  }

  // Made on first use, so tests that play nothing get no Speaker object, and later calls in the
  // same test return the same source.
  platform::AudioSource& Source() {
    if (!source) source = &World().CreateObject("Speaker").AddComponent<platform::AudioSource>();
    return *source;
  }

  // Names each clip by prefix and index, so a history entry tells both the list and the position:
  // Clips("m", 3) gives m0, m1 and m2. A count of 0 gives an empty list.
  static std::vector<ClipReference> Clips(const std::string& prefix, int count) {
    std::vector<ClipReference> list;
    for (int i = 0; i < count; ++i) list.emplace_back(std::make_shared<AudioClip>(prefix + std::to_string(i)));
    return list;
  }

  // Not owned here: the component belongs to the Speaker object in the world. Null until the first
  // call of Source().
  platform::AudioSource* source = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Atlas faces and prepared materials.

TEST_F(StylesTest, LegacyAtlasMaterialsCutEachFaceInSinglePrecision) {
  auto& style = Adopt<TileImagedStyle>("styles/imaged");
  auto texture = std::make_shared<platform::Texture>("atlas", 1024, 896);
  style.tileTexture.Set(texture);
  // A style with an atlas texture and no type sprites counts as legacy, which is the path that
  // cuts faces by index.
  ASSERT_TRUE(style.Legacy());

  const std::vector<MaterialPtr> materials = style.GetStyleMaterials(World());
  // The atlas is 8 columns by 7 rows, and a material is made for each of the 56 cells whether or
  // not a tile uses it.
  ASSERT_EQ(materials.size(), 56u);
  for (const auto& m : materials) {
    EXPECT_EQ(m->Shader(), "Custom/BloomedDiffuse");
    EXPECT_EQ(m->GetTexture("_MainTex"), texture);
    // Compared exactly, not within a tolerance: the scale is 1/8 across and minus 1/7 down, as
    // floats. Computing it in double precision or in another order could change the last bit and
    // fail here.
    EXPECT_EQ(m->GetTextureScale("_MainTex"), glm::vec2(0.125f, -0.14285715f));
  }
  // Face 9: second column, second row.
  EXPECT_EQ(materials[9]->GetTextureOffset("_MainTex"), glm::vec2(0.125f, 0.8571f - 0.14285715f));
  // The negative vertical scale makes the rows run downwards from 0.8571. Row r starts at r times
  // -0.14285715 plus 0.8571, so face 0 gets 0.8571 itself and no step is added.
  EXPECT_EQ(materials[0]->GetTextureOffset("_MainTex"), glm::vec2(0.0f, 0.8571f));
  // Face 55: last column of the seventh row.
  EXPECT_EQ(materials[55]->GetTextureOffset("_MainTex"), glm::vec2(0.875f, 6.0f * -0.14285715f + 0.8571f));
  // Every material is new: preparing twice gives other objects.
  EXPECT_NE(style.GetStyleMaterials(World())[9], materials[9]);
}

// The slot count comes from the template, not from the style, so the same three colours give six
// materials on a two-slot template and three on a one-slot template.
TEST_F(StylesTest, ColourStylePreparesOneMaterialPerSlotAndColourGroupedByFace) {
  auto& style = Adopt<TileColoredStyle>("styles/colours");
  style.templatePath = "Tiles/TileImaged";  // two material slots
  style.Colors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};

  const auto materials = style.GetStyleMaterials(World());
  ASSERT_EQ(materials.size(), 6u);
  for (size_t i = 0; i < materials.size(); ++i) {
    EXPECT_EQ(materials[i]->Shader(), "Custom/BloomedDiffuse");
    // The slots of one colour lie next to each other: entries 0 and 1 have colour 0, and entries 4
    // and 5 have colour 2. Code that indexes this list must multiply the face by the slot count
    // first.
    EXPECT_EQ(materials[i]->GetColor("_Color"), style.Colors[i / 2]) << "entry " << i;
  }
  // Both have the same colour, yet they are separate objects, so a change to one slot's material
  // does not show in the other.
  EXPECT_NE(materials[0], materials[1]);

  // The colour tile template has a single slot.
  style.templatePath = "Tiles/TileColored";
  // The template is looked up again on each call, so changing the path on a style already in use
  // takes effect at the next preparation.
  EXPECT_EQ(style.GetStyleMaterials(World()).size(), 3u);
}

// The list is flat: the sprites of face 0 come first, then those of face 1. With two sprites and
// one sprite, entries 0 and 1 belong to face 0 and entry 2 to face 1.
TEST_F(StylesTest, SpriteStylePreparesOneMaterialPerSpriteCutByItsRectangle) {
  auto& style = Adopt<TileImagedStyle>("styles/sprites");
  auto sheet = std::make_shared<platform::Texture>("sheet", 256, 128);
  TileSprites face0;
  face0.Sprites = {{sheet, {0, 0}, {64, 32}}, {sheet, {64, 32}, {64, 32}}};
  TileSprites face1;
  face1.Sprites = {{sheet, {128, 96}, {128, 32}}};
  style.typeSprites = {face0, face1};
  // Filling typeSprites is enough to leave the atlas path.
  ASSERT_FALSE(style.Legacy());

  const auto materials = style.GetStyleMaterials(World());
  ASSERT_EQ(materials.size(), 3u);
  EXPECT_EQ(materials[1]->GetTexture("_MainTex"), sheet);
  // Offset and scale are the rectangle's position and size divided by the texture's size: 64/256
  // and 32/128 both give 0.25. Unlike the atlas cuts, the vertical scale is positive.
  EXPECT_EQ(materials[1]->GetTextureOffset("_MainTex"), glm::vec2(0.25f, 0.25f));
  EXPECT_EQ(materials[1]->GetTextureScale("_MainTex"), glm::vec2(0.25f, 0.25f));
  // From the rectangle at 128, 96 with size 128 by 32: 128/256 is 0.5, 96/128 is 0.75 and 32/128
  // is 0.25.
  EXPECT_EQ(materials[2]->GetTextureOffset("_MainTex"), glm::vec2(0.5f, 0.75f));
  EXPECT_EQ(materials[2]->GetTextureScale("_MainTex"), glm::vec2(0.5f, 0.25f));
}

// The expected cuts of one special style, in the order of the prepared list: offset0 and scale0
// belong to entry 0, offset1 and scale1 to entry 1. The name only labels failures.
struct SpecialCut {
  const char* style;
  glm::vec2 offset0, scale0, offset1, scale1;
};

// Unlike the plain picture style, which sets its own shader, these styles keep the shader and
// colour of the template's material and change only the texture and its cut.
TEST_F(StylesTest, SpecialLegacyStylesCopyTheTemplateMaterialWithTheirTwoCuts) {
  auto texture = std::make_shared<platform::Texture>("specials", 512, 512);
  // A template whose renderer carries a material of its own, to see that it is copied.
  auto templateMaterial = std::make_shared<platform::Material>("Special/Shader");
  templateMaterial->SetColor("_Color", Color(0.5f, 0.25f, 1.0f, 1.0f));
  // Both slots share one material object, so a style that wrote to the template's material instead
  // of a copy would overwrite its first cut with the second and also alter the original.
  Engine().Content().RegisterBuilder("Test/Special", [templateMaterial](platform::SceneObject& root, const nlohmann::json&) {
    auto& renderer = root.AddComponent<platform::MeshRenderer>();
    renderer.SetSlotCount(2);
    renderer.SetSharedMaterials({templateMaterial, templateMaterial});
  });

  TimeTileInfo& time = Adopt<TimeTileInfo>("styles/time");
  WildTileInfo& wild = Adopt<WildTileInfo>("styles/wild");
  GemTileInfo& gem = Adopt<GemTileInfo>("styles/gem");
  const std::vector<std::pair<TileImagedStyle*, SpecialCut>> cases = {
      {&time, {"time", {0.125f, 0.859f}, {0.125f, 0.15f}, {0.25f, 0.86f}, {0.125f, 0.1428f}}},
      {&wild, {"wild", {0.375f, 0.86f}, {0.125f, -0.1428571f}, {0.5f, 0.875f}, {0.125f, 0.125f}}},
      {&gem, {"gem", {0.625f, 0.86f}, {0.125f, 0.1428f}, {0.75f, 0.875f}, {0.125f, 0.125f}}},
  };
  for (const auto& [style, cut] : cases) {
    SCOPED_TRACE(cut.style);
    // The path is set before the materials are asked for, because the template's renderer supplies
    // the material to copy.
    style->templatePath = "Test/Special";
    style->tileTexture.Set(texture);
    const auto materials = style->GetStyleMaterials(World());
    ASSERT_EQ(materials.size(), 2u);
    for (const auto& m : materials) {
      EXPECT_NE(m, templateMaterial);
      EXPECT_EQ(m->Shader(), "Special/Shader");
      EXPECT_EQ(m->GetColor("_Color"), templateMaterial->GetColor("_Color"));
      EXPECT_EQ(m->GetTexture("_MainTex"), texture);
    }
    // The cuts are fixed numbers for each style and do not follow the 8 by 7 grid formula. The
    // sign of the vertical scale differs too: only the first cut of wild is negative.
    EXPECT_EQ(materials[0]->GetTextureOffset("_MainTex"), cut.offset0);
    EXPECT_EQ(materials[0]->GetTextureScale("_MainTex"), cut.scale0);
    EXPECT_EQ(materials[1]->GetTextureOffset("_MainTex"), cut.offset1);
    EXPECT_EQ(materials[1]->GetTextureScale("_MainTex"), cut.scale1);
  }
  EXPECT_FALSE(templateMaterial->HasTexture("_MainTex")) << "the template's own material must stay as it was";
  // The probing copies of the template are gone.
  EXPECT_EQ(World().Find("TemplateProbe"), nullptr);

  // With type sprites a special style prepares its materials as any picture style.
  TileSprites face;
  face.Sprites = {{texture, {0, 0}, {128, 128}}};
  time.typeSprites = {face};
  // The atlas texture is still set, but the sprites win: one sprite gives one material instead of
  // the fixed pair.
  EXPECT_EQ(time.GetStyleMaterials(World()).size(), 1u);
}

// The order of precedence matters when both are filled in: a template set directly hides the path,
// and the path is used only while template_ is null.
TEST_F(StylesTest, TemplateComesFromTheTemplateThenThePathThenNothing) {
  TileStyle style;
  EXPECT_EQ(style.templatePath, "Tiles/TileImaged");
  const platform::ObjectTemplate* imaged = Engine().Content().LoadTemplate("Tiles/TileImaged");
  ASSERT_NE(imaged, nullptr);
  EXPECT_EQ(style.Template(), imaged);

  style.templatePath = "Tiles/TileColored";
  EXPECT_EQ(style.Template(), Engine().Content().LoadTemplate("Tiles/TileColored"));

  const platform::ObjectTemplate* gem = Engine().Content().LoadTemplate("Tiles/GemTile");
  style.template_.Set(gem);
  EXPECT_EQ(style.Template(), gem);

  style.template_.Set(nullptr);
  style.templatePath.clear();
  // With neither source the result is null, so callers have to check it before they build an
  // object.
  EXPECT_EQ(style.Template(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The style set.

TEST_F(StylesTest, GetStyleByIdSharesTheMainStyleAndKeepsTheLastId) {
  // There is one style object for all ids. Asking for id 11 after id 4 also changes what the
  // holder of the first pointer sees, so a caller must use TargetID before the next request.
  auto& set = Adopt<TileStyleSet>("styles/set");
  auto& main = Adopt<TileImagedStyle>("styles/main");
  set.MainStyle.Set(&main);

  TileStyle* first = set.GetStyleById(4);
  TileStyle* second = set.GetStyleById(11);
  EXPECT_EQ(first, &main);
  EXPECT_EQ(second, &main);
  EXPECT_EQ(main.TargetID, 11);
}

// Simple tiles and gem replacement tiles get null here, although the set has all three special
// styles filled in. The caller has to find their style elsewhere.
TEST_F(StylesTest, GetSpecialTileInfoGivesTheStyleOfEachSpecialKindOnly) {
  auto& set = Adopt<TileStyleSet>("styles/set");
  auto& time = Adopt<TimeTileInfo>("styles/time");
  auto& wild = Adopt<WildTileInfo>("styles/wild");
  auto& gem = Adopt<GemTileInfo>("styles/gem");
  set.SpecialTimeTileInfo.Set(&time);
  set.SpecialWildTileInfo.Set(&wild);
  set.SpecialGemTileInfo.Set(&gem);

  EXPECT_EQ(set.GetSpecialTileInfo(TileType::SpecialTime), &time);
  EXPECT_EQ(set.GetSpecialTileInfo(TileType::SpecialWild), &wild);
  EXPECT_EQ(set.GetSpecialTileInfo(TileType::SpecialGem), &gem);
  EXPECT_EQ(set.GetSpecialTileInfo(TileType::Simple), nullptr);
  EXPECT_EQ(set.GetSpecialTileInfo(TileType::SpecialGemReplaced), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Tile sounds.

struct MatchSoundCase {
  // Length of the MatchClips list for this case; the clips are named m0 to m(clipCount - 1).
  int clipCount;
  // The number given to PlayMatchSound; negative values are allowed and count as the first clip.
  int chain;
  std::vector<std::string> played;  // "f" stands for one of the ForeverClips
};

// A chain below the list's length plays the clip of that index. From there on the index is 36 +
// chain mod 3, limited to the last clip: with 40 clips, chain 41 gives 36 + 2 = 38, while with 37
// clips chain 50 gives 38, which is cut to 36. A forever clip joins in once the chain is greater
// than the list's length, so 41 has one and 40 does not.
TEST_F(StylesTest, MatchSoundFollowsTheChainAndCyclesLongChains) {
  const std::vector<MatchSoundCase> cases = {
      {40, 0, {"m0"}},
      {40, 36, {"m36"}},
      {40, 39, {"m39"}},
      {40, 40, {"m37"}},
      {40, 41, {"m38", "f"}},
      {40, 42, {"m36", "f"}},
      {40, 100, {"m37", "f"}},  // 36 + 100 mod 3
      {40, -3, {"m0"}},
      // Lists too short to cycle from index 36 on stay on their last clip.
      {37, 37, {"m36"}},
      {37, 50, {"m36", "f"}},
      {5, 5, {"m4"}},
      {5, 9, {"m4", "f"}},
      {1, 3, {"m0", "f"}},
      {0, 0, {}},
  };
  TileAudioClips clips;
  clips.ForeverClips = Clips("f", 2);
  for (const auto& c : cases) {
    SCOPED_TRACE("m=" + std::to_string(c.clipCount) + " n=" + std::to_string(c.chain));
    clips.MatchClips = Clips("m", c.clipCount);
    // The history is shared by all cases, so without this the clips of earlier cases would be
    // counted again.
    Engine().Audio().ClearHistory();
    clips.PlayMatchSound(c.chain, &Source());
    std::vector<std::string> played = Played();
    // Which forever clip plays is drawn at random, so both names are reduced to one before
    // comparing.
    for (auto& name : played) {
      if (name == "f0" || name == "f1") name = "f";
    }
    EXPECT_EQ(played, c.played);
    for (const auto& sound : Engine().Audio().History()) EXPECT_FLOAT_EQ(sound.volume, 1.0f);
  }
}

// Checks the direct range index by index. Chain 39 marks the border: the cycling rule would give
// m36 for it, so the list must be used up before cycling starts.
TEST_F(StylesTest, EveryChainOfForty) {
  TileAudioClips clips;
  clips.MatchClips = Clips("m", 40);
  for (int chain = 0; chain < 40; ++chain) {
    Engine().Audio().ClearHistory();
    clips.PlayMatchSound(chain, &Source());
    EXPECT_EQ(Played(), std::vector<std::string>{"m" + std::to_string(chain)});
  }
}

TEST_F(StylesTest, SelectImpactAndGemSoundsPlayAtTheirVolumes) {
  TileAudioClips clips;
  clips.SelectClip.Set(std::make_shared<AudioClip>("select"));
  clips.ImpactClips = Clips("impact", 3);
  clips.GemModeTileMatchClip = Clips("gem", 2);

  clips.PlaySelectSound(&Source());
  // The clip is drawn at random. With three clips, 30 even draws miss one of them only about once
  // in 60,000 runs.
  for (int i = 0; i < 30; ++i) clips.PlayImpactSound(&Source());
  clips.PlayGemModeMatchSound(&Source());
  const auto& history = Engine().Audio().History();
  // One select sound, 30 impacts and one gem sound, in that order; the fixed indices below rely on
  // it.
  ASSERT_EQ(history.size(), 32u);
  EXPECT_EQ(history[0].clip, "select");
  EXPECT_FLOAT_EQ(history[0].volume, 0.3f);
  std::set<std::string> impacts;
  for (size_t i = 1; i <= 30; ++i) {
    EXPECT_FLOAT_EQ(history[i].volume, 0.1f);
    impacts.insert(history[i].clip);
  }
  EXPECT_EQ(impacts, (std::set<std::string>{"impact0", "impact1", "impact2"})) << "drawn from the whole list";
  EXPECT_EQ(history[31].clip.substr(0, 3), "gem");
  EXPECT_FLOAT_EQ(history[31].volume, 1.0f);

  // Nothing to play or nowhere to play it: silence.
  TileAudioClips empty;
  // Clears the 32 sounds from above, so that the final check sees only the calls that should stay
  // silent.
  Engine().Audio().ClearHistory();
  empty.PlaySelectSound(&Source());
  empty.PlayImpactSound(&Source());
  empty.PlayMatchSound(3, &Source());
  // This list does have a select clip, so only the null source can keep it quiet.
  clips.PlaySelectSound(nullptr);
  EXPECT_TRUE(Played().empty());
}

// ---------------------------------------------------------------------------------------------
// Reading styles from JSON.

TEST_F(StylesTest, StyleSetAndItsReferencesAreReadFromJsonAndResolvedWhenNeeded) {
  // The set is written before the files it refers to. That works because a reference holds a path
  // until Get() is called, as the check of Path() shows.
  WriteContent("styles/Classic.json", R"({
    "type": "TileStyleSet",
    "MainStyle": "styles/Colours",
    "SpecialTimeTileInfo": "styles/Time",
    "SpecialGemTileInfo": "styles/Gem",
    "Particles": "Tiles/TileColored",
    "AudioClips": "styles/Sounds"
  })");
  // Mixes valid forms with a colour name and a list that is too short, to show that one bad entry
  // does not spoil the rest.
  WriteContent("styles/Colours.json", R"({
    "type": "TileColoredStyle", "ScoreCost": 25, "TargetID": 3,
    "Colors": [[1, 0, 0], [0, 1, 0, 0.5], "#0000FF", "#FF000080", "red", [1, 2]]
  })");
  // typeSprites takes two forms for a face: an object with a Sprites list, or the bare list
  // itself. Both appear here and must give the same kind of entry.
  WriteContent("styles/Time.json", R"({
    "type": "TimeTileInfo", "BonusTime": 30, "ReplaceUVs": true, "tileTexturePath": "textures/specials",
    "typeSprites": [{"Sprites": [{"texture": "textures/sheet", "rect": [64, 32, 64, 32]}]},
                    [{"texture": "textures/sheet", "rect": [0, 0, 128, 128]}]]
  })");
  WriteContent("styles/Gem.json", R"({"type": "GemTileInfo", "GemReplacementTileStyle": "styles/GemReplacement"})");
  WriteContent("styles/GemReplacement.json", R"({"type": "GemReplacementTileStyle", "ScoreCost": 5})");
  WriteContent("styles/Sounds.json", R"({
    "type": "TileAudioClips", "SelectClip": "sounds/select", "BlockedClip": "sounds/missing",
    "MatchClips": ["sounds/select", 7]
  })");
  // The size in this header matters: the offsets and scales checked below are the rectangles
  // divided by 256 and 128.
  WriteContent("textures/sheet.png", testsupport::PngHeader(256, 128));
  WriteContent("sounds/select.wav", "RIFF");

  auto* set = Engine().Content().Load<TileStyleSet>("styles/Classic");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->MainStyle.Path(), "styles/Colours");

  auto* colours = dynamic_cast<TileColoredStyle*>(set->MainStyle.Get());
  ASSERT_NE(colours, nullptr) << "a reference to a TileStyle finds the subclass named by the file";
  EXPECT_EQ(colours->ScoreCost, 25);
  EXPECT_EQ(colours->TargetID, 3);
  EXPECT_EQ(colours->templatePath, "Tiles/TileColored");
  // Tiles pick colours by index, so dropping a bad entry would shift every colour after it to
  // another id.
  ASSERT_EQ(colours->Colors.size(), 6u) << "malformed colours keep their place";
  EXPECT_EQ(colours->Colors[0], Color(1, 0, 0, 1));
  EXPECT_EQ(colours->Colors[1], Color(0, 1, 0, 0.5f));
  EXPECT_EQ(colours->Colors[2], Color(0, 0, 1, 1));
  // The last two hex digits are alpha: 80 is 128, divided by 255.
  EXPECT_EQ(colours->Colors[3], Color(1, 0, 0, 128.0f / 255.0f));
  // A colour that cannot be read becomes opaque white, with a warning that quotes the text.
  EXPECT_EQ(colours->Colors[4], Color(1.0f));
  EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "\"red\""));

  auto* time = dynamic_cast<TimeTileInfo*>(set->GetSpecialTileInfo(TileType::SpecialTime));
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->BonusTime, 30);
  EXPECT_TRUE(time->ReplaceUVs);
  EXPECT_EQ(time->tileTexturePath, "textures/specials");
  ASSERT_EQ(time->typeSprites.size(), 2u);
  EXPECT_FALSE(time->Legacy());
  const auto materials = time->GetStyleMaterials(World());
  ASSERT_EQ(materials.size(), 2u);
  ASSERT_NE(materials[0]->GetTexture("_MainTex"), nullptr) << "sprite textures are loaded when materials are made";
  EXPECT_EQ(materials[0]->GetTexture("_MainTex")->Width(), 256);
  EXPECT_EQ(materials[0]->GetTextureOffset("_MainTex"), glm::vec2(0.25f, 0.25f));
  // The second face was given as a bare list: 128/256 is 0.5 and 128/128 is 1.
  EXPECT_EQ(materials[1]->GetTextureScale("_MainTex"), glm::vec2(0.5f, 1.0f));

  auto* gem = set->SpecialGemTileInfo.Get();
  ASSERT_NE(gem, nullptr);
  ASSERT_NE(gem->GemReplacementTileStyle.Get(), nullptr);
  EXPECT_EQ(gem->GemReplacementTileStyle.Get()->ScoreCost, 5);
  // The file has no entry for the wild style, so the reference stays empty and gives null rather
  // than an error.
  EXPECT_EQ(set->SpecialWildTileInfo.Get(), nullptr);
  EXPECT_EQ(set->Particles.Get(), Engine().Content().LoadTemplate("Tiles/TileColored"));

  auto* sounds = set->AudioClips.Get();
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(sounds->MatchClips.size(), 1u) << "entries that are not paths are left out";
  sounds->PlaySelectSound(&Source());
  EXPECT_EQ(Played(), std::vector<std::string>{"select"});
  // A clip that is not there is logged once and plays nothing.
  ASSERT_EQ(sounds->BlockedClip.Get(), nullptr);
  // The second Get() is the point: the failed load must be remembered, or each attempt to play the
  // clip would add another log line.
  EXPECT_EQ(sounds->BlockedClip.Get(), nullptr);
  EXPECT_EQ(log.Count("sounds/missing"), 1u);
}

// A list needs three or four numbers, and a missing alpha becomes 1. A string needs the hash sign
// and six or eight hex digits in either case. Anything else gives no value rather than a default,
// so the caller chooses what to put in its place.
TEST_F(StylesTest, ColoursParseFromListsAndHexStrings) {
  struct Case {
    nlohmann::json value;
    std::optional<Color> color;
  };
  const std::vector<Case> cases = {
      {nlohmann::json::array({0.5, 0.25, 1}), Color(0.5f, 0.25f, 1.0f, 1.0f)},
      {nlohmann::json::array({0, 0, 0, 0}), Color(0.0f)},
      {"#FFFFFF", Color(1.0f)},
      {"#ff8000", Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f)},
      {"#00000000", Color(0.0f)},
      {"#FFF", std::nullopt},
      {"FFFFFF", std::nullopt},
      {"#GG0000", std::nullopt},
      {nlohmann::json::array({1, "x", 0}), std::nullopt},
      {nlohmann::json::array({1, 1}), std::nullopt},
      {7, std::nullopt},
  };
  for (const auto& c : cases) {
    // Comparing optionals covers both outcomes at once: an unexpected value and a missing one fail
    // alike, and the JSON text names the case.
    EXPECT_EQ(TileColoredStyle::ParseColor(c.value), c.color) << c.value.dump();
  }
}

}  // namespace
}  // namespace Velonti::Mosaro
