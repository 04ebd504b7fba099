/*
 * Builds an AnimationGraph from JSON, and single clips from files of their own.
 * AnimatorAsset::Read works in a fixed order: named clips first, then states that may refer to
 * them, then exits and transitions, which are checked against the names of the states that were
 * kept. A faulty entry is dropped alone and the rest is still read. LoadAnimationGraph is the way
 * in by content path and hands out a copy of the finished graph.
 */
#include "platform/anim/AnimatorAsset.h"

#include <cmath>
#include <map>
#include <set>
#include <type_traits>

#include "platform/base/Log.h"
#include "platform/content/Resources.h"
#include "platform/scene/Engine.h"

namespace platform {
namespace {

// A missing key and a value that is not a string both give an empty string, without a log entry.
// Read treats empty as "not given", so its own checks decide whether that matters.
std::string StringField(const nlohmann::json& data, const char* key) {
  const auto it = data.find(key);
  return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reads a field of one kind; a field of another kind is logged and ignored.
template <typename T>
bool Field(const nlohmann::json& data, const char* key, T& out, const std::string& where) {
  const auto it = data.find(key);
  // An explicit null counts as absent: no warning, and out keeps the value it came with.
  if (it == data.end() || it->is_null()) return false;
  bool ok = false;
  if constexpr (std::is_same_v<T, bool>) {
    ok = it->is_boolean();
  } else if constexpr (std::is_same_v<T, int>) {
    // Whole numbers written with a fraction are refused: 2 passes, 2.0 does not.
    ok = it->is_number_integer();
  } else {
    ok = it->is_number() && std::isfinite(it->template get<double>());
  }
  if (!ok) {
    log::Warning("{}: \"{}\" has the wrong kind of value ({}); it is ignored", where, key, it->type_name());
    return false;
  }
  out = it->template get<T>();
  return true;
}

}  // namespace

void AnimatorAsset::Read(const nlohmann::json& data) {
  ConfigAsset::Read(data);
  const std::string context = "Animator '" + Name() + "'";
  // Starting from an empty graph keeps a second Read from appending to the states and transitions
  // of the first.
  graph = {};

  // Lives only during this call. States that name the same clip share one clip object through the
  // pointer.
  std::map<std::string, AnimationClipPtr, std::less<>> clips;
  if (const auto inline_ = data.find("clips"); inline_ != data.end()) {
    if (inline_->is_object()) {
      for (const auto& [name, clip] : inline_->items()) {
        clips[name] = std::make_shared<AnimationClip>(AnimationClip::FromJson(clip, name, context));
      }
    } else {
      log::Warning("{}: \"clips\" is not an object of named clips", context);
    }
  }

  // Holds the names of accepted states only, so an exit or transition to a dropped state is dealt
  // with like one to a state that never existed.
  std::set<std::string, std::less<>> names;
  const auto states = data.find("states");
  if (states == data.end() || !states->is_array()) {
    // Reading goes on, but with no names known every transition below is left out too, and
    // LoadAnimationGraph then refuses the empty graph.
    log::Error("{} has no list of \"states\"", context);
  } else {
    for (size_t index = 0; index < states->size(); ++index) {
      const nlohmann::json& s = (*states)[index];
      AnimationState state;
      state.name = s.is_object() ? StringField(s, "name") : std::string();
      // The first state with a name wins: of two called "Idle", the one at the later index is left
      // out.
      if (state.name.empty() || names.count(state.name)) {
        log::Warning("{}: state {} has no name of its own; it is left out", context, index);
        continue;
      }
      const std::string where = context + ", state '" + state.name + "'";
      Field(s, "loop", state.loop, where);
      Field(s, "restore", state.restore, where);
      state.exitTo = StringField(s, "exit");
      if (const auto clip = s.find("clip"); clip != s.end()) {
        if (clip->is_object()) {
          state.clip = std::make_shared<AnimationClip>(AnimationClip::FromJson(*clip, state.name, where));
        } else if (clip->is_string()) {
          const std::string ref = clip->get<std::string>();
          // The asset's own clips come before content, so an inline "Shake" hides a content path
          // of the same spelling. Without an engine only the inline clips can be found.
          if (auto found = clips.find(ref); found != clips.end()) {
            state.clip = found->second;
          } else if (Engine::HasCurrent()) {
            auto& content = Engine::Current().Content();
            if (auto* asset = content.Load<AnimationClipAsset>(ref)) state.clip = asset->clip;
          }
          if (!state.clip) log::Warning("{}: the clip '{}' was not found; the state plays no clip", where, ref);
        } else {
          log::Warning("{}: \"clip\" is neither a clip nor a clip's name", where);
        }
      }
      // The clip's length is the default and "length" overrides it: a clip of 0.3 with "length":
      // 0.5 gives 0.5, while a "length" of the wrong kind leaves 0.3.
      if (state.clip) state.length = state.clip->length;
      Field(s, "length", state.length, where);
      if (state.length < 0.0f) {
        log::Warning("{}: a negative length is taken as 0", where);
        state.length = 0.0f;
      }
      // The name has to be stored before the move below, which leaves state.name unspecified.
      names.insert(state.name);
      graph.states.push_back(std::move(state));
    }
  }
  // Exits need a pass of their own because a state may exit to one listed after it.
  for (AnimationState& state : graph.states) {
    if (!state.exitTo.empty() && !names.count(state.exitTo)) {
      log::Warning("{}, state '{}': the exit state '{}' does not exist; the state stays when its clip ends", context,
                   state.name, state.exitTo);
      state.exitTo.clear();
    }
  }

  const auto transitions = data.find("transitions");
  if (transitions != data.end() && !transitions->is_array()) log::Warning("{}: \"transitions\" is not a list", context);
  // Having no transitions at all is accepted quietly.
  if (transitions == data.end() || !transitions->is_array()) return;
  for (size_t index = 0; index < transitions->size(); ++index) {
    const nlohmann::json& t = (*transitions)[index];
    const std::string where = context + ", transition " + std::to_string(index);
    AnimationTransition transition;
    if (t.is_object()) {
      transition.from = StringField(t, "from");
      transition.to = StringField(t, "to");
      transition.trigger = StringField(t, "trigger");
      transition.parameter = StringField(t, "parameter");
      bool b = false;
      int i = 0;
      // The value goes through a local so that an absent or refused field leaves boolEquals and
      // intEquals as they were, and the condition test below does not count it.
      if (Field(t, "bool", b, where)) transition.boolEquals = b;
      if (Field(t, "int", i, where)) transition.intEquals = i;
    }
    // A trigger is enough alone; a parameter counts only together with a value to compare it to.
    const bool hasCondition = !transition.trigger.empty() ||
                              (!transition.parameter.empty() && (transition.boolEquals || transition.intEquals));
    // An empty "from" is allowed, an empty "to" is not, since names never holds an empty string.
    // That also catches entries that are not objects, whose fields all stayed empty.
    if (!names.count(transition.to) || (!transition.from.empty() && !names.count(transition.from)) || !hasCondition) {
      log::Warning("{} needs known states and a trigger, bool or int condition; it is left out", where);
      continue;
    }
    graph.transitions.push_back(std::move(transition));
  }
}

// The file's root object is itself the clip description. Each Read makes a new clip object, so a
// state that already took the old pointer keeps the old clip.
void AnimationClipAsset::Read(const nlohmann::json& data) {
  ConfigAsset::Read(data);
  clip = std::make_shared<AnimationClip>(AnimationClip::FromJson(data, Name(), "Animation clip '" + Name() + "'"));
}

// The checks make repeated calls harmless: a type that is already known is not registered again.
void RegisterAnimationAssetTypes(Resources& content) {
  if (!content.HasAssetType(AnimatorAsset::kTypeName)) content.RegisterAssetType<AnimatorAsset>();
  if (!content.HasAssetType(AnimationClipAsset::kTypeName)) content.RegisterAssetType<AnimationClipAsset>();
}

std::optional<AnimationGraph> LoadAnimationGraph(std::string_view path) {
  if (!Engine::HasCurrent()) return std::nullopt;
  Resources& content = Engine::Current().Content();
  if (!content.Exists(path)) return std::nullopt;
  const AnimatorAsset* asset = content.Load<AnimatorAsset>(path);
  if (!asset) return std::nullopt;
  if (asset->graph.states.empty()) {
    log::Error("Animator '{}' has no states; it is not used", path);
    return std::nullopt;
  }
  // The caller gets its own copy of the graph, so changing its states or transitions does not
  // touch the loaded asset.
  return asset->graph;
}

}  // namespace platform
