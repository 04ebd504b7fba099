/*
 * Runs a graph of named states, each of which may play a clip on the object and its descendants.
 * Entering a state binds its clip: Bind records the start value of what each track moves, Apply
 * writes sampled values, and Restore puts the start values back if the state asks for it.
 * Transitions are tried when a trigger, bool or integer is set, while OnUpdate only advances time,
 * plays the clip and follows exitTo at its end. Restore must come before Unbind, which drops the
 * recorded values.
 */
#include "platform/anim/AnimationController.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatorAsset.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Graphic.h"

namespace platform {
namespace {

// The value a material track starts from on one material.
glm::vec4 MaterialValue(const Material& material, const AnimationTrack& track) {
  // A material without this float starts from 0, and one without the colour from white.
  if (track.property == AnimatedProperty::MaterialFloat) return glm::vec4(material.GetFloat(track.propertyName, 0.0f));
  return material.GetColor(track.propertyName, Color(1.0f));
}

// A material track's value on top of its start value. An alpha track changes only the alpha of
// the colour there is now (a colour track sets all four).
glm::vec4 Combine(const AnimationTrack& track, const glm::vec4& base, const glm::vec4& sampled, const glm::vec4& now) {
  // A relative alpha with base 0.8 and sample 0.5 gives 0.4, while a relative float with base 0.2
  // and sample 0.3 gives 0.5. The float result fills all four components, of which WriteMaterial
  // uses x.
  switch (track.property) {
    case AnimatedProperty::Color:
      return track.relative ? base * sampled : sampled;
    case AnimatedProperty::Alpha: {
      glm::vec4 out = now;
      out.a = track.relative ? base.a * sampled.x : sampled.x;
      return out;
    }
    default:
      return glm::vec4(track.relative ? base.x + sampled.x : sampled.x);
  }
}

void WriteMaterial(Material& material, const AnimationTrack& track, const glm::vec4& value) {
  if (track.property == AnimatedProperty::MaterialFloat) {
    material.SetFloat(track.propertyName, value.x);
  } else {
    material.SetColor(track.propertyName, value);
  }
}

}  // namespace

// Swaps the graph and enters its first state. The old clip is undone while the old graph is still
// in place, because Restore looks up the current state there to read its restore flag. Triggers,
// bools and integers carry over to the new graph.
void AnimationController::SetGraph(AnimationGraph graph) {
  Restore();
  Unbind();
  graph_ = std::move(graph);
  for (AnimationState& state : graph_.states) {
    // A state with a clip lasts as long as the clip; only a state without one keeps the length
    // given in the graph.
    if (state.clip) state.length = state.clip->length;
  }
  current_.clear();
  if (!graph_.states.empty()) Enter(graph_.states.front().name);
}

void AnimationController::SetGraph(const AnimatorAsset& asset) { SetGraph(asset.graph); }

void AnimationController::SetTrigger(std::string_view name) {
  // Trimming waits until the history holds twice kTriggerHistoryKept names, then leaves one less
  // than kTriggerHistoryKept, so the new name brings it to exactly that number. The list is thus
  // shifted only now and then, not on each call.
  if (triggerHistory_.size() >= 2 * kTriggerHistoryKept) {
    triggerHistory_.erase(triggerHistory_.begin(), triggerHistory_.end() - static_cast<std::ptrdiff_t>(kTriggerHistoryKept) + 1);
  }
  triggerHistory_.emplace_back(name);
  // A trigger that no transition takes now stays pending and can fire on a later call; setting it
  // again meanwhile doesn't queue it twice.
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

// A bool that was never set reads as false and an integer as 0, so transitions that wait for those
// values can fire without any set.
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

// Leaves the current state and starts the given one at time 0. Undoing the old clip first means
// the new one records the object's own values as its start, unless the old state keeps its
// changes. StateEntered comes last, when the new state is fully in place, so a listener may move
// the controller on from there.
void AnimationController::Enter(const std::string& state) {
  Restore();
  Unbind();
  current_ = state;
  stateTime_ = 0.0f;
  endRaised_ = false;
  // The clip starts now, from what its object looks like now. Before the object's tree is
  // complete (a template still being built) that waits for the first frame.
  if (created_) {
    Bind();
    Apply(0.0f);
  }
  StateEntered.Invoke(current_);
}

// Resolves each track of the current state's clip to its object and records the values that
// relative tracks build on and Restore returns to. Without a clip bound_ stays false. Tracks whose
// child is missing are skipped and the others still play.
void AnimationController::Bind() {
  Unbind();
  const AnimationState* state = Find(current_);
  if (!state || !state->clip) return;
  // The bindings point at tracks inside the clip, so the controller holds the clip for as long as
  // they exist.
  clip_ = state->clip;
  bound_ = true;
  SceneObject& root = Object();
  for (const AnimationTrack& track : clip_->tracks) {
    SceneObject* target = track.path.empty() ? &root : root.FindChild(track.path);
    if (!target) {
      log::Warning("Animation '{}' of '{}': no child '{}'; its track is skipped", clip_->name, root.Name(), track.path);
      continue;
    }
    Binding binding;
    binding.track = &track;
    binding.object = target;
    switch (track.property) {
      case AnimatedProperty::LocalPosition:
        binding.baseVector = target->LocalPosition();
        break;
      case AnimatedProperty::LocalScale:
        binding.baseVector = target->LocalScale();
        break;
      case AnimatedProperty::LocalRotation:
        binding.baseRotation = target->LocalRotation();
        break;
      default:
        if (track.property != AnimatedProperty::MaterialFloat) BindWidgets(binding, *target);
        // The renderers of the target and of its children.
        for (Renderer* renderer : target->GetComponentsInChildren<Renderer>(true)) {
          MaterialTarget m;
          m.renderer = renderer;
          // Colour and alpha tracks act on a sprite's own colour, so one base value is enough; a
          // material float on a sprite goes through its materials like on other renderers.
          if (auto* sprite = dynamic_cast<SpriteRenderer*>(renderer); sprite && track.property != AnimatedProperty::MaterialFloat) {
            m.sprite = true;
            m.base.push_back(sprite->color);
          } else {
            for (const MaterialPtr& material : renderer->SharedMaterials()) {
              // A missing material still gets an entry, so that base[i] belongs to material i when
              // Apply and Restore walk the lists.
              m.base.push_back(material ? MaterialValue(*material, track) : glm::vec4(0.0f));
            }
          }
          binding.materials.push_back(std::move(m));
        }
        break;
    }
    bindings_.push_back(std::move(binding));
  }
}

// An alpha track on an object with a CanvasGroup drives the group alone and leaves the graphics'
// own alpha as it is. Otherwise the graphics on the object itself are bound; unlike renderers,
// those of its children are not.
void AnimationController::BindWidgets(Binding& binding, SceneObject& target) {
  if (binding.track->property == AnimatedProperty::Alpha) {
    if (auto* group = target.GetComponent<CanvasGroup>()) {
      WidgetTarget w;
      w.group = group;
      w.base = glm::vec4(group->alpha);
      binding.widgets.push_back(std::move(w));
      return;
    }
  }
  for (Graphic* graphic : target.GetComponents<Graphic>()) {
    WidgetTarget w;
    w.graphic = graphic;
    w.base = graphic->color;
    binding.widgets.push_back(std::move(w));
  }
}

// Writes the clip's values for one time. Relative tracks work from the recorded start values, not
// the current ones, so applying the same time twice gives the same result. Objects destroyed since
// Bind are passed over.
void AnimationController::Apply(float time) {
  for (Binding& binding : bindings_) {
    SceneObject* target = binding.object.Get();
    if (!target) continue;
    const AnimationTrack& track = *binding.track;
    const glm::vec4 sampled = track.Sample(time);
    const glm::vec3 v(sampled);
    switch (track.property) {
      case AnimatedProperty::LocalPosition:
        target->SetLocalPosition(track.relative ? binding.baseVector + v : v);
        break;
      case AnimatedProperty::LocalScale:
        target->SetLocalScale(track.relative ? binding.baseVector * v : v);
        break;
      case AnimatedProperty::LocalRotation: {
        const glm::quat turn(glm::radians(v));
        // The turn is multiplied on the right, so it happens about the object's own starting axes.
        target->SetLocalRotation(track.relative ? binding.baseRotation * turn : turn);
        break;
      }
      default:
        for (WidgetTarget& w : binding.widgets) {
          if (CanvasGroup* group = w.group.Get()) {
            group->alpha = track.relative ? w.base.x * sampled.x : sampled.x;
          } else if (Graphic* graphic = w.graphic.Get()) {
            graphic->color = Combine(track, w.base, sampled, graphic->color);
          }
        }
        for (MaterialTarget& m : binding.materials) {
          Renderer* renderer = m.renderer.Get();
          if (!renderer) continue;
          if (m.sprite) {
            auto* sprite = static_cast<SpriteRenderer*>(renderer);
            sprite->color = Combine(track, m.base[0], sampled, sprite->color);
            continue;
          }
          // Always the renderer's own copies: the shared materials stay as they are.
          const std::vector<MaterialPtr>& own = renderer->Materials();
          m.written.resize(own.size());
          for (size_t i = 0; i < own.size(); ++i) {
            if (!own[i]) continue;
            // The renderer may have gained materials since Bind; their start value is taken here,
            // just before the first write to them.
            if (i >= m.base.size()) m.base.push_back(MaterialValue(*own[i], track));
            WriteMaterial(*own[i], track, Combine(track, m.base[i], sampled, MaterialValue(*own[i], track)));
            // Remembers which material was written, so Restore can tell it from one put in its
            // place later.
            m.written[i] = own[i];
          }
        }
        break;
    }
  }
}

// Puts back the recorded start values, unless the current state is set to keep its changes. It
// reads current_, so it has to run before current_ is changed.
void AnimationController::Restore() {
  if (!bound_) return;
  const AnimationState* state = Find(current_);
  if (state && !state->restore) return;
  // Last track first, so the start values of tracks on the same property win.
  for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) {
    Binding& binding = *it;
    SceneObject* target = binding.object.Get();
    if (!target) continue;
    switch (binding.track->property) {
      case AnimatedProperty::LocalPosition:
        target->SetLocalPosition(binding.baseVector);
        break;
      case AnimatedProperty::LocalScale:
        target->SetLocalScale(binding.baseVector);
        break;
      case AnimatedProperty::LocalRotation:
        target->SetLocalRotation(binding.baseRotation);
        break;
      default:
        for (WidgetTarget& w : binding.widgets) {
          if (CanvasGroup* group = w.group.Get()) {
            group->alpha = w.base.x;
          } else if (Graphic* graphic = w.graphic.Get()) {
            // An alpha track gives back only the alpha, so a colour that something else set during
            // the clip survives.
            if (binding.track->property == AnimatedProperty::Alpha) {
              graphic->color.a = w.base.a;
            } else {
              graphic->color = w.base;
            }
          }
        }
        for (MaterialTarget& m : binding.materials) {
          Renderer* renderer = m.renderer.Get();
          if (!renderer) continue;
          if (m.sprite) {
            auto* sprite = static_cast<SpriteRenderer*>(renderer);
            if (binding.track->property == AnimatedProperty::Alpha) {
              sprite->color.a = m.base[0].a;
            } else {
              sprite->color = m.base[0];
            }
            continue;
          }
          // Only the copies the clip wrote to: materials the owner has put in since are its own.
          const std::vector<MaterialPtr>& current = renderer->SharedMaterials();
          for (size_t i = 0; i < current.size() && i < m.written.size() && i < m.base.size(); ++i) {
            if (current[i] && m.written[i].lock() == current[i]) {
              glm::vec4 base = m.base[i];
              if (binding.track->property == AnimatedProperty::Alpha) {
                // Only the alpha is the clip's: the colour may have been changed by others.
                glm::vec4 now = current[i]->GetColor(binding.track->propertyName, Color(1.0f));
                now.a = base.a;
                base = now;
              }
              WriteMaterial(*current[i], *binding.track, base);
            }
          }
        }
        break;
    }
  }
}

void AnimationController::Unbind() {
  // The bindings go first, since they point into the clip that the next line may free.
  bindings_.clear();
  clip_.reset();
  bound_ = false;
}

// Takes the first transition in list order that fits, so earlier entries have priority, and makes
// at most one step per call. A transition with a trigger looks at nothing but the trigger; after
// that a bool is considered before an integer, and one with no condition is never taken here.
bool AnimationController::TryTransitions() {
  for (const auto& t : graph_.transitions) {
    // An empty from fits whatever state is current.
    if (!t.from.empty() && t.from != current_) continue;
    if (!t.trigger.empty()) {
      if (!IsTriggerSet(t.trigger)) continue;
      // Used up before Enter, so a StateEntered listener that sets another parameter can't fire
      // the same trigger again.
      ResetTrigger(t.trigger);
    } else if (t.boolEquals) {
      // Bools and integers keep their value, so without the check on the target each later set
      // would restart the state already reached. Trigger transitions have no such check and can
      // restart the current state.
      if (GetBool(t.parameter) != *t.boolEquals || current_ == t.to) continue;
    } else if (t.intEquals) {
      if (GetInteger(t.parameter) != *t.intEquals || current_ == t.to) continue;
    } else {
      continue;
    }
    if (Find(t.to)) Enter(t.to);
    // Returns at once because a listener called by Enter may have replaced the graph this loop
    // walks.
    return true;
  }
  return false;
}

void AnimationController::OnCreate() {
  created_ = true;
  // Entered while its object was being made: the clip starts from the finished object now.
  if (!bound_ && !current_.empty()) {
    Bind();
    // Bind leaves bound_ false for a state without a clip, and then there is nothing to show.
    if (bound_) Apply(0.0f);
  }
}

void AnimationController::OnEnable() {
  if (current_.empty() && !graph_.states.empty()) Enter(graph_.states.front().name);
}

// Gives the object back its start values but keeps the state and its time. The next OnUpdate binds
// again from how the object looks then and carries on from the time reached.
void AnimationController::OnDisable() {
  Restore();
  Unbind();
}

void AnimationController::OnUpdate() {
  const AnimationState* state = Find(current_);
  if (!state) return;
  stateTime_ += Engine::Current().Time().DeltaTime();
  // Looping states never end. The others end once per entry, and this also holds for a state
  // without a clip, which works as a plain wait of its length.
  const bool ends = !state->loop && !endRaised_ && stateTime_ >= state->length;
  if (state->clip && !endRaised_) {
    if (!bound_) Bind();
    float at = stateTime_;
    // With a length of 2, a state time of 5 plays at 1. The length check is there because fmod by
    // zero gives no number.
    if (state->loop && state->length > 0.0f) at = std::fmod(stateTime_, state->length);
    // A frame that overshoots still shows the last moment exactly: at 2.1 of 2 the clip is applied
    // at 2.
    Apply(state->loop ? at : std::min(at, state->length));
  }
  if (ends) {
    endRaised_ = true;
    // Copied because the listener below may replace the graph, after which state would point at
    // freed memory.
    const std::string ended = current_;
    const std::string exitTo = state->exitTo;
    // The clip's changes go back first, so the hook sees the object as it was and its own
    // resets are the last word.
    Restore();
    Unbind();
    ClipEnded.Invoke(ended);
    // The hook may have moved the controller on already (or given it another graph).
    if (current_ == ended && !exitTo.empty() && Find(exitTo)) Enter(exitTo);
  }
}

}  // namespace platform
