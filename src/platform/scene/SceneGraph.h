#pragma once
// Owns every scene object, runs the component hooks in the engine's frame order, defers
// destruction to the end of the frame, and loads scenes built by registered builder functions.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Event.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class Clock;
class Engine;

// The components of one class (subclasses included), in creation order of their objects.
// Destroyed ones stay until the end of the frame (they are skipped) and are then dropped.
class ComponentRegistry {
 public:
  using MatchFn = bool (*)(Component&);
  ComponentRegistry(size_t typeId, MatchFn matches) : typeId_(typeId), matches_(matches) {}

  size_t TypeId() const { return typeId_; }
  // Whether the component is one of the registry's class.
  bool Matches(Component& c) const;
  void Add(Component& c);
  // Drops the destroyed ones.
  void Prune();
  const std::vector<Component*>& Members();

 private:
  size_t typeId_;
  MatchFn matches_;
  std::vector<Component*> members_;
  bool unsorted_ = false;
};

// A scene load started in the background: Progress stops at 0.9 until activation is allowed;
// the new scene replaces the current one at the end of the frame after that.
class SceneLoadOperation final : public AsyncOperation {
 public:
  explicit SceneLoadOperation(std::string scene) : scene_(std::move(scene)) {}
  bool IsDone() const override { return done_; }
  float Progress() const override { return progress_; }
  const std::string& Scene() const { return scene_; }
  bool AllowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }

 private:
  friend class SceneGraph;
  std::string scene_;
  float progress_ = 0.0f;
  bool loaded_ = false;
  bool allowActivation_ = true;
  bool done_ = false;
};

class SceneGraph {
 public:
  using SceneBuilder = std::function<void(SceneGraph&)>;
  static constexpr int kSurvivorScene = -1;

  // owner: the engine the graph belongs to (its objects reach the engine's services through it).
  SceneGraph(RoutineScheduler& routines, Clock& clock, Engine* owner = nullptr);
  ~SceneGraph();
  SceneGraph(const SceneGraph&) = delete;
  SceneGraph& operator=(const SceneGraph&) = delete;

  RoutineScheduler& Routines() const { return routines_; }
  Clock& GetClock() const { return clock_; }
  // The engine whose world this is: the input, preferences, random streams and data folder its
  // objects use (instead of whichever engine happens to be current). Throws for a graph made
  // without one.
  Engine& OwnerEngine() const;

  // Objects.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Destruction happens at the end of the frame (at once outside a frame).
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // The object's tree survives scene changes (applies to the root of the object).
  void DontDestroyOnLoad(SceneObject& object);
  size_t ObjectCount() const;

  // Instantiation batches: the creation hooks of components added inside a batch run when the
  // outermost batch ends, after the whole tree (and its fields) has been set up.
  class Batch {
   public:
    explicit Batch(SceneGraph& graph) : graph_(graph) { graph_.BeginBatch(); }
    ~Batch() { graph_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SceneGraph& graph_;
  };
  void BeginBatch();
  void EndBatch();

  // Lookups over the loaded scenes (objects being destroyed are left out).
  const std::vector<SceneObject*>& RootObjects() const { return roots_; }
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  // An active root by name, or an active object by path from a root ("Canvas/Panel").
  SceneObject* Find(std::string_view nameOrPath) const;
  // Both cost what they go through: the components of the type (kept in a list per type from
  // the first time it is asked for), not the whole scene. In creation order of the objects (and
  // of the components on one object).
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    if constexpr (!std::is_base_of_v<Component, T>) {
      for (const auto& o : objects_) {
        if (!o || o->IsBeingDestroyed() || (!includeInactive && !o->ActiveInHierarchy())) continue;
        if (auto* t = o->GetComponent<T>()) return t;
      }
      return nullptr;
    } else {
      for (Component* c : RegistryFor<T>().Members()) {
        if (Listed(*c, includeInactive)) return static_cast<T*>(c);
      }
      return nullptr;
    }
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    if constexpr (!std::is_base_of_v<Component, T>) {
      for (const auto& o : objects_) {
        if (!o || o->IsBeingDestroyed() || (!includeInactive && !o->ActiveInHierarchy())) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
      }
    } else {
      for (Component* c : RegistryFor<T>().Members()) {
        if (Listed(*c, includeInactive)) out.push_back(static_cast<T*>(c));
      }
    }
    return out;
  }

  // Calls visit(T&) for each component that FindObjectsOfType would give, in the same order,
  // without making a list. The visit must not add or destroy components of the class.
  template <typename T, typename Visit>
  void ForEachObjectOfType(Visit visit, bool includeInactive = false) const {
    static_assert(std::is_base_of_v<Component, T>, "ForEachObjectOfType needs a component class");
    for (Component* c : RegistryFor<T>().Members()) {
      if (Listed(*c, includeInactive)) visit(*static_cast<T*>(c));
    }
  }

  // State that belongs to this engine rather than to the process (the enabled cameras, a game's
  // object pools): one T per scene graph, made on first use, kept until the graph goes (after
  // its objects).
  template <typename T>
  T& Owned() {
    const size_t id = component_types::IdOf<T>();
    if (id >= owned_.size()) owned_.resize(id + 1);
    if (!owned_[id]) owned_[id] = std::make_shared<T>();
    return *static_cast<T*>(owned_[id].get());
  }

  // Grows with every change of any transform (placement, parent): lets caches of scene
  // positions know when to refresh.
  uint64_t TransformEpoch() const { return transformEpoch_; }
  void NoteTransformChange() { ++transformEpoch_; }

  // Scenes.
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Replaces the current scene (objects that survive scene changes stay). Inside a frame the
  // change happens at the end of the frame. An unknown name is logged and ignored.
  void LoadScene(std::string_view name);
  std::shared_ptr<SceneLoadOperation> LoadSceneInBackground(std::string_view name);
  const std::string& ActiveSceneName() const { return activeSceneName_; }
  int ActiveSceneId() const { return activeSceneId_; }
  Event<const std::string&> SceneLoaded;

  // Frame loop steps, called by the engine.
  void SetInFrame(bool inFrame) { inFrame_ = inFrame; }
  void RunStarts();
  void RunUpdates();
  void RunFixedUpdates();
  void RunLateUpdates();
  void EndOfFrame();
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationQuit();
  void DestroyEverything();

 private:
  friend class SceneObject;
  friend class Component;

  void Register(Component& component);
  void Activate(Component& component);
  void Deactivate(Component& component);
  void SetComponentEnabled(Component& component, bool enabled);
  void ActivationChanged(const std::vector<SceneObject*>& changed);
  void ParentChanged(SceneObject& object, SceneObject* oldParent);
  void ProcessDestroys();
  void DestroyObjectNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void Unregister(Component& component);
  template <typename T>
  ComponentRegistry& RegistryFor() const {
    const size_t id = component_types::IdOf<T>();
    if (id < registryById_.size() && registryById_[id]) return *registryById_[id];
    return MakeRegistry(id, [](Component& c) { return c.As<T>() != nullptr; });
  }
  ComponentRegistry& MakeRegistry(size_t typeId, ComponentRegistry::MatchFn matches) const;
  static bool Listed(const Component& c, bool includeInactive);
  void DoLoadScene(const std::string& name);
  void Compact();
  // The live lists: one bit per entry of components_, set while it is registered and live
  // (and, for the per-frame hooks, has code of its own for that hook).
  enum LiveList : size_t { kAllLive, kUpdateLive, kFixedUpdateLive, kLateUpdateLive, kLiveLists };
  template <typename Hook>
  void ForEachLive(LiveList list, Hook hook, bool requireStarted);
  void SetLiveBit(const Component& c, bool live);
  size_t NextLive(const std::vector<uint64_t>& bits, size_t from) const;
  void RebuildLiveBits();

  RoutineScheduler& routines_;
  Clock& clock_;
  Engine* owner_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order; null once destroyed
  std::vector<SceneObject*> roots_;
  std::vector<Component*> components_;                 // creation order; null once destroyed
  // The hooks go through the live components only (pooled, disabled and inactive ones are
  // skipped 64 at a time), still in creation order.
  std::array<std::vector<uint64_t>, kLiveLists> liveBits_;
  mutable std::vector<std::unique_ptr<ComponentRegistry>> registries_;
  mutable std::vector<ComponentRegistry*> registryById_;  // by class number
  std::vector<std::shared_ptr<void>> owned_;  // by class number
  uint64_t nextObjectSerial_ = 0;
  uint64_t nextComponentSerial_ = 0;
  uint64_t transformEpoch_ = 0;
  bool registriesNeedPruning_ = false;
  std::vector<Component*> startQueue_;
  std::vector<Component*> batchPending_;
  std::vector<SceneObject*> objectDestroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<std::unique_ptr<SceneObject>> objectGraveyard_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::string pendingLoad_;
  std::vector<std::shared_ptr<SceneLoadOperation>> backgroundLoads_;
  std::string activeSceneName_;
  int activeSceneId_ = 0;
  int batchDepth_ = 0;
  bool inFrame_ = false;
  bool needsCompact_ = false;
  bool processingDestroys_ = false;
};

}  // namespace platform
