#include "platform/anim/AnimationController.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace platform {

void AnimationController::SetGraph(AnimationGraph graph) {
  graph_ = std::move(graph);
  current_.clear();
  if (!graph_.states.empty()) Enter(graph_.states.front().name);
}

void AnimationController::SetTrigger(std::string_view name) {
  triggerHistory_.emplace_back(name);
  if (!IsTriggerSet(name)) triggers_.emplace_back(name);
  // Triggers act at once, so a clip started now ends on time.
  TryTransitions();
}

void AnimationController::ResetTrigger(std::string_view name) { std::erase(triggers_, name); }

bool AnimationController::IsTriggerSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void AnimationController::SetBool(std::string_view name, bool value) {
  bools_[std::string(name)] = value;
  TryTransitions();
}

bool AnimationController::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void AnimationController::SetInteger(std::string_view name, int value) {
  ints_[std::string(name)] = value;
  TryTransitions();
}

int AnimationController::GetInteger(std::string_view name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

const AnimationState* AnimationController::Find(std::string_view name) const {
  for (const auto& s : graph_.states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void AnimationController::Enter(const std::string& state) {
  current_ = state;
  stateTime_ = 0.0f;
  endRaised_ = false;
  StateEntered.Invoke(current_);
}

bool AnimationController::TryTransitions() {
  for (const auto& t : graph_.transitions) {
    if (!t.from.empty() && t.from != current_) continue;
    if (!t.trigger.empty()) {
      if (!IsTriggerSet(t.trigger)) continue;
      ResetTrigger(t.trigger);
    } else if (t.boolEquals) {
      if (GetBool(t.parameter) != *t.boolEquals || current_ == t.to) continue;
    } else if (t.intEquals) {
      if (GetInteger(t.parameter) != *t.intEquals || current_ == t.to) continue;
    } else {
      continue;
    }
    if (Find(t.to)) Enter(t.to);
    return true;
  }
  return false;
}

void AnimationController::OnEnable() {
  if (current_.empty() && !graph_.states.empty()) Enter(graph_.states.front().name);
}

void AnimationController::OnUpdate() {
  const AnimationState* state = Find(current_);
  if (!state) return;
  stateTime_ += Engine::Current().Time().DeltaTime();
  if (!state->loop && !endRaised_ && stateTime_ >= state->length) {
    endRaised_ = true;
    const std::string ended = current_;
    ClipEnded.Invoke(ended);
    // The hook may have moved the controller on already.
    if (current_ == ended && !state->exitTo.empty() && Find(state->exitTo)) Enter(state->exitTo);
  }
}

}  // namespace platform
