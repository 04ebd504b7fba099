// The tower variant on the headless game scene, frame by frame: the first puzzle stacked once
// per arrangement entry with the root moved down, the rise while the game runs and not while it
// is paused, the funnel that loses the game once, the restart that puts the tower back, and the
// win when the tower is cleared.
#include <gtest/gtest.h>

#include <algorithm>

#include "challenges/DailyGameModeFactory.h"
#include "challenges/MonthChallengesInfo.h"
#include "challenges/variants/TowerGameMode.h"
#include "challenges/variants/TowerModeFunnel.h"
#include "DailyFixture.h"
#include "platform/physics/BoxHitVolume.h"
#include "progress/ProgressController.h"

namespace {

namespace M = Velonti::Mosaro;
using dailytest::DailyModeTest;

class TowerModeTest : public DailyModeTest {
 protected:
  TowerModeTest() {
    // "t4": four layers of one pair each; "t1": one pair.
    WriteCatalogue("Levels/Daily", {{"t4", 1, {"11", "11", "11", "11"}}, {"t1", 1, {"11"}}});
    M::Xml::LevelInfoParser::LoadLevelsInfo(*platform::Resources::Current().LoadText("Levels/Daily"));
    M::RegisterTowerFunnelTemplate(Engine().Content());
  }

  // A funnel whose mouth is at the height given (in the scene).
  void WriteFunnel(float mouth) {
    WriteContent("test/Funnel.json", nlohmann::json{{"type", "ObjectTemplate"}, {"builder", "TowerFunnel"},
                                                    {"position", {0.0f, mouth, 0.0f}}, {"mouth", 3.0f},
                                                    {"neck", 1.0f}, {"height", 2.0f}, {"trigger", 0.5f}}
                                         .dump());
  }
  M::TowerGameModeInfo& Tower(std::vector<std::string> ids, bool funnel) {
    auto& info = Challenge<M::TowerGameModeInfo>(std::move(ids), 600.0f);
    if (funnel) info.Funnel.SetPath("test/Funnel");
    return info;
  }
  M::TowerGameMode& TowerMode() const { return dynamic_cast<M::TowerGameMode&>(Mode()); }
  float RootY() const { return tilesController->Object().LocalPosition().y; }
  int GameOvers() const { return gameOvers; }
  void CountGameOvers() {
    Mode().OnGameOverAction.Subscribe([this](const std::shared_ptr<M::GameOverInfo>&) { ++gameOvers; });
  }

  int gameOvers = 0;
};

TEST(TowerStacking, TheFirstPuzzleIsStackedOncePerArrangementEntry) {
  M::Xml::Level level;
  level.Id = "t";
  level.Name = "Tall";
  level.Rotation = 90;
  level.Difficulty = 2;
  level.NScale = "1";
  level.TileStructure.Z = "4";
  for (int l = 0; l < 4; ++l) level.TileStructure.Layers.push_back({{"ab", "ba"}, std::to_string(l)});
  M::Xml::TileInfo a, b;
  a.Count = 4, a.Url = "3", a.Code = "a";
  b.Count = 4, b.Url = "9", b.Code = "b";
  level.TileImages.Tile = {a, b};
  const M::Xml::Level tower = M::TowerGameMode::Stacked(level, 3);
  EXPECT_EQ(tower.TileStructure.Layers.size(), 12u);
  ASSERT_EQ(tower.TileImages.Tile.size(), 6u);
  int tiles = 0;
  for (const auto& kind : tower.TileImages.Tile) tiles += kind.Count;
  EXPECT_EQ(tiles, 24);
  for (size_t l = 0; l < 12; ++l) EXPECT_EQ(tower.TileStructure.Layers[l], level.TileStructure.Layers[l % 4]) << l;
  EXPECT_EQ(tower.Id, level.Id);
  EXPECT_EQ(tower.Name, level.Name);
  EXPECT_EQ(tower.Rotation, 90);
  EXPECT_EQ(tower.Difficulty, 2);
  EXPECT_EQ(tower.NScale, level.NScale);
  EXPECT_EQ(tower.TileStructure.Z, "12");
  EXPECT_EQ(M::TowerGameMode::Stacked(level, 1), level);
}

TEST_F(TowerModeTest, AFourLayerPuzzleOfThreeEntriesIsATwelveLayerTowerNineUnitsLower) {
  Start(Tower({"t4", "t4", "t4"}, false));
  EXPECT_EQ(Mode().ModeType(), M::GameModeType::DailyChallenge);
  EXPECT_EQ(Board()->Tiles.size(), 24u);
  float lowest = 1e9f, highest = -1e9f;
  for (const auto& tile : Board()->Tiles) {
    lowest = std::min(lowest, tile->Object().LocalPosition().y);
    highest = std::max(highest, tile->Object().LocalPosition().y);
  }
  EXPECT_NEAR(highest - lowest, 11.0f, 1e-3f) << "twelve layers, stacked";
  EXPECT_EQ(TowerMode().BasePosition().y, 0.0f);
  // Moved down 4 × 3 × 0.75 = 9 units; it rises from the end of the build, a frame at most by now.
  EXPECT_NEAR(RootY(), -9.0f, 0.01f);
  EXPECT_TRUE(TowerMode().MoveActive());
  EXPECT_EQ(TowerMode().BUILD_OFFSET_Y, M::TowerGameMode::kBuildOffset);
}

TEST_F(TowerModeTest, TheTowerRisesWhileTheGameRunsAndStopsWhilePaused) {
  Start(Tower({"t1", "t1"}, false));
  const float start = RootY();
  Step(60);
  EXPECT_NEAR(RootY() - start, 0.15f, 0.005f) << "one second";
  controller->PauseGame(true);
  const float paused = RootY();
  Step(120);
  EXPECT_EQ(RootY(), paused);
  EXPECT_FALSE(TowerMode().MoveActive());
  // A resume that is not the player's does not lift the player's pause.
  controller->ResumeGame(false);
  Step(60);
  EXPECT_EQ(RootY(), paused);
  controller->ResumeGame(true);
  Step(60);
  EXPECT_NEAR(RootY() - paused, 0.15f, 0.005f);
}

TEST_F(TowerModeTest, TheFirstTileToReachTheFunnelLosesTheGameOnce) {
  // Two layers of "t1" stacked: the root 1.5 lower, the top tile's top edge at -0.525. The mouth
  // 0.3 above it: two seconds of rise.
  WriteFunnel(-0.225f);
  Start(Tower({"t1", "t1"}, true));
  CountGameOvers();
  M::TowerModeFunnel* funnel = TowerMode().Funnel();
  ASSERT_NE(funnel, nullptr);
  EXPECT_NEAR(funnel->MouthBottom(), -0.225f, 1e-4f);
  Step(90);
  EXPECT_FALSE(result) << "1.5 s: still 0.075 below the mouth";
  ASSERT_TRUE(RunUntil([&] { return result != nullptr; }, 60));
  EXPECT_FALSE(result->IsSuccess);
  EXPECT_EQ(result->Type, M::DailyChallengeType::Tower);
  EXPECT_TRUE(log.Contains(platform::log::Level::Info, "The tower reached the funnel"));
  // The tower stops; the other tiles reaching the mouth change nothing.
  EXPECT_FALSE(TowerMode().MoveActive());
  tilesController->Object().SetLocalPosition({0.0f, 1.0f, 0.0f});
  Step(120);
  EXPECT_EQ(GameOvers(), 1);
  EXPECT_EQ(TowerMode().BUILD_OFFSET_Y, M::TowerGameMode::kFlyAwayOffset);
  EXPECT_EQ(Coins(), 0);

  // A restart puts the root back, arms the funnel and builds the tower again, which loses again.
  result.reset();
  controller->RestartGame();
  ASSERT_TRUE(funnel->FunnelCollider.Get()->Enabled());
  ASSERT_TRUE(RunUntilLevelStarted());
  EXPECT_NEAR(RootY(), -1.5f, 0.01f) << "down from where it started, not from where it was";
  ASSERT_TRUE(RunUntil([&] { return result != nullptr; }, 200));
  EXPECT_FALSE(result->IsSuccess);
  EXPECT_EQ(GameOvers(), 2);
  EXPECT_FALSE(log.Contains(platform::log::Level::Error, ""));
}

TEST_F(TowerModeTest, OnlyTilesSetOffTheFunnelAndClearingTheTowerWins) {
  WriteFunnel(3.0f);
  Start(Tower({"t4", "t4"}, true));
  CountGameOvers();
  // Something other than a tile in the mouth: ignored.
  platform::SceneObject& stray = World().CreateObject("Stray");
  stray.SetLocalPosition({0.0f, 3.2f, 0.0f});
  stray.AddComponent<platform::BoxHitVolume>();
  Step(3);
  EXPECT_FALSE(result);
  ASSERT_TRUE(ClearBoard());
  ASSERT_TRUE(RunUntil([&] { return result != nullptr; }));
  EXPECT_TRUE(result->IsSuccess);
  EXPECT_EQ(GameOvers(), 1);
  EXPECT_FALSE(TowerMode().MoveActive());
  EXPECT_EQ(Coins(), 10);
}

TEST_F(TowerModeTest, TheMonthsFunnelTemplateGoesToTheTowersConfiguration) {
  M::MonthChallengesInfo& month = M::MonthChallengesInfo::Instance();
  month.FunnelTemplate.SetPath("test/Funnel");
  M::ChallengeData data;
  data.GameMode = "TowerMode";
  const auto info = M::DailyGameModeFactory::Create(month, data);
  auto* tower = dynamic_cast<M::TowerGameModeInfo*>(info.get());
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(tower->Funnel.Path(), "test/Funnel");
  EXPECT_EQ(tower->Type(), M::DailyChallengeType::Tower);
  EXPECT_TRUE(M::ProgressController::IsDailyChallengeConfiguration(tower->TypeName()));
  month.FunnelTemplate.SetPath("");
}

}  // namespace
