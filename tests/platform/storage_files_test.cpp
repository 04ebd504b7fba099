// The data folder and the atomic file writes under it.
#include "platform/base/LogCapture.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using log::Level;
using log::LogCapture;

// Gives each test a fresh temporary folder of its own, so names can be reused between tests and a
// listing shows only what the test itself has put there.
class StorageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mosaro-storage-XXXXXX").string();
    // mkdtemp fills in the X's in place and so needs the string's own writable buffer. The member
    // is set only after success, which keeps TearDown from removing a folder that was never made.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error code the removal doesn't throw, so a failed clean-up can't hide the result of
    // the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Writes directly and not through the code under test. The parent folder must already exist, as
  // a failed open goes unnoticed here.
  static void WriteFixture(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
  }

  // Every entry of a folder, files and folders alike.
  static std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    // The iterator gives entries in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// Lowers the file size limit so that writing fails half-way, with EFBIG, even for root.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // Going over the limit raises SIGXFSZ, which by default ends the process. It has to be ignored
    // before the limit drops, so that the write returns an error instead.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    // Lowers the soft limit alone. The hard one stays, so the destructor can raise the soft one
    // again without special rights. The limit holds for the whole process, not just for the file
    // under test.
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  // Restores in the reverse order: the signal gets its old handler only after the low limit is
  // gone.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(StorageFiles, AtomicWriteCreatesFoldersAndReplacesWithoutLeftovers) {
  const fs::path path = dir_ / "a" / "b" / "progress.xml";
  ASSERT_TRUE(WriteFileAtomically(path, "first"));
  // The first write has to make both missing folders, the second has to replace an existing file.
  // A temporary file left by either would show in the listing.
  ASSERT_TRUE(WriteFileAtomically(path, "second"));
  EXPECT_EQ(ReadFile(path), "second");
  EXPECT_EQ(Entries(path.parent_path()), std::vector<std::string>{"progress.xml"});
}

TEST_F(StorageFiles, AtomicWriteKeepsEveryByte) {
  std::string large(300 * 1024, '\0');  // longer than one read or write chunk
  for (size_t i = 0; i < large.size(); ++i) {
    // The pattern repeats every 251 bytes, which does not divide the usual chunk sizes, so a chunk
    // lost, doubled or misplaced changes the contents. It also includes zeros and values above
    // 127.
    large[i] = static_cast<char>(i * 7 % 251);
  }
  // Each one replaces the previous, longer one: nothing of the old contents may remain.
  const std::string cases[] = {large, std::string("\0\x01\xff\r\n\x1a", 6), ""};
  const fs::path path = dir_ / "blob.bin";
  for (const std::string& contents : cases) {
    SCOPED_TRACE(contents.size());
    ASSERT_TRUE(WriteFileAtomically(path, contents));
    // For the last case this means an empty string and not nullopt: an empty file counts as read.
    EXPECT_EQ(ReadFile(path), contents);
  }
}

TEST_F(StorageFiles, FailedAtomicWriteKeepsOldFileAndCleansUp) {
  struct Case {
    const char* name;
    // Sets up what makes the write fail inside the given folder and returns the path to write to.
    std::function<fs::path(const fs::path&)> target;  // prepares the failure
    bool limitFileSize = false;
  };
  const Case cases[] = {
      {"parent is a regular file", [](const fs::path& dir) { return dir / "old.txt" / "new.txt"; }},
      {"target is a folder",
       [](const fs::path& dir) {
         fs::create_directory(dir / "folder");
         WriteFixture(dir / "folder" / "inside.txt", "inside");
         return dir / "folder";
       }},
      {"disk refuses part of the contents", [](const fs::path& dir) { return dir / "old.txt"; },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, so every one starts with the same old contents to lose.
    WriteFixture(dir_ / "old.txt", "old contents");
    const fs::path target = c.target(dir_);
    LogCapture capture;
    bool written;
    {
      // Optional, because only the last case lowers the limit. The block ends before the checks,
      // which then run under the normal limit again.
      std::optional<FileSizeLimit> limit;
      if (c.limitFileSize) {
        limit.emplace(4096);
      }
      // 64 KB against a limit of 4096 bytes: the write begins and fails part of the way, when a
      // temporary file may already exist.
      written = WriteFileAtomically(target, std::string(64 * 1024, 'x'));
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(capture.Contains(Level::Error, target.string()));
    EXPECT_EQ(ReadFile(dir_ / "old.txt"), "old contents");
    for (const std::string& name : Entries(dir_)) {
      EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
  }
  // The folder that stood in the way of the second case must still hold its file.
  EXPECT_EQ(ReadFile(dir_ / "folder" / "inside.txt"), "inside");
}

TEST_F(StorageFiles, ReadFileIsQuietAboutMissingFilesOnly) {
  LogCapture capture;
  EXPECT_EQ(ReadFile(dir_ / "missing.txt"), std::nullopt);
  // A missing file is an ordinary answer and leaves no log line, whereas something that exists but
  // can't be read gets a warning with its path.
  EXPECT_TRUE(capture.Lines().empty());

  fs::create_directory(dir_ / "folder");
  EXPECT_EQ(ReadFile(dir_ / "folder"), std::nullopt);
  EXPECT_TRUE(capture.Contains(Level::Warning, (dir_ / "folder").string()));
}

TEST_F(StorageFiles, OnlyRegularFilesWithinTheLimitAreRead) {
  // A FIFO would block an ordinary open for good; /dev/zero reads forever; a sparse file of
  // 64 GB would be reserved in memory whole.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  // The link is followed, so what counts is the device behind it and not the link itself.
  fs::create_symlink("/dev/zero", dir_ / "zero");
  {
    // The unnamed stream creates an empty file and closes it at the end of the statement. Resizing
    // then sets the length without writing any data.
    std::ofstream(dir_ / "sparse", std::ios::binary);
    fs::resize_file(dir_ / "sparse", 64ull << 30);
  }
  WriteFixture(dir_ / "big", std::string(kReadLimit + 1, 'x'));
  WriteFixture(dir_ / "small", "12345");
  struct Case {
    const char* name;
    const char* reason;
  };
  for (const Case& c : {Case{"fifo", "not a regular file"}, Case{"zero", "not a regular file"},
                        Case{"sparse", "more than the"}, Case{"big", "more than the"}}) {
    SCOPED_TRACE(c.name);
    LogCapture capture;
    EXPECT_EQ(ReadFile(dir_ / c.name), std::nullopt);
    EXPECT_TRUE(capture.Contains(Level::Warning, c.reason));
  }
  EXPECT_EQ(ReadFile(dir_ / "small"), "12345");
  // The limit can be set for each call: five bytes are refused at 4, and below a file exactly as
  // long as its limit is still read.
  EXPECT_EQ(ReadFile(dir_ / "small", 4), std::nullopt);
  EXPECT_EQ(ReadFile(dir_ / "big", kReadLimit + 1)->size(), kReadLimit + 1);
}

TEST_F(StorageFiles, TheDataFolderReadsNothingALinkLeadsToOutsideIt) {
  const fs::path outside = dir_ / "outside.xml";
  WriteFixture(outside, "secret");
  // The constructor creates the folder, so it has to come before the fixture files and links
  // placed in it.
  DataFolder folder(dir_ / "data");
  WriteFixture(dir_ / "data" / "own.xml", "mine");
  fs::create_symlink(outside, dir_ / "data" / "progress.xml");
  fs::create_symlink(dir_ / "data" / "own.xml", dir_ / "data" / "inside.xml");
  LogCapture capture;
  // The name itself is harmless and would pass a check of the path's text; the refusal comes from
  // where the link leads. The link beside it that stays inside is read normally, so links as such
  // are not forbidden.
  EXPECT_EQ(folder.Read("progress.xml"), std::nullopt);
  EXPECT_TRUE(capture.Contains(Level::Warning, "leads out of the data folder"));
  EXPECT_EQ(folder.Read("inside.xml"), "mine");
}

TEST_F(StorageFiles, TemporaryFilesOfEndedRunsAreRemovedAtStart) {
  // Beyond the largest process id Linux hands out: that writer has surely ended.
  const std::string ended = "4194305";
  // This test's own process is certainly running, so its temporary file has to be left alone.
  const std::string alive = std::to_string(::getpid());
  fs::create_directories(dir_ / "mchd");
  for (const std::string& name : std::vector<std::string>{"progress.xml.tmp-" + ended + "-0", "Endless.xml.tmp-" + ended + "-5",
                                  "mchd/2_27.mchd.tmp-" + ended + "-1", "progress.xml.tmp-" + alive + "-3",
                                  "notes.tmp-x-1", "progress.xml"}) {
    WriteFixture(dir_ / name, "x");
  }
  // Constructing the folder does the cleaning, sub-folders included. "notes.tmp-x-1" stays because
  // no process id can be read from it.
  DataFolder folder(dir_);
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"mchd", "notes.tmp-x-1", "progress.xml", "progress.xml.tmp-" + alive + "-3"}));
  EXPECT_TRUE(Entries(dir_ / "mchd").empty());
  EXPECT_EQ(TemporaryFileWriter("a.xml.tmp-42-7"), 42);
  // Each name breaks one part of the pattern: no marker, no id or counter, an id of zero, no file
  // name in front, or a number too large for a process id.
  for (const char* name : {"a.xml", "a.tmp-", "a.tmp--1", "a.tmp-1-", "a.tmp-0-1", ".tmp-5-1", "a.tmp-12345678901-1"}) {
    EXPECT_EQ(TemporaryFileWriter(name), std::nullopt) << name;
  }
}

TEST_F(StorageFiles, ADamagedFileIsMovedAsideUnderADatedName) {
  DataFolder folder(dir_);
  ASSERT_TRUE(folder.Write("progress.xml", "<broken"));
  LogCapture capture;
  const auto aside = folder.MoveAside("progress.xml");
  // The result is a name inside the folder, so it can be passed straight back to Read, and the old
  // name is free for a new file.
  ASSERT_TRUE(aside);
  EXPECT_TRUE(aside->starts_with("progress.xml.corrupt-")) << *aside;
  EXPECT_FALSE(folder.Exists("progress.xml"));
  EXPECT_EQ(folder.Read(*aside), "<broken");
  EXPECT_TRUE(capture.Contains(Level::Warning, "moved aside"));
}

TEST_F(StorageFiles, ResolveRefusesPathsThatCouldLeaveTheFolder) {
  const fs::path root = dir_ / "data";
  DataFolder folder(root);
  // An absolute path would replace the root when joined to it. Backslashes are refused although
  // they are ordinary characters in a Linux file name. The last string is given its length of 27
  // so that the part after the zero byte is kept, which a C call would not see.
  const std::string cases[] = {
      "",
      "/etc/escape.txt",
      "..",
      "../escape.txt",
      "mchd/../../escape.txt",
      "mchd/..",
      "mchd/../progress.xml",  // would stay inside, but ".." is never needed
      "mchd\\..\\..\\escape.txt",
      "mchd\\12_26.txt",
      std::string("12_26.txt\0/../../escape.txt", 27),
  };
  // Resolve, Write, Read and Remove are each tried with every path, since one entry that skipped
  // the check would be enough to get out.
  for (const std::string& relative : cases) {
    SCOPED_TRACE(relative);
    LogCapture capture;
    EXPECT_EQ(folder.Resolve(relative), std::nullopt);
    EXPECT_FALSE(folder.Write(relative, "written"));
    EXPECT_EQ(folder.Read(relative), std::nullopt);
    EXPECT_FALSE(folder.Remove(relative));
    EXPECT_TRUE(capture.Contains(Level::Warning, "Refused data file path"));
  }
  // Checks beside the folder as well as in it, because a path with one ".." too many would land in
  // dir_.
  EXPECT_EQ(Entries(dir_), std::vector<std::string>{"data"});
  EXPECT_TRUE(Entries(root).empty());
}

TEST_F(StorageFiles, ResolveAcceptsNamesInsideTheFolder) {
  DataFolder folder(dir_);
  // Dots are refused only when ".." is a whole part of the path, so names that merely contain them
  // or parts of three dots pass. None of these files exists, and Resolve does not need them to.
  const char* cases[] = {"progress.xml", "mchd/12_26.txt", "..settings", "notes..txt", "a/.../b"};
  LogCapture capture;
  for (const char* relative : cases) {
    SCOPED_TRACE(relative);
    EXPECT_EQ(folder.Resolve(relative), dir_ / relative);
  }
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(StorageFiles, DataFolderWritesListsAndRemovesFiles) {
  DataFolder folder(dir_ / "nested" / "data");
  ASSERT_TRUE(fs::is_directory(folder.Root()));
  for (const char* relative :
       {"progress.xml", "mchd/9_25.txt", "mchd/12_26.txt", "mchd/1_26.txt"}) {
    ASSERT_TRUE(folder.Write(relative, relative));
  }
  EXPECT_EQ(folder.Read("mchd/12_26.txt"), "mchd/12_26.txt");
  // Sorted as text, not by number: "12_26" comes before "1_26" because '2' sorts before '_'.
  EXPECT_EQ(folder.List("mchd"), (std::vector<std::string>{"12_26.txt", "1_26.txt", "9_25.txt"}));
  EXPECT_EQ(folder.List(""), std::vector<std::string>{"progress.xml"});  // no sub-folders
  EXPECT_TRUE(folder.List("absent").empty());

  LogCapture capture;
  EXPECT_TRUE(folder.Remove("mchd/1_26.txt"));
  EXPECT_FALSE(folder.Exists("mchd/1_26.txt"));
  // Removing a file that is already gone returns false but logs nothing, unlike a refused path.
  EXPECT_FALSE(folder.Remove("mchd/1_26.txt"));
  EXPECT_EQ(folder.Read("mchd/1_26.txt"), std::nullopt);
  EXPECT_EQ(folder.List("mchd"), (std::vector<std::string>{"12_26.txt", "9_25.txt"}));
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(StorageFiles, DataFolderThatCannotBeCreatedIsLoggedNotThrown) {
  // A regular file stands where the parent folder should be, so creating the data folder must
  // fail, even for root.
  WriteFixture(dir_ / "file", "not a folder");
  LogCapture capture;
  DataFolder folder(dir_ / "file" / "data");
  EXPECT_TRUE(capture.Contains(Level::Error, (dir_ / "file" / "data").string()));
  // The object remains usable after the failed start: writes report false and reads find nothing,
  // with no exception.
  EXPECT_FALSE(folder.Write("progress.xml", "x"));
  EXPECT_EQ(folder.Read("progress.xml"), std::nullopt);
}

// The environment belongs to the whole process, so both variables are saved before each test and
// put back afterwards.
class DefaultRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      // Keeps "unset" apart from "set to nothing", as the two are restored differently and are
      // also separate cases below.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      Set(name.c_str(), value);
    }
  }
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultRootTest, FollowsTheEnvironment) {
  struct Case {
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    fs::path expected;
  };
  // An empty or relative XDG_DATA_HOME is passed over in favour of HOME, and without a usable HOME
  // the folder falls back to the current directory.
  const Case cases[] = {
      {"/xdg/data", "/home/player", "/xdg/data/mosaro"},
      {"", "/home/player", "/home/player/.local/share/mosaro"},
      {"relative/data", "/home/player", "/home/player/.local/share/mosaro"},
      {std::nullopt, "/home/player", "/home/player/.local/share/mosaro"},
      {std::nullopt, "", "./mosaro-data"},
      {std::nullopt, std::nullopt, "./mosaro-data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdgDataHome.value_or("(unset)") + " " + c.home.value_or("(unset)"));
    // Both variables are set or unset in each round, so nothing carries over from the case before.
    Set("XDG_DATA_HOME", c.xdgDataHome);
    Set("HOME", c.home);
    EXPECT_EQ(DataFolder::DefaultRoot(), c.expected);
  }
}

}  // namespace
}  // namespace platform
