// The reshuffle: the new places (a matching pair on the first two free cells, everything else a
// permutation of the other cells), the board's order and faces untouched, boards with fewer than
// two free tiles or without any pair, the two flights (geometric, per fixed step, exact at the
// end) and tiles that leave while the tiles fly.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "board/ReshuffleHelper.h"
#include "board/TilesBlockerProcessor.h"
#include "BoardFixture.h"

namespace Velonti::Mosaro {
namespace {

using testsupport::TileCell;

struct ReshuffleHost : platform::Component {};

class ReshuffleTest : public testsupport::BoardTest {
 protected:
  ReshuffleTest() {
    helper.OnReshuffleDone.Subscribe([this] { ++done; });
  }

  // Starts the reshuffle of the current board and notes where every tile stood.
  void Start() {
    before.clear();
    for (const auto& handle : board->Tiles) before[handle->Object().Name()] = handle->Object().LocalPosition();
    host.StartRoutine(helper.Reshuffle(*board));
  }

  // Frames until the helper reports done (at most the limit); the number of frames run.
  int RunToDone(int limit = 600, double dt = kFrame) {
    int frames = 0;
    while (done == 0 && frames < limit) {
      Step(1, dt);
      ++frames;
    }
    return frames;
  }

  static std::vector<std::tuple<float, float, float>> Sorted(const std::vector<glm::vec3>& cells) {
    std::vector<std::tuple<float, float, float>> out;
    for (const glm::vec3& p : cells) out.emplace_back(p.x, p.y, p.z);
    std::sort(out.begin(), out.end());
    return out;
  }

  ReshuffleHost& host = World().CreateObject("host").AddComponent<ReshuffleHost>();
  ReshuffleHelper helper;
  int done = 0;
  std::map<std::string, glm::vec3> before;  // local cells by tile name, when the reshuffle began
};

struct PlacesCase {
  const char* name;
  std::vector<TileCell> cells;
  std::vector<TileCell> strangers;  // tiles beside the board, not on it (they only block)
  // Tile name -> the name of the tile whose cell it must take.
  std::map<std::string, std::string> placed;
  bool pairOnFreeCells;  // the first two placed tiles can be matched afterwards
};

TEST_F(ReshuffleTest, NewPlacesKeepTheCellsAndPutAPairOnTheFirstTwoFreeCells) {
  using TT = TileType;
  // A row of six along x: only its two ends (x = 0 and x = 5) are free.
  const std::vector<PlacesCase> cases = {
      {"stuck row: the first tile and its partner take the free cells",
       {{2, 0, 0, 1, "a"}, {0, 0, 0, 2, "b"}, {3, 0, 0, 3, "c"}, {5, 0, 0, 3, "d"}, {1, 0, 0, 1, "e"}, {4, 0, 0, 2, "f"}},
       {},
       {{"a", "d"}, {"e", "b"}},
       true},
      {"first tile's face is unique: the first tile that has a partner goes instead",
       {{2, 0, 0, 9, "a"}, {0, 0, 0, 2, "b"}, {3, 0, 0, 1, "c"}, {5, 0, 0, 3, "d"}, {1, 0, 0, 2, "e"}, {4, 0, 0, 1, "f"}},
       {},
       {{"b", "d"}, {"e", "b"}},
       true},
      {"special tiles pair with their own class, not with a simple tile of the same value",
       {{1, 0, 0, 5, "w1", TT::SpecialWild}, {0, 0, 0, 5, "s"}, {3, 0, 0, 5, "w2", TT::SpecialWild}, {2, 0, 0, 5, "t"}},
       {},
       {{"w1", "w2"}, {"w2", "s"}},
       true},
      {"a single free tile: the first tile takes its cell",
       {{1, 0, 0, 1, "a"}, {0, 0, 0, 2, "b"}, {2, 0, 0, 2, "c"}, {3, 0, 0, 1, "d"}},
       {{0, 0, 1}, {0, 0, -1}},  // they block b from front and behind
       {{"a", "d"}},
       false},
      {"no pair on the board: every tile goes to a random cell", {{0, 0, 0, 1, "a"}, {1, 0, 0, 2, "b"}, {2, 0, 0, 3, "c"}},
       {}, {}, false},
      {"no tiles", {}, {}, {}, false},
  };
  for (const float yaw : {0.0f, 45.0f}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", board turned " + std::to_string(yaw));
      root->SetLocalRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
      MakeBoard(c.cells);
      std::vector<platform::Handle<Tile>> strangers;
      for (const TileCell& cell : c.strangers) strangers.emplace_back(MakeTile(cell));
      const std::vector<TileHandle> order = board->Tiles;
      std::map<std::string, std::pair<int32_t, platform::MaterialPtr>> faces;
      for (const auto& handle : order) faces[handle->Object().Name()] = {handle->Value, handle->InitMaterial};
      done = 0;
      Start();
      ASSERT_EQ(helper.TransitionsMap().size(), c.cells.size());
      RunToDone();
      ASSERT_EQ(done, 1) << "never done";
      EXPECT_TRUE(helper.TransitionsMap().empty());

      ASSERT_EQ(board->Tiles, order) << "the board's order is unchanged";
      std::vector<glm::vec3> cellsBefore, cellsAfter;
      for (const auto& handle : order) {
        const std::string& name = handle->Object().Name();
        cellsBefore.push_back(before[name]);
        cellsAfter.push_back(handle->Object().LocalPosition());
        EXPECT_EQ(handle->Value, faces[name].first);
        EXPECT_EQ(handle->InitMaterial, faces[name].second);
      }
      EXPECT_EQ(Sorted(cellsAfter), Sorted(cellsBefore)) << "the same cells, exactly";
      for (const auto& [tile, cell] : c.placed) EXPECT_EQ(T(tile).Object().LocalPosition(), before.at(cell)) << tile;

      if (c.pairOnFreeCells) {
        auto it = c.placed.begin();
        Tile& first = T(it->first);
        Tile& second = T(std::next(it)->first);
        EXPECT_FALSE(TilesBlockerProcessor::IsTileBlocked(first));
        EXPECT_FALSE(TilesBlockerProcessor::IsTileBlocked(second));
        EXPECT_TRUE(TilesGroup::IsValueEquels(first, second));
        EXPECT_TRUE(TilesBlockerProcessor::HasPosibleMatchPairs(*board));
        if (first.Type() == TileType::Simple) {
          const size_t count = board->Tiles.size();
          Press(first.Object().Name());
          Press(second.Object().Name());
          EXPECT_EQ(board->Tiles.size(), count - 2) << "the pair is matched";
        }
      }
      for (auto& stranger : strangers) World().Destroy(stranger->Object());
      Step();
    }
  }
}

// Each flight covers its fraction of the remaining distance once per fixed simulation step,
// whatever the frame's length, pauses 0.1 s between, and ends exactly on the targets.
TEST_F(ReshuffleTest, FlightsAreGeometricPerFixedStepAndEndExactlyOnTheTargets) {
  struct FrameCase {
    double dt;
    int stepsPerFrame;
    int pauseFrames;  // frames without a move between the flights
  };
  for (const FrameCase fc : {FrameCase{0.02, 1, 5}, FrameCase{0.04, 2, 3}}) {
    SCOPED_TRACE("frames of " + std::to_string(fc.dt));
    // A turned and moved root: the end cells are still reached exactly.
    root->SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    root->SetLocalPosition({1.5f, 0.5f, -2.0f});
    MakeBoard({{2, 0, 0, 1, "a"}, {0, 0, 0, 2, "b"}, {3, 0, 0, 3, "c"}, {5, 0, 0, 3, "d"}, {1, 1, 0, 1, "e"},
               {4, 0, 0, 2, "f"}});
    done = 0;
    Start();
    const auto transitions = helper.TransitionsMap();
    ASSERT_EQ(transitions.size(), 6u);
    for (const auto& [tile, details] : transitions) {
      EXPECT_EQ(details.InitialPosition, tile->Object().Position());
      EXPECT_NEAR(glm::length(details.FirstTargetPosition), ReshuffleHelper::kSphereRadius, 1e-4f);
    }

    auto distances = [&](bool outward) {
      std::vector<float> out;
      for (const auto& [tile, details] : transitions) {
        out.push_back(glm::distance(tile->Object().Position(),
                                    outward ? details.FirstTargetPosition : details.EndTargetPosition));
      }
      return out;
    };
    // Runs frames until every tile is on its target; checks each move's ratio. Returns the
    // frames without any move before the first one, or -1 when the flight never ends.
    int movedFrames = 0;
    auto flight = [&](bool outward, float fraction) {
      const double ratio = std::pow(1.0 - fraction, fc.stepsPerFrame);
      std::vector<float> last = distances(outward);
      int still = 0;
      movedFrames = 0;
      for (int frame = 0; frame < 300; ++frame) {
        Step(1, fc.dt);
        const std::vector<float> now = distances(outward);
        if (now == last && movedFrames == 0) {
          ++still;
          continue;
        }
        ++movedFrames;
        bool allThere = true;
        for (size_t i = 0; i < now.size(); ++i) {
          if (now[i] < 1e-4f) continue;
          allThere = false;
          if (last[i] > 0.01f) {
            EXPECT_NEAR(now[i] / last[i], ratio, 1e-3) << "tile " << i << ", frame " << frame;
          }
        }
        last = now;
        if (allThere) return still;
      }
      return -1;
    };

    EXPECT_EQ(flight(true, 0.4f), 0) << "the first move comes in the first frame";
    const int outFrames = movedFrames;
    ASSERT_GT(outFrames, 0);
    EXPECT_EQ(done, 0);

    EXPECT_EQ(flight(false, 0.2f), fc.pauseFrames);
    EXPECT_GT(movedFrames, outFrames) << "the fly-in is the slower one";
    EXPECT_EQ(done, 1) << "done in the frame in which the last tile arrived";
    for (const auto& [tile, details] : transitions) {
      EXPECT_EQ(tile->Object().Position(), details.EndTargetPosition) << tile->Object().Name();
    }
    // The board's state took the new cells: every tile rests in its cell again, and the rule
    // from the state is the scene's.
    ASSERT_TRUE(board->StateInStep());
    for (const auto& [tile, details] : transitions) {
      EXPECT_EQ(tile->IsBlocked(), TilesBlockerProcessor::IsTileBlocked(*tile, Engine().Physics())) << tile->Object().Name();
    }
  }
}

TEST_F(ReshuffleTest, TilesThatLeaveDuringTheFlightAreLeftAlone) {
  MakeBoard({{2, 0, 0, 1, "a"}, {0, 0, 0, 2, "b"}, {3, 0, 0, 3, "c"}, {5, 0, 0, 3, "d"}, {1, 0, 0, 1, "e"},
             {4, 0, 0, 2, "f"}});
  Tile& pooled = T("c");
  Tile& destroyed = T("f");
  Start();
  Step(3);
  // One goes back to its pool, the other is destroyed outright.
  board->OnTileDisappear(pooled);
  board->OnTileDisappear(destroyed);
  pooled.OnAnimationDestroyDone();
  World().Destroy(destroyed.Object());
  const glm::vec3 left = pooled.Object().Position();
  const auto transitions = helper.TransitionsMap();
  RunToDone();
  EXPECT_EQ(done, 1) << "the reshuffle still ends";
  EXPECT_EQ(pooled.Object().Position(), left) << "a tile back in its pool is not moved";
  ASSERT_EQ(board->Tiles.size(), 4u);
  for (const auto& [tile, details] : transitions) {
    if (tile && tile->Object().ActiveSelf()) {
      EXPECT_EQ(tile->Object().Position(), details.EndTargetPosition);
    }
  }
}

// A board discarded while its tiles fly does not keep the reshuffle from ending.
TEST_F(ReshuffleTest, TheBoardMayGoAwayAfterTheStart) {
  MakeBoard({{0, 0, 0, 1, "a"}, {1, 0, 0, 1, "b"}, {2, 0, 0, 2, "c"}, {3, 0, 0, 2, "d"}});
  Start();
  Step(2);
  board->Destroy();
  board.reset();
  RunToDone();
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace Velonti::Mosaro
