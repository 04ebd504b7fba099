#include "board/LevelBuildAnimation.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "board/TilesGroup.h"
#include "platform/scene/Clock.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {
namespace {


}  // namespace

platform::Routine LevelBuildAnimation::StartAnimation(TilesGroup* board) {
  infos_.clear();
  std::vector<platform::Handle<Tile>> tiles;
  if (board) {
    for (const auto& handle : board->Tiles) {
      if (handle) tiles.push_back(handle);
    }
  }
  if (tiles.empty()) {
    OnAnimationDone.Invoke();
    co_return;
  }
  // The steps are the tiles' own world's (the clock outlives every routine of the world).
  const platform::Clock& clock = tiles.front()->Object().Graph().GetClock();

  co_await platform::NextFrame{};

  struct Entry {
    Tile* tile;
    float height;
  };
  std::vector<Entry> order;
  order.reserve(tiles.size());
  for (const auto& handle : tiles) {
    Tile* tile = Tile::Present(handle);
    if (!tile) continue;
    const platform::SceneObject& object = tile->Object();
    order.push_back({tile, AnimationOrderByDes ? object.LocalPosition().y : object.Position().y});
  }
  if (AnimationOrderByDes) {
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.height > b.height; });
  } else {
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.height < b.height; });
  }

  infos_.reserve(order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    const glm::vec3 local = order[k].tile->Object().LocalPosition();
    AnimationInfo info;
    info.InitialPosition = local;
    info.TargetPosition = local + glm::vec3(0.0f, offset_, 0.0f);
    info.Delay = std::sqrt(static_cast<float>(k)) / kDelayDivisor;
    info.tile = order[k].tile;
    infos_.push_back(info);
  }

  // The delays run on simulation steps (whatever the frame's length), the moves on rendered
  // frames. The delays are single-precision seconds: the second tile's 0.2 s are reached after
  // ten steps of 0.02 s, not eleven.
  constexpr double kTolerance = 1e-6;
  double elapsed = 0.0;
  size_t arrivedBefore = 0;
  for (;;) {
    co_await platform::EndOfFrame{};
    if (arrivedBefore == infos_.size()) {
      OnAnimationDone.Invoke();
      co_return;
    }
    size_t arrived = 0;
    for (AnimationInfo& info : infos_) {
      Tile* tile = Tile::Present(info.tile);
      if (!tile) {
        ++arrived;
        continue;
      }
      if (info.Delay > elapsed + kTolerance) continue;
      if (!info.Impacted) {
        info.Impacted = true;
        OnTileImpactAction.Invoke(*tile);
        // The handler may have taken the tile away.
        tile = Tile::Present(info.tile);
        if (!tile) {
          ++arrived;
          continue;
        }
      }
      platform::SceneObject& object = tile->Object();
      const glm::vec3 position = object.LocalPosition();
      if (glm::distance(position, info.TargetPosition) < kArrivalDistance) {
        object.SetLocalPosition(info.TargetPosition);
        ++arrived;
      } else {
        object.SetLocalPosition(position + kStepFraction * (info.TargetPosition - position));
      }
    }
    arrivedBefore = arrived;
    elapsed += clock.FixedDeltaTime();
  }
}

}  // namespace Velonti::Mosaro
