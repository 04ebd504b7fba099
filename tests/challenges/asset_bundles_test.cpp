// A daily challenge's content bundle: the manifest's version, the download through the bundle
// cache (unchanged version from the cache, a changed one downloaded again, no manifest clears the
// cache), the names and bundles refused, and the look the challenge takes from the bundle.
#include <gtest/gtest.h>

#include <optional>

#include "board/TileStyleSet.h"
#include "challenges/ChallengeBundleLook.h"
#include "challenges/AssetBundlesLoader.h"
#include "challenges/variants/ColorTintGameMode.h"
#include "challenges/variants/MixAndMatchGameMode.h"
#include "MonthFixture.h"
#include "platform/net/BundleCache.h"
#include "support/BundleFixture.h"

namespace challengetest {
namespace {

using Velonti::Mosaro::AssetBundlesLoader;

// The leading and closing slashes belong to the server's path. LoadWithCaching gets the same
// folder without them in Load, so a change here has to be made there too.
constexpr const char* kFolder = "/assets/mosaro/AssetBundles/Android/";
// Two different well-formed hashes. Cache file names are searched for them, which tells the
// version that was stored.
constexpr const char* kHashA = "0123456789abcdef0123456789abcdef";
constexpr const char* kHashB = "fedcba9876543210fedcba9876543210";

// The line end after the hash matters: the parser refuses a hash line that is not terminated, as
// the cases below show.
std::string Manifest(const std::string& hash) { return "ManifestFileVersion: 1\nBundle: Look\nHash: " + hash + "\n"; }

TEST(AssetBundlesLoader, ReadsTheHashOfTheFirstHashLine) {
  struct Case {
    const char* text;
    std::optional<std::string> hash;
  };
  // The second case holds two hash lines and expects the first, with upper-case digits and CRLF
  // line ends accepted. In the third, "Hashes:" must not be taken for the "Hash: " prefix.
  const Case cases[] = {
      {"Hash: 0123456789abcdef0123456789abcdef\n", kHashA},
      {"ManifestFileVersion: 1\r\nHash: 0123456789ABCDEF0123456789ABCDEF\r\nHash: fedcba9876543210fedcba9876543210\n", kHashA},
      {"Hashes:\nHash: 0123456789abcdef0123456789abcdef\nmore", kHashA},
      {"", std::nullopt},
      {"Version: 3\n", std::nullopt},                                   // no "Hash: "
      {"Hash: 0123456789abcdef0123456789abcdef", std::nullopt},        // no line end
      {"Hash: 0123456789abcdef0123456789abcde\n", std::nullopt},       // 31 digits
      {"Hash: 0123456789abcdef0123456789abcdef0\n", std::nullopt},     // 33 digits
      {"Hash: 0123456789abcdef0123456789abcdeg\n", std::nullopt},      // not hexadecimal
      {"Hash:  0123456789abcdef0123456789abcdef\n", std::nullopt},     // a space too many
      {"Hash: \n0123456789abcdef0123456789abcdef\n", std::nullopt},    // the hash on the next line
  };
  for (const Case& c : cases) {
    const auto hash = AssetBundlesLoader::ParseManifestHash(c.text);
    // The parsed value is compared as text, so a missing hash and a parsed one fit the same
    // optional. The upper-case case expects kHashA, so Hex() has to give lower-case digits.
    EXPECT_EQ(hash ? std::optional<std::string>(hash->Hex()) : std::nullopt, c.hash) << c.text;
  }
}

TEST(AssetBundlesLoader, AcceptsOnlyPlainBundleNames) {
  // The last name has 64 characters, the longest length accepted here; the last of the refused
  // names has 65.
  for (const char* good : {"AutumnLook", "a", "Color_Glow-2", "0123456789012345678901234567890123456789012345678901234567890123"}) {
    EXPECT_TRUE(AssetBundlesLoader::IsBundleName(good)) << good;
  }
  // The slash, the dot and the space could change the path that is asked for. "x\n" makes sure a
  // closing line end is not overlooked, and "Bündel" that letters outside ASCII are refused.
  for (const char* bad : {"", "../etc", "a/b", "a b", "a.b", "Bündel", "x\n", "01234567890123456789012345678901234567890123456789012345678901234"}) {
    EXPECT_FALSE(AssetBundlesLoader::IsBundleName(bad)) << bad;
  }
}

class BundleLoadTest : public MonthTest {
 protected:
  // The builder makes nothing, since the tests only look at the backdrop's name. A valid bundle
  // under kHashA is served from the start; a test replaces it by calling ServeBundle or Serve
  // again.
  BundleLoadTest() {
    Engine().Content().RegisterBuilder("Environment", [](platform::SceneObject&, const nlohmann::json&) {});
    ServeBundle(kHashA, testsupport::BundleArchive(testsupport::LookBundle("Look")));
  }

  // Manifest and archive are set together because the loader decides by the hash: a new archive
  // under a hash that is already cached would never be downloaded.
  void ServeBundle(const std::string& hash, const std::string& archive) {
    Serve(std::string(kFolder) + "Look.manifest", Manifest(hash));
    Serve(std::string(kFolder) + "Look.txt", archive);
  }

  // Runs LoadWithCaching to its end; the bundle it called back with, and how often it called.
  std::shared_ptr<platform::AssetBundle> Load(const std::string& name = "Look") {
    // Starting from zero for each load lets a test expect exactly one callback, also after several
    // loads.
    calls = 0;
    // The callback writes into this local by reference, so the routine is run to its end before
    // the value is returned.
    std::shared_ptr<platform::AssetBundle> got;
    auto& owner = *holder->GetComponent<platform::Component>();
    const platform::RoutineHandle load = owner.StartRoutine(AssetBundlesLoader::LoadWithCaching(
        Engine(), "assets/mosaro/AssetBundles/Android", name, [this, &got](std::shared_ptr<platform::AssetBundle> bundle) {
          ++calls;
          got = std::move(bundle);
        }));
    EXPECT_TRUE(RunLoop([&] { return !load.IsRunning(); }));
    return got;
  }

  // Each round first lets the network work and then steps a frame, because the routine needs both:
  // the answers of the loopback server and the frames that resume it.
  bool RunLoop(const std::function<bool()>& done) {
    return testsupport::RunFramesUntil(
        Engine(),
        [this] {
          Engine().Net().WaitForActivity(5);
          Step();
        },
        done);
  }

  // Lists the whole cache folder, not just the entries of "Look", so a size of 1 also means that
  // nothing else is left in it.
  std::vector<std::string> CachedFiles() { return Engine().Data().List("bundles/cache"); }

  int calls = 0;
};

TEST_F(BundleLoadTest, AnUnchangedHashLoadsFromTheCacheAndAChangedOneDownloadsAgain) {
  // Requests are counted from here, and the later figures are running totals: 2 after the first
  // load, 2 + 1 = 3 after the second, 3 + 2 = 5 after the third.
  const int before = server.Requests();
  auto first = Load();
  ASSERT_TRUE(first);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(server.Requests() - before, 2);  // the manifest and the bundle
  ASSERT_EQ(CachedFiles().size(), 1u);
  EXPECT_NE(CachedFiles()[0].find(kHashA), std::string::npos);

  auto second = Load();
  ASSERT_TRUE(second);
  EXPECT_EQ(server.Requests() - before, 3);  // the manifest only
  EXPECT_EQ(second->Files(), first->Files());

  testsupport::BundleSpec changed = testsupport::LookBundle("Look");
  // The extra file tells the new bundle from the cached one; a new hash alone would not show which
  // archive was opened.
  changed.files["textures/extra.png"] = testsupport::TinyPng();
  ServeBundle(kHashB, testsupport::BundleArchive(changed));
  auto third = Load();
  ASSERT_TRUE(third);
  EXPECT_EQ(server.Requests() - before, 5);
  EXPECT_TRUE(third->Files().contains("textures/extra.png"));
  ASSERT_EQ(CachedFiles().size(), 1u);  // the old version is gone
  EXPECT_NE(CachedFiles()[0].find(kHashB), std::string::npos);
}

TEST_F(BundleLoadTest, NoUsableManifestClearsTheWholeCacheAndDownloadsAfresh) {
  // Four ways to have no usable version: no manifest at all, no hash line, a hash without a line
  // end, and a hash that is too short. All must end the same way.
  for (const std::optional<std::string>& manifest :
       {std::optional<std::string>(), std::optional<std::string>("Bundle: Look\n"),
        std::optional<std::string>("Hash: 0123456789abcdef0123456789abcdef"), std::optional<std::string>("Hash: 0123\n")}) {
    const platform::BundleCache cache(Engine().Data());
    // An entry of another bundle, stored with a valid hash. Its loss shows that the whole cache is
    // cleared and not just the entry of "Look".
    ASSERT_TRUE(cache.Store("elsewhere/Other.txt", *platform::Hash128::Parse(kHashB), "another bundle"));
    if (manifest) {
      Serve(std::string(kFolder) + "Look.manifest", *manifest);
    } else {
      Serve(std::string(kFolder) + "Look.manifest", "", 404);
    }
    const int before = server.Requests();
    EXPECT_TRUE(Load()) << manifest.value_or("404");
    // The bundle is still asked for after the failed manifest. From the second pass on, the
    // previous pass's download lies in the cache, and the count of 2 shows that it is not reused.
    EXPECT_EQ(server.Requests() - before, 2);
    EXPECT_FALSE(cache.Find("elsewhere/Other.txt", *platform::Hash128::Parse(kHashB)));
    // What is left is the fresh download, under the zero version.
    ASSERT_EQ(CachedFiles().size(), 1u);
    EXPECT_NE(CachedFiles()[0].find("00000000000000000000000000000000"), std::string::npos);
  }
}

TEST_F(BundleLoadTest, WhatIsNoBundleIsDroppedAndTheCallerGetsNone) {
  const std::string whole = testsupport::BundleArchive(testsupport::LookBundle("Look"));
  // A web page in place of the archive, an archive cut off after a third, and an intact bundle
  // that carries another name than the one asked for.
  for (const std::string& archive : {std::string("<html>not found</html>"), whole.substr(0, whole.size() / 3),
                                     testsupport::BundleArchive(testsupport::LookBundle("Other"))}) {
    // The hash stays the same in all passes. Each archive is still downloaded, because the one
    // before it was dropped from the cache.
    ServeBundle(kHashA, archive);
    // Without this, the message of an earlier pass would satisfy the check below.
    log.Clear();
    EXPECT_FALSE(Load());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(CachedFiles().empty());
    EXPECT_TRUE(log.Contains("is not a valid bundle"));
  }
  // A failed download: an error, none, nothing cached.
  Serve(std::string(kFolder) + "Look.txt", "", 500);
  // The manifest still names kHashA, but nothing is cached under it, so the loader has to download
  // and meets the 500.
  EXPECT_FALSE(Load());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(CachedFiles().empty());
}

TEST_F(BundleLoadTest, ABadNameAsksNothingOfTheHost) {
  const int before = server.Requests();
  // "Look.txt" is refused because the name is given without its extension.
  for (const char* name : {"../Look", "Look.txt", "", "a/b"}) {
    log.Clear();
    EXPECT_FALSE(Load(name));
    // The callback comes for a refused name as well, so a caller waiting for it is not left
    // hanging.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("is not a bundle name")) << name;
  }
  EXPECT_EQ(server.Requests(), before);
}

// The look: the default set of the configuration has every special tile, its effect and sounds.
class BundleLookTest : public BundleLoadTest {
 protected:
  BundleLookTest() {
    // The set refers to its parts by content path without ".json". Each part needs its own file,
    // so that a test can tell by the object whether a gap was filled from this set.
    WriteContent("Styles/DefaultMain.json", R"({"type": "TileImagedStyle", "templatePath": "Tiles/TileImaged"})");
    WriteContent("Styles/DefaultTime.json", R"({"type": "TimeTileInfo"})");
    WriteContent("Styles/DefaultWild.json", R"({"type": "WildTileInfo"})");
    WriteContent("Styles/DefaultGem.json", R"({"type": "GemTileInfo"})");
    WriteContent("Styles/DefaultClips.json", R"({"type": "TileAudioClips"})");
    WriteContent("Styles/Default.json", R"({"type": "TileStyleSet", "MainStyle": "Styles/DefaultMain",
        "SpecialTimeTileInfo": "Styles/DefaultTime", "SpecialWildTileInfo": "Styles/DefaultWild",
        "SpecialGemTileInfo": "Styles/DefaultGem", "AudioClips": "Styles/DefaultClips", "Particles": "Effects/Default"})");
    Engine().Content().RegisterBuilder("Effects/Default", [](platform::SceneObject&, const nlohmann::json&) {});
  }

  template <typename Info>
  std::unique_ptr<Info> Configuration() {
    // StyleSetPath names the default look; StyleSet and EnvironmentTemplate stay empty until a
    // bundle fills them. The tests read those two to see whether a bundle's look was taken.
    auto info = std::make_unique<Info>();
    info->StyleSetPath = "Styles/Default";
    info->EnvironmentResourcesPath = "Environments/Daily";
    return info;
  }

  void Apply(Velonti::Mosaro::DailyGameModeInfo& info, bool colored, const std::string& name = "Look") {
    auto& owner = *holder->GetComponent<platform::Component>();
    const platform::RoutineHandle load = owner.StartRoutine(Velonti::Mosaro::ApplyChallengeBundle(Engine(), info, name, colored));
    ASSERT_TRUE(RunLoop([&] { return !load.IsRunning(); }));
  }

  // Gives the name of the style set itself, not of its MainStyle, and "(none)" while the
  // configuration holds no set.
  static std::string MainStyleName(const Velonti::Mosaro::DailyGameModeInfo& info) {
    Velonti::Mosaro::TileStyleSet* set = info.StyleSet.Get();
    return set ? set->Name() : "(none)";
  }
};

TEST_F(BundleLookTest, AColourChallengeTakesTheColouredSetWhereverItIs) {
  for (const bool coloredFirst : {false, true}) {
    // The hash changes with the order of the sets. With one hash for both, the second pass would
    // get the first archive from the cache and test the same order twice.
    ServeBundle(coloredFirst ? kHashB : kHashA, testsupport::BundleArchive(testsupport::LookBundle("Look", coloredFirst)));
    auto info = Configuration<Velonti::Mosaro::ColorTintGameModeInfo>();
    Apply(*info, /*colored=*/true);
    EXPECT_EQ(MainStyleName(*info), "Colored") << coloredFirst;
    ASSERT_TRUE(info->StyleSet.Get());
    // The gaps come from the default set; the backdrop from the bundle.
    Velonti::Mosaro::TileStyleSet* defaults = info->LoadStyleSet();
    ASSERT_TRUE(defaults);
    // Pointers are compared: the gaps are filled with the very objects of the default set, not
    // with copies.
    EXPECT_EQ(info->StyleSet.Get()->SpecialTimeTileInfo.Get(), defaults->SpecialTimeTileInfo.Get());
    EXPECT_EQ(info->StyleSet.Get()->SpecialGemTileInfo.Get(), defaults->SpecialGemTileInfo.Get());
    EXPECT_EQ(info->StyleSet.Get()->SpecialWildTileInfo.Get(), defaults->SpecialWildTileInfo.Get());
    EXPECT_EQ(info->StyleSet.Get()->AudioClips.Get(), defaults->AudioClips.Get());
    EXPECT_TRUE(info->StyleSet.Get()->Particles.Get());
    ASSERT_TRUE(info->GetEnvironmentTemplate());
    EXPECT_EQ(info->GetEnvironmentTemplate()->Name(), "Backdrop");
  }
}

TEST_F(BundleLookTest, OtherChallengesTakeTheLastSetAndNoFittingSetKeepsTheDefaults) {
  // With the coloured set first, the plain one comes last, which is the one a challenge without
  // the colour flag takes.
  ServeBundle(kHashB, testsupport::BundleArchive(testsupport::LookBundle("Look", /*coloredFirst=*/true)));
  auto plain = Configuration<Velonti::Mosaro::MixAndMatchGameModeInfo>();
  Apply(*plain, /*colored=*/false);
  EXPECT_EQ(MainStyleName(*plain), "Plain");

  // A bundle with a plain set only: a colour challenge keeps its own look, backdrop included.
  testsupport::BundleSpec onlyPlain = testsupport::LookBundle("Look");
  // The backdrop stays listed on purpose: it must be left alone too when no set fits, so the look
  // is taken as a whole or not at all.
  onlyPlain.assets = {"Styles/Plain", "Environments/Backdrop"};
  ServeBundle(kHashA, testsupport::BundleArchive(onlyPlain));
  auto colored = Configuration<Velonti::Mosaro::ColorTintGameModeInfo>();
  Apply(*colored, /*colored=*/true);
  EXPECT_FALSE(colored->StyleSet.Get());
  EXPECT_FALSE(colored->EnvironmentTemplate.Get());
}

TEST_F(BundleLookTest, ABundleWhoseAssetsDoNotLoadIsDroppedAndTheDefaultLookStays) {
  testsupport::BundleSpec broken = testsupport::LookBundle("Look");
  // The archive itself stays valid; only the main style of the coloured set names an unknown type.
  // The failure therefore comes when the assets load, after the bundle was already cached.
  broken.files["Styles/ColoredMain.json"] = R"({"type": "NoSuchStyle"})";
  ServeBundle(kHashA, testsupport::BundleArchive(broken));
  auto info = Configuration<Velonti::Mosaro::ColorTintGameModeInfo>();
  Apply(*info, /*colored=*/true);
  EXPECT_FALSE(info->StyleSet.Get());
  EXPECT_FALSE(info->EnvironmentTemplate.Get());
  EXPECT_TRUE(CachedFiles().empty());
  EXPECT_TRUE(log.Contains("dropped from the cache"));
  // The plain set was not broken, yet it cannot be read any more: dropping the bundle also takes
  // its files out of the content.
  EXPECT_FALSE(Engine().Content().LoadText("Bundles/Look/Styles/Plain"));

  // A bundle without assets says so and changes nothing.
  testsupport::BundleSpec empty = testsupport::LookBundle("Look");
  empty.assets.clear();
  ServeBundle(kHashB, testsupport::BundleArchive(empty));
  log.Clear();
  Apply(*info, /*colored=*/true);
  EXPECT_TRUE(log.Contains("No assets in bundle Look"));
  EXPECT_FALSE(info->StyleSet.Get());
}

TEST_F(BundleLookTest, AFailedDownloadLeavesTheConfigurationAsItWas) {
  Serve(std::string(kFolder) + "Look.manifest", "", 404);
  // Both files have to fail, since a missing manifest alone still leads to a download of the
  // bundle.
  Serve(std::string(kFolder) + "Look.txt", "", 404);
  auto info = Configuration<Velonti::Mosaro::ColorTintGameModeInfo>();
  Apply(*info, /*colored=*/true);
  EXPECT_FALSE(info->StyleSet.Get());
  EXPECT_TRUE(log.Contains("HTTP 404"));
  // A bad name from the challenge data: the same, with a warning.
  Apply(*info, /*colored=*/true, "../../Look");
  EXPECT_FALSE(info->StyleSet.Get());
}

}  // namespace
}  // namespace challengetest
