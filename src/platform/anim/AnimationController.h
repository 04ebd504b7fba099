#pragma once
// Animation controllers: a small state machine of named states, moved by named triggers, bools
// and integers. A state may play a clip (see AnimationClip.h): the controller samples it every
// frame and applies it to its object and the object's children; a state without a clip just
// lasts its length. When a clip that does not loop reaches its end, the controller puts back
// what the clip changed (when the state restores), raises ClipEnded with the state's name (the
// end-of-clip hook) and follows the state's exit transition. Leaving a state early restores it
// as well, and so does disabling the controller, so a pooled object comes back looking new.
//
// Colour and alpha tracks move the materials of the target's renderers and, on an interface
// object, the colour of the target's own graphics; an alpha track on an object with a canvas
// group moves the group's alpha instead of its graphics' (it fades the whole tree). A controller
// made with its object from a template shows the entry state's first pose as soon as the
// object's creation hooks have run, so a dialog that scales in is never drawn at full size first.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace platform {

class AnimatorAsset;
class CanvasGroup;
class Graphic;
class Renderer;
class SceneObject;

struct AnimationState {
  std::string name;
  float length = 0.0f;       // seconds (the clip's length when there is a clip)
  bool loop = false;
  std::string exitTo;        // the state that follows the end of the clip (none: stay)
  AnimationClipPtr clip = nullptr;
  // Whether what the clip changed goes back when it ends or the state is left.
  bool restore = true;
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
  // Starts the graph at its entry state. A state with a clip takes the clip's length.
  void SetGraph(AnimationGraph graph);
  void SetGraph(const AnimatorAsset& asset);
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
  // The triggers set, oldest first (tests read it): the last kTriggerHistoryKept at least; older
  // ones are dropped now and then, so a long run keeps no more than twice that.
  static constexpr size_t kTriggerHistoryKept = 64;
  const std::vector<std::string>& TriggerHistory() const { return triggerHistory_; }
  // Forgets the triggers set so far (an object taken again from a pool starts afresh).
  void ClearTriggerHistory() { triggerHistory_.clear(); }

  Event<const std::string&> ClipEnded;
  Event<const std::string&> StateEntered;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  // What one track moves, and what it was when the clip started.
  struct MaterialTarget {
    Handle<Renderer> renderer;
    bool sprite = false;
    std::vector<glm::vec4> base;                  // per material slot (a sprite: its colour)
    std::vector<std::weak_ptr<Material>> written;  // the renderer's copies the clip wrote to
  };
  // An interface target of a colour or alpha track: a canvas group's alpha or a graphic's colour.
  struct WidgetTarget {
    Handle<CanvasGroup> group;
    Handle<Graphic> graphic;
    glm::vec4 base{1.0f};  // the group's alpha in x, or the graphic's colour
  };
  struct Binding {
    const AnimationTrack* track = nullptr;
    Handle<SceneObject> object;
    glm::vec3 baseVector{0.0f};
    glm::quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<MaterialTarget> materials;
    std::vector<WidgetTarget> widgets;
  };

  const AnimationState* Find(std::string_view name) const;
  void Enter(const std::string& state);
  bool TryTransitions();
  void Bind();
  void BindWidgets(Binding& binding, SceneObject& target);
  void Apply(float time);
  void Restore();
  void Unbind();

  AnimationClipPtr clip_;  // the current state's clip, kept while its tracks are bound
  std::vector<Binding> bindings_;
  bool bound_ = false;
  bool created_ = false;

  AnimationGraph graph_;
  std::string current_;
  float stateTime_ = 0.0f;
  bool endRaised_ = false;
  std::vector<std::string> triggers_;
  std::vector<std::string> triggerHistory_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, int, std::less<>> ints_;
};

// The graph of an animator asset at a content path of the current engine. None, quietly, when
// there is no engine or no such file; none (logged by the loader) when the asset is broken or
// has no states.
std::optional<AnimationGraph> LoadAnimationGraph(std::string_view path);

}  // namespace platform
