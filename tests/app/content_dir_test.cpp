// Where the game finds its content by itself: the content folder built beside the executable
// (the build folder), else the installed one (share/mosaro beside bin/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/CommandLine.h"
#include "support/EngineFixture.h"

namespace {

namespace App = Velonti::Mosaro::App;

TEST(ContentDir, TheBuiltFolderFirstThenTheInstalledOne) {
  struct Case {
    bool built;      // bin/content exists
    bool installed;  // share/mosaro exists
    const char* expected;
  };
  const Case cases[] = {
      {true, false, "bin/content"},
      {false, true, "share/mosaro"},
      {true, true, "bin/content"},
      // Neither: the built folder's path, which the error about missing content then names.
      {false, false, "bin/content"},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    const std::filesystem::path bin = dir.Path() / "bin";
    std::filesystem::create_directories(bin);
    if (c.built) std::filesystem::create_directories(bin / "content");
    if (c.installed) std::filesystem::create_directories(dir.Path() / "share" / "mosaro");
    EXPECT_EQ(App::ContentDirBeside(bin), (dir.Path() / c.expected).lexically_normal())
        << "built " << c.built << ", installed " << c.installed;
  }
}

TEST(ContentDir, AFileNamedLikeTheFolderIsNotContent) {
  testsupport::TempDir dir;
  const std::filesystem::path bin = dir.Path() / "bin";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(dir.Path() / "share" / "mosaro");
  { std::ofstream(bin / "content") << "not a folder"; }
  EXPECT_EQ(App::ContentDirBeside(bin), (dir.Path() / "share" / "mosaro").lexically_normal());
}

}  // namespace
