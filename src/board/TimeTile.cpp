#include "board/TimeTile.h"

#include <algorithm>

#include "board/TimeTileInfo.h"
#include "core/GameHooks.h"
#include "core/TimeFormat.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

GameTimer* TimeTile::ModeClock() const {
  const GameHooks& hooks = GameHooks::Of(Object().Graph());
  return hooks.ModeClock ? hooks.ModeClock() : nullptr;
}

void TimeTile::OnCreate() {
  SpecialTile::OnCreate();
  labels.clear();
  for (platform::TextLabel* label : Object().GetComponentsInChildren<platform::TextLabel>(true)) {
    labels.emplace_back(label);
  }
}

void TimeTile::Init() {
  TileImaged::Init();
  if (const auto* style = dynamic_cast<const TimeTileInfo*>(Style.Get()); style && remainingTime == 0.0f) {
    remainingTime = static_cast<float>(style->BonusTime);
  }
  // A pooled tile may still carry the countdown of its previous life.
  ReleaseSubTimer();
  subTimer = std::make_shared<GameTimer::SubTimer>(remainingTime);
  subTimer->Active = true;
  if (GameTimer* clock = ModeClock()) {
    clock->AddSubTimer(subTimer);
    subTimerClock_ = clock;
  }
  UpdateLabels();
}

void TimeTile::OnUpdate() {
  if (!subTimer) return;
  // Without a clock the countdown never moves and the tile keeps its time.
  GameTimer* clock = ModeClock();
  if (!clock) return;
  // A clock made after the tile (a restored game makes a new one) takes the countdown over; the
  // clock lists a sub-timer only once.
  if (subTimer->Active) {
    clock->AddSubTimer(subTimer);
    subTimerClock_ = clock;
  }
  remainingTime = std::max(0.0f, subTimer->Time);
  UpdateLabels();
  // Run out (or taken off the clock): the last value is shown, nothing more follows.
  if (!subTimer->Active) {
    subTimer.reset();
    subTimerClock_ = nullptr;
  }
}

void TimeTile::UpdateLabels() {
  const std::string text = FormatMinutesSeconds(remainingTime);
  for (const auto& handle : labels) {
    if (platform::TextLabel* label = handle.Get()) label->text = text;
  }
}

void TimeTile::ReleaseSubTimer() {
  if (!subTimer) return;
  subTimer->Active = false;
  subTimer->OnTime = nullptr;
  if (subTimerClock_) {
    if (GameTimer* clock = ModeClock(); clock == subTimerClock_) clock->RemoveSubTimer(subTimer);
  }
  subTimer.reset();
  subTimerClock_ = nullptr;
}

void TimeTile::OnDestroy() {
  ReleaseSubTimer();
  SpecialTile::OnDestroy();
}

void TimeTile::OnAnimationDestroyDone() {
  // Back in the pool the tile counts down no more.
  ReleaseSubTimer();
  SpecialTile::OnAnimationDestroyDone();
  remainingTime = 0.0f;
}

void TimeTile::PrepareToPreview() {
  platform::SceneGraph& graph = Object().Graph();
  for (const auto& handle : labels) {
    if (platform::TextLabel* label = handle.Get()) graph.Destroy(*label);
  }
  labels.clear();
  DestroyParticles();
}

}  // namespace Velonti::Mosaro
