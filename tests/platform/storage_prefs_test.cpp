// The preferences store: kinds, defaults, saving, and recovery from a damaged database file.
#include "platform/base/LogCapture.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using log::Level;
using log::LogCapture;

// Warnings don't count, so a test that uses this still passes when the store logs something milder
// than an error.
bool HasErrors(const LogCapture& capture) {
  for (const auto& line : capture.Lines()) {
    if (line.level == Level::Error) {
      return true;
    }
  }
  return false;
}

// Each test works in a temporary folder of its own. `file_` is just a path at first: nothing
// exists there until a test opens a store or writes a fixture, so every test starts without a
// database.
class PreferencesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the real name over the six X's in place, so it needs a writable string, and
    // `pattern` holds the created folder afterwards.
    std::string pattern = (fs::temp_directory_path() / "mosaro-prefs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "preferences.sqlite";
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload doesn't throw, so a folder that can't be removed doesn't fail the
    // test from its teardown.
    fs::remove_all(dir_, ec);
  }

  static void WriteFixture(const fs::path& path, const std::string& contents) {
    // The stream is a temporary: it flushes and closes at the end of this statement, so the bytes
    // are on disk before the caller opens the file. An existing file is truncated first.
    std::ofstream(path, std::ios::binary) << contents;
  }

  // The copies of bad database files moved out of the way.
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    const std::string prefix = file_.filename().string() + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      // rfind with position 0 can match only at the start of the name, which makes it a prefix
      // test. Names with "-journal" are skipped so that a journal lying beside a copy isn't
      // counted as a second copy.
      if (name.rfind(prefix, 0) == 0 && name.find("-journal") == std::string::npos) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  fs::path dir_;
  fs::path file_;
};

TEST_F(PreferencesFile, ValuesOfEveryKindSurviveReopening) {
  using Value = std::variant<int, float, std::string>;
  const std::pair<std::string, Value> entries[] = {
      {"SoundVolume", 0.1f},
      {"WholeFloat", 3.0f},  // must come back a float, not an int
      {"TinyFloat", -2.5e-30f},
      {"InfiniteFloat", std::numeric_limits<float>::infinity()},
      {"Coins", INT_MAX},
      {"Debt", INT_MIN},
      {"Zero", 0},
      {"NumericText", std::string("42")},  // must come back a string
      {"Quotes", std::string("O'Brien said \"match\" \\ %s ?1")},
      {"Injection", std::string("'); DROP TABLE preferences; --")},
      {"Unicode", std::string("Дракон 龍 🀄 ñ")},
      {"Lines", std::string("a\nb\r\n\tc")},
      {"EmptyText", std::string()},
      {"Ключ 'quoted' 🀄", std::string("key with quotes")},
  };
  {
    LogCapture capture;
    auto prefs = Preferences::OpenFile(file_);
    for (const auto& [key, value] : entries) {
      // The type held by the variant picks the setter at compile time, so an int can't slip into
      // SetFloat by conversion. The capture `&key = key` is needed because C++17 lambdas can't
      // capture a structured binding directly.
      std::visit(
          [&, &key = key](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
              prefs->SetInt(key, v);
            } else if constexpr (std::is_same_v<T, float>) {
              prefs->SetFloat(key, v);
            } else {
              prefs->SetString(key, v);
            }
          },
          value);
    }
    prefs->SetString(std::string_view{}, "empty key");  // a view without data is still ""
    prefs->Save();
    EXPECT_FALSE(HasErrors(capture));
  }

  LogCapture capture;
  auto prefs = Preferences::OpenFile(file_);
  EXPECT_FALSE(HasErrors(capture));
  EXPECT_TRUE(AsideFiles().empty());
  for (const auto& [key, value] : entries) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(prefs->HasKey(key));
    // The fallbacks 1, 0.5 and "default" differ from every stored value of their kind, so getting
    // one back proves that the key was refused as another kind and not converted. Floats are
    // compared exactly: 0.1f must return as the same float.
    if (const int* i = std::get_if<int>(&value)) {
      EXPECT_EQ(prefs->GetInt(key, 1), *i);
      EXPECT_EQ(prefs->GetFloat(key, 0.5f), 0.5f);
      EXPECT_EQ(prefs->GetString(key, "default"), "default");
    } else if (const float* f = std::get_if<float>(&value)) {
      EXPECT_EQ(prefs->GetFloat(key, 0.5f), *f);
      EXPECT_EQ(prefs->GetInt(key, 1), 1);
      EXPECT_EQ(prefs->GetString(key, "default"), "default");
    } else {
      EXPECT_EQ(prefs->GetString(key, "default"), std::get<std::string>(value));
      EXPECT_EQ(prefs->GetInt(key, 1), 1);
      EXPECT_EQ(prefs->GetFloat(key, 0.5f), 0.5f);
    }
  }
  EXPECT_EQ(prefs->GetString("", "default"), "empty key");
}

TEST_F(PreferencesFile, SaveCommitsWhatCameBeforeIt) {
  auto prefs = Preferences::OpenFile(file_);
  prefs->SetInt("Saved", 1);
  prefs->Save();
  prefs->SetInt("Saved", 2);
  prefs->SetInt("Unsaved", 3);

  // A second reader sees the database as a crash right now would leave it.
  LogCapture capture;
  // This store opens the same file while `prefs` still holds unsaved changes, so it can see just
  // the committed 1, neither the 2 nor the key "Unsaved".
  auto snapshot = Preferences::OpenFile(file_);
  EXPECT_FALSE(HasErrors(capture));
  EXPECT_EQ(snapshot->GetInt("Saved"), 1);
  EXPECT_FALSE(snapshot->HasKey("Unsaved"));
  // The second store is closed before the first one writes again, so it can't hold the file during
  // that save.
  snapshot.reset();

  prefs->Save();
  snapshot = Preferences::OpenFile(file_);
  EXPECT_EQ(snapshot->GetInt("Saved"), 2);
  EXPECT_EQ(snapshot->GetInt("Unsaved"), 3);
}

TEST_F(PreferencesFile, DestroyingTheStoreSavesChanges) {
  {
    auto prefs = Preferences::OpenFile(file_);
    prefs->SetInt("Replaced", 1);
    prefs->SetInt("Deleted", 1);
    // Saving here puts both keys into the file, so the changes after it have to alter and delete
    // stored rows. Nothing calls Save for those: the end of the block destroys the store, which
    // must write them.
    prefs->Save();
    prefs->SetString("Replaced", "now text");
    prefs->DeleteKey("Deleted");
    prefs->SetFloat("Added", 0.75f);
  }
  auto prefs = Preferences::OpenFile(file_);
  EXPECT_EQ(prefs->GetString("Replaced"), "now text");
  EXPECT_EQ(prefs->GetInt("Replaced", -1), -1);
  EXPECT_FALSE(prefs->HasKey("Deleted"));
  EXPECT_EQ(prefs->GetFloat("Added"), 0.75f);
}

TEST_F(PreferencesFile, DeletingKeysIsSavedToo) {
  {
    auto prefs = Preferences::OpenFile(file_);
    for (const char* key : {"A", "B", "C"}) {
      prefs->SetInt(key, 1);
    }
    prefs->Save();
    prefs->DeleteKey("B");
    // Deleting a key that was never set must leave the other keys alone and must not upset the
    // save when the block ends.
    prefs->DeleteKey("NeverSet");
    EXPECT_TRUE(prefs->HasKey("A"));
    EXPECT_FALSE(prefs->HasKey("B"));
  }
  {
    auto prefs = Preferences::OpenFile(file_);
    EXPECT_TRUE(prefs->HasKey("A"));
    EXPECT_FALSE(prefs->HasKey("B"));
    EXPECT_TRUE(prefs->HasKey("C"));
    prefs->DeleteAll();
    EXPECT_FALSE(prefs->HasKey("A"));
    // The order has to survive the save: the clearing comes first, then this key. Applied the
    // other way round, the clearing would take the new key with it.
    prefs->SetInt("AfterDeleteAll", 5);
  }
  auto prefs = Preferences::OpenFile(file_);
  EXPECT_FALSE(prefs->HasKey("A"));
  EXPECT_FALSE(prefs->HasKey("C"));
  EXPECT_EQ(prefs->GetInt("AfterDeleteAll"), 5);
}

TEST(Preferences, SettingAnotherKindReplacesTheValue) {
  auto prefs = Preferences::OpenInMemory();
  EXPECT_EQ(prefs->GetInt("Missing"), 0);
  EXPECT_EQ(prefs->GetInt("Missing", -3), -3);
  EXPECT_EQ(prefs->GetFloat("Missing"), 0.0f);
  EXPECT_EQ(prefs->GetString("Missing"), "");
  EXPECT_FALSE(prefs->HasKey("Missing"));

  prefs->SetInt("Key", 5);
  EXPECT_EQ(prefs->GetInt("Key"), 5);
  // No conversion between kinds: the stored 5 read as a float gives the fallback 1.5, not 5.0.
  EXPECT_EQ(prefs->GetFloat("Key", 1.5f), 1.5f);
  prefs->SetFloat("Key", 2.5f);
  EXPECT_EQ(prefs->GetInt("Key", 7), 7);
  EXPECT_EQ(prefs->GetFloat("Key"), 2.5f);
  prefs->SetString("Key", "text");
  EXPECT_EQ(prefs->GetFloat("Key", 1.5f), 1.5f);
  EXPECT_EQ(prefs->GetString("Key"), "text");
  prefs->Save();
  EXPECT_EQ(prefs->GetString("Key"), "text");
}

TEST(Preferences, NotANumberIsRefused) {
  auto prefs = Preferences::OpenInMemory();
  prefs->SetFloat("MusicVolume", 0.5f);
  // The capture starts after the valid value is set, so the warning it finds comes from the NaN
  // call. That call must leave the earlier 0.5 in place.
  LogCapture capture;
  prefs->SetFloat("MusicVolume", std::nanf(""));
  EXPECT_EQ(prefs->GetFloat("MusicVolume"), 0.5f);
  EXPECT_TRUE(capture.Contains(Level::Warning, "MusicVolume"));
}

// A database file in the place of the store that is damaged or belongs to something else.
std::string DatabaseWith(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  // The connection is closed before the file is read back, so the returned bytes are those of the
  // finished database, which the test later compares with the copy moved aside.
  sqlite3_close(db);
  return ReadFile(file).value_or("");
}

TEST_F(PreferencesFile, DamagedDatabaseIsMovedAsideAndReplaced) {
  struct Case {
    const char* name;
    std::function<std::string(const fs::path&)> makeFile;  // returns the file's bytes
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const fs::path& file) {
         std::string garbage;
         // The phrase has 22 characters, so the loop stops after 187 rounds with 4114 bytes, well
         // past the 100 bytes of an SQLite header.
         while (garbage.size() < 4096) {
           garbage += "not a database at all ";
         }
         WriteFixture(file, garbage);
         return garbage;
       }},
      {"a few bytes",
       [](const fs::path& file) {
         WriteFixture(file, "oops");
         return std::string("oops");
       }},
      {"damaged table pages",
       [](const fs::path& file) {
         std::string bytes = DatabaseWith(
             file,
             "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"
             " WITHOUT ROWID;"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
             " INSERT INTO preferences SELECT 'Key' || i, printf('%.200c', 'v') FROM n;");
         // 500 rows of 200 characters make the file larger than 100,000 bytes, so the middle lies
         // far behind the header and the overwritten 4096 bytes end before the file does. The file
         // still starts like a database; the damage shows when the table is read.
         for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 4096; ++i) {
           bytes[i] = static_cast<char>(0xA5);
         }
         WriteFixture(file, bytes);
         return bytes;
       }},
      {"table of another layout",
       [](const fs::path& file) {
         // SQLite itself finds nothing wrong with this file. The store has to notice that the
         // columns aren't `key` and `value`.
         return DatabaseWith(file,
                             "CREATE TABLE preferences (name TEXT, amount INTEGER);"
                             "INSERT INTO preferences VALUES ('Coins', 10);");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is emptied for every case, so the single aside copy expected below can't be one
    // left by the case before.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    const std::string bytes = c.makeFile(file_);
    {
      LogCapture capture;
      auto prefs = Preferences::OpenFile(file_);
      EXPECT_TRUE(capture.Contains(Level::Error, "Preferences database"));
      EXPECT_FALSE(prefs->HasKey("Coins"));
      // Rows that might still be readable aren't carried over: the replacement starts empty, with
      // neither "Coins" nor "Key1" from the files made above.
      EXPECT_FALSE(prefs->HasKey("Key1"));
      prefs->SetInt("Fresh", 1);
    }
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), bytes);

    LogCapture capture;
    auto prefs = Preferences::OpenFile(file_);
    EXPECT_FALSE(HasErrors(capture));
    EXPECT_EQ(prefs->GetInt("Fresh"), 1);
  }
}

TEST_F(PreferencesFile, EachDamagedFileKeepsItsOwnAsideCopy) {
  // Both within the same second, usually: the second copy must not replace the first.
  for (const char* garbage : {"first garbage", "second garbage"}) {
    WriteFixture(file_, garbage);
    LogCapture capture;
    // The returned store is a temporary destroyed at once, so the next round can overwrite the
    // file with new garbage while no store has it open.
    Preferences::OpenFile(file_);
  }
  // Directory order is unspecified, so the contents are compared as a set. If the second copy had
  // replaced the first, one element would be missing.
  std::set<std::string> copies;
  for (const fs::path& aside : AsideFiles()) {
    copies.insert(ReadFile(aside).value_or(""));
  }
  EXPECT_EQ(copies, (std::set<std::string>{"first garbage", "second garbage"}));
}

TEST_F(PreferencesFile, UnusableFolderFallsBackToMemory) {
  WriteFixture(dir_ / "blocker", "a file where the folder should be");
  LogCapture capture;
  // A regular file stands where the parent folder should be, so neither the folder nor a database
  // can be created under it.
  auto prefs = Preferences::OpenFile(dir_ / "blocker" / "preferences.sqlite");
  ASSERT_NE(prefs, nullptr);
  EXPECT_TRUE(capture.Contains(Level::Error, "Preferences database"));
  EXPECT_TRUE(capture.Contains(Level::Error, "in memory"));
  prefs->SetString("Language", "fr");
  prefs->Save();
  EXPECT_EQ(prefs->GetString("Language"), "fr");
  EXPECT_EQ(ReadFile(dir_ / "blocker"), "a file where the folder should be");
}

TEST_F(PreferencesFile, ALinkInPlaceOfTheDatabaseIsNotFollowed) {
  // A dangling link out of the data folder: the database and its journal must not appear at
  // its target.
  const fs::path outside = dir_ / "outside";
  fs::create_directory(outside);
  const fs::path target = outside / "elsewhere.sqlite";
  fs::create_symlink(target, file_);
  {
    LogCapture capture;
    auto prefs = Preferences::OpenFile(file_);
    ASSERT_NE(prefs, nullptr);
    // Setting and saving forces a write, the moment at which a followed link would create the
    // database and its journal in `outside`. The target's folder exists, so such a write would
    // succeed and be noticed.
    prefs->SetString("Language", "de");
    prefs->Save();
    EXPECT_EQ(prefs->GetString("Language"), "de");
  }
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace platform
