// The game's own content, as built: every configuration asset loads without an error, names
// resources that exist, and every level of every catalogue can be built.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "board/AssetReference.h"
#include "modes/backdrops/EnvironmentTemplates.h"
#include "board/GemReplacementTile.h"
#include "board/GemTileInfo.h"
#include "board/TileAudioClips.h"
#include "board/TileStyleSet.h"
#include "board/TileTemplates.h"
#include "board/TilesBuilder.h"
#include "board/TilesGroup.h"
#include "board/Xml/LevelInfoParser.h"
#include "challenges/ChallengeAssetTypes.h"
#include "core/ObjectPooler.h"
#include "modes/BasicGameModeInfo.h"
#include "modes/CommonAudioClips.h"
#include "modes/DashGameModeInfo.h"
#include "modes/GameModesAudioClips.h"
#include "modes/ModeAssetTypes.h"
#include "services/Consent/ConsentLinks.h"
#include "services/SocialServices/SocialServicesConfig.h"
#include "modes/OriginsCollection.h"
#include "modes/OriginsCollectionSet.h"
#include "modes/OriginsGameModeInfo.h"
#include "modes/RelaxationGameModeInfo.h"
#include "modes/TutorialGameModeInfo.h"
#include "platform/anim/AnimatorAsset.h"
#include "platform/base/LogCapture.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Engine.h"
#include "platform/widgets/WidgetLayout.h"
#include "services/Localization/LocalizationFileSystem.h"
#include "ui/UIReferencesHolder.h"
#include "ui/ViewComponents.h"
#include "services/Quality/QualityConfigurationManager.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace Velonti::Mosaro;

// The tutorial's lessons, in playing order.
const std::vector<std::string> kLessons = {"01_Learn_to_Match", "02_Learn_To_Keyboard_Rotate", "03_Learn_Free_Tiles",
                                           "04_Practice_Free_Tiles", "05_Learn_Speed_Bonus"};

// Resource path of a file under the content folder: relative, '/', without its extension.
std::string ResourcePath(const fs::path& file) {
  // For example, Levels/Endless.xml below the content folder becomes "Levels/Endless", the form in
  // which assets name each other. Only the last extension is removed.
  fs::path relative = fs::relative(file, contenttest::ContentDir());
  relative.replace_extension();
  return relative.generic_string();
}

// Every JSON configuration asset of the built content (files with a "type").
std::vector<std::pair<std::string, nlohmann::json>> JsonAssets() {
  // The files are read straight from disk, not through the engine, so the list does not depend on
  // which asset types are registered. Parsing is told not to throw: text that is not valid JSON
  // gives a discarded value, which is not an object and so is not listed.
  std::vector<std::pair<std::string, nlohmann::json>> assets;
  for (const auto& entry : fs::recursive_directory_iterator(contenttest::ContentDir())) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    nlohmann::json data = nlohmann::json::parse(contenttest::ReadFile(entry.path()), nullptr, false);
    if (data.is_object() && data.contains("type")) assets.emplace_back(ResourcePath(entry.path()), std::move(data));
  }
  // Directory iteration has no fixed order; sorting by path makes the tests visit the assets, and
  // report failures, in the same order on every run.
  std::sort(assets.begin(), assets.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return assets;
}

// The game's engine on the built content folder, with the game's asset types.
class GameContentTest : public ::testing::Test {
 protected:
  // Every asset type has to be registered before a test loads an asset of that type. A new kind of
  // configuration asset needs its registration here: AssetsOf() passes over types the engine does
  // not know, and the loading test expects each listed file to load.
  GameContentTest() {
    engine_ = contenttest::MakeContentEngine(data_.Path());
    // The engine's own content kinds (animation graphs, particle effects), then the game's.
    platform::RegisterAnimationAssetTypes(Content());
    platform::RegisterParticleSystemBuilder(Content());
    RegisterTileTemplates(Content());
    RegisterEnvironmentTemplates(Content());
    RegisterBoardAssetTypes(Content());
    RegisterModeAssetTypes(Content());
    Localization::RegisterLocalizationAssetTypes(Content());
    RegisterQualityAssetTypes(Content());
    SocialServices::RegisterSocialServicesAssetTypes(Content());
    RegisterChallengeAssetTypes(Content());
    RegisterConsentAssetTypes(Content());
    // Interface layouts and the dialogs' templates holder.
    platform::RegisterWidgetLayoutBuilder(Content());
    UI::RegisterViewComponents();
    UI::RegisterUIAssetTypes(Content());
  }
  // Ends the engine while the temporary folder and the log capture still exist. The order in which
  // the members are declared gives the same result, and must be kept if this line goes.
  ~GameContentTest() override { engine_.reset(); }

  platform::Resources& Content() { return engine_->Content(); }
  platform::SceneGraph& World() { return engine_->World(); }

  // Picks the error lines out of the captured log; warnings and lower levels do not count. Tests
  // compare the result with an empty list instead of asking whether it is empty, so that a failure
  // prints the messages themselves.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const auto& line : log.Lines()) {
      if (line.level == platform::log::Level::Error) errors.push_back(line.text);
    }
    return errors;
  }

  // Finds assets by their C++ class, not by the "type" text: the cast also accepts classes derived
  // from T, so asking for BasicGameModeInfo returns every mode. Assets that fail to load are left
  // out here, and it is the loading test that reports them. The folder is scanned again on each
  // call, and the pointers are not owned by the caller.
  template <typename T>
  std::vector<std::pair<std::string, T*>> AssetsOf() {
    std::vector<std::pair<std::string, T*>> out;
    for (const auto& [path, data] : JsonAssets()) {
      const std::string type = data.value("type", std::string());
      if (!Content().HasAssetType(type)) continue;
      if (auto* asset = dynamic_cast<T*>(Content().LoadAsset(path))) out.emplace_back(path, asset);
    }
    return out;
  }

  // The catalogue at a resource path, parsed (an empty one, and a failure, when it does not parse).
  Xml::LevelsInfo Catalogue(const std::string& path) {
    const auto text = Content().LoadText(path);
    if (!text) {
      ADD_FAILURE() << "no catalogue " << path;
      return {};
    }
    // The parser reports bad XML by throwing. Turning that into a recorded failure lets the
    // calling test go on with an empty catalogue, so one broken file does not hide problems in the
    // others.
    try {
      return Xml::LevelInfoParser::ParseLevelsInfo(*text);
    } catch (const std::exception& e) {
      ADD_FAILURE() << path << ": " << e.what();
      return {};
    }
  }

  // Declared first, so it is constructed before the engine is made and destroyed after it.
  platform::log::LogCapture log;

 private:
  testsupport::TempDir data_;
  std::unique_ptr<platform::Engine> engine_;
};

TEST_F(GameContentTest, EveryConfigurationAssetLoadsWithoutAnError) {
  const auto assets = JsonAssets();
  ASSERT_FALSE(assets.empty()) << "no content at " << contenttest::ContentDir();
  for (const auto& [path, data] : assets) {
    // Object templates share the "type" convention with configuration assets but are loaded
    // through a call of their own, so they are told apart before LoadAsset is tried.
    if (data["type"] == "ObjectTemplate") {
      EXPECT_NE(Content().LoadTemplate(path), nullptr) << path << " (an object template) does not load";
      continue;
    }
    const platform::ConfigAsset* asset = Content().LoadAsset(path);
    EXPECT_NE(asset, nullptr) << path << " (type " << data["type"] << ") does not load";
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The games service's identifiers: one entry per achievement and leaderboard, each with an
// identifier for both phone stores and the desktop, none shared, and a goal for every
// incremental achievement.
TEST_F(GameContentTest, EveryAchievementAndLeaderboardHasItsIdentifiers) {
  // The result is null both when the asset is missing and when it is of another class, so the one
  // assertion below covers both cases.
  const auto* config = dynamic_cast<const SocialServices::SocialServicesConfig*>(Content().LoadAsset("SocialServicesConfig"));
  ASSERT_NE(config, nullptr);
  ASSERT_EQ(config->Achievements.size(), 23u);
  ASSERT_EQ(config->Leaderboards.size(), 3u);
  // Shared by the achievements and the leaderboards, so an identifier may not repeat between
  // platforms, between entries or between the two lists: 23 achievements and 3 leaderboards with
  // three identifiers each make 78 different strings.
  std::set<std::string> seen;
  for (size_t i = 0; i < config->Achievements.size(); ++i) {
    const auto& entry = config->Achievements[i];
    // An entry's position must equal its enum value. Together with the size checked above, this
    // means that values 0 to 22 each appear exactly once, so a new achievement has to be added at
    // the place its enum value gives.
    EXPECT_EQ(static_cast<size_t>(entry.Achievement), i);
    for (const std::string* id : {&entry.AndroidID, &entry.IosID, &entry.DesktopID}) {
      EXPECT_FALSE(id->empty()) << ToString(entry.Achievement);
      EXPECT_TRUE(seen.insert(*id).second) << *id << " is used twice";
    }
  }
  for (auto incremental : {SocialServices::MosaroAchievements::Tranquility, SocialServices::MosaroAchievements::TimeTileTiger,
                           SocialServices::MosaroAchievements::GoForTheBronze, SocialServices::MosaroAchievements::GoForTheSilver,
                           SocialServices::MosaroAchievements::GoForTheGold}) {
    EXPECT_GT(config->Find(incremental)->GoalInSteps, 0) << ToString(incremental);
  }
  for (size_t i = 0; i < config->Leaderboards.size(); ++i) {
    const auto& entry = config->Leaderboards[i];
    EXPECT_EQ(static_cast<size_t>(entry.Leaderboar), i);
    for (const std::string* id : {&entry.AndroidID, &entry.IosID, &entry.DesktopID}) {
      EXPECT_FALSE(id->empty());
      EXPECT_TRUE(seen.insert(*id).second) << *id << " is used twice";
    }
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Every string of an asset that names a resource finds it, as the kind its folder holds:
// sounds are WAV clips, textures PNG pictures, levels XML catalogues, tiles templates, and
// everything else another configuration asset that loads.
TEST_F(GameContentTest, EveryReferencedPathResolves) {
  // Keys whose strings are names or ids, not resource paths. A new plain text field in an asset
  // has to be added here; otherwise its value is looked up as a resource and the test fails.
  const std::set<std::string> notPaths = {"type", "Name", "NameLocolizationKey", "LevelIds"};
  for (const auto& [path, data] : JsonAssets()) {
    // Object templates and animation graphs hold settings of their own, not references.
    if (data["type"] == "ObjectTemplate" || data["type"] == "AnimatorAsset") continue;
    // Looks at strings held directly by a key and at strings standing directly in an array, so a
    // list of clips is checked item by item.
    for (const auto& [key, value] : data.items()) {
      if (notPaths.contains(key)) continue;
      std::vector<std::string> targets;
      if (value.is_string()) targets.push_back(value.get<std::string>());
      if (value.is_array()) {
        for (const auto& item : value) {
          if (item.is_string()) targets.push_back(item.get<std::string>());
        }
      }
      for (const std::string& target : targets) {
        // An empty string counts as a reference left unset, not as a broken one.
        if (target.empty()) continue;
        const std::string where = path + " " + key + " -> " + target;
        if (target.starts_with("sounds/")) {
          // The file must exist with a known sound extension, load as a clip and last longer than
          // zero seconds. The conditions are evaluated in that order, so the length is read only
          // from a clip that loaded.
          const auto file = Content().Locate(target, {".wav", ".ogg"});
          EXPECT_TRUE(file && Content().LoadAudioClip(target) && Content().LoadAudioClip(target)->Length() > 0.0f) << where;
        } else if (target.starts_with("textures/")) {
          EXPECT_NE(Content().LoadTexture(target), nullptr) << where;
        } else if (target.starts_with("Legal/")) {
          // Legal texts are checked as plain files below the content root. Unlike the other
          // targets, which are resource paths without an extension, these must be written with the
          // file's full name.
          EXPECT_TRUE(std::filesystem::is_regular_file(Content().ContentRoot() / target)) << where;
        } else if (target.starts_with("Levels/")) {
          // A catalogue that is missing or does not parse comes back empty, so it fails here as
          // well as inside Catalogue().
          EXPECT_FALSE(Catalogue(target).Levels.empty()) << where;
        } else if (target.starts_with("Tiles/") || target.starts_with("Effects/") || target.starts_with("UI/") ||
                   target.starts_with("Environments/") || key.ends_with("Template")) {
          // A key ending in "Template" marks a template kept outside the usual folders. The
          // target's prefix is tested before the key, so such a key pointing into "textures/"
          // would still be loaded as a texture.
          EXPECT_NE(Content().LoadTemplate(target), nullptr) << where;
        } else {
          EXPECT_NE(Content().LoadAsset(target), nullptr) << where;
        }
      }
    }
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Checks each mode found in the content, whatever its class, then adds the rules for collection
// packs and the tutorial by casting to those classes. The asserts guard pointers that later lines
// read; one that fails ends the whole test, so the remaining modes go unchecked in that run.
TEST_F(GameContentTest, EveryModeHasItsStylesSoundsAndLevels) {
  const auto modes = AssetsOf<BasicGameModeInfo>();
  std::set<std::string> kinds;
  for (const auto& [path, info] : modes) {
    SCOPED_TRACE(path);
    kinds.insert(info->TypeName());
    TileStyleSet* styles = info->LoadStyleSet();
    ASSERT_NE(styles, nullptr);
    EXPECT_NE(styles->MainStyle.Get(), nullptr);
    EXPECT_NE(styles->SpecialTimeTileInfo.Get(), nullptr);
    EXPECT_NE(styles->SpecialWildTileInfo.Get(), nullptr);
    ASSERT_NE(styles->SpecialGemTileInfo.Get(), nullptr);
    EXPECT_NE(styles->SpecialGemTileInfo.Get()->GemReplacementTileStyle.Get(), nullptr);
    ASSERT_NE(styles->AudioClips.Get(), nullptr);
    // More than 37 means at least 38 clips, numbered 0 to 37, so the part that repeats from clip
    // 36 has two clips or more.
    EXPECT_GT(styles->AudioClips.Get()->MatchClips.size(), 37u) << "long chains cycle from clip 36";
    GameModesAudioClips* clips = info->LoadAudioClips();
    ASSERT_NE(clips, nullptr);
    EXPECT_NE(clips->Common.Get(), nullptr);
    EXPECT_TRUE(clips->BackgroundMusic);

    const Xml::LevelsInfo catalogue = Catalogue(info->LevelsSource);
    // The match is exact: a grade of 5 needs a level whose difficulty is 5, and a level of 6 does
    // not stand in for it.
    for (const LevelDifficulty& grade : info->LevelsBalance) {
      const bool found = std::any_of(catalogue.Levels.begin(), catalogue.Levels.end(),
                                     [&](const Xml::Level& level) { return level.Difficulty == grade.MinDifficulty; });
      EXPECT_TRUE(found) << "no level of grade " << grade.MinDifficulty;
    }
    // Collection packs add rules of their own: a running timer, three to five levels found in the
    // catalogue, and three star times.
    if (auto* set = dynamic_cast<OriginsGameModeInfo*>(info)) {
      EXPECT_TRUE(set->TimerEnabled);
      EXPECT_GE(set->LevelIds.size(), 3u);
      EXPECT_LE(set->LevelIds.size(), 5u);
      for (const std::string& id : set->LevelIds) EXPECT_NE(catalogue.GetLevel(id), nullptr) << "no level " << id;
      ASSERT_EQ(set->StarsTimeMatrix.size(), 3u);
      // The star times run from shortest to longest, equal neighbours allowed, so back() below is
      // the longest of them.
      EXPECT_TRUE(std::is_sorted(set->StarsTimeMatrix.begin(), set->StarsTimeMatrix.end()));
      // A start time of 0 means that the clock starts at the full limit. With a limit of 120, a
      // start time of 0 gives 120 and one of 90 gives 90; the longest star time must then be at
      // least 120 or 90. A start above the limit fails.
      const float start = set->StartTime != 0.0f ? set->StartTime : set->TimeLimit;
      EXPECT_GE(set->StarsTimeMatrix.back(), start);
      EXPECT_LE(start, set->TimeLimit);
    }
    if (dynamic_cast<TutorialGameModeInfo*>(info)) {
      for (const std::string& id : kLessons) EXPECT_NE(catalogue.GetLevel(id), nullptr) << "no lesson " << id;
      EXPECT_EQ(info->TimeLimit, 0.0f);
    }
  }
  // The loop above passes when it finds no modes at all, so the kinds it met are checked as well:
  // each of these four classes must have at least one asset.
  EXPECT_TRUE(kinds.contains("TutorialGameModeInfo"));
  EXPECT_TRUE(kinds.contains("OriginsGameModeInfo"));
  EXPECT_TRUE(kinds.contains("DashGameModeInfo"));
  EXPECT_TRUE(kinds.contains("RelaxationGameModeInfo"));
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(GameContentTest, EndlessAndRelaxationReachTheirLevels) {
  auto* endless = Content().Load<DashGameModeInfo>("Modes/Endless");
  ASSERT_NE(endless, nullptr);
  EXPECT_TRUE(endless->TimerEnabled);
  EXPECT_GE(endless->LevelsBalance.size(), 60u);
  // Level numbers beyond the balance are taken by id: a long game finds them.
  const Xml::LevelsInfo levels = Catalogue(endless->LevelsSource);
  // Starts at the first number the balance does not cover: with 60 entries it looks up the ids
  // "61" to "100", and with 100 or more it has nothing left to check. The ids are decimal numbers
  // written without padding.
  for (int n = static_cast<int>(endless->LevelsBalance.size()) + 1; n <= 100; ++n) {
    EXPECT_NE(levels.GetLevel(std::to_string(n)), nullptr) << "no endless level " << n;
  }
  auto* relaxation = Content().Load<RelaxationGameModeInfo>("Modes/Relaxation");
  ASSERT_NE(relaxation, nullptr);
  EXPECT_EQ(relaxation->LevelsCount, 25);
  // The balance needs an entry for each of the mode's levels; extra entries are allowed.
  EXPECT_GE(relaxation->LevelsBalance.size(), static_cast<size_t>(relaxation->LevelsCount));
}

TEST_F(GameContentTest, TheFourCollectionsAndTheirPacks) {
  auto* all = Content().Load<OriginsCollectionSet>("Collections/Collections");
  ASSERT_NE(all, nullptr);
  std::vector<std::string> names;
  for (const auto& reference : all->Collections) {
    const OriginsCollection* collection = reference.Get();
    ASSERT_NE(collection, nullptr);
    names.push_back(collection->Name);
    SCOPED_TRACE(collection->Name);
    EXPECT_GE(collection->OriginsSet.size(), 3u);
    EXPECT_LE(collection->OriginsSet.size(), 4u);
    // Each pack has one picture, so adding a pack to a collection means adding its image too.
    EXPECT_EQ(collection->PackImages.size(), collection->OriginsSet.size());
    EXPECT_TRUE(collection->CollectionImage);
    // Created anew for each collection: packs of one collection may not share a level id, while
    // two collections may use the same id.
    std::set<std::string> ids;
    for (const auto& pack : collection->OriginsSet) {
      const OriginsGameModeInfo* set = pack.Get();
      ASSERT_NE(set, nullptr);
      const Xml::LevelsInfo catalogue = Catalogue(set->LevelsSource);
      for (const std::string& id : set->LevelIds) {
        EXPECT_TRUE(ids.insert(id).second) << id << " is in two packs";
        const Xml::Level* level = catalogue.GetLevel(id);
        ASSERT_NE(level, nullptr);
        // A level counts as timed as soon as one of its tile entries carries the time tile's url.
        // An entry without a url never equals it.
        const bool timed = std::any_of(level->TileImages.Tile.begin(), level->TileImages.Tile.end(),
                                       [](const Xml::TileInfo& tile) { return tile.Url == TilesBuilder::kTimeTileUrl; });
        // Holds in both directions: every level used by the Chrono collection has a time tile, and
        // no level used by another collection has one.
        EXPECT_EQ(timed, collection->Name == "Chrono") << id;
      }
    }
  }
  // The order counts as well as the names, since they were gathered in the order in which the set
  // lists its collections.
  EXPECT_EQ(names, (std::vector<std::string>{"Basics", "Terra", "Chrono", "Aurora"}));
}

// Every level of every catalogue builds, with the real styles, into as many tiles as it lists;
// the collection catalogues as the collection mode builds them (time tiles included).
TEST_F(GameContentTest, EveryLevelBuilds) {
  auto* styles = Content().Load<TileStyleSet>("Styles/CollectionStyleSet");
  ASSERT_NE(styles, nullptr);
  // The one parent for all the boards built below, which is why each board is destroyed before the
  // next is made.
  platform::SceneObject& root = World().CreateObject("TilesRoot");
  size_t built = 0;
  for (const auto& entry : fs::directory_iterator(contenttest::ContentDir() / "Levels")) {
    const std::string path = ResourcePath(entry.path());
    // Any catalogue other than these three is taken for a collection's. A new catalogue for
    // another mode has to be named here, or its levels are built with the collection setting.
    const bool collection = entry.path().stem() != "Endless" && entry.path().stem() != "Relaxation" &&
                            entry.path().stem() != "Tutorial";
    for (const Xml::Level& level : Catalogue(path).Levels) {
      SCOPED_TRACE(path + " " + level.Id.value_or("?"));
      int listed = 0;
      // An entry stands for Count tiles, not for one: three entries with a count of 4 must give a
      // board of 12.
      for (const auto& tile : level.TileImages.Tile) listed += tile.Count;
      TilesBuilder builder(root, *styles, collection);
      // A level the builder rejects by throwing is recorded, with the catalogue and id from the
      // trace above, and the loop goes on, so one run reports every such level.
      try {
        std::unique_ptr<TilesGroup> board = builder.BuildLevel(0.0f, &level, nullptr);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->Tiles.size(), static_cast<size_t>(listed));
        board->Destroy();
        // Reached only when the board was made and destroyed without an exception, so the total
        // below counts real builds. It also catches an empty Levels folder, for which the loop
        // would do nothing and pass.
        ++built;
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
    }
  }
  EXPECT_GT(built, 200u);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace

namespace {

// The tiles as the content makes them: the gem bonus's tiles show the gem face, the special
// tiles carry the sparkle effect.
TEST_F(GameContentTest, TileTemplatesTakeTheirPicturesAndEffectsFromTheContent) {
  const platform::ObjectTemplate* gem = Content().LoadTemplate("Tiles/GemReplacementTile");
  ASSERT_NE(gem, nullptr);
  // The template is instantiated because the checks concern a finished object: the component must
  // be there and its material must already have a texture, without any further set-up.
  auto* replacement = gem->Instantiate().GetComponent<GemReplacementTile>();
  ASSERT_NE(replacement, nullptr);
  ASSERT_NE(replacement->MainMaterial, nullptr);
  EXPECT_NE(replacement->MainMaterial->GetTexture("_MainTex"), nullptr);

  const platform::ObjectTemplate* wild = Content().LoadTemplate("Tiles/WildTile");
  ASSERT_NE(wild, nullptr);
  platform::SceneObject& tile = wild->Instantiate();
  // The child is found by name, so renaming it in the template's content breaks this lookup even
  // if the effect itself is unchanged.
  platform::SceneObject* particles = tile.FindChild("Particles");
  ASSERT_NE(particles, nullptr);
  EXPECT_NE(particles->GetComponent<platform::ParticleSystem>(), nullptr);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace

namespace {

TEST_F(GameContentTest, TheQualityTableRecommendsPresetsThatExistFromCheapToRich) {
  const auto& presets = platform::Engine::Current().Quality().Presets();
  ASSERT_GE(presets.size(), 5u) << "the default presets 3 and 4 must exist";
  // The table is stored under its own type name, so the same constant serves as its resource path.
  auto* table = Content().Load<QualityConfigurationManager>(QualityConfigurationManager::kTypeName);
  ASSERT_NE(table, nullptr);
  ASSERT_FALSE(table->QualitySets.empty());
  const QualitySet* previous = nullptr;
  // A row points to a preset by index and repeats the preset's name. The two must agree, so
  // reordering or renaming presets means changing the table with them.
  for (const QualitySet& row : table->QualitySets) {
    EXPECT_GE(row.QualityIndex, 0) << row.QualityName;
    EXPECT_LT(row.QualityIndex, static_cast<int>(presets.size())) << row.QualityName;
    EXPECT_EQ(presets[static_cast<size_t>(row.QualityIndex)].name, row.QualityName);
    // The first row has nothing to be compared with. After it the preset index must rise strictly,
    // while the memory and core demands may stay equal: two rows can ask for the same memory, but
    // a richer row may not ask for less.
    if (previous) {
      EXPECT_GT(row.QualityIndex, previous->QualityIndex) << row.QualityName;
      EXPECT_GE(row.MinRAM, previous->MinRAM) << row.QualityName;
      EXPECT_GE(row.MinCoreCount, previous->MinCoreCount) << row.QualityName;
    }
    previous = &row;
  }
  // Richer presets never draw fewer particles or fewer samples, nor turn shadows off again.
  for (size_t i = 1; i < presets.size(); ++i) {
    EXPECT_GE(presets[i].particleDensity, presets[i - 1].particleDensity) << presets[i].name;
    EXPECT_GE(presets[i].antiAliasing, presets[i - 1].antiAliasing) << presets[i].name;
    EXPECT_GE(presets[i].shadows, presets[i - 1].shadows) << presets[i].name;
  }
}

}  // namespace
