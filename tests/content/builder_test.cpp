// The content builder's output as a whole: the manifest lists every file it wrote with the
// right size, the total stays within budget, and two runs write the same bytes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <functional>
#include <future>
#include <utility>
#include <map>
#include <string>

#include "ContentFiles.h"
#include "support/EngineFixture.h"

namespace contenttest {
namespace {

// Path to size, from a manifest; empty when it does not parse.
std::map<std::string, uint64_t> ManifestSizes(const std::filesystem::path& folder) {
  std::map<std::string, uint64_t> sizes;
  const auto json = nlohmann::json::parse(ReadFile(folder / "content-manifest.json"), nullptr, false);
  if (json.is_discarded() || !json.contains("files")) return sizes;
  for (const auto& entry : json["files"]) {
    EXPECT_EQ(entry.value("sha256", "").size(), 64u) << entry.dump();
    sizes[entry.value("path", "")] = entry.value("size", uint64_t{0});
  }
  return sizes;
}

TEST(ContentManifest, ListsTheGeneratedFilesWithTheirSizes) {
  const auto sizes = ManifestSizes(ContentDir());
  ASSERT_FALSE(sizes.empty()) << "no manifest in " << ContentDir();
  uint64_t total = 0;
  for (const auto& [path, size] : sizes) {
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(ContentDir() / path, ec), size) << path;
    total += size;
  }
  // The budget covers the music loops, the backdrops, the pack pictures and the application icons in
  // every size the desktop asks for.
  EXPECT_LT(total, 48u * 1000u * 1000u) << "the generated content should stay small";
  for (const char* path : {"textures/tiles/faces_atlas.png", "textures/tiles/special_tiles.png", "textures/tiles/gem_replacement.png",
                           "textures/tiles/colors.json", "fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"}) {
    EXPECT_TRUE(sizes.count(path)) << path;
  }
  // The fonts are the system's own files, copied as they are.
  for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    const std::filesystem::path system = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / font;
    if (std::filesystem::exists(system)) {
      EXPECT_EQ(ReadFile(ContentDir() / "fonts" / font), ReadFile(system)) << font;
    }
  }
}

// Every file below a folder except the manifest, by its '/' path.
std::map<std::string, uint64_t> FilesIn(const std::filesystem::path& folder) {
  std::map<std::string, uint64_t> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = std::filesystem::relative(entry.path(), folder).generic_string();
    if (path != "content-manifest.json") files[path] = entry.file_size();
  }
  return files;
}

TEST(ContentBuilder, WritesTheSameBytesOnEveryRun) {
  testsupport::TempDir first, second;
  // The two builds run side by side: the builder is the slowest step of the content suite,
  // most of all in the sanitizer build.
  const auto build = [](const testsupport::TempDir& dir) {
    const std::string command = std::string("\"") + MOSARO_CONTENT_BUILDER + "\" \"" + dir.Path().string() + "\" > /dev/null";
    return std::pair{std::system(command.c_str()), command};
  };
  auto firstBuild = std::async(std::launch::async, build, std::cref(first));
  const auto secondResult = build(second);
  const auto firstResult = firstBuild.get();
  ASSERT_EQ(firstResult.first, 0) << firstResult.second;
  ASSERT_EQ(secondResult.first, 0) << secondResult.second;
  const std::string manifest = ReadFile(first.Path() / "content-manifest.json");
  ASSERT_FALSE(manifest.empty());
  EXPECT_EQ(manifest, ReadFile(second.Path() / "content-manifest.json"));
  // The manifest lists exactly what was written, and the build's content came from the same
  // builder.
  EXPECT_EQ(ManifestSizes(first.Path()), FilesIn(first.Path()));
  EXPECT_EQ(manifest, ReadFile(ContentDir() / "content-manifest.json"));
}

}  // namespace
}  // namespace contenttest
