/*
 * Exercises the special tiles of a board: turning an equal pair into time, wild or gem tiles, the
 * countdown of time tiles, and swapping ordinary tiles to gem tiles and back. Each test builds a
 * small board from cells of position, value, name and type, runs one operation on it, and compares
 * tile pointers, positions and values from before and after. The fixture's board is the shared
 * state, and once a test hands it to a controller the tiles must be reached through that
 * controller. Frames advance only when a test steps them, so many checks follow a step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "core/GameHooks.h"
#include "board/SpecialTile.h"
#include "board/TilesBlockerProcessor.h"
#include "board/TilesBuilder.h"
#include "board/TilesGroupController.h"
#include "board/TilesGroupExtension.h"
#include "board/Xml/LevelInfoParser.h"
#include "core/TimeFormat.h"
#include "core/GameTimer.h"
#include "platform/render/TextLabel.h"
#include "BoardFixture.h"

namespace {

using namespace Velonti::Mosaro;
using testsupport::TileCell;

class SpecialTilesTest : public testsupport::BoardTest {
 protected:
  // Raw pointers in board order, so a test can compare two lists by identity and match tiles
  // before and after a swap by index.
  std::vector<Tile*> Tiles() const {
    std::vector<Tile*> out;
    for (const auto& handle : board->Tiles) out.push_back(handle.Get());
    return out;
  }
  template <typename T>
  std::vector<T*> TilesOf() const {
    // The match is by dynamic_cast, so tiles of types derived from T are included, still in board
    // order.
    std::vector<T*> out;
    for (Tile* tile : Tiles()) {
      if (auto* t = dynamic_cast<T*>(tile)) out.push_back(t);
    }
    return out;
  }
  // The tiles of the board by Value.
  std::map<int, int> ValueCounts() const {
    std::map<int, int> counts;
    for (Tile* tile : Tiles()) ++counts[tile->Value];
    return counts;
  }

  // A board controller with its own sound source, holding the current board.
  TilesGroupController& Controller() {
    platform::SceneObject& object = World().CreateObject("Controller");
    object.AddComponent<platform::AudioSource>();
    auto& controller = object.AddComponent<TilesGroupController>();
    // Ownership of the board moves into the controller here. After this call a test must go
    // through controller.Board() and no longer touch the fixture's board.
    controller.InsertTilesGroup(std::move(board));
    return controller;
  }

  // Spread out, every tile free.
  static std::vector<TileCell> Spread(const std::vector<int>& values) {
    std::vector<TileCell> cells;
    // Tiles sit three units apart in one row: the values {4, 7, 5, 7} land at x = 0, 3, 6 and 9.
    for (size_t i = 0; i < values.size(); ++i) cells.emplace_back(static_cast<int>(i) * 3, 0, 0, values[i]);
    return cells;
  }
};

TEST_F(SpecialTilesTest, NoPairWhenAllButOneOrdinaryTileIsTakenWhateverTheRandomOrder) {
  // Each ordinary value has two tiles, but at least one of the two is ruled out: 1 has a selected
  // tile, 2 and 3 each have a highlighted and a reserved one. Only "free" stays usable, and the
  // two equal wild tiles must not count as a pair to replace.
  MakeBoard({{0, 0, 0, 1, "free"},
             {3, 0, 0, 1, "selected"},
             {6, 0, 0, 2, "lit"},
             {9, 0, 0, 2, "reserved"},
             {12, 0, 0, 3, "lit3"},
             {15, 0, 0, 3, "reserved3"},
             {18, 0, 0, 102, "wildA", TileType::SpecialWild},
             {21, 0, 0, 102, "wildB", TileType::SpecialWild}});
  T("selected").State = TileState::Selected;
  T("lit").State = TileState::Highlighted;
  T("lit3").State = TileState::Highlighted;
  T("reserved").IsReservedBySpecial = true;
  T("reserved3").IsReservedBySpecial = true;
  // Comparing pointers rather than values shows that the failed attempts did not even exchange a
  // tile for an equal one.
  const std::vector<Tile*> before = Tiles();
  // The first tile is picked in a random order that changes from frame to frame.
  for (int frame = 0; frame < 12; ++frame) {
    EXPECT_FALSE(TilesGroupExtension::ReplaceToSpecialTiles(*board, timeStyle));
    Step();
  }
  EXPECT_EQ(Tiles(), before);

  TilesGroupController& controller = Controller();
  // Starts as the opposite of the expected result, so the check below proves that the call wrote
  // it. The pair test starts from true for the same reason.
  bool moveToNextLevel = false;
  controller.GenerateSpecialTiles(TileType::SpecialTime, timeStyle, moveToNextLevel);
  EXPECT_TRUE(moveToNextLevel);
  EXPECT_TRUE(log.Contains("There is no option to place special tile"));
  EXPECT_EQ(controller.Board()->Tiles.size(), before.size());
}

// One kind of special tile, with the Value both placed tiles must carry and the name of the clip
// that placing them plays.
struct PairCase {
  TileType kind;
  int32_t value;
  const char* insertClip;
};

class SpecialPairTest : public SpecialTilesTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(SpecialPairTest, PlacedPairTakesTheEqualTilesPlacesAndCountsAsOneGroup) {
  const PairCase& c = GetParam();
  // Each kind gets a clip with its own name, so playing the clip of another kind would make the
  // count below zero.
  clips->SpecialInsertTimeTile.Set(std::make_shared<platform::AudioClip>("insertTime"));
  clips->SpecialInsertWildTile.Set(std::make_shared<platform::AudioClip>("insertWild"));
  clips->SpecialInsertGemTile.Set(std::make_shared<platform::AudioClip>("insertGem"));
  // The two 7s are the only equal pair.
  MakeBoard(Spread({4, 7, 5, 7}));
  Tile* oldA = Tiles()[1];
  Tile* oldB = Tiles()[3];
  // Positions are copied before the swap, because the old tiles leave the board during it.
  const glm::vec3 placeA = oldA->Object().Position();
  const glm::vec3 placeB = oldB->Object().Position();
  // Only the first old tile is subscribed to, so exactly one notification is expected although two
  // tiles are removed.
  int removed = 0;
  oldA->OnRemovedEvent.Subscribe([&](Tile&) { ++removed; });

  TilesGroupController& controller = Controller();
  bool moveToNextLevel = true;
  controller.GenerateSpecialTiles(c.kind, styleSet->GetSpecialTileInfo(c.kind), moveToNextLevel);
  EXPECT_FALSE(moveToNextLevel);
  Step();

  TilesGroup& placed = *controller.Board();
  ASSERT_EQ(placed.Tiles.size(), 4u);
  // The new tiles must stand at indices 1 and 3 of the list, where the 7s were, and not be
  // appended at its end.
  Tile* newA = placed.Tiles[1].Get();
  Tile* newB = placed.Tiles[3].Get();
  ASSERT_NE(dynamic_cast<SpecialTile*>(newA), nullptr);
  EXPECT_EQ(newA->Type(), c.kind);
  EXPECT_EQ(newB->Type(), c.kind);
  EXPECT_EQ(newA->Value, c.value);
  EXPECT_EQ(newB->Value, c.value);
  EXPECT_EQ(newA->Object().Position(), placeA);
  EXPECT_EQ(newB->Object().Position(), placeB);
  EXPECT_EQ(placed.Tiles[0]->Value, 4);
  EXPECT_EQ(placed.Tiles[2]->Value, 5);
  // The replaced tiles left the board as matched tiles do: back in their pool, and said so.
  EXPECT_FALSE(oldA->Object().ActiveSelf());
  EXPECT_FALSE(oldB->Object().ActiveSelf());
  EXPECT_EQ(removed, 1);
  // 4 and 5 have no partner: the special pair is the one group with a pair.
  EXPECT_TRUE(TilesBlockerProcessor::HasPosibleMatchPairs(placed));
  EXPECT_TRUE(TilesGroup::IsValueEquels(*newA, *newB));
  const std::vector<std::string> sounds = Sounds();
  // The sound belongs to the pair, not to each tile: two placed tiles give one entry, recorded as
  // the clip name followed by "@1.0".
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string(c.insertClip) + "@1.0"), 1);

  // The new tiles are on the board: pressing them matches them.
  placed.OnTilePressed(*newA);
  placed.OnTilePressed(*newB);
  // The second press completes the match, so four tiles less the special pair leaves the 4 and the
  // 5.
  EXPECT_EQ(placed.Tiles.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialPairTest,
                         ::testing::Values(PairCase{TileType::SpecialTime, 101, "insertTime"},
                                           PairCase{TileType::SpecialWild, 102, "insertWild"},
                                           PairCase{TileType::SpecialGem, 103, "insertGem"}));

TEST_F(SpecialTilesTest, PairNeedsAStyleOnceFoundAndGemTilesQualify) {
  // Both gem tiles have Value 0, which makes them an equal pair even though they are not ordinary
  // tiles.
  MakeBoard({{0, 0, 0, 0, "g1", TileType::SpecialGemReplaced}, {3, 0, 0, 0, "g2", TileType::SpecialGemReplaced}});
  // The pair exists, but there is no special style for Simple, hence the exception. It must be
  // thrown before anything is replaced, since the next call still has to find the same pair.
  EXPECT_THROW(TilesGroupExtension::ReplaceToSpecialTiles(*board, *styleSet, TileType::Simple), std::invalid_argument);
  EXPECT_TRUE(TilesGroupExtension::ReplaceToWildTiles(*board));
  EXPECT_EQ(TilesOf<WildTile>().size(), 2u);
}

TEST_F(SpecialTilesTest, TimeTileOfALevelEntryWithoutTimeTakesTheBonusTime) {
  // A bonus of 25 differs from the entry's Time of 0, so the result shows which of the two was
  // used.
  timeStyle->BonusTime = 25;
  auto catalogue = Xml::LevelInfoParser::ParseLevelsInfo(
      R"(<LevelsInfo><Levels Id="t"><TileStructure><Layers><Rows>1111</Rows></Layers></TileStructure>
      <TileImages><Tile Count="2" Url="TimeTile-0" Time="0"/><Tile Count="2" Url="7"/></TileImages></Levels></LevelsInfo>)");
  TilesBuilder builder(*root, *styleSet, prepared, true);
  board = builder.BuildLevel(0.0f, &catalogue.Levels.at(0), nullptr);
  const auto times = TilesOf<TimeTile>();
  // Without this size check the loop below would pass on an empty list.
  ASSERT_EQ(times.size(), 2u);
  for (TimeTile* time : times) EXPECT_FLOAT_EQ(time->GetTimeBonus(), 25.0f);
}

TEST_F(SpecialTilesTest, TimeTileCountsDownOnlyWhileTheModeClockRuns) {
  GameTimer clock(0.0f);
  // The hook is asked again while the tile runs, which is what lets this test exchange the clock
  // further down.
  GameHooks::Of(platform::Engine::Current().World()).ModeClock = [&clock] { return &clock; };
  MakeBoard({{0, 0, 0, 101, "time", TileType::SpecialTime}});
  auto& tile = static_cast<TimeTile&>(T("time"));
  // The time is set before Init, here and when the tile is reused below. 70 seconds read as 1:10.
  tile.SetTime(70.0f);
  tile.Init();
  const auto labels = tile.Object().GetComponentsInChildren<platform::TextLabel>(true);
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front()->text, "1:10");

  // Plays whole seconds as quarter-second steps, ticking the clock after each: play(5) makes 20
  // steps. A quarter is exact in binary, so no rounding error builds up. The last step, of zero
  // length, lets the tile see the final tick without time moving on.
  auto play = [&](int seconds) {
    for (int i = 0; i < seconds * 4; ++i) {
      Step(1, 0.25f);
      clock.Tick(Time());
    }
    Step(1, 0.0f);
  };
  play(5);  // the clock was never started
  EXPECT_FLOAT_EQ(tile.GetTimeBonus(), 70.0f);
  // A new clock of the mode (a restored game) takes the countdown over.
  GameTimer restored(0.0f);
  GameHooks::Of(platform::Engine::Current().World()).ModeClock = [&restored] { return &restored; };
  Step();
  EXPECT_EQ(restored.SubTimers().size(), 1u);
  GameHooks::Of(platform::Engine::Current().World()).ModeClock = [&clock] { return &clock; };
  Step();
  clock.StartTimer();
  play(5);
  // Only the five seconds after StartTimer count: 70 - 5 = 65. The time played before the start
  // took nothing off.
  EXPECT_FLOAT_EQ(tile.GetTimeBonus(), 65.0f);
  EXPECT_EQ(labels.front()->text, "1:05");
  clock.PauseTimer();
  play(3);
  EXPECT_FLOAT_EQ(tile.GetTimeBonus(), 65.0f);
  clock.ResumeTimer();
  // Seventy seconds are more than the 65 left, so the countdown has to stop at zero instead of
  // reaching -5.
  play(70);
  EXPECT_FLOAT_EQ(tile.GetTimeBonus(), 0.0f);
  EXPECT_EQ(labels.front()->text, "0:00");

  // Matched and back in its pool: its countdown leaves the clock.
  tile.SetTime(30.0f);
  tile.Init();
  // Exactly one: setting the tile up again must not leave a second countdown on the clock.
  ASSERT_EQ(clock.SubTimers().size(), 1u);
  // Called directly, so that the test need not play a match and its animation.
  tile.OnAnimationDestroyDone();
  EXPECT_FLOAT_EQ(tile.GetTimeBonus(), 0.0f);
  EXPECT_TRUE(clock.SubTimers().empty());
}

TEST_F(SpecialTilesTest, TimeTileWithoutAClockKeepsItsTimeQuietly) {
  MakeBoard({{0, 0, 0, 101, "time", TileType::SpecialTime}});
  auto& tile = static_cast<TimeTile&>(T("time"));
  tile.SetTime(42.0f);
  tile.Init();
  // Ten seconds of frames pass. A tile that counted by frame time would show 32 instead of 42.
  Step(10, 1.0f);
  EXPECT_FLOAT_EQ(tile.GetTimeBonus(), 42.0f);
  EXPECT_EQ(tile.Object().GetComponentInChildren<platform::TextLabel>(true)->text, "0:42");
  EXPECT_FALSE(log.Contains(platform::log::Level::Warning, ""));
  EXPECT_FALSE(log.Contains(platform::log::Level::Error, ""));
}

TEST(TimeFormatTest, MinutesAndTwoDigitSeconds) {
  // Fractions are cut, not rounded (9.99 gives 0:09), minutes do not roll over into hours (3725.5
  // is 62 * 60 + 5, so 62:05), and negative time shows as 0:00.
  const std::vector<std::pair<float, std::string>> cases = {
      {65.0f, "1:05"}, {0.0f, "0:00"}, {9.99f, "0:09"}, {600.0f, "10:00"}, {3725.5f, "62:05"}, {-3.0f, "0:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatMinutesSeconds(seconds), text) << seconds;
}

TEST_F(SpecialTilesTest, PreviewCopiesLoseTheirEffectsAndLabels) {
  MakeBoard({{0, 0, 0, 101, "time", TileType::SpecialTime},
             {3, 0, 0, 102, "wild", TileType::SpecialWild},
             {6, 0, 0, 103, "gem", TileType::SpecialGem}});
  for (const char* name : {"time", "wild", "gem"}) {
    // The effects must exist first, otherwise finding none after the preview call would prove
    // nothing.
    ASSERT_NE(T(name).Object().FindChild("Particles"), nullptr) << name;
    T(name).PrepareToPreview();
  }
  Step();
  for (const char* name : {"time", "wild", "gem"}) EXPECT_EQ(T(name).Object().FindChild("Particles"), nullptr) << name;
  EXPECT_TRUE(T("time").Object().GetComponentsInChildren<platform::TextLabel>(true).empty());
}

TEST_F(SpecialTilesTest, GemSwapLeavesSpecialAndReservedTilesAlone) {
  // The first three tiles are to be swapped and the last three kept. The checks below rely on this
  // order.
  MakeBoard({{0, 0, 0, 1, "one"},
             {3, 0, 0, 2, "two"},
             {6, 0, 0, 1, "selected"},
             {9, 0, 0, 2, "reserved"},
             {12, 0, 0, 102, "wildA", TileType::SpecialWild},
             {15, 0, 0, 101, "time", TileType::SpecialTime}});
  // Selected by a press and not by setting State, so that the board itself also remembers the tile
  // as its selection.
  board->OnTilePressed(T("selected"));
  ASSERT_EQ(board->SelectedTile(), &T("selected"));
  T("reserved").IsReservedBySpecial = true;
  const std::vector<Tile*> before = Tiles();

  TilesGroupExtension::ReplaceAllTilesToGemTiles(*board);
  Step();
  const std::vector<Tile*> after = Tiles();
  ASSERT_EQ(after.size(), before.size());
  // A gem tile keeps the value it replaced in ParentValue, while its own Value is 0, the same for
  // each gem.
  const std::vector<int> parents = {1, 2, 1};
  for (size_t i = 0; i < parents.size(); ++i) {
    auto* gem = dynamic_cast<GemReplacementTile*>(after[i]);
    ASSERT_NE(gem, nullptr) << i;
    EXPECT_EQ(gem->ParentValue, parents[i]);
    EXPECT_EQ(gem->ParentStyle.Get(), mainStyle);
    EXPECT_EQ(gem->Value, 0);
    EXPECT_EQ(gem->Object().Position(), before[i]->Object().Position());
    // No prepared materials for gem tiles: they show the template's own.
    ASSERT_NE(gem->MainMaterial, nullptr);
    EXPECT_EQ(gem->InitMaterial, gem->MainMaterial);
  }
  for (size_t i = 3; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
  // The selected tile is gone: nothing stays selected.
  EXPECT_EQ(board->SelectedTile(), nullptr);
  EXPECT_EQ(after[2]->State, TileState::Normal);

  // A second swap (a new level of a running bonus) leaves the gem tiles as they are.
  TilesGroupExtension::ReplaceAllTilesToGemTiles(*board);
  EXPECT_EQ(Tiles(), after);
}

TEST_F(SpecialTilesTest, GemReturnEvensOutTheFacesAndRebuildsThem) {
  // Parents p = 1 (3 tiles), q = 2 (1 tile), r = 3 (2 tiles), in order of first occurrence.
  const std::vector<int> parents = {1, 2, 1, 3, 1, 3};
  std::vector<TileCell> cells;
  for (size_t i = 0; i < parents.size(); ++i) cells.emplace_back(static_cast<int>(i) * 3, 0, 0, 0, "", TileType::SpecialGemReplaced);
  MakeBoard(cells);
  // These gem tiles were built directly and not by a swap, so the faces they return to are set by
  // hand.
  for (size_t i = 0; i < parents.size(); ++i) static_cast<GemReplacementTile*>(Tiles()[i])->ParentValue = parents[i];
  int reshuffles = 0;
  board->ReshuffleRequest = [&] { ++reshuffles; };

  // Each entry holds a parent value and its tiles. The sizes 3, 1, 2 show that groups are not
  // ordered by size.
  const auto groups = TilesGroupExtension::GetSortedTilesByValueFromGems(*board);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].first, 1);
  EXPECT_EQ(groups[0].second.size(), 3u);
  EXPECT_EQ(groups[1].first, 2);
  EXPECT_EQ(groups[1].second.size(), 1u);
  EXPECT_EQ(groups[2].first, 3);
  EXPECT_EQ(groups[2].second.size(), 2u);

  const std::vector<glm::vec3> places = [&] {
    std::vector<glm::vec3> out;
    for (Tile* tile : Tiles()) out.push_back(tile->Object().Position());
    return out;
  }();
  TilesGroupExtension::ReplaceGemTilesToSimpleTiles(*board);
  Step();
  EXPECT_TRUE(TilesOf<GemReplacementTile>().empty());
  // Faces 1 and 2 have odd counts, 3 and 1, and could not be cleared in pairs. The lone 2
  // therefore becomes a 1, giving 4 + 2 = 6 tiles with each count even.
  EXPECT_EQ(ValueCounts(), (std::map<int, int>{{1, 4}, {3, 2}}));
  // Faces as the builder would show them.
  Tile& faceP = MakeTile({0, 5, 0, 1});
  Tile& faceR = MakeTile({3, 5, 0, 3});
  for (size_t i = 0; i < places.size(); ++i) {
    Tile* tile = Tiles()[i];
    EXPECT_EQ(tile->Object().Position(), places[i]);
    EXPECT_EQ(tile->Style.Get(), mainStyle);
    // The count above leaves only the values 1 and 3, so two reference faces are enough.
    EXPECT_EQ(tile->InitMaterial, (tile->Value == 1 ? faceP : faceR).InitMaterial) << i;
    // Two missing materials would also compare equal, so the material must be shown to exist.
    ASSERT_NE(tile->InitMaterial, nullptr);
  }
  // The tiles stand apart and equal faces remain, so there is a pair to match and no reshuffle is
  // needed.
  EXPECT_EQ(reshuffles, 0);
}

TEST_F(SpecialTilesTest, SwappingBackAndForthReusesThePooledTiles) {
  MakeBoard(Spread({1, 2, 1, 2, 3, 3}));
  // Sums the objects held by the pools. A larger sum later means that a swap made new tiles
  // instead of reusing old ones.
  auto created = [this] {
    size_t count = 0;
    for (const auto& pool : ObjectPooler::Of(World()).objectPools()) count += pool->Pool.size();
    return count;
  };
  TilesGroupExtension::ReplaceAllTilesToGemTiles(*board);
  TilesGroupExtension::ReplaceGemTilesToSimpleTiles(*board);
  Step();
  // Measured after one full round trip, because the first swap may still have to fill the pools.
  const size_t afterFirst = created();
  for (int round = 0; round < 5; ++round) {
    TilesGroupExtension::ReplaceAllTilesToGemTiles(*board);
    Step();
    TilesGroupExtension::ReplaceGemTilesToSimpleTiles(*board);
    Step();
  }
  EXPECT_EQ(created(), afterFirst);
  // Each face has an even count, so evening out changes nothing and the values survive each round.
  EXPECT_EQ(ValueCounts(), (std::map<int, int>{{1, 2}, {2, 2}, {3, 2}}));
  // A tile back in its pool tells its old board nothing any more.
  Tile* pooled = nullptr;
  for (const auto& pool : ObjectPooler::Of(World()).objectPools()) {
    for (const auto& object : pool->PoolQueue) {
      if (object && !pooled) pooled = object->GetComponent<Tile>();
    }
  }
  ASSERT_NE(pooled, nullptr);
  EXPECT_EQ(pooled->OnTilePressed.Count(), 0u);
}

TEST_F(SpecialTilesTest, GemReturnWithoutAPairLeftAsksForAReshuffle) {
  // Two rows of four: only the ends are free, and they all show different faces.
  const std::vector<int> parents = {1, 2, 3, 4, 2, 1, 4, 3};
  std::vector<TileCell> cells;
  for (size_t i = 0; i < parents.size(); ++i) {
    // Tiles of a row touch, which blocks the inner ones. Index 5, for example, goes to column 1 of
    // the second row.
    cells.emplace_back(static_cast<int>(i % 4), 0, i < 4 ? 0 : 4, 0, "", TileType::SpecialGemReplaced);
  }
  MakeBoard(cells);
  for (size_t i = 0; i < parents.size(); ++i) static_cast<GemReplacementTile*>(Tiles()[i])->ParentValue = parents[i];
  // As gems the tiles share Value 0, so any two free ones match. The pairs are lost only when the
  // faces return.
  EXPECT_TRUE(TilesBlockerProcessor::HasPosibleMatchPairs(*board));
  int reshuffles = 0;
  board->ReshuffleRequest = [&] { ++reshuffles; };
  TilesGroupExtension::ReplaceGemTilesToSimpleTiles(*board);
  EXPECT_FALSE(TilesBlockerProcessor::HasPosibleMatchPairs(*board));
  // The board asks once and leaves the reshuffling to the handler. This one only counts, so the
  // board is still without a pair.
  EXPECT_EQ(reshuffles, 1);
}

}  // namespace
