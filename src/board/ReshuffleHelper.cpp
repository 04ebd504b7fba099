#include "board/ReshuffleHelper.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "board/TilesBlockerProcessor.h"
#include "board/TilesGroup.h"
#include "platform/base/Random.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {
namespace {


// A point of the sphere around the scene origin, uniform over its surface.
glm::vec3 SpherePoint(platform::RandomGenerator& random) {
  const float z = random.Range(-1.0f, 1.0f);
  const float angle = random.Range(0.0f, glm::two_pi<float>());
  const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return glm::vec3(ring * std::cos(angle), ring * std::sin(angle), z) * ReshuffleHelper::kSphereRadius;
}

// A fresh seed for the order of the other cells: the random service's seed (itself from the
// clock unless the run was given one, so seeded runs replay) mixed with the frame clock, so two
// reshuffles of one run differ.
uint64_t ReshuffleClockSeed(platform::Engine& engine) {
  const platform::Clock& clock = engine.Time();
  return engine.Rng().Seed() ^ (clock.FrameCount() * 0x9E3779B97F4A7C15ull) ^
         std::bit_cast<uint64_t>(clock.RealTime());
}

}  // namespace

void ReshuffleHelper::MakeTransitions(const TilesGroup& board) {
  transitions_.clear();
  settling_.clear();

  std::vector<Tile*> tiles;
  tiles.reserve(board.Tiles.size());
  for (const auto& handle : board.Tiles) {
    if (Tile* tile = Tile::Present(handle)) tiles.push_back(tile);
  }
  const size_t count = tiles.size();
  if (count == 0) return;
  // The engine whose world holds the tiles: its random streams and its clock.
  platform::Engine& engine = tiles.front()->Object().Graph().OwnerEngine();

  // The tile that goes to a free cell first: the first one that has a partner to match it on
  // the board. Without any pair on the board no cell is kept for one.
  std::optional<size_t> anchor;
  for (size_t i = 0; i < count && !anchor; ++i) {
    for (size_t j = i + 1; j < count; ++j) {
      if (TilesGroup::IsValueEquels(*tiles[i], *tiles[j])) {
        anchor = i;
        break;
      }
    }
  }

  // The first two free tiles' cells are kept for the pair; every other cell is handed out in
  // random order.
  std::vector<size_t> freeCells;
  std::vector<size_t> restCells;
  for (size_t i = 0; i < count; ++i) {
    if (freeCells.size() < 2 && !TilesBlockerProcessor::IsTileBlocked(*tiles[i])) {
      freeCells.push_back(i);
    } else {
      restCells.push_back(i);
    }
  }
  if (!anchor) {
    restCells.insert(restCells.end(), freeCells.begin(), freeCells.end());
    freeCells.clear();
  }

  platform::RandomGenerator keys(ReshuffleClockSeed(engine));
  std::vector<std::pair<uint64_t, size_t>> keyed;
  keyed.reserve(restCells.size());
  for (size_t index : restCells) keyed.emplace_back(keys.Next(), index);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) restCells[i] = keyed[i].second;

  platform::RandomGenerator& global = engine.Rng().Stream("global");
  const Tile* recorded = nullptr;
  transitions_.reserve(count);
  settling_.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    Tile& tile = *tiles[i];
    const glm::vec3 spherePoint = SpherePoint(global);
    const bool toFreeCell =
        !freeCells.empty() && (recorded ? TilesGroup::IsValueEquels(*recorded, tile) : i == *anchor);
    size_t taken = 0;
    if (toFreeCell) {
      taken = freeCells.back();
      freeCells.pop_back();
      recorded = &tile;
    } else {
      // Every tile that does not take a kept cell takes one of the others: there are exactly
      // as many of those.
      if (restCells.empty()) throw std::logic_error("ReshuffleHelper: no cell left for a tile");
      taken = restCells.back();
      restCells.pop_back();
    }
    const platform::SceneObject& cell = tiles[taken]->Object();
    transitions_.emplace_back(platform::Handle<Tile>(tile),
                              TransitionDetails{tile.Object().Position(), spherePoint, cell.Position()});
    platform::SceneObject* parent = tile.Object().Parent();
    Settling settle{platform::ObjectHandle(parent), std::nullopt};
    if (cell.Parent() == parent) settle.localCell = cell.LocalPosition();
    settling_.push_back(settle);
  }
}

const ReshuffleHelper::TransitionDetails* ReshuffleHelper::FindTransition(const Tile& tile) const {
  for (const auto& [handle, details] : transitions_) {
    if (handle.Get() == &tile) return &details;
  }
  return nullptr;
}

platform::Routine ReshuffleHelper::Reshuffle(TilesGroup& board) {
  // The board is read only here, before the first wait.
  MakeTransitions(board);
  // The tiles take their new cells on the board now; the free-tile rule asks the scene about
  // them while they fly.
  std::vector<std::pair<Tile*, glm::vec3>> cells;
  cells.reserve(transitions_.size());
  for (size_t i = 0; i < transitions_.size(); ++i) {
    if (settling_[i].localCell) cells.emplace_back(transitions_[i].first.Get(), *settling_[i].localCell);
  }
  board.MoveTiles(cells);
  co_await MoveToSpherePoint(true, kFlyOutStepFraction);
  co_await platform::WaitSeconds{kPauseSeconds};
  co_await MoveToSpherePoint(false, kFlyInStepFraction);
  transitions_.clear();
  settling_.clear();
  // Last: a handler may drop the board or start the next reshuffle.
  OnReshuffleDone.Invoke();
}

platform::Routine ReshuffleHelper::MoveToSpherePoint(bool outward, float stepFraction) {
  if (!(stepFraction > 0.0f && stepFraction <= 1.0f)) {
    throw std::invalid_argument("MoveToSpherePoint needs a step fraction above 0 and at most 1");
  }
  co_await platform::NextFrame{};
  for (;;) {
    co_await platform::FixedStep{};
    bool allArrived = true;
    for (size_t i = 0; i < transitions_.size(); ++i) {
      Tile* tile = Tile::Present(transitions_[i].first);
      if (!tile) continue;
      const TransitionDetails& details = transitions_[i].second;
      platform::SceneObject& object = tile->Object();
      const glm::vec3 target = outward ? details.FirstTargetPosition : details.EndTargetPosition;
      const glm::vec3 position = object.Position();
      const glm::vec3 moved = position + stepFraction * (target - position);
      if (glm::distance(moved, target) >= kArrivalDistance) {
        object.SetPosition(moved);
        allArrived = false;
        continue;
      }
      const Settling& settle = settling_[i];
      if (!outward && settle.localCell && settle.parent.Get() == object.Parent()) {
        object.SetLocalPosition(*settle.localCell);
      } else {
        object.SetPosition(target);
      }
    }
    if (allArrived) break;
  }
}

}  // namespace Velonti::Mosaro
