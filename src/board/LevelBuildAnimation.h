#pragma once
// The build animation: the tiles of a board move by a fixed height in the board root's frame,
// one after another, the k-th tile setting off √k / 5 seconds after the first. After a level is
// built (every tile placed 15 above its cell) it runs with offset -15, bottom tiles first, to
// drop the tiles into place; at game over with +15 and AnimationOrderByDes, top tiles first, to
// lift them out of view.
//
//   LevelBuildAnimation animation(-15.0f);
//   animation.OnTileImpactAction.Subscribe([](Tile& tile) { ... });
//   animation.OnAnimationDone.Subscribe([this] { ... });
//   co_await animation.StartAnimation(controller.Board());
//
// Callers pass the current board of the board controller. The animation reads the board only
// when started: it keeps handles to the board's tiles, so the board may go away while it runs
// (its tiles then count as arrived). The object must live until the routine has ended.
#include <glm/vec3.hpp>

#include <vector>

#include "board/Tile.h"
#include "platform/scene/Event.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace Velonti::Mosaro {

class TilesGroup;

class LevelBuildAnimation {
 public:
  static constexpr float kDelayDivisor = 5.0f;
  static constexpr float kStepFraction = 0.2f;
  static constexpr float kArrivalDistance = 0.01f;

  // One tile's move, in the root's local frame.
  struct AnimationInfo {
    glm::vec3 InitialPosition{0.0f};
    glm::vec3 TargetPosition{0.0f};
    float Delay = 0.0f;  // seconds after the start before the tile moves
    platform::Handle<Tile> tile;
    bool Impacted = false;
  };

  // The height each tile moves by (negative: down).
  explicit LevelBuildAnimation(float offset) : offset_(offset) {}

  // false: tiles start in order of rising scene height; true: of falling local height.
  bool AnimationOrderByDes = false;

  // Raised once per tile, on the first frame it moves.
  platform::Event<Tile&> OnTileImpactAction;
  // Raised once, when every tile has arrived.
  platform::Event<> OnAnimationDone;

  // The run. A null board or one without tiles is done at once, without waiting a frame.
  platform::Routine StartAnimation(TilesGroup* board);

  float Offset() const { return offset_; }
  // The records of the run, in starting order (made one frame after the start).
  const std::vector<AnimationInfo>& AnimationInfos() const { return infos_; }

 private:
  float offset_;
  std::vector<AnimationInfo> infos_;
};

}  // namespace Velonti::Mosaro
