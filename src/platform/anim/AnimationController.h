#pragma once
// Animation controllers: a small state machine of named states (clips with a length), moved by
// named triggers, bools and integers. When a clip that does not loop reaches its end, the
// controller raises ClipEnded with the state's name (the end-of-clip hook) and follows the
// state's exit transition. What a clip does to the object's look is the renderer's business.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace platform {

struct AnimationState {
  std::string name;
  float length = 0.0f;       // seconds
  bool loop = false;
  std::string exitTo;        // the state that follows the end of the clip (none: stay)
};

// A transition taken when its condition holds: a trigger that was set, a bool with a value or an
// integer with a value. "from" empty means from any state.
struct AnimationTransition {
  std::string from;
  std::string to;
  std::string trigger;
  std::string parameter;
  std::optional<bool> boolEquals;
  std::optional<int> intEquals;
};

struct AnimationGraph {
  std::vector<AnimationState> states;  // the first is the entry state
  std::vector<AnimationTransition> transitions;
};

class AnimationController : public Component {
 public:
  void SetGraph(AnimationGraph graph);
  const AnimationGraph& Graph() const { return graph_; }

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  const std::string& CurrentState() const { return current_; }
  float StateTime() const { return stateTime_; }
  // Every trigger ever set, in order (tests and bots read it).
  const std::vector<std::string>& TriggerHistory() const { return triggerHistory_; }

  Event<const std::string&> ClipEnded;
  Event<const std::string&> StateEntered;

  void OnEnable() override;
  void OnUpdate() override;

 private:
  const AnimationState* Find(std::string_view name) const;
  void Enter(const std::string& state);
  bool TryTransitions();

  AnimationGraph graph_;
  std::string current_;
  float stateTime_ = 0.0f;
  bool endRaised_ = false;
  std::vector<std::string> triggers_;
  std::vector<std::string> triggerHistory_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, int, std::less<>> ints_;
};

}  // namespace platform
