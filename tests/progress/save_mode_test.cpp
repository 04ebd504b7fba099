// Saving a running mode: its record file, its title, and the board as it will come to rest.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <set>
#include <tuple>

#include "ProgressTestSupport.h"
#include "board/GemTileInfo.h"
#include "board/ReshuffleHelper.h"
#include "board/TileImagedStyle.h"
#include "board/TileTemplates.h"
#include "board/TilesBuilder.h"
#include "board/TilesGroupController.h"
#include "board/TimeTileInfo.h"
#include "board/WildTileInfo.h"
#include "modes/BasicGameMode.h"
#include "platform/storage/AtomicFile.h"
#include "progress/ProgressController.h"
#include "support/EngineFixture.h"

namespace Velonti::Mosaro {
namespace {

namespace fs = std::filesystem;
using platform::log::Level;
using testing_progress::FileSizeLimit;
using testing_progress::NamedModeInfo;

// An endless-like configuration: it saves endless records.
class DashLikeInfo : public NamedModeInfo {
 public:
  using NamedModeInfo::NamedModeInfo;
  // The record made here decides which class is written and which members the file has.
  // NamedModeInfo does without this override, and the nameless test below shows that it then saves
  // a BasicModeProgress.
  std::unique_ptr<BasicModeProgress> CreateModeProgress() override { return std::make_unique<DashModeProgress>(); }
};

// Adds only the mode type to the base class, so the tests can set the clock, score and board by
// hand. It reports Dash whatever configuration it is given; the record kind comes from the
// configuration instead.
class BareMode : public BasicGameMode {
 public:
  using BasicGameMode::BasicGameMode;
  GameModeType ModeType() const override { return GameModeType::Dash; }
};

// The data folder, the captured log and the engine come from the base fixture. The clock, the
// score and the level are what a save takes from this mode; with no board attached, its records
// have no tiles.
class SaveModeTest : public testsupport::EngineTest {
 protected:
  SaveModeTest() {
    info.TimerEnabled = true;
    // Has to be set before Play, which reads the limit from the configuration when it creates the
    // timer.
    info.TimeLimit = 60.0f;
    Play(mode, 20.0f, 1500);
    mode.CurrentLevel = 4;
  }

  // Gives the mode a clock showing the seconds played and a score.
  static void Play(BasicGameMode& target, float secondsPlayed, int score) {
    // The old score controller was built on the old timer, so it goes first; the next line
    // destroys that timer.
    target.ScoreController.reset();
    target.Timer = std::make_unique<GameTimer>(target.GameInfo->TimeLimit, secondsPlayed);
    ScoreProgress progress;
    progress.Score = score;
    progress.SpeedBonusCounter = 3;
    progress.MultyMatchCounter = 2;
    progress.TotalMultiMatchChain = 5;
    progress.TotalSpeedBonusChain = 9;
    progress.HighestScore = 240;
    target.ScoreController = std::make_unique<ScoreController>(*target.Timer, progress, 3.0f, 0);
  }

  // The declaration order matters: the mode is constructed from info, so info must exist before
  // it.
  DashLikeInfo info{"DashGameModeInfo", "DashMode"};
  BareMode mode{info};
  ProgressController store;
};

TEST_F(SaveModeTest, WritesTheRecordFileAndTheTitleThenTheStore) {
  ASSERT_TRUE(store.SaveMode(&mode));
  const std::string path = (DataDir() / "DashMode.xml").string();
  EXPECT_TRUE(log.Contains(Level::Info, "Serialize to path: " + path));
  EXPECT_TRUE(log.Contains(Level::Info, "ProgressController.SerializeMode() -> Before serialization (DashMode)"));
  EXPECT_TRUE(log.Contains(Level::Info, "ProgressController.SerializeMode() -> After serialization"));

  // Goes by the type and the file name and not through the store object, so this reads what was
  // written to disk.
  auto record = ProgressController::GetModeProgress("DashGameModeInfo", "DashMode");
  // The cast gives null both for a missing record and for one of another kind, so one check covers
  // the two.
  ASSERT_NE(dynamic_cast<DashModeProgress*>(record.get()), nullptr);
  EXPECT_EQ(record->Level, 4);
  EXPECT_EQ(record->TimerSinceStart, 20.0f);
  EXPECT_EQ(record->Score, 1500);
  EXPECT_EQ(record->BestScore, 1500);
  EXPECT_EQ(record->SpeedBonusCounter, 3);
  EXPECT_EQ(record->MultyMatchCounter, 2);
  EXPECT_EQ(record->TotalMultiMatchChain, 5);
  EXPECT_EQ(record->TotalSpeedBonusChain, 9);
  EXPECT_EQ(record->HighestScore, 240);
  // The mode has no board controller here.
  EXPECT_TRUE(record->TilesInfo.empty());

  // A separate object read from disk, so the checks below do not merely see the titles that store
  // holds in memory.
  std::shared_ptr<ProgressController> onDisk = ProgressController::Load();
  ASSERT_TRUE(onDisk);
  ASSERT_EQ(onDisk->ModsTitleSave.size(), 1u);
  const BaseTitleModeInfo& title = *onDisk->ModsTitleSave[0];
  EXPECT_EQ(title.FileName, "DashMode");
  // The title holds the type with its namespace in front, while GetModeProgress above was given
  // the short name.
  EXPECT_EQ(title.ModeType, "Velonti.Mosaro.DashGameModeInfo");
  EXPECT_EQ(title.ModeHash, info.ModeHash());
  EXPECT_TRUE(title.HasActualSave);
  EXPECT_EQ(title.BestScore, 1500);
  EXPECT_TRUE(onDisk->HasSavedGame(info));
}

TEST_F(SaveModeTest, SavingAgainMergesIntoOneTitle) {
  ASSERT_TRUE(store.SaveMode(&mode));
  // The next game ran out of time with fewer points: nothing to continue, best score kept.
  Play(mode, 60.0f, 700);
  ASSERT_TRUE(store.SaveMode(&mode));
  ASSERT_EQ(store.ModsTitleSave.size(), 1u);
  EXPECT_EQ(store.ModsTitleSave[0]->BestScore, 1500);
  EXPECT_FALSE(store.ModsTitleSave[0]->HasActualSave);
  // The record always describes the latest game, 700 points here, while the title keeps the best
  // score of 1500.
  EXPECT_EQ(ProgressController::GetModeProgress("DashGameModeInfo", "DashMode")->Score, 700);

  // Just under the limit of 60 seconds there is still something to continue, so the flag that the
  // last save cleared is set again. SaveModeTitle updates the title without writing a record.
  Play(mode, 59.99f, 10);
  EXPECT_TRUE(store.SaveModeTitle(mode)->HasActualSave);
  // Compares pointers: the stored title itself is returned, not a copy.
  EXPECT_EQ(store.GetModeTitle(mode), store.ModsTitleSave[0]);
  EXPECT_EQ(store.GetModeTitle(mode)->BestScore, 1500);
}

TEST_F(SaveModeTest, ModesWithoutANameShareTheRecordClassFile) {
  // With an empty name there is nothing to build a file name from, so the class name of the record
  // is used and the file becomes BasicModeProgress.xml.
  NamedModeInfo daily("DailyGameModeInfo", "");
  BareMode dailyMode(daily);
  Play(dailyMode, 5.0f, 90);
  EXPECT_EQ(store.GetModeTitle(dailyMode)->BestScore, 0) << "no title yet: a new empty one";
  EXPECT_TRUE(store.ModsTitleSave.empty()) << "which is not stored";

  ASSERT_TRUE(store.SaveMode(&dailyMode));
  ASSERT_TRUE(fs::exists(DataDir() / "BasicModeProgress.xml"));
  BasicModeProgress record;
  ASSERT_TRUE(ProgressController::FromXml(*platform::ReadFile(DataDir() / "BasicModeProgress.xml"), record));
  EXPECT_EQ(record.Score, 90);
  ASSERT_EQ(store.ModsTitleSave.size(), 1u);
  EXPECT_EQ(store.ModsTitleSave[0]->FileName, "");
  EXPECT_TRUE(store.ModsTitleSave[0]->HasActualSave) << "an untimed configuration always has a save";
  EXPECT_FALSE(store.HasSavedGame(daily)) << "but a daily challenge is never continued";
}

TEST_F(SaveModeTest, ARecordNameThatWouldLeaveTheDataFolderIsRefused) {
  DashLikeInfo escaping("DashGameModeInfo", "../escape");
  BareMode escapingMode(escaping);
  Play(escapingMode, 1.0f, 5);
  // False means that the record was not saved, not that nothing was written: the titles still
  // reach the disk, as checked below.
  EXPECT_FALSE(store.SaveMode(&escapingMode));
  EXPECT_TRUE(log.Contains(Level::Error, "Cannot save the game"));
  EXPECT_FALSE(fs::exists(DataDir().parent_path() / "escape.xml"));
  EXPECT_TRUE(fs::exists(DataDir() / "progress.xml")) << "the titles are still saved";
  EXPECT_FALSE(store.FindTitle("../escape")->HasActualSave) << "with nothing to continue";
}

TEST_F(SaveModeTest, AFailedRecordWriteKeepsTheOldFileAndOffersNoContinue) {
  ASSERT_TRUE(store.SaveMode(&mode));
  const std::optional<std::string> oldRecord = platform::ReadFile(DataDir() / "DashMode.xml");
  const std::optional<std::string> oldIndex = platform::ReadFile(DataDir() / "progress.xml");
  ASSERT_TRUE(oldRecord && oldIndex);
  // A limit between the two sizes: the record cannot be written, the titles can.
  const size_t limit = (oldRecord->size() + oldIndex->size()) / 2;
  // The titles may grow a little in the second save, for example when "true" becomes "false", so
  // some bytes are kept spare. If the sizes ever move too close together, the test stops here
  // instead of checking something else.
  ASSERT_LT(oldIndex->size() + 8, limit);
  ASSERT_LT(limit, oldRecord->size());

  Play(mode, 30.0f, 2000);
  // Starts as true, so the check below holds only if SaveMode really returned false. It is
  // declared outside the block so that the limit is lifted before anything is checked.
  bool saved = true;
  {
    FileSizeLimit lowered(limit);
    saved = store.SaveMode(&mode);
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(platform::ReadFile(DataDir() / "DashMode.xml"), oldRecord);
  std::shared_ptr<ProgressController> onDisk = ProgressController::Load();
  ASSERT_TRUE(onDisk);
  // The old record is intact but belongs to an earlier game than the title now describes, so it
  // must not be offered.
  EXPECT_FALSE(onDisk->HasSavedGame(info));
  EXPECT_EQ(onDisk->FindTitle("DashMode")->BestScore, 2000);
}

TEST_F(SaveModeTest, NoModeWritesNothing) {
  EXPECT_TRUE(store.SaveMode(nullptr));
  EXPECT_TRUE(fs::is_empty(DataDir()));
}

// A board in the middle of its build animation: the tiles are still up in the air.
class SaveBoardTest : public SaveModeTest {
 protected:
  // Builds the board from a saved layout, as continuing a game does, but 15 units up. The
  // templates and styles have to be in place before the builder runs.
  SaveBoardTest() {
    RegisterTileTemplates(Engine().Content());
    styles.MainStyle.Set(&main);
    styles.SpecialTimeTileInfo.Set(&time);
    styles.SpecialWildTileInfo.Set(&wild);
    styles.SpecialGemTileInfo.Set(&gem);
    controller = &root.AddComponent<TilesGroupController>();

    BasicModeProgress layout;
    layout.InitialRotation = 45.0f;
    layout.TilesInfo = resting;
    TilesBuilder builder(root, styles, false);
    const SavedBoard saved = layout.Board();
    controller->InsertTilesGroup(builder.BuildLevel(15.0f, nullptr, &saved));
    // Differs from the initial 45 degrees, so a test can tell the two saved rotations apart.
    controller->Rotation = 135.0f;
    mode.Controller = controller;
  }

  // Two matching pairs stacked in two columns. The time tiles have different times left, so a
  // mix-up between them would show.
  const std::vector<TileSerializationInfo> resting = {
      {TileType::Simple, {0.5f, 0.0f, 1.0f}, 4, 0.0f, 0},
      {TileType::SpecialTime, {-0.5f, 0.0f, 1.0f}, 101, 12.5f, 0},
      {TileType::Simple, {0.5f, 1.0f, 1.0f}, 4, 0.0f, 0},
      {TileType::SpecialTime, {-0.5f, 1.0f, 1.0f}, 101, 3.0f, 0},
  };
  TileImagedStyle main;
  TimeTileInfo time;
  WildTileInfo wild;
  GemTileInfo gem;
  TileStyleSet styles;
  platform::SceneObject& root = World().CreateObject("TilesRoot");
  // Belongs to the root object as its component; the fixture only points to it.
  TilesGroupController* controller = nullptr;
};

TEST_F(SaveBoardTest, SaveDuringTheBuildAnimationStoresTheRestingPlaces) {
  DashModeProgress falling;
  falling.ExtractSaveInfo(mode);
  ASSERT_EQ(falling.TilesInfo.size(), 4u);
  // The first tile rests at height 0 and was built 15 higher.
  EXPECT_NEAR(falling.TilesInfo[0].Position.y, 15.0f, 1e-4f) << "without a stash, where the tiles are now";

  mode.TilePositionsStash = std::vector<glm::vec3>{};
  // The stash runs parallel to the tiles of the board: entry i is the resting place of tile i.
  for (const auto& tile : resting) mode.TilePositionsStash->push_back(tile.Position);
  DashModeProgress record;
  record.ExtractSaveInfo(mode);
  EXPECT_EQ(record.TilesInfo, resting);
  EXPECT_EQ(record.InitialRotation, 45.0f);
  EXPECT_EQ(record.CurrentRotation, 135.0f);
  EXPECT_EQ(record.Level, 4);

  // A second extraction starts from an empty list.
  record.ExtractSaveInfo(mode);
  EXPECT_EQ(record.TilesInfo.size(), 4u);
}

TEST_F(SaveBoardTest, SaveDuringAReshuffleStoresTheCellsTheTilesFlyTo) {
  // The board has landed; a reshuffle takes its tiles out and back into the same cells.
  auto cellsOf = [](std::vector<TileSerializationInfo> tiles) {
    std::vector<std::pair<std::tuple<float, float, float>, int>> cells;
    for (const auto& tile : tiles) cells.push_back({{tile.Position.x, tile.Position.y, tile.Position.z}, tile.Value});
    return cells;
  };
  DashModeProgress landed;
  landed.ExtractSaveInfo(mode);
  std::vector<std::tuple<float, float, float>> before;
  for (const auto& [cell, value] : cellsOf(landed.TilesInfo)) before.push_back(cell);
  // Tiles may trade cells in a reshuffle, so only the sorted sets of cells can be compared, not
  // the lists as they are.
  std::sort(before.begin(), before.end());

  controller->SetInteractionEnabled(true);
  controller->ReshuffleGroup();
  ASSERT_TRUE(controller->ReshuffleInProgress);
  Step(4);
  ASSERT_TRUE(controller->ReshuffleInProgress);
  // Mid-flight: the tiles stand between cells.
  const Tile& flying = *controller->Board()->Tiles[0];
  // Makes sure that the flight is under way. If the tile already stood at its target, saving the
  // current position would pass the test too.
  EXPECT_GT(glm::distance(flying.Object().Position(), controller->CurrentReshuffle()->FindTransition(flying)->EndTargetPosition), 0.1f);

  DashModeProgress quit;
  quit.ExtractSaveInfo(mode);
  ASSERT_EQ(quit.TilesInfo.size(), landed.TilesInfo.size());
  std::vector<std::tuple<float, float, float>> after;
  for (size_t i = 0; i < quit.TilesInfo.size(); ++i) {
    const TileSerializationInfo& tile = quit.TilesInfo[i];
    after.emplace_back(tile.Position.x, tile.Position.y, tile.Position.z);
    const Tile& live = *controller->Board()->Tiles[i];
    EXPECT_EQ(tile.Position, controller->CurrentReshuffle()->FindTransition(live)->EndTargetPosition) << i;
    EXPECT_EQ(tile.Value, live.Value) << i;
  }
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);

  // The continued board: every tile on a cell, the faces as they were.
  const SavedBoard saved = quit.Board();
  TilesBuilder builder(root, styles, false);
  std::unique_ptr<TilesGroup> continued = builder.BuildLevel(0.0f, nullptr, &saved);
  ASSERT_EQ(continued->Tiles.size(), quit.TilesInfo.size());
  std::vector<std::pair<std::tuple<float, float, float>, int>> rebuilt;
  for (const auto& handle : continued->Tiles) {
    const glm::vec3 p = handle->Object().Position();
    rebuilt.push_back({{p.x, p.y, p.z}, handle->Value});
    // Place and value must match in the same saved tile; a tile on a known cell but with another
    // value would not do.
    const bool onACell = std::any_of(quit.TilesInfo.begin(), quit.TilesInfo.end(), [&](const TileSerializationInfo& cell) {
      return glm::distance(cell.Position, p) < 1e-4f && cell.Value == handle->Value;
    });
    EXPECT_TRUE(onACell) << p.x << " " << p.y << " " << p.z;
  }
  // Multisets, because each value occurs twice and the number of copies has to stay the same as
  // well.
  std::multiset<int> facesBefore;
  std::multiset<int> facesAfter;
  for (const auto& tile : landed.TilesInfo) facesBefore.insert(tile.Value);
  for (const auto& [cell, value] : rebuilt) facesAfter.insert(value);
  EXPECT_EQ(facesAfter, facesBefore);
  // This group was never handed to the controller, so the test removes it itself.
  continued->Destroy();
}

TEST_F(SaveBoardTest, EachTileIsSavedWithTheFaceItShowsAndContinuesWithIt) {
  // The board shows its value 4 as face 30 (a board that mixes its suits).
  controller->Board()->Faces.Set(4, 30);
  DashModeProgress record;
  record.ExtractSaveInfo(mode);
  ASSERT_EQ(record.TilesInfo.size(), 4u);
  for (const auto& tile : record.TilesInfo) {
    // The mapping covers value 4 only. The time tiles have the value 101, which has no face of its
    // own, so they are saved with -1.
    EXPECT_EQ(tile.Face, tile.Type == TileType::Simple ? 30 : -1) << TileTypeName(tile.Type);
    EXPECT_EQ(tile.Value, tile.Type == TileType::Simple ? 4 : 101);
  }
  const SavedBoard saved = record.Board();
  TilesBuilder builder(root, styles, false);
  std::unique_ptr<TilesGroup> continued = builder.BuildLevel(0.0f, nullptr, &saved);
  EXPECT_EQ(continued->Faces.Of(4), 30);
  // The -1 in the record must not turn into a mapping for 101 when the board is rebuilt.
  EXPECT_EQ(continued->Faces.Stored(101), -1);
  continued->Destroy();
}

}  // namespace
}  // namespace Velonti::Mosaro
