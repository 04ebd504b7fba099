/*
 * Slides the columns of tiles after a match. OnLevelStarted records the columns, and ShiftColumns
 * later picks a direction for each, stores the targets in animations_, moves the board's cells and
 * starts ShiftRoutine. The routine eases the tiles until FinishShift puts them on their targets.
 * FinishShift calls ShiftColumns again if no pair is left, so the two can call each other and both
 * replace shared state.
 */
#include "challenges/variants/PhaseShiftGameMode.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <random>

#include "board/TilesBlockerProcessor.h"
#include "board/TilesGroup.h"
#include "board/TilesGroupController.h"
#include "platform/scene/Engine.h"

namespace Velonti::Mosaro {

std::unique_ptr<BasicGameMode> PhaseShiftGameModeInfo::CreateGameMode(platform::SceneGraph& world) {
  return BasicGameMode::Create<PhaseShiftGameMode>(*this, world);
}

PhaseShiftGameMode::PhaseShiftGameMode(PhaseShiftGameModeInfo& info) : DailyGameMode(info), gameInfo(&info) {
  ManualNextLevelLoad = true;
}

int PhaseShiftGameMode::Direction(float upperTop, float lowerBottom, bool drawUp) {
  const bool up = upperTop <= kHighestTop;
  const bool down = lowerBottom >= kLowestBottom;
  if (up && down) return drawUp ? 1 : -1;
  if (up) return 1;
  if (down) return -1;
  return 0;
}

// This is a plain function, so the old targets are dropped at the call itself, before the returned
// routine runs.
platform::Routine PhaseShiftGameMode::LoadLevel(float delay, bool fromSave) {
  animations_.clear();
  return DailyGameMode::LoadLevel(delay, fromSave);
}

void PhaseShiftGameMode::OnLevelStarted() {
  DailyGameMode::OnLevelStarted();
  animations_.clear();
  columns_.clear();
  if (TilesGroup* board = Board()) {
    for (auto& [key, nodes] : board->GetAllTilesInColumn()) {
      // Bottom to top, because ShiftColumns takes the first active tile as the lower end and the
      // last as the upper.
      std::ranges::sort(nodes, {}, [](const platform::SceneObject* node) { return node->Position().y; });
      auto& column = columns_[key];
      for (platform::SceneObject* node : nodes) column.emplace_back(node);
    }
  }
  animationEnabled_ = true;
  // Shifting takes the place of reshuffles.
  if (Controller) Controller->CanReshuffle = false;
}

void PhaseShiftGameMode::ResetGame() {
  DailyGameMode::ResetGame();
  animations_.clear();
}

void PhaseShiftGameMode::OnTilesMatched(const TilesMatchInfo& matchInfo) {
  DailyGameMode::OnTilesMatched(matchInfo);
  ShiftColumns();
}

void PhaseShiftGameMode::OnTimeIsUp() {
  DailyGameMode::OnTimeIsUp();
  // The flag is read only as a routine begins, so a shift already easing still runs to its end.
  animationEnabled_ = false;
}

void PhaseShiftGameMode::ShiftColumns() {
  if (shift_.IsRunning()) {
    // The old shift is completed first so that the new targets are measured from whole-tile
    // positions, not from halfway ones.
    if (Controller) Controller->StopRoutine(shift_);
    FinishShift();
    // Finishing found no pair left and started the next shift already.
    if (shift_.IsRunning()) return;
  }
  animations_.clear();
  bool moves = false;
  auto& random = Engine().Rng().Stream(kDirectionStream);
  for (const auto& [key, column] : columns_) {
    platform::SceneObject* lower = nullptr;
    platform::SceneObject* upper = nullptr;
    for (const platform::ObjectHandle& node : column) {
      platform::SceneObject* live = node.Get();
      if (!live || !live->ActiveSelf()) continue;
      if (!lower) lower = live;
      upper = live;
    }
    if (!lower) continue;
    // These are the heights the end tiles would have after the move. With scale 1, an upper tile
    // at 3 gives 4 and may still rise; a lower one at -2 gives -3 and may still sink.
    const float upTop = upper->LocalPosition().y + upper->LocalScale().y;
    const float downBottom = lower->LocalPosition().y - lower->LocalScale().y;
    const int d = Direction(upTop, downBottom, std::uniform_int_distribution<int>(0, 1)(random) == 1);
    // Inactive tiles move along with their column, though only active ones count towards its
    // limits.
    for (const platform::ObjectHandle& node : column) {
      platform::SceneObject* live = node.Get();
      if (!live) continue;
      animations_.emplace_back(node, live->LocalPosition() + glm::vec3(0.0f, d * live->LocalScale().y, 0.0f));
      moves = moves || d != 0;
    }
  }
  // A board whose columns cannot move would shift again and again without end.
  if (!moves) {
    animations_.clear();
    return;
  }
  // The board's cells move with the columns now; the tiles follow in the routine.
  if (TilesGroup* board = Board()) {
    std::vector<std::pair<Tile*, glm::vec3>> targets;
    targets.reserve(animations_.size());
    for (const auto& [node, target] : animations_) {
      if (platform::SceneObject* live = node.Get()) targets.emplace_back(live->GetComponent<Tile>(), target);
    }
    board->MoveTiles(targets);
  }
  if (!Controller) return;
  ++shiftsStarted_;
  shift_ = Controller->StartRoutine(ShiftRoutine());
}

platform::Routine PhaseShiftGameMode::ShiftRoutine() {
  if (!animationEnabled_) co_return;
  while (true) {
    // A frame of 0.02 s covers a fifth of the remaining way; the clamp keeps frames longer than
    // 0.1 s from overshooting.
    const float step = std::clamp(World().GetClock().DeltaTime() * kShiftSpeed, 0.0f, 1.0f);
    for (auto& [node, target] : animations_) {
      platform::SceneObject* live = node.Get();
      if (!live) continue;
      live->SetLocalPosition(live->LocalPosition() + (target - live->LocalPosition()) * step);
      // The first tile to arrive ends the shift for the whole board. The routine has to leave at
      // once, since FinishShift may have refilled animations_ and invalidated this loop.
      if (glm::distance(live->LocalPosition(), target) < 0.001f) {
        FinishShift();
        co_return;
      }
    }
    co_await platform::EndOfFrame{};
  }
}

void PhaseShiftGameMode::FinishShift() {
  for (auto& [node, target] : animations_) {
    if (platform::SceneObject* live = node.Get()) live->SetLocalPosition(target);
  }
  // Cleared before the call below, since ShiftColumns would otherwise take this shift as still
  // running and finish it again.
  shift_ = {};
  const TilesGroup* board = Board();
  if (board && !board->Tiles.empty() && !TilesBlockerProcessor::HasPosibleMatchPairs(*board)) ShiftColumns();
}

}  // namespace Velonti::Mosaro
