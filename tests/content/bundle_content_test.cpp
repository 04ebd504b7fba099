// The daily looks as served: each bundle the content builder made is a valid bundle whose
// manifest carries its version, the built-in host serves what the month generator names, and the
// looks apply: the coloured set for a colour challenge, the themed pictures and backdrop for the
// others, the gaps filled from the default daily set.
#include <gtest/gtest.h>

#include <set>

#include "ContentFiles.h"
#include "board/AssetReference.h"
#include "board/TileColoredStyle.h"
#include "board/TileImagedStyle.h"
#include "challenges/ChallengeBundleLook.h"
#include "challenges/AssetBundlesLoader.h"
#include "challenges/MonthGenerator.h"
#include "challenges/ServedBundles.h"
#include "challenges/variants/ColorTintGameMode.h"
#include "challenges/variants/MixAndMatchGameMode.h"
#include "modes/ModeAssetTypes.h"
#include "modes/backdrops/EnvironmentTemplates.h"
#include "modes/backdrops/SwitchSpritesEnvironment.h"
#include "platform/content/AssetBundle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneGraph.h"
#include "support/EngineFixture.h"

namespace {

namespace M = Velonti::Mosaro;

// Runs the daily looks against the built content: the engine reads the content folder, its
// built-in host serves the bundles made from it, and each test gets a fresh engine with its own
// temporary data folder.
class BundleContentTest : public ::testing::Test {
 protected:
  // The environment, board and mode types are registered before any test loads content, so that
  // the assets named by styles, modes and bundles can be built. The served bundles are hooked into
  // the same engine's built-in host, which Served() then asks directly.
  BundleContentTest() {
    engine_ = contenttest::MakeContentEngine(data_.Path());
    M::RegisterEnvironmentTemplates(engine_->Content());
    M::RegisterBoardAssetTypes(engine_->Content());
    M::RegisterModeAssetTypes(engine_->Content());
    M::RegisterServedBundles(engine_->BuiltInHost(), engine_->Content());
  }

  // Joins the loader's own folder constant and the file name, for example kBundlesFolder + "/" +
  // "ColorGlow.txt", so the tests ask under the same folder constant as the loader. An empty
  // optional means that the host has no answer for that path.
  std::optional<std::string> Served(const std::string& file) {
    std::string path = M::AssetBundlesLoader::kBundlesFolder;
    path += '/';
    path += file;
    return engine_->BuiltInHost().Answer(path);
  }

  // Loading a look is a routine, so it needs a component to own it and frames to advance it. The
  // result is left in `info`, which must outlive the call.
  void Apply(M::DailyGameModeInfo& info, const std::string& name, bool colored) {
    auto& owner = engine_->World().CreateObject("Loader").AddComponent<platform::Component>();
    const platform::RoutineHandle load = owner.StartRoutine(M::ApplyChallengeBundle(*engine_, info, name, colored));
    // The limit of 20 frames turns a load that does not finish into a failed expectation instead
    // of an endless loop.
    for (int frame = 0; frame < 20 && load.IsRunning(); ++frame) engine_->Frame();
    EXPECT_FALSE(load.IsRunning());
  }

  // Declared before the engine so that it is destroyed after it: the folder outlives the engine
  // that was given its path.
  testsupport::TempDir data_;
  std::unique_ptr<platform::Engine> engine_;
};

TEST_F(BundleContentTest, EveryServedBundleIsValidAndVersioned) {
  const std::vector<std::string> files = M::ServedBundleFiles(engine_->Content());
  // Compares names and order exactly, so a bundle added to or removed from the content needs this
  // list changed too.
  EXPECT_EQ(files, (std::vector<std::string>{"AutumnLook.manifest", "AutumnLook.txt", "ColorGlow.manifest", "ColorGlow.txt"}));
  std::set<std::string> versions;
  for (const std::string name : {"AutumnLook", "ColorGlow"}) {
    SCOPED_TRACE(name);
    const auto manifest = Served(name + ".manifest");
    const auto archive = Served(name + ".txt");
    ASSERT_TRUE(manifest && archive);
    const auto hash = M::AssetBundlesLoader::ParseManifestHash(*manifest);
    ASSERT_TRUE(hash);
    EXPECT_FALSE(hash->IsZero());
    // Collected across both bundles; the set keeps equal hashes once, so the size of 2 checked
    // below means the two versions differ.
    versions.insert(hash->Hex());
    std::string error;
    const auto bundle = platform::AssetBundle::Open(name, *archive, &error);
    ASSERT_TRUE(bundle) << error;
    // Served content, not shipped pictures: small.
    EXPECT_LT(archive->size(), 1000u * 1000u);
  }
  EXPECT_EQ(versions.size(), 2u);
  EXPECT_FALSE(Served("Missing.txt"));
  // This file does exist in the content folder, but a path that climbs out of the bundles folder
  // must get no answer.
  EXPECT_FALSE(Served("../content-manifest.json"));
}

TEST_F(BundleContentTest, TheGeneratedMonthNamesOnlyServedBundlesAndColourLooksOnlyForColourChallenges) {
  std::string error;
  const auto generator = M::MonthGenerator::FromContent(engine_->Content(), error);
  ASSERT_TRUE(generator) << error;
  std::set<std::string> named;
  for (const auto& day : generator->Challenges(2027, 1).DailyChallenges) {
    for (const auto& challenge : day.Challenges) {
      const std::string& bundle = challenge.Data.AssetBundle;
      if (bundle.empty()) continue;
      named.insert(bundle);
      EXPECT_TRUE(Served(bundle + ".manifest")) << bundle;
      // Comparing the two conditions checks both directions: ColorGlow appears only on ColorMode
      // challenges, and a ColorMode challenge that names a bundle names ColorGlow. Challenges
      // without a bundle were skipped above.
      EXPECT_EQ(bundle == "ColorGlow", challenge.Data.GameMode == "ColorMode") << challenge.Key;
    }
  }
  // The month must use each look at least once; otherwise the checks in the loop could pass
  // without having seen one of them.
  EXPECT_EQ(named, (std::set<std::string>{"AutumnLook", "ColorGlow"}));
}

TEST_F(BundleContentTest, TheLooksApplyWithTheirGapsFilledFromTheDailySet) {
  auto colour = std::make_unique<M::ColorTintGameModeInfo>();
  colour->StyleSetPath = "Styles/EndlessStyleSet";
  colour->EnvironmentResourcesPath = "Environments/Daily";
  Apply(*colour, "ColorGlow", true);
  ASSERT_TRUE(colour->StyleSet.Get());
  // The cast tells which kind of style the look produced: a coloured style here, a pictured one
  // for the themed look below. Another kind gives null and stops the test before its fields are
  // read.
  const auto* colours = dynamic_cast<M::TileColoredStyle*>(colour->StyleSet.Get()->MainStyle.Get());
  ASSERT_TRUE(colours);
  EXPECT_EQ(colours->Colors.size(), 12u);
  EXPECT_TRUE(colour->StyleSet.Get()->SpecialTimeTileInfo.Get());
  EXPECT_TRUE(colour->StyleSet.Get()->AudioClips.Get());

  auto themed = std::make_unique<M::MixAndMatchGameModeInfo>();
  themed->StyleSetPath = "Styles/EndlessStyleSet";
  themed->EnvironmentResourcesPath = "Environments/Daily";
  Apply(*themed, "AutumnLook", false);
  ASSERT_TRUE(themed->StyleSet.Get());
  const auto* pictures = dynamic_cast<M::TileImagedStyle*>(themed->StyleSet.Get()->MainStyle.Get());
  ASSERT_TRUE(pictures);
  const auto texture = pictures->TileTexture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 512);
  EXPECT_EQ(texture->Height(), 448);
  EXPECT_TRUE(themed->StyleSet.Get()->SpecialGemTileInfo.Get());
  // The two infos are of different classes, and a braced list needs a single element type, hence
  // the casts to their common base.
  for (const M::DailyGameModeInfo* info : {static_cast<M::DailyGameModeInfo*>(colour.get()), static_cast<M::DailyGameModeInfo*>(themed.get())}) {
    const platform::ObjectTemplate* backdrop = info->GetEnvironmentTemplate();
    ASSERT_TRUE(backdrop);
    // "Daily" is the last part of the default environment path set above, so a different name
    // shows that the backdrop came from the look and not from the default.
    EXPECT_NE(backdrop->Name(), "Daily");
    platform::SceneObject& made = backdrop->Instantiate();
    EXPECT_TRUE(made.GetComponent<M::SwitchSpritesEnvironment>());
  }
}

}  // namespace
