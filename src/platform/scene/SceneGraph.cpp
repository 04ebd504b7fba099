/*
 * Keeps creation-ordered lists of objects and components and drives the components' lifecycle
 * hooks from them. Register takes a component in, Activate and Deactivate switch it live, and the
 * per-frame passes walk bit sets of live components. Destroy marks and queues; ProcessDestroys
 * then runs the closing hooks, leaves null slots in the lists and moves the memory to graveyards.
 * Compact closes the gaps, renumbers and frees, so it must run after the queues are empty and
 * while no walk is under way. A scene load destroys the old roots the same way, then runs a
 * builder inside a batch.
 */
#include "platform/scene/SceneGraph.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/scene/Clock.h"

namespace platform {
namespace {

// Creation order of a component: its object's, then its own on that object.
bool CreatedBefore(const Component* a, const Component* b) {
  const uint64_t objectA = a->Object().CreationSerial();
  const uint64_t objectB = b->Object().CreationSerial();
  return objectA != objectB ? objectA < objectB : a->CreationSerial() < b->CreationSerial();
}

}  // namespace

bool ComponentRegistry::Matches(Component& c) const {
  // The class numbers answer most asks at once; the cast runs once per concrete class.
  return c.TypeId() == typeId_ || matches_(c);
}

void ComponentRegistry::Add(Component& c) {
  // Comparing with the last member is enough to notice a break in the order. It happens when an
  // older object gains a component late: object 1 after object 2 gives 2, 1. The sort waits until
  // Members is called, so a burst of additions costs one sort.
  if (!members_.empty() && CreatedBefore(&c, members_.back())) unsorted_ = true;
  members_.push_back(&c);
}

void ComponentRegistry::Prune() {
  std::erase_if(members_, [](const Component* c) { return !c->IsRegistered(); });
}

const std::vector<Component*>& ComponentRegistry::Members() {
  if (unsorted_) {
    std::stable_sort(members_.begin(), members_.end(), CreatedBefore);
    unsorted_ = false;
  }
  return members_;
}

SceneGraph::SceneGraph(RoutineScheduler& routines, Clock& clock, Engine* owner)
    : routines_(routines), clock_(clock), owner_(owner) {
  objects_.reserve(1024);
  components_.reserve(1024);
}

SceneGraph::~SceneGraph() { DestroyEverything(); }

Engine& SceneGraph::OwnerEngine() const {
  if (!owner_) throw std::logic_error("This scene graph belongs to no engine");
  return *owner_;
}

SceneObject& SceneGraph::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name), activeSceneId_));
  SceneObject& ref = *object;
  // The index is the object's slot in objects_ and changes in Compact; the serial never changes
  // and is what ordering relies on.
  ref.index_ = objects_.size();
  ref.serial_ = ++nextObjectSerial_;
  objects_.push_back(std::move(object));
  if (parent) {
    if (parent->graph_ != this) throw std::logic_error("CreateObject: the parent belongs to another engine");
    ref.AttachToParent(*parent);
    // The flag is copied without running activation hooks, since the new object has no components
    // yet.
    ref.activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(&ref);
  }
  return ref;
}

size_t SceneGraph::ObjectCount() const {
  // Destroyed objects leave null slots until Compact, so the size of the list would count too
  // many.
  return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o != nullptr; }));
}

// Builds the list for a class on its first lookup; from then on Register adds to it. It is const
// because lookups are, which is why the two registry lists are mutable.
ComponentRegistry& SceneGraph::MakeRegistry(size_t typeId, ComponentRegistry::MatchFn matches) const {
  if (typeId >= registryById_.size()) registryById_.resize(typeId + 1, nullptr);
  auto registry = std::make_unique<ComponentRegistry>(typeId, matches);
  // The one walk over the scene for this class.
  for (Component* c : components_) {
    if (c && c->registered_ && registry->Matches(*c)) registry->Add(*c);
  }
  registryById_[typeId] = registry.get();
  // The registry is held by pointer, so its address, also kept in registryById_, stays valid when
  // this vector grows.
  registries_.push_back(std::move(registry));
  return *registries_.back();
}

bool SceneGraph::Listed(const Component& c, bool includeInactive) {
  const SceneObject& o = *c.object_;
  // Destroy marks a whole tree at once, so checking the component's own object also covers a
  // destroyed ancestor.
  return c.registered_ && !c.destroyRequested_ && !o.destroyRequested_ && (includeInactive || o.activeInHierarchy_);
}

void SceneGraph::Register(Component& component) {
  component.index_ = components_.size();
  component.serial_ = ++nextComponentSerial_;
  component.registered_ = true;
  components_.push_back(&component);
  // The bit sets must cover the new index before Activate can set its bit. With one word, the 65th
  // component (index 64) gives 64 < 65 and adds a second word to each list.
  if (liveBits_[kAllLive].size() * 64 < components_.size()) {
    for (auto& bits : liveBits_) bits.push_back(0);
  }
  for (const auto& registry : registries_) {
    if (registry->Matches(component)) registry->Add(component);
  }
  // Inside a batch no hook runs yet; the flag makes Activate return early until EndBatch clears
  // it.
  if (batchDepth_ > 0) {
    component.awaitingBatch_ = true;
    batchPending_.push_back(&component);
  } else if (component.object_->ActiveInHierarchy()) {
    Activate(component);
  }
}

// Brings a component as far as its state allows: OnCreate once, then OnEnable, then a place in the
// start queue. A disabled component on an active object still gets OnCreate. Repeated calls are
// harmless, because each stage is guarded by its own flag.
void SceneGraph::Activate(Component& c) {
  if (c.awaitingBatch_ || c.destroyRequested_) return;
  if (!c.created_) {
    // Set before the hook, so that a nested Activate from inside OnCreate does not run it again.
    c.created_ = true;
    c.OnCreate();
  }
  // The creation hook may have switched things off or asked for destruction.
  if (!c.enabled_ || c.live_ || c.destroyRequested_ || !c.object_->ActiveInHierarchy()) return;
  // The component counts as live before OnEnable runs, so a hook that disables it again goes
  // through Deactivate properly. It may then still be queued below; RunStarts checks live_ again.
  c.live_ = true;
  SetLiveBit(c, true);
  c.OnEnable();
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
  }
}

void SceneGraph::Deactivate(Component& c) {
  if (!c.live_) return;
  // Cleared before the hook, so OnDisable runs once per OnEnable even if the hook leads back here.
  c.live_ = false;
  SetLiveBit(c, false);
  c.OnDisable();
}

// The enabled_ flag is not written here, but Activate reads it, so the caller must set it first.
// During a batch nothing needs doing, as EndBatch activates according to the flag's final value.
void SceneGraph::SetComponentEnabled(Component& c, bool enabled) {
  if (c.awaitingBatch_) return;
  if (enabled) {
    if (c.object_->ActiveInHierarchy()) Activate(c);
  } else {
    Deactivate(c);
  }
}

void SceneGraph::ActivationChanged(const std::vector<SceneObject*>& changed) {
  for (SceneObject* object : changed) {
    // Hooks of earlier objects may have changed this one again; act on its state as it is now.
    const bool active = object->activeInHierarchy_;
    // Walks by index because a hook may add components to this object and make the vector
    // reallocate.
    for (size_t i = 0; i < object->components_.size(); ++i) {
      Component& c = *object->components_[i];
      if (active) {
        Activate(c);
      } else {
        Deactivate(c);
        // Routines end when their object goes inactive.
        routines_.StopAll(&c);
      }
    }
  }
}

void SceneGraph::ParentChanged(SceneObject& object, SceneObject* oldParent) {
  // No old parent means the object was a root. One that becomes a root goes to the end of roots_
  // and takes over its former parent's scene.
  if (!oldParent) roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
  if (!object.parent_) {
    roots_.push_back(&object);
    object.scene_ = oldParent ? oldParent->SceneId() : object.scene_;
  }
  std::vector<SceneObject*> changed;
  object.UpdateActiveInHierarchy(changed);
  if (!changed.empty()) ActivationChanged(changed);
}

void SceneGraph::Destroy(SceneObject& object) {
  if (object.destroyRequested_) return;
  // The whole tree is marked now, so lookups and the per-frame passes skip it for the rest of the
  // frame, but just its top is queued, since DestroyObjectNow gathers the descendants itself.
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->destroyRequested_ = true;
    for (auto& c : o->components_) c->doomed_ = true;
    for (SceneObject* child : o->Children()) stack.push_back(child);
  }
  objectDestroyQueue_.push_back(&object);
  // When called from a hook that ProcessDestroys is running, this returns at once and the outer
  // loop picks up the new entry.
  if (!inFrame_) ProcessDestroys();
}

void SceneGraph::Destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  componentDestroyQueue_.push_back(&component);
  if (!inFrame_) ProcessDestroys();
}

void SceneGraph::DontDestroyOnLoad(SceneObject& object) {
  // DoLoadScene tests the flag on roots, so setting it on a child would have no effect.
  SceneObject& root = object.Root();
  root.survivesSceneChange_ = true;
  root.scene_ = kSurvivorScene;
}

void SceneGraph::BeginBatch() { ++batchDepth_; }

void SceneGraph::EndBatch() {
  if (batchDepth_ == 0) throw std::logic_error("EndBatch without BeginBatch");
  if (--batchDepth_ > 0) return;
  std::vector<Component*> pending;
  // Taking the list away first lets the hooks below open batches of their own without disturbing
  // this walk.
  pending.swap(batchPending_);
  std::vector<Handle<Component>> handles(pending.begin(), pending.end());
  // The flags are cleared in a separate pass before any hook runs. Otherwise a hook that enables a
  // later component of the batch would find it still blocked.
  for (auto& handle : handles) {
    if (Component* c = handle.Get()) c->awaitingBatch_ = false;
  }
  for (auto& handle : handles) {
    Component* c = handle.Get();
    // Components on inactive objects get no hooks here; ActivationChanged creates them when their
    // object becomes active.
    if (c && c->object_->ActiveInHierarchy()) Activate(*c);
  }
}

SceneObject* SceneGraph::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o && !o->destroyRequested_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  }
  return nullptr;
}

std::vector<SceneObject*> SceneGraph::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_) {
    if (o && !o->destroyRequested_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  }
  return out;
}

// For "Canvas/Panel" the slash is at 6, so roots named "Canvas" are asked for the child path
// "Panel". Several roots may share a name: if one lacks the path or the match is inactive, the
// search goes on with the next.
SceneObject* SceneGraph::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (SceneObject* root : roots_) {
    if (root->destroyRequested_ || root->name_ != rootName) continue;
    SceneObject* found = slash == std::string_view::npos ? root : root->FindChild(path.substr(slash + 1));
    if (found && found->activeInHierarchy_) return found;
  }
  return nullptr;
}

void SceneGraph::RegisterScene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneGraph::HasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

void SceneGraph::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    log::Error("Scene '{}' couldn't be loaded: no such scene is registered", name);
    return;
  }
  if (inFrame_) {
    // There is one slot, so the last request made in a frame wins.
    pendingLoad_ = std::string(name);
  } else {
    DoLoadScene(std::string(name));
  }
}

std::shared_ptr<SceneLoadOperation> SceneGraph::LoadSceneInBackground(std::string_view name) {
  auto op = std::make_shared<SceneLoadOperation>(std::string(name));
  if (!HasScene(name)) {
    log::Error("Scene '{}' couldn't be loaded: no such scene is registered", name);
    // A failed request is reported as done, so a routine awaiting it goes on instead of waiting
    // forever.
    op->done_ = true;
    op->progress_ = 1.0f;
    return op;
  }
  backgroundLoads_.push_back(op);
  return op;
}

// The name must be registered, because the builder is called without another check; both load
// functions test it beforehand.
void SceneGraph::DoLoadScene(const std::string& name) {
  // Everything that does not survive scene changes goes, with its hooks, before the new scene
  // is built.
  std::vector<Handle<SceneObject>> doomed;
  for (SceneObject* root : roots_) {
    if (!root->survivesSceneChange_) doomed.emplace_back(root);
  }
  // Works from handles, as outside a frame Destroy takes roots out of roots_ immediately and its
  // hooks may remove others.
  for (auto& handle : doomed) {
    if (SceneObject* root = handle.Get()) {
      Destroy(*root);
    }
  }
  // Inside a frame Destroy has merely queued the roots, so they are processed here, before the new
  // scene is built.
  ProcessDestroys();
  const auto it = builders_.find(name);
  // Raised before the builder runs, because CreateObject stamps new objects with this id.
  ++activeSceneId_;
  activeSceneName_ = name;
  clock_.MarkLevelLoaded();
  {
    // The batch closes with this block, so the new components' creation hooks have run by the time
    // SceneLoaded is raised.
    Batch batch(*this);
    it->second(*this);
  }
  SceneLoaded.Invoke(name);
}

void SceneGraph::RunStarts() {
  // The count is fixed up front: components queued by an OnStart hook stay in the queue for the
  // next call.
  const size_t count = startQueue_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = startQueue_[i];
    if (!c || !c->registered_) continue;
    // Cleared even if the component cannot start now. One that was disabled before its first start
    // can then be queued again by Activate.
    c->startQueued_ = false;
    if (c->live_ && !c->started_ && !c->destroyRequested_ && !c->object_->destroyRequested_) {
      c->started_ = true;
      c->OnStart();
    }
  }
  startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(count));
}

void SceneGraph::SetLiveBit(const Component& c, bool live) {
  // Unregister relies on this order: it clears the bits while the component still counts as
  // registered.
  if (!c.registered_) return;
  // A component without class information is entered in every hook list, so none of its hooks is
  // missed.
  const uint8_t hooks = c.kind_ ? c.kind_->frameHooks : uint8_t{component_types::kAllFrameHooks};
  const bool in[kLiveLists] = {true, (hooks & component_types::kUpdateHook) != 0,
                               (hooks & component_types::kFixedUpdateHook) != 0, (hooks & component_types::kLateUpdateHook) != 0};
  // Index 70 is bit 6 of word 1.
  const size_t word = c.index_ / 64;
  const uint64_t bit = uint64_t{1} << (c.index_ % 64);
  for (size_t list = 0; list < kLiveLists; ++list) {
    if (!in[list]) continue;
    if (live) {
      liveBits_[list][word] |= bit;
    } else {
      liveBits_[list][word] &= ~bit;
    }
  }
}

// The first entry at or after `from` set in the bits as they are now (hooks run before may have
// switched later components on or off, as they would see them one by one).
size_t SceneGraph::NextLive(const std::vector<uint64_t>& bits, size_t from) const {
  size_t word = from / 64;
  if (word >= bits.size()) return std::numeric_limits<size_t>::max();
  // The mask drops the entries before `from`: for 70 it clears bits 0 to 5 of word 1. The maximum
  // value returned when nothing is left ends the caller's loop.
  uint64_t found = bits[word] & (~uint64_t{0} << (from % 64));
  while (found == 0) {
    if (++word >= bits.size()) return std::numeric_limits<size_t>::max();
    found = bits[word];
  }
  return word * 64 + static_cast<size_t>(std::countr_zero(found));
}

void SceneGraph::RebuildLiveBits() {
  // Rounds up to whole words: 64 components need one, 65 need two.
  for (auto& bits : liveBits_) bits.assign((components_.size() + 63) / 64, 0);
  for (Component* c : components_) {
    if (c->live_) SetLiveBit(*c, true);
  }
}

template <typename Hook>
void SceneGraph::ForEachLive(LiveList list, Hook hook, bool requireStarted) {
  // Components made during the walk wait for the next one.
  const std::vector<uint64_t>& bits = liveBits_[list];
  const size_t count = components_.size();
  for (size_t i = NextLive(bits, 0); i < count; i = NextLive(bits, i + 1)) {
    Component* c = components_[i];
    if (!c || !c->live_ || (requireStarted && !c->started_) || c->destroyRequested_ || c->doomed_) {
      continue;
    }
    hook(*c);
  }
}

void SceneGraph::RunUpdates() {
  ForEachLive(kUpdateLive, [](Component& c) { c.OnUpdate(); }, true);
}

void SceneGraph::RunFixedUpdates() {
  ForEachLive(kFixedUpdateLive, [](Component& c) { c.OnFixedUpdate(); }, true);
}

void SceneGraph::RunLateUpdates() {
  ForEachLive(kLateUpdateLive, [](Component& c) { c.OnLateUpdate(); }, true);
}

// Unlike the update passes, this also reaches live components whose OnStart has not run yet.
void SceneGraph::BroadcastApplicationPause(bool paused) {
  ForEachLive(kAllLive, [paused](Component& c) { c.OnApplicationPause(paused); }, false);
}

void SceneGraph::BroadcastApplicationQuit() {
  ForEachLive(kAllLive, [](Component& c) { c.OnApplicationQuit(); }, false);
}

void SceneGraph::EndOfFrame() {
  ProcessDestroys();
  if (!pendingLoad_.empty()) {
    // The slot is emptied before loading, so a LoadScene call made by the new scene's hooks during
    // the frame is kept for the next frame's end.
    std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    DoLoadScene(name);
  }
  if (!backgroundLoads_.empty()) {
    // One operation at a time, in the order they were asked for.
    auto op = backgroundLoads_.front();
    // A background load takes at least two calls: the first sets progress to 0.9, a later one
    // switches scenes if activation is allowed. While it is not allowed, the loads behind it wait
    // too.
    if (!op->loaded_) {
      op->loaded_ = true;
      op->progress_ = 0.9f;
    } else if (op->allowActivation_) {
      backgroundLoads_.erase(backgroundLoads_.begin());
      DoLoadScene(op->scene_);
      op->progress_ = 1.0f;
      op->done_ = true;
    }
  }
  // Handles what the new scene's hooks destroyed. The queues hold raw pointers, so they must be
  // empty before Compact frees the graveyards.
  ProcessDestroys();
  Compact();
}

void SceneGraph::ProcessDestroys() {
  // Hooks run from here may destroy more: those join the queue this loop is working through.
  if (processingDestroys_) return;
  processingDestroys_ = true;
  while (!componentDestroyQueue_.empty() || !objectDestroyQueue_.empty()) {
    if (!componentDestroyQueue_.empty()) {
      // Raw pointers become handles before any hook runs, so entries whose target is destroyed
      // along the way can be detected and skipped.
      std::vector<Handle<Component>> queue(componentDestroyQueue_.begin(), componentDestroyQueue_.end());
      componentDestroyQueue_.clear();
      for (auto& handle : queue) {
        // Components whose object is going too are handled with the object.
        if (Component* c = handle.Get(); c && !c->object_->destroyRequested_) DestroyComponentNow(*c);
      }
    }
    if (!objectDestroyQueue_.empty()) {
      std::vector<Handle<SceneObject>> queue(objectDestroyQueue_.begin(), objectDestroyQueue_.end());
      objectDestroyQueue_.clear();
      for (auto& handle : queue) {
        if (SceneObject* o = handle.Get()) DestroyObjectNow(*o);
      }
    }
  }
  processingDestroys_ = false;
}

void SceneGraph::Unregister(Component& c) {
  // Constant time: the lists that still hold the component skip it from now on and drop it
  // at the end of the frame, before its memory goes.
  routines_.StopAll(&c);
  SetLiveBit(c, false);
  // The slot is nulled rather than erased, which keeps the other components' indexes and any walk
  // in progress valid.
  components_[c.index_] = nullptr;
  c.registered_ = false;
  if (c.awaitingBatch_) std::erase(batchPending_, &c);
  c.EndLifetime();
  registriesNeedPruning_ = true;
  needsCompact_ = true;
}

void SceneGraph::DestroyComponentNow(Component& c) {
  Deactivate(c);
  routines_.StopAll(&c);
  // A component that never had OnCreate gets no OnDestroy either.
  if (c.created_) c.OnDestroy();
  // Stops routines once more, which catches those started by the hooks above.
  Unregister(c);
  // The memory goes at the end of the frame, so that code further up the stack stays safe.
  auto& owned = c.object_->components_;
  auto own = std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == &c; });
  componentGraveyard_.push_back(std::move(*own));
  owned.erase(own);
}

void SceneGraph::DestroyObjectNow(SceneObject& object) {
  // The whole tree, parents before children.
  std::vector<SceneObject*> tree{&object};
  for (size_t i = 0; i < tree.size(); ++i) {
    tree[i]->destroyRequested_ = true;
    for (auto& c : tree[i]->components_) c->doomed_ = true;
    for (SceneObject* child : tree[i]->Children()) tree.push_back(child);
  }
  std::vector<Handle<Component>> comps;
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) comps.emplace_back(c.get());
  }
  // OnDisable goes through the whole tree before the first OnDestroy, so no component is destroyed
  // while a sibling gathered with it is still live.
  for (auto& h : comps) {
    if (Component* c = h.Get()) Deactivate(*c);
  }
  for (auto& h : comps) {
    if (Component* c = h.Get()) {
      routines_.StopAll(c);
      c->destroyRequested_ = true;
      if (c->created_) c->OnDestroy();
    }
  }
  // Hooks may have added children or components meanwhile: gather the tree again.
  tree.assign(1, &object);
  for (size_t i = 0; i < tree.size(); ++i) {
    tree[i]->destroyRequested_ = true;
    for (SceneObject* child : tree[i]->Children()) tree.push_back(child);
  }
  if (object.parent_) {
    object.DetachFromParent();
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
  }
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) Unregister(*c);
    o->EndLifetime();
    // Moving the pointer out leaves the null slot that lookups skip; the object itself lives on
    // until Compact.
    objectGraveyard_.push_back(std::move(objects_[o->index_]));
  }
  needsCompact_ = true;
}

void SceneGraph::Compact() {
  if (!needsCompact_) return;
  // Order matters: close the gaps, renumber, then rebuild the bits, which are addressed by index.
  // With slot 1 empty, the component at 2 moves to 1.
  std::erase(components_, nullptr);
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->index_ = i;
  RebuildLiveBits();
  // The start queue and the registries are filtered by reading the dead components, so this must
  // come before the graveyards are cleared.
  std::erase_if(startQueue_, [](const Component* c) { return !c || !c->registered_; });
  if (registriesNeedPruning_) {
    for (const auto& registry : registries_) registry->Prune();
    registriesNeedPruning_ = false;
  }
  std::erase_if(objects_, [](const auto& p) { return p == nullptr; });
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->index_ = i;
  componentGraveyard_.clear();
  objectGraveyard_.clear();
  routines_.Compact();
  needsCompact_ = false;
}

void SceneGraph::DestroyEverything() {
  const bool wasInFrame = inFrame_;
  // Makes Destroy act at once, even when called in the middle of a frame. Roots that survive scene
  // changes go as well.
  inFrame_ = false;
  std::vector<Handle<SceneObject>> roots(roots_.begin(), roots_.end());
  for (auto& handle : roots) {
    if (SceneObject* root = handle.Get()) Destroy(*root);
  }
  ProcessDestroys();
  Compact();
  inFrame_ = wasInFrame;
}

}  // namespace platform
