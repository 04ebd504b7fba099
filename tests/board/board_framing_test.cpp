// Keeping the stack in view: the camera frames the board into the free part of the screen at
// every window shape, comes no closer than its usual distance, and moves only when the stack's
// size changed a lot, never while a press is held.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "BoardFixture.h"
#include "board/BoardFraming.h"
#include "board/TilesGroupController.h"
#include "platform/render/Camera.h"

namespace board_framing_test {

using namespace Velonti::Mosaro;
using testsupport::TileCell;

const glm::vec3 kEye{0.0f, 8.0f, -12.5f};
const glm::vec3 kTarget{0.0f, 0.3f, 0.0f};

// A square block of tiles, `side` by `side`, `layers` high, around the root.
std::vector<TileCell> Block(int side, int layers) {
  std::vector<TileCell> cells;
  for (int l = 0; l < layers; ++l) {
    for (int c = 0; c < side; ++c) {
      for (int r = 0; r < side; ++r) cells.emplace_back(c, l, r, 1 + (c + r + l) % 4);
    }
  }
  return cells;
}

class BoardFramingTest : public testsupport::BoardTest {
 protected:
  BoardFramingTest() {
    Engine().Input().SetScreenSize({1280, 720});
    platform::SceneObject& eye = World().CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.SetPosition(kEye);
    eye.SetLocalRotation(glm::quatLookAtLH(glm::normalize(kTarget - kEye), glm::vec3(0, 1, 0)));
    camera = &eye.AddComponent<platform::Camera>();
    camera->fieldOfView = 40.0f;
    framing = &eye.AddComponent<BoardFraming>();
    framing->Target = kTarget;
    controller = &root->AddComponent<TilesGroupController>();
    Step();
  }

  void Insert(const std::vector<TileCell>& cells) {
    MakeBoard(cells);
    // The fixture lays the columns out from the root: centre the block on it.
    for (const TileHandle& tile : board->Tiles) {
      tile->Object().SetLocalPosition(tile->Object().LocalPosition() - glm::vec3(2.0f, 0.0f, 2.0f));
    }
    controller->InsertTilesGroup(std::move(board));
    controller->SetInteractionEnabled(true);
  }

  // The viewport box of every tile corner as the camera sees it now.
  platform::Rect SeenBox() const {
    platform::Rect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const TileHandle& tile : controller->Board()->Tiles) {
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 offset{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
        const glm::vec3 seen = camera->WorldToViewportPoint(tile->Object().Position() + offset);
        box.min = glm::min(box.min, glm::vec2(seen));
        box.max = glm::max(box.max, glm::vec2(seen));
      }
    }
    return box;
  }
  // Along the view direction, from the camera to the point it looks at by default.
  float Distance() const { return glm::dot(kTarget - camera->Object().Position(), camera->Forward()); }

  platform::Camera* camera = nullptr;
  BoardFraming* framing = nullptr;
  TilesGroupController* controller = nullptr;
};

TEST_F(BoardFramingTest, TheStackFitsTheFreeAreaAtEveryWindowShape) {
  struct Case {
    glm::ivec2 screen;
    platform::Rect area;
  };
  const Case cases[] = {
      {{1280, 720}, {{0.3f, 0.2f}, {0.7f, 0.8f}}},
      {{1024, 768}, {{0.3f, 0.15f}, {0.7f, 0.8f}}},
      {{2560, 1080}, {{0.25f, 0.2f}, {0.75f, 0.85f}}},
      {{720, 1280}, {{0.2f, 0.1f}, {0.8f, 0.85f}}},
  };
  Insert(Block(5, 3));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    Engine().Input().SetScreenSize(c.screen);
    framing->SetFreeArea(c.area);
    Step(120);
    const platform::Rect seen = SeenBox();
    EXPECT_GE(seen.min.x, c.area.min.x - 0.01f);
    EXPECT_LE(seen.max.x, c.area.max.x + 0.01f);
    EXPECT_GE(seen.min.y, c.area.min.y - 0.01f);
    EXPECT_LE(seen.max.y, c.area.max.y + 0.01f);
    // Filling much of it along one side (the stack is not shrunk further than its turning needs).
    EXPECT_GT(std::max(seen.Size().x / c.area.Size().x, seen.Size().y / c.area.Size().y), 0.7f);
  }
}

TEST_F(BoardFramingTest, ASmallStackKeepsTheUsualDistanceCentredInTheArea) {
  Insert({{1, 0, 2, 1}, {3, 0, 2, 1}});
  framing->SetFreeArea({{0.2f, 0.1f}, {0.6f, 0.7f}});
  Step(120);
  EXPECT_NEAR(Distance(), glm::length(kEye - kTarget), 0.01f);
  EXPECT_NE(camera->Object().Position(), kEye) << "moved sideways to the area's centre";
  const platform::Rect seen = SeenBox();
  EXPECT_NEAR((seen.min.x + seen.max.x) * 0.5f, 0.4f, 0.02f);
  EXPECT_NEAR((seen.min.y + seen.max.y) * 0.5f, 0.4f, 0.02f);
}

TEST_F(BoardFramingTest, OnlyALargeChangeOfTheStackMovesTheCameraAndNeverDuringAPress) {
  Engine().Input().SetScreenSize({720, 1280});
  framing->SetFreeArea({{0.2f, 0.1f}, {0.8f, 0.85f}});
  Insert(Block(5, 2));
  Step(60);
  const glm::vec3 framed = camera->Object().Position();
  ASSERT_GT(Distance(), glm::length(kEye - kTarget) + 1.0f) << "a wide stack in a portrait window moves the camera back";

  // A corner tile less changes the stack's size a little: nothing moves.
  controller->Board()->Tiles.front()->Object().SetActive(false);
  controller->Board()->Tiles.erase(controller->Board()->Tiles.begin());
  Step(30);
  EXPECT_EQ(camera->Object().Position(), framed);

  // Half the stack gone (its outer ring): while the pointer is held nothing moves, afterwards the
  // camera glides closer, not in one jump.
  std::vector<TileHandle>& tiles = controller->Board()->Tiles;
  std::erase_if(tiles, [](const TileHandle& tile) {
    const glm::vec3 at = tile->Object().LocalPosition();
    return std::abs(at.x) > 1.5f || std::abs(at.z) > 1.5f;
  });
  Engine().Input().Schedule(Time().FrameCount() + 1, [](platform::InputService& in) { in.PressButton(0); });
  Step(10);
  EXPECT_EQ(camera->Object().Position(), framed);
  Engine().Input().Schedule(Time().FrameCount() + 1, [](platform::InputService& in) { in.ReleaseButton(0); });
  Step(2);
  const float before = glm::distance(camera->Object().Position(), framed);
  EXPECT_GT(before, 0.0f);
  Step(120);
  EXPECT_GT(glm::distance(camera->Object().Position(), framed), before * 3.0f) << "it glided on";
  EXPECT_LT(Distance(), glm::length(framed - kTarget) - 0.5f);
}

}  // namespace board_framing_test
