// Downloaded bundles: the archive reader, the bundle format with its checks, mounting a bundle in
// the resources, and the versioned bundle cache. Archives here are hostile on purpose: truncated,
// with escaping entry names, with sizes that lie.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/content/AssetBundle.h"
#include "platform/content/Resources.h"
#include "platform/net/BundleCache.h"
#include "platform/storage/ZipArchive.h"
#include "support/BundleFixture.h"
#include "support/EngineFixture.h"

namespace {

using platform::AssetBundle;
using platform::ZipArchive;
using testsupport::BundleArchive;
using testsupport::BundleSpec;

// Builds archives and bundles in memory, first sound ones and then copies with one thing wrong,
// and follows them through opening, mounting and caching. Opening an archive checks its directory,
// while the contents of an entry are checked when it is read; a bundle has to pass its manifest
// checks at opening, before Mount writes anything below the data folder. Mounted files are then
// reached through the resources under "Bundles/" and the bundle's name. The two entries made here,
// one short and one of 5000 repeated bytes, are the base that the archive tests cut, relabel or
// damage.
std::string TwoEntries() {
  platform::ZipWriter writer;
  writer.Add("a.txt", "first entry");
  writer.Add("dir/b.json", std::string(5000, 'b'));
  return writer.Finish();
}

TEST(ZipArchive, ReadsWhatWasWritten) {
  std::string error;
  auto archive = ZipArchive::Open(TwoEntries(), &error);
  ASSERT_TRUE(archive) << error;
  ASSERT_EQ(archive->Entries().size(), 2u);
  EXPECT_EQ(archive->Entries()[1].name, "dir/b.json");
  EXPECT_EQ(archive->Entries()[1].size, 5000u);
  EXPECT_EQ(archive->Read("a.txt", 100, &error), "first entry");
  // The second argument is the most bytes the caller accepts, and a size equal to it still passes.
  EXPECT_EQ(archive->Read("dir/b.json", 5000, &error), std::string(5000, 'b'));
  EXPECT_FALSE(archive->Read("missing", 100, &error));
  // The same entries make the same bytes.
  EXPECT_EQ(TwoEntries(), TwoEntries());
}

TEST(ZipArchive, RefusesWhatIsNoArchive) {
  const std::string whole = TwoEntries();
  // The explicit length of 4 and the 400 zero bytes give inputs of a known size; the two cut
  // copies of a good archive lose its end, once by half and once by ten bytes.
  for (const std::string& bytes : {std::string(), std::string("PK"), std::string("PK\x03\x04", 4), whole.substr(0, whole.size() / 2),
                                   whole.substr(0, whole.size() - 10), std::string(400, '\0'), std::string("{\"name\": 1}")}) {
    // Fresh for each input, so a message left from an earlier one can't satisfy the check below.
    std::string error;
    EXPECT_FALSE(ZipArchive::Open(bytes, &error)) << bytes.size();
    EXPECT_FALSE(error.empty());
  }
}

TEST(ZipArchive, SizesThatLieAreErrorsAndHugeOnesAreNeverAllocated) {
  const std::string whole = TwoEntries();
  struct Case {
    uint32_t declared;
    uint64_t cap;
  };
  // The first size is far over its cap of 1048576 bytes. The others lie within their cap of 10000,
  // and 4999 and 5001 miss the true 5000 by one, so only a comparison with the unpacked data can
  // catch them.
  for (const Case c : {Case{0xFFFFFFF0u, 1u << 20}, Case{4999, 10000}, Case{5001, 10000}, Case{0, 10000}}) {
    std::string error;
    auto archive = ZipArchive::Open(testsupport::WithDeclaredSize(whole, "dir/b.json", c.declared), &error);
    ASSERT_TRUE(archive) << error;  // local and central headers agree: the directory is consistent
    EXPECT_FALSE(archive->Read("dir/b.json", c.cap, &error)) << c.declared;
    EXPECT_FALSE(error.empty());
    // A false size spoils its own entry only; the neighbour stays readable.
    EXPECT_EQ(archive->Read("a.txt", 100, &error), "first entry");
  }
  // Damaged compressed data: a bad checksum or a broken stream, never the wrong bytes.
  std::string damaged = whole;
  const size_t at = damaged.size() / 2;
  // XOR with a nonzero value is certain to change the byte.
  damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
  std::string error;
  // Where the damage falls depends on the archive's layout, so a refusal at opening, a refusal at
  // reading and correct bytes are all accepted. Wrong bytes are the one failure.
  if (auto archive = ZipArchive::Open(damaged, &error)) {
    auto read = archive->Read("dir/b.json", 10000, &error);
    if (read) {
      EXPECT_EQ(*read, std::string(5000, 'b'));
    }
  }
}

// The builder is registered before the test body runs. It can be empty because the tests look at
// whether a template loads and not at what it builds.
class BundleTest : public testsupport::EngineTest {
 protected:
  // Backdrop templates name the game's builder; here it makes an empty object.
  BundleTest() { Engine().Content().RegisterBuilder("Environment", [](platform::SceneObject&, const nlohmann::json&) {}); }
};

TEST_F(BundleTest, AValidBundleIsMountedAndItsAssetsLoad) {
  const std::string bytes = BundleArchive(testsupport::LookBundle("Look"));
  std::string error;
  auto bundle = AssetBundle::Open("Look", bytes, &error);
  ASSERT_TRUE(bundle) << error;
  // Asset paths carry the mount prefix and keep the order of the bundle's asset list, which a
  // later test relies on when it drops the last one.
  EXPECT_EQ(bundle->AssetPaths(), (std::vector<std::string>{"Bundles/Look/Styles/Plain", "Bundles/Look/Styles/Colored",
                                                            "Bundles/Look/Environments/Backdrop"}));
  ASSERT_TRUE(bundle->Mount(Engine().Content(), Engine().Data()));
  // The files are unpacked below the data folder, while the resources know them by the
  // "Bundles/Look" prefix and without an extension.
  EXPECT_TRUE(std::filesystem::is_regular_file(DataDir() / "bundles/mounted/Look/textures/atlas.png"));
  EXPECT_TRUE(Engine().Content().LoadTexture("Bundles/Look/textures/atlas"));
  EXPECT_TRUE(Engine().Content().LoadText("Bundles/Look/Styles/Plain"));
  // Outside the mount nothing changes: the content folder has no such file.
  EXPECT_FALSE(Engine().Content().LoadText("Styles/Plain"));
  // Without the asset types of the game, the style assets do not load; the template does.
  const platform::AssetBundleContents contents = bundle->LoadAll(Engine().Content());
  EXPECT_EQ(contents.templates.size(), 1u);
  // One template and two failures account for all three assets, so a failed asset is reported and
  // doesn't stop the rest.
  EXPECT_EQ(contents.failed.size(), 2u);
}

TEST_F(BundleTest, MountingAgainReplacesTheFilesOnlyWhenTheyChanged) {
  auto first = AssetBundle::Open("Look", BundleArchive(testsupport::LookBundle("Look")), nullptr);
  ASSERT_TRUE(first && first->Mount(Engine().Content(), Engine().Data()));
  // The pointer is kept to compare identity: the same address after the second mount shows that
  // the loaded template was not dropped and loaded again.
  const auto* backdrop = Engine().Content().LoadTemplate("Bundles/Look/Environments/Backdrop");
  ASSERT_TRUE(backdrop);
  // The same files: the loaded template stays.
  ASSERT_TRUE(first->Mount(Engine().Content(), Engine().Data()));
  EXPECT_EQ(Engine().Content().LoadTemplate("Bundles/Look/Environments/Backdrop"), backdrop);
  // A new version without the backdrop: the old files and the loaded template are gone.
  BundleSpec changed = testsupport::LookBundle("Look");
  // The file and its asset entry must go together, since an asset without a listed file makes Open
  // refuse the bundle. pop_back hits the right one because the backdrop is the last asset.
  changed.files.erase("Environments/Backdrop.json");
  changed.assets.pop_back();
  auto second = AssetBundle::Open("Look", BundleArchive(changed), nullptr);
  ASSERT_TRUE(second && second->Mount(Engine().Content(), Engine().Data()));
  EXPECT_FALSE(std::filesystem::exists(DataDir() / "bundles/mounted/Look/Environments/Backdrop.json"));
  EXPECT_FALSE(Engine().Content().LoadTemplate("Bundles/Look/Environments/Backdrop"));
  // The changed bundle still has the atlas, so the failed load below comes from unmounting.
  Engine().Content().Unmount("Bundles/Look");
  EXPECT_FALSE(Engine().Content().LoadTexture("Bundles/Look/textures/atlas"));
}

TEST_F(BundleTest, HostileBundlesAreRefusedAndNothingLeavesTheCache) {
  const std::string png = testsupport::TinyPng();
  // Every case starts from a fresh valid bundle and gets one change, so a refusal can be put down
  // to that change.
  const auto with = [](auto change) {
    BundleSpec spec = testsupport::LookBundle("Look");
    change(spec);
    return spec;
  };
  struct Case {
    const char* what;
    BundleSpec spec;
  };
  // Some cases replace the manifest as a whole, others change a file, a listed size or the asset
  // list. Care is taken that nothing else is wrong: the nested arrays are balanced and so valid
  // JSON, and the twice listed a.json really is in the archive with its 2 bytes, which leaves
  // depth and repetition as the reasons.
  const std::vector<Case> cases = {
      {"an entry named with ..", with([&](BundleSpec& s) { s.files["../../escaped.json"] = "{}"; })},
      {"an absolute entry", with([&](BundleSpec& s) { s.files["/tmp/escaped.json"] = "{}"; })},
      {"a backslash", with([&](BundleSpec& s) { s.files["a\\..\\escaped.json"] = "{}"; })},
      {"a hidden ..", with([&](BundleSpec& s) { s.files["textures/../../escaped.png"] = png; })},
      {"a listed file that is missing", with([&](BundleSpec& s) { s.manifest = R"({"name":"Look","assets":[],"files":[{"path":"a.json","size":2}]})"; })},
      {"a size that is not the entry's", with([&](BundleSpec& s) { s.listedSizes["textures/atlas.png"] = 3; })},
      {"a huge listed size", with([&](BundleSpec& s) { s.listedSizes["textures/atlas.png"] = 1ull << 40; })},
      {"a negative size", with([&](BundleSpec& s) { s.manifest = R"({"name":"Look","assets":[],"files":[{"path":"a.json","size":-1}]})"; })},
      {"a picture that is not one", with([&](BundleSpec& s) { s.files["textures/atlas.png"] = "GIF89a"; })},
      {"JSON that is not JSON", with([&](BundleSpec& s) { s.files["Styles/Plain.json"] = "{\"type\":"; })},
      {"JSON that is no object", with([&](BundleSpec& s) { s.files["Styles/Plain.json"] = "[1, 2]"; })},
      {"a kind of file not allowed", with([&](BundleSpec& s) { s.files["run.sh"] = "rm -rf /"; })},
      {"an asset that is no JSON file", with([&](BundleSpec& s) { s.assets.push_back("textures/atlas"); })},
      {"an asset that is not listed", with([&](BundleSpec& s) { s.assets.push_back("Styles/Missing"); })},
      {"a reference to a missing file", with([&](BundleSpec& s) { s.files["Styles/Plain.json"] = R"({"type":"TileStyleSet","MainStyle":"Bundles/Look/Styles/Nope"})"; })},
      {"a reference into another bundle", with([&](BundleSpec& s) { s.files["Styles/Plain.json"] = R"({"type":"TileStyleSet","MainStyle":"Bundles/Other/Styles/Plain"})"; })},
      {"deep nesting", with([&](BundleSpec& s) { s.files["Styles/Plain.json"] = "{\"a\":" + std::string(200, '[') + std::string(200, ']') + "}"; })},
      {"another bundle's name", with([&](BundleSpec& s) { s.name = "Other"; })},
      {"no manifest", with([&](BundleSpec& s) { s.manifest = "not json"; })},
      {"a manifest without lists", with([&](BundleSpec& s) { s.manifest = R"({"name":"Look"})"; })},
      {"a file listed twice", with([&](BundleSpec& s) { s.manifest = R"({"name":"Look","assets":[],"files":[{"path":"a.json","size":2},{"path":"a.json","size":2}]})"; s.unlisted = {{"a.json", "{}"}}; })},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AssetBundle::Open("Look", BundleArchive(c.spec), &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // Entries the manifest does not list are never unpacked, whatever their names.
  BundleSpec sneaky = testsupport::LookBundle("Look");
  // Unlike the cases above, this bundle must open: its manifest is in order and the extra entries
  // are simply ignored.
  sneaky.unlisted = {{"../../escaped.json", "{}"}, {"/tmp/escaped-abs.json", "{}"}, {"Styles/Extra.json", "{}"}};
  auto bundle = AssetBundle::Open("Look", BundleArchive(sneaky), nullptr);
  ASSERT_TRUE(bundle);
  ASSERT_TRUE(bundle->Mount(Engine().Content(), Engine().Data()));
  // Even an extra entry with a harmless name stays out, so the manifest decides and not the look
  // of the name.
  EXPECT_FALSE(bundle->Files().contains("Styles/Extra.json"));
  // The scan starts one level above the data folder, so it also finds a file that climbed out of
  // the mount. From bundles/mounted/Look, "../../escaped.json" would land in bundles.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DataDir().parent_path())) {
    EXPECT_EQ(entry.path().filename().string().find("escaped"), std::string::npos) << entry.path();
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/escaped-abs.json"));
}

TEST_F(BundleTest, LimitsOnFilesAndSizes) {
  BundleSpec many = testsupport::LookBundle("Look");
  // Ten extra pictures are enough by themselves to pass the limit of 8 files used below.
  for (int i = 0; i < 10; ++i) many.files["textures/extra" + std::to_string(i) + ".png"] = testsupport::TinyPng();
  const std::string bytes = BundleArchive(many);
  // The same bytes open under the default limits, so each refusal that follows is due to the one
  // limit lowered there; the other fields keep their defaults.
  EXPECT_TRUE(AssetBundle::Open("Look", bytes, nullptr));
  EXPECT_FALSE(AssetBundle::Open("Look", bytes, nullptr, platform::AssetBundleLimits{.maxFiles = 8}));
  EXPECT_FALSE(AssetBundle::Open("Look", bytes, nullptr, platform::AssetBundleLimits{.maxFileBytes = 40}));
  EXPECT_FALSE(AssetBundle::Open("Look", bytes, nullptr, platform::AssetBundleLimits{.maxTotalBytes = 500}));
  EXPECT_FALSE(AssetBundle::Open("Look", bytes, nullptr, platform::AssetBundleLimits{.maxManifestBytes = 100}));
}

TEST(Hash128, ParsesExactlyThirtyTwoHexDigits) {
  const auto hash = platform::Hash128::Parse("00112233445566778899AABBCCDDEEFF");
  ASSERT_TRUE(hash);
  // Capital digits are accepted, but the text form is lower case, so two spellings of one hash
  // compare equal as text.
  EXPECT_EQ(hash->Hex(), "00112233445566778899aabbccddeeff");
  EXPECT_FALSE(hash->IsZero());
  EXPECT_TRUE(platform::Hash128{}.IsZero());
  // The second and third texts have 31 and 33 digits. The last three are 32 characters long, so
  // the length check lets them through and the letter g, the leading space and the "0x" must be
  // caught as characters.
  for (const char* bad : {"", "0011223344556677889aabbccddeeff", "00112233445566778899aabbccddeeff0", "0011223344556677889gaabbccddeeff",
                          " 0112233445566778899aabbccddeeff", "0x112233445566778899aabbccddeeff"}) {
    EXPECT_FALSE(platform::Hash128::Parse(bad)) << bad;
  }
}

TEST_F(BundleTest, TheCacheKeepsOneVersionPerAddress) {
  const platform::BundleCache cache(Engine().Data());
  const auto v1 = *platform::Hash128::Parse("11111111111111111111111111111111");
  const auto v2 = *platform::Hash128::Parse("22222222222222222222222222222222");
  EXPECT_TRUE(cache.Store("host/a.txt", v1, "one"));
  // Same version at another address: it must outlive both the replacement and the removal of
  // a.txt.
  EXPECT_TRUE(cache.Store("host/b.txt", v1, "other"));
  EXPECT_EQ(cache.Find("host/a.txt", v1), "one");
  EXPECT_FALSE(cache.Find("host/a.txt", v2));
  EXPECT_TRUE(cache.Store("host/a.txt", v2, "two"));
  // Storing v2 took the place of v1, so an address doesn't gather old versions.
  EXPECT_FALSE(cache.Find("host/a.txt", v1));
  EXPECT_EQ(cache.Find("host/a.txt", v2), "two");
  cache.Remove("host/a.txt");
  EXPECT_FALSE(cache.Find("host/a.txt", v2));
  EXPECT_EQ(cache.Find("host/b.txt", v1), "other");
  // Clearing leaves other files of the data folder alone.
  Engine().Data().Write("bundles/cache/notes.md", "kept");
  cache.Clear();
  EXPECT_FALSE(cache.Find("host/b.txt", v1));
  EXPECT_TRUE(Engine().Data().Exists("bundles/cache/notes.md"));
}

TEST_F(BundleTest, FetchAnswersFromTheCacheWithoutAskingTheHost) {
  // Counts the calls that reach the host; the routines run inside this test, so capturing the
  // local by reference is enough.
  int asked = 0;
  Engine().BuiltInHost().Register("bundles/", [&asked](std::string_view) -> std::optional<std::string> {
    ++asked;
    return std::string("archive bytes");
  });
  const platform::BundleCache cache(Engine().Data());
  const auto version = *platform::Hash128::Parse("0123456789abcdef0123456789abcdef");
  auto& owner = World().CreateObject("Fetcher").AddComponent<platform::Component>();
  for (int round = 0; round < 2; ++round) {
    // The routine reports through this shared object. A new one for each round keeps the second
    // from passing on the bytes of the first.
    auto fetch = std::make_shared<platform::BundleFetch>();
    owner.StartRoutine(cache.Fetch(Engine().BuiltInHost(), "bundles/x.txt", version, fetch));
    Step(3);
    EXPECT_EQ(fetch->error, "");
    EXPECT_EQ(fetch->bytes, "archive bytes");
    // Round 0 finds nothing stored, asks the host and stores the answer; round 1 finds the same
    // address and version and is served from the cache.
    EXPECT_EQ(fetch->fromCache, round == 1);
  }
  EXPECT_EQ(asked, 1);
  auto missing = std::make_shared<platform::BundleFetch>();
  // The same version at an address never fetched, so the cache can't help, and no handler is
  // registered for "other/". The host's refusal arrives as text in the error field.
  owner.StartRoutine(cache.Fetch(Engine().BuiltInHost(), "other/x.txt", version, missing));
  Step(3);
  EXPECT_EQ(missing->error, "HTTP 404 Not Found");
}

}  // namespace
