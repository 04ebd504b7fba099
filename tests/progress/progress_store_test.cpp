// The progress store on disk: loading and saving "progress.xml", the merge rules of titles,
// which configurations may be continued, and reading the record files back.
#include <gtest/gtest.h>

#include <fstream>

#include "support/EngineFixture.h"
#include "ProgressTestSupport.h"
#include "core/GameTimer.h"
#include "platform/storage/AtomicFile.h"
#include "progress/OriginsTitleModeInfo.h"
#include "progress/ProgressController.h"

namespace Velonti::Mosaro {
namespace {

namespace fs = std::filesystem;
using platform::log::Level;
using testing_progress::FileSizeLimit;
using testing_progress::Golden;
using testing_progress::NamedModeInfo;

// Exercises the store of titles and saved games both in memory and through the files it leaves in
// the data folder. Small builders make the titles, and the fixture reads and writes files
// directly, so what the store does on disk is checked without relying on the store. Where
// persistence matters, one store object saves and a newly loaded one is examined. The tests also
// pin down the log messages, as these tell a missing file, a damaged one and a refused one apart.
std::shared_ptr<BaseTitleModeInfo> Title(const std::string& fileName, bool save, int best) {
  auto title = std::make_shared<BaseTitleModeInfo>();
  title->FileName = fileName;
  title->HasActualSave = save;
  title->BestScore = best;
  return title;
}

// Leaves HasActualSave at its default; the tests that use it look at score and stars only.
std::shared_ptr<OriginsTitleModeInfo> OriginsTitle(const std::string& fileName, int best, int stars) {
  auto title = std::make_shared<OriginsTitleModeInfo>();
  title->FileName = fileName;
  title->BestScore = best;
  title->Stars = stars;
  return title;
}

class ProgressStore : public testsupport::EngineTest {
 protected:
  void WriteData(const std::string& relative, const std::string& text) {
    // Binary mode keeps the bytes as given, which the byte-for-byte comparisons need. The
    // temporary stream closes at the end of the statement, so the file is complete before the next
    // load.
    std::ofstream(DataDir() / relative, std::ios::binary) << text;
  }
  std::optional<std::string> ReadData(const std::string& relative) {
    return platform::ReadFile(DataDir() / relative);
  }
};

TEST_F(ProgressStore, LoadGivesAnEmptyStoreWithoutAFileAndReadsTheFileBack) {
  std::shared_ptr<ProgressController> empty = ProgressController::Load();
  // An empty store means there was no file; a null pointer is kept for a file that cannot be read,
  // as the next test shows.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->ModsTitleSave.empty());
  EXPECT_TRUE(log.Contains(Level::Info, "Checking saves in " + (DataDir() / "progress.xml").string()));
  // Loading only looks and must not create the file.
  EXPECT_FALSE(fs::exists(DataDir() / "progress.xml"));

  WriteData("progress.xml", Golden("progress_titles.xml"));
  std::shared_ptr<ProgressController> read = ProgressController::Load();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->ModsTitleSave.size(), 3u);
  ASSERT_TRUE(read->Save());
  // Load followed by Save gives back the golden file byte for byte, so nothing is lost or
  // reordered on the way.
  EXPECT_EQ(ReadData("progress.xml"), Golden("progress_titles.xml"));
  EXPECT_TRUE(log.Contains(Level::Info, "ProgressController.Save() -> After serialization"));
}

TEST_F(ProgressStore, UnreadableProgressFileGivesNoStoreSoTheCallerKeepsItsOwn) {
  // Tags opened and never closed. The file is written directly, not by Save, so there is no backup
  // to fall back on.
  WriteData("progress.xml", "<ProgressController><ModsTitleSave>");
  log.Clear();
  EXPECT_EQ(ProgressController::Load(), nullptr);
  EXPECT_TRUE(log.Contains(Level::Error, "The progress cannot be read"));
  EXPECT_FALSE(log.Contains("ProgressController.Load() -> After serialization"));
}

TEST_F(ProgressStore, OneChangedByteOfTheIndexLosesNothing) {
  ProgressController store;
  store.ModsTitleSave.push_back(Title("DashMode", true, 10));
  store.ModsTitleSave.push_back(Title("Relaxation", true, 70));
  ASSERT_TRUE(store.Save());
  // Even the first save leaves a backup, with the same content as the file itself; the recovery
  // below depends on that.
  EXPECT_EQ(ReadData("progress.xml.bak"), ReadData("progress.xml"));

  std::string damaged = *ReadData("progress.xml");
  // Turns the tag into "<#odsTitleSave>". An XML name cannot start with '#', so one byte of the
  // same length makes the whole document unreadable.
  damaged[damaged.find("<ModsTitleSave>") + 1] = '#';
  WriteData("progress.xml", damaged);
  log.Clear();
  const std::shared_ptr<ProgressController> read = ProgressController::Load();
  ASSERT_TRUE(read);
  ASSERT_EQ(read->ModsTitleSave.size(), 2u);
  EXPECT_EQ(read->ModsTitleSave[1]->BestScore, 70);
  EXPECT_TRUE(read->ModsTitleSave[0]->HasActualSave);
  EXPECT_TRUE(log.Contains(Level::Warning, "The progress was read from its backup"));

  // The damaged index is kept aside under a dated name, never overwritten by the next save.
  std::vector<std::string> aside;
  for (const auto& name : Engine().Data().List("")) {
    if (name.starts_with("progress.xml.corrupt-")) aside.push_back(name);
  }
  ASSERT_EQ(aside.size(), 1u);
  // The damaged bytes are kept exactly, so they can still be examined after the recovery.
  EXPECT_EQ(ReadData(aside[0]), damaged);
  // Saving after a recovery must put a readable index in place again.
  ASSERT_TRUE(read->Save());
  EXPECT_EQ(ProgressController::Load()->ModsTitleSave.size(), 2u);
}

TEST_F(ProgressStore, FailedSaveLeavesThePreviousProgressFileWhole) {
  ProgressController store;
  store.ModsTitleSave.push_back(Title("DashMode", true, 10));
  ASSERT_TRUE(store.Save());
  const std::optional<std::string> before = ReadData("progress.xml");
  ASSERT_TRUE(before);

  // Enough titles that the new file cannot fit under the limit; the old one is smaller.
  for (int i = 0; i < 200; ++i) store.ModsTitleSave.push_back(Title("Mode" + std::to_string(i), false, i));
  log.Clear();
  // Starts as true, so the check below passes only if Save really reported the failure.
  bool saved = true;
  {
    // The limit holds for the whole process, so it lives in a scope of its own and is lifted
    // before anything else is written. It also ignores the signal for an oversized file, so the
    // write returns an error instead of ending the program.
    FileSizeLimit limit(4096);
    saved = store.Save();
  }
  EXPECT_FALSE(saved);
  EXPECT_TRUE(log.Contains(Level::Error, "Cannot save the progress"));
  EXPECT_EQ(ReadData("progress.xml"), before);
  for (const auto& entry : fs::directory_iterator(DataDir())) {
    // A save that fails part-way must also clear away its temporary file.
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

TEST_F(ProgressStore, TitlesMergeByExactFileName) {
  ProgressController store;
  const auto first = store.StoreTitle(Title("DashMode", true, 500));
  const auto again = store.StoreTitle(Title("DashMode", false, 300));
  // Compares pointers: the new title is merged into the stored object and then dropped, so "first"
  // shows each later merge.
  EXPECT_EQ(again, first) << "the stored title is returned";
  ASSERT_EQ(store.ModsTitleSave.size(), 1u);
  EXPECT_EQ(first->BestScore, 500) << "the larger score stays";
  // The score takes the maximum, but the flag simply follows the latest call, even from true to
  // false.
  EXPECT_FALSE(first->HasActualSave) << "the later save decides";
  store.StoreTitle(Title("DashMode", true, 800));
  EXPECT_EQ(first->BestScore, 800);
  EXPECT_TRUE(first->HasActualSave);

  store.StoreTitle(Title("dashmode", true, 1));  // names are compared case-sensitively
  // A differing case makes a second entry; it does not touch the first one's score.
  EXPECT_EQ(store.ModsTitleSave.size(), 2u);
  EXPECT_EQ(store.FindTitle("dashmode")->BestScore, 1);
}

TEST_F(ProgressStore, CollectionTitlesKeepTheirMostStars) {
  ProgressController store;
  const auto stored = store.StoreTitle(OriginsTitle("Terra_2", 900, 2));
  // Better score but fewer stars: each field keeps its own maximum, giving 1200 and 2 rather than
  // the values of a single game.
  store.StoreTitle(OriginsTitle("Terra_2", 1200, 1));
  auto* origins = dynamic_cast<OriginsTitleModeInfo*>(stored.get());
  ASSERT_NE(origins, nullptr);
  EXPECT_EQ(origins->Stars, 2);
  EXPECT_EQ(origins->BestScore, 1200);
  store.StoreTitle(Title("Terra_2", false, 0));  // a plain title carries no stars to compare
  EXPECT_EQ(origins->Stars, 2);
  store.StoreTitle(OriginsTitle("Terra_2", 0, 3));
  EXPECT_EQ(origins->Stars, 3);

  // Written and read back, it is still a collection title with its stars.
  ASSERT_TRUE(store.Save());
  std::shared_ptr<ProgressController> read = ProgressController::Load();
  ASSERT_TRUE(read);
  ASSERT_EQ(read->ModsTitleSave.size(), 1u);
  // The cast shows that the file records the kind of the title too; a plain title would have lost
  // the stars.
  const auto* back = dynamic_cast<const OriginsTitleModeInfo*>(read->ModsTitleSave[0].get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Stars, 3);
}

TEST_F(ProgressStore, OnlyEndlessKindsOfConfigurationCanBeContinued) {
  struct Case {
    const char* className;
    const char* name;
    bool expected;
  };
  // Two things must hold: the class is one that can be continued, and a title of that name has its
  // flag set. The last two rows pass the first condition and fail the second, once for want of a
  // title and once for a cleared flag.
  const Case cases[] = {
      {"DashGameModeInfo", "DashMode", true},
      {"RelaxationGameModeInfo", "Relax", true},
      {"OriginsGameModeInfo", "Basics_1", false},  // collection games always start anew
      {"DailyGameModeInfo", "", false},
      {"TowerGameModeInfo", "", false},  // a daily variant
      {"SprintMatchGameModeInfo", "", false},
      {"DashGameModeInfo", "NeverSaved", false},
      {"DashGameModeInfo", "Finished", false},
  };
  ProgressController store;
  // Basics_1 has its flag set as well, so its refusal can come only from the class name.
  for (const char* name : {"DashMode", "Relax", "Basics_1", ""}) store.StoreTitle(Title(name, true, 0));
  store.StoreTitle(Title("Finished", false, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " " + c.name);
    // The store tells kinds apart by the name the configuration reports, so one class can stand in
    // for all of them.
    NamedModeInfo info(c.className, c.name);
    EXPECT_EQ(store.HasSavedGame(info), c.expected);
  }

  NamedModeInfo dash("DashGameModeInfo", "DashMode");
  // Changes the flag in memory only; the caller has to call Save for it to last.
  store.DestroySave(dash);
  EXPECT_FALSE(store.HasSavedGame(dash));
  EXPECT_FALSE(fs::exists(DataDir() / "progress.xml")) << "DestroySave does not write by itself";
}

TEST_F(ProgressStore, TimedSaveCanBeContinuedOnlyWithTimeLeft) {
  NamedModeInfo timed("DashGameModeInfo", "DashMode");
  timed.TimerEnabled = true;
  NamedModeInfo untimed("RelaxationGameModeInfo", "Relax");
  // The first number is the time allowed, the second the time used: 60 of 60 leaves nothing, 59.99
  // leaves a hundredth, and 75 is past the end.
  GameTimer timeUp(60.0f, 60.0f);
  GameTimer almost(60.0f, 59.99f);
  GameTimer over(60.0f, 75.0f);
  EXPECT_FALSE(ProgressController::HasActualSaveFor(timed, &timeUp));
  EXPECT_TRUE(ProgressController::HasActualSaveFor(timed, &almost));
  EXPECT_FALSE(ProgressController::HasActualSaveFor(timed, &over));
  // The same expired timer is ignored when the configuration does not use one.
  EXPECT_TRUE(ProgressController::HasActualSaveFor(untimed, &over));
}

TEST_F(ProgressStore, RecordFilesAreReadByTheConfigurationsRecordKind) {
  WriteData("DashMode.xml", Golden("DashModeProgress.xml"));
  // The same record under its class name, for the lookup with an empty file name further down.
  WriteData("DashModeProgress.xml", Golden("DashModeProgress.xml"));
  WriteData("Relax.xml", Golden("RelaxationModeProgress.xml"));
  WriteData("Basics_3.xml", Golden("OriginsModeProgress.xml"));

  // The configuration's class name chooses the record type, and the second argument is the file
  // name without ".xml".
  auto dash = ProgressController::GetModeProgress("DashGameModeInfo", "DashMode");
  ASSERT_NE(dynamic_cast<DashModeProgress*>(dash.get()), nullptr);
  EXPECT_EQ(dash->Level, 3);
  EXPECT_TRUE(log.Contains(Level::Info, "ProgressController.DeserializeMode() -> File.Exists (DashMode)"));
  EXPECT_TRUE(log.Contains(Level::Info, "ProgressController.DeserializeMode() -> After serialization"));
  // An empty file name stands for the record's class name.
  EXPECT_NE(dynamic_cast<DashModeProgress*>(ProgressController::GetModeProgress("DashGameModeInfo", "").get()),
            nullptr);
  auto relax = ProgressController::GetModeProgress("RelaxationGameModeInfo", "Relax");
  ASSERT_NE(dynamic_cast<RelaxationModeProgress*>(relax.get()), nullptr);
  auto origins = ProgressController::GetModeProgress("OriginsGameModeInfo", "Basics_3");
  ASSERT_NE(origins, nullptr);
  EXPECT_EQ(origins->FileName(), "Basics_3");

  // By configuration: the title's FileName names the file.
  ProgressController store;
  // The store's own lookup goes through the title, so one has to be stored first.
  store.StoreTitle(Title("Relax", true, 0));
  NamedModeInfo relaxInfo("RelaxationGameModeInfo", "Relax");
  EXPECT_NE(dynamic_cast<RelaxationModeProgress*>(store.GetModeProgress(relaxInfo).get()), nullptr);

  // Kinds that are never continued, missing files and files of another kind give nothing.
  log.Clear();
  // The file exists, so the null result comes from the kind and not from a missing file.
  WriteData("Tutorial.xml", Golden("BasicModeProgress.xml"));
  EXPECT_EQ(ProgressController::GetModeProgress("TutorialGameModeInfo", "Tutorial"), nullptr);
  EXPECT_EQ(ProgressController::GetModeProgress("DailyGameModeInfo", ""), nullptr);
  EXPECT_FALSE(log.Contains("File.Exists")) << "the disk is not asked";
  EXPECT_EQ(ProgressController::GetModeProgress("DashGameModeInfo", "Missing"), nullptr);
  // A record that is not there is an ordinary case and must not be logged as an error.
  EXPECT_FALSE(log.Contains(Level::Error, "Missing"));
  // Relax.xml is readable but holds another kind of record, which does count as an error.
  EXPECT_EQ(ProgressController::GetModeProgress("DashGameModeInfo", "Relax"), nullptr);
  EXPECT_TRUE(log.Contains(Level::Error, "cannot be read as DashModeProgress"));
}

TEST_F(ProgressStore, RecordNamesCannotLeaveTheDataFolder) {
  const fs::path outside = DataDir().parent_path() / "escape.xml";
  // A valid record in the place the name would lead to, so only the refusal of the path can
  // explain the null result.
  std::ofstream(outside, std::ios::binary) << Golden("DashModeProgress.xml");
  EXPECT_EQ(ProgressController::GetModeProgress("DashGameModeInfo", "../escape"), nullptr);
  EXPECT_TRUE(log.Contains(Level::Warning, "Refused data file path"));
  // The file lies outside the data folder, so the test removes it itself; the checks above are
  // EXPECTs, so this line is reached even if they fail.
  fs::remove(outside);
}

TEST_F(ProgressStore, ContinuingAMissingOrUnreadableSaveStartsANewGame) {
  struct Case {
    const char* name;
    // No value means that no file is written for the case.
    std::optional<std::string> recordFile;
  };
  const Case cases[] = {
      {"missing record file", std::nullopt},
      {"unreadable record file", std::string("<DashModeProgress><Level>")},
      {"record of another kind", Golden("RelaxationModeProgress.xml")},
  };
  NamedModeInfo info("DashGameModeInfo", "DashMode");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the previous case left; a file that is not there is no error for fs::remove.
    fs::remove(DataDir() / "DashMode.xml");
    if (c.recordFile) WriteData("DashMode.xml", *c.recordFile);
    // A new store each time, because the call under test clears the flag in the one it is given.
    ProgressController store;
    store.StoreTitle(Title("DashMode", true, 700));
    ASSERT_TRUE(store.HasSavedGame(info));
    log.Clear();

    EXPECT_EQ(store.LoadSavedGame(info), nullptr);
    EXPECT_TRUE(log.Contains(Level::Error, "The saved game of 'DashMode' is missing or unreadable"));
    EXPECT_FALSE(store.HasSavedGame(info)) << "the stale flag is cleared";
    // Unlike DestroySave, LoadSavedGame writes the index itself, so the stale flag does not return
    // at the next start.
    std::shared_ptr<ProgressController> onDisk = ProgressController::Load();
    ASSERT_TRUE(onDisk);
    EXPECT_FALSE(onDisk->HasSavedGame(info)) << "and saved";
    // Only the flag goes; the best score of 700 survives the lost game.
    EXPECT_EQ(onDisk->FindTitle("DashMode")->BestScore, 700);
  }

  // A readable record is handed over and the flag stays.
  WriteData("DashMode.xml", Golden("DashModeProgress.xml"));
  ProgressController store;
  store.StoreTitle(Title("DashMode", true, 700));
  auto record = store.LoadSavedGame(info);
  ASSERT_NE(dynamic_cast<DashModeProgress*>(record.get()), nullptr);
  // Loading does not use up the save, so it can be continued again until something clears the
  // flag.
  EXPECT_TRUE(store.HasSavedGame(info));
  // Nothing to continue: nothing is read and nothing logged as an error.
  log.Clear();
  // No title of this name is stored, so the call ends before a record file is looked for.
  EXPECT_EQ(store.LoadSavedGame(NamedModeInfo("DashGameModeInfo", "Other")), nullptr);
  EXPECT_FALSE(log.Contains(Level::Error, "Other"));
}

}  // namespace
}  // namespace Velonti::Mosaro
