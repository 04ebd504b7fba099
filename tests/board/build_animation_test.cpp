// The build animation: boards without tiles, the starting order (bottom first after a build, top
// first at game over, board order among equals), delays paced by simulation steps, one impact
// per tile as it sets off, moves in the root's frame, and tiles that leave while it runs.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "board/LevelBuildAnimation.h"
#include "BoardFixture.h"

namespace Velonti::Mosaro {
namespace {

using testsupport::TileCell;

struct Host : platform::Component {};

class BuildAnimationTest : public testsupport::BoardTest {
 protected:
  struct Impact {
    std::string tile;
    int frame;
    glm::vec3 local;  // where the tile stood when it was raised
  };

  // Starts the animation on the current board (or none) and records what it raises.
  void Start(LevelBuildAnimation& animation, TilesGroup* on) {
    frame = 0;
    impacts.clear();
    done = 0;
    animation.OnTileImpactAction.Subscribe([this](Tile& tile) {
      impacts.push_back({tile.Object().Name(), frame, tile.Object().LocalPosition()});
    });
    animation.OnAnimationDone.Subscribe([this] { ++done; });
    host.StartRoutine(animation.StartAnimation(on));
  }

  void Frame(double dt = kFrame) {
    ++frame;
    Step(1, dt);
  }

  int RunToDone(int limit = 600, double dt = kFrame) {
    for (int i = 0; i < limit && done == 0; ++i) Frame(dt);
    return frame;
  }

  std::vector<std::string> Order(const LevelBuildAnimation& animation) {
    std::vector<std::string> names;
    for (const auto& info : animation.AnimationInfos()) names.push_back(info.tile->Object().Name());
    return names;
  }

  Host& host = World().CreateObject("host").AddComponent<Host>();
  int frame = 0;
  int done = 0;
  std::vector<Impact> impacts;
};

TEST_F(BuildAnimationTest, WithoutTilesItIsDoneAtOnce) {
  for (const bool withBoard : {false, true}) {
    SCOPED_TRACE(withBoard ? "empty board" : "no board");
    MakeBoard({});
    LevelBuildAnimation animation(-15.0f);
    Start(animation, withBoard ? board.get() : nullptr);
    EXPECT_EQ(done, 1) << "without waiting a frame";
    EXPECT_EQ(Engine().Routines().RunningCount(&host), 0u);
    Frame();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(impacts.empty());
  }
}

// Five tiles stacked in one column, built in a mixed order; frames longer than a simulation step
// do not speed the delays up.
TEST_F(BuildAnimationTest, FiveTilesSetOffBottomFirstAtSqrtKOverFiveSeconds) {
  MakeBoard({{0, 3, 0, 1, "L3"}, {0, 0, 0, 1, "L0"}, {0, 4, 0, 1, "L4"}, {0, 1, 0, 1, "L1"}, {0, 2, 0, 1, "L2"}});
  LevelBuildAnimation animation(-15.0f);
  Start(animation, board.get());
  EXPECT_TRUE(animation.AnimationInfos().empty()) << "the records are made one frame later";
  const double dt = 1.0 / 30.0;
  Frame(dt);
  ASSERT_EQ(Order(animation), (std::vector<std::string>{"L0", "L1", "L2", "L3", "L4"}));
  const std::vector<float> delays = {0.0f, 0.2f, 0.28284f, 0.34641f, 0.4f};
  for (size_t k = 0; k < delays.size(); ++k) {
    const auto& info = animation.AnimationInfos()[k];
    EXPECT_NEAR(info.Delay, delays[k], 1e-5f) << k;
    EXPECT_EQ(info.TargetPosition, info.InitialPosition + glm::vec3(0.0f, -15.0f, 0.0f));
  }

  // The root turns all the while: the tiles move in its frame.
  std::map<std::string, int> landed;
  while (done == 0 && frame < 300) {
    root->SetLocalRotation(root->LocalRotation() * glm::angleAxis(glm::radians(3.0f), glm::vec3(0, 1, 0)));
    Frame(dt);
    for (const auto& info : animation.AnimationInfos()) {
      const std::string& name = info.tile->Object().Name();
      if (!landed.count(name) && info.tile->Object().LocalPosition() == info.TargetPosition) landed[name] = frame;
    }
  }
  ASSERT_EQ(done, 1);

  // Tile k sets off in the first frame whose elapsed steps reach its delay: ceil(delay / 0.02).
  const std::vector<int> setOff = {1, 11, 16, 19, 21};
  ASSERT_EQ(impacts.size(), 5u) << "one impact per tile";
  for (size_t k = 0; k < impacts.size(); ++k) {
    const auto& info = animation.AnimationInfos()[k];
    EXPECT_EQ(impacts[k].tile, info.tile->Object().Name());
    EXPECT_EQ(impacts[k].frame, setOff[k]) << impacts[k].tile;
    EXPECT_EQ(impacts[k].local, info.InitialPosition) << "raised as it sets off, not when it lands";
    EXPECT_GT(landed[impacts[k].tile], impacts[k].frame + 20) << "about 33 frames to cover 15 units";
    EXPECT_EQ(info.tile->Object().LocalPosition(), info.TargetPosition);
  }
  int last = 0;
  for (const auto& [name, at] : landed) last = std::max(last, at);
  EXPECT_EQ(frame, last + 1) << "done in the frame after the last tile landed";
}

TEST_F(BuildAnimationTest, OrderAfterABuildAndAtGameOver) {
  struct Case {
    const char* name;
    float offset;
    bool descending;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases = {
      {"after a build: bottom first, equals in board order", -15.0f, false, {"b1", "b2", "m1", "m2", "t"}},
      {"game over: top first, equals in board order", 15.0f, true, {"t", "m1", "m2", "b1", "b2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    root->SetLocalPosition({0.0f, -4.0f, 1.0f});
    MakeBoard({{0, 1, 0, 1, "m1"}, {1, 0, 0, 1, "b1"}, {2, 2, 0, 1, "t"}, {3, 0, 0, 1, "b2"}, {4, 1, 0, 1, "m2"}});
    std::map<std::string, glm::vec3> cells;
    for (const auto& handle : board->Tiles) cells[handle->Object().Name()] = handle->Object().LocalPosition();
    LevelBuildAnimation animation(c.offset);
    animation.AnimationOrderByDes = c.descending;
    Start(animation, board.get());
    RunToDone();
    ASSERT_EQ(done, 1);
    EXPECT_EQ(Order(animation), c.order);
    std::vector<std::string> impactOrder;
    for (const auto& impact : impacts) impactOrder.push_back(impact.tile);
    EXPECT_EQ(impactOrder, c.order);
    for (const auto& [name, cell] : cells) {
      EXPECT_EQ(T(name).Object().LocalPosition(), cell + glm::vec3(0.0f, c.offset, 0.0f)) << name;
    }
  }
}

TEST_F(BuildAnimationTest, TilesThatLeaveCountAsArrived) {
  MakeBoard({{0, 0, 0, 1, "first"}, {1, 0, 0, 1, "second"}, {2, 0, 0, 1, "third"}, {3, 0, 0, 1, "fourth"}});
  LevelBuildAnimation animation(-15.0f);
  Start(animation, board.get());
  Frame();
  Frame();
  // "second" leaves before it sets off (back to its pool), "first" after (destroyed outright).
  Tile& second = T("second");
  board->OnTileDisappear(second);
  second.OnAnimationDestroyDone();
  const glm::vec3 pooledAt = second.Object().Position();
  Tile& first = T("first");
  board->OnTileDisappear(first);
  World().Destroy(first.Object());
  RunToDone();
  EXPECT_EQ(done, 1) << "the animation still ends";
  EXPECT_EQ(Engine().Routines().RunningCount(&host), 0u);
  std::vector<std::string> impactOrder;
  for (const auto& impact : impacts) impactOrder.push_back(impact.tile);
  EXPECT_EQ(impactOrder, (std::vector<std::string>{"first", "third", "fourth"}));
  EXPECT_EQ(second.Object().Position(), pooledAt) << "a tile back in its pool is left alone";
}

}  // namespace
}  // namespace Velonti::Mosaro
