#pragma once
// A scene object: name, tag, display layer, active flag, transform (local position, rotation,
// scale; parent and ordered children) and the components it owns.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace platform {

class SceneGraph;

// Told of every change of one object's own local transform (position, rotation, scale) and of
// its parent: not of changes further up. A component that needs to know where its object rests
// watches it instead of reading it again and again.
class TransformWatcher {
 public:
  virtual void OnLocalTransformChanged() = 0;

 protected:
  ~TransformWatcher() = default;
};

class SceneObject : public Tracked {
 public:
  ~SceneObject() override;

  // Identity.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  SceneGraph& Graph() const { return *graph_; }
  int SceneId() const;
  bool IsBeingDestroyed() const { return destroyRequested_; }
  // Order of creation among the engine's objects.
  uint64_t CreationSerial() const { return serial_; }

  // Activation.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Transform, local.
  const glm::vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    TransformChanged();
  }
  const glm::quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    TransformChanged();
  }
  glm::vec3 LocalEulerAngles() const;               // degrees
  void SetLocalEulerAngles(const glm::vec3& degrees);
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    TransformChanged();
  }
  glm::mat4 LocalMatrix() const;

  // Transform, in the scene. The matrices are kept until a transform on the way to the root
  // changes, so reading them again costs nothing.
  const glm::mat4& LocalToWorld() const;
  const glm::mat4& WorldToLocal() const;
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 LossyScale() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  void Translate(const glm::vec3& delta) {
    localPosition_ += delta;
    TransformChanged();
  }
  // Turns by the angle (degrees) about the axis, in local space.
  void Rotate(const glm::vec3& axis, float degrees);

  // A number the pool that keeps this object notes in it, to find its record of the object in
  // constant time (none: the largest number).
  uint32_t PoolSlot() const { return poolSlot_; }
  void SetPoolSlot(uint32_t slot) { poolSlot_ = slot; }

  // The one watcher of this object's own transform, or none. The watcher takes itself off
  // before it goes.
  void SetTransformWatcher(TransformWatcher* watcher) { watcher_ = watcher; }
  TransformWatcher* GetTransformWatcher() const { return watcher_; }

  // Hierarchy.
  SceneObject* Parent() const { return parent_; }
  // worldPositionStays keeps the scene position, rotation and scale; otherwise the local
  // values are kept. A null parent makes the object a root of its scene.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  size_t ChildCount() const { return children_.size() - childHoles_; }
  // The slots of the children list, the holes left by children gone included: never more than
  // twice ChildCount().
  size_t ChildSlots() const { return children_.size(); }
  SceneObject& Child(size_t index) const;
  // In order; valid until the hierarchy below this object changes.
  const std::vector<SceneObject*>& Children() const {
    if (childHoles_ > 0) CloseChildHoles();
    return children_;
  }
  // A node whose children's order means nothing (a store of idle objects) lets a child go in
  // constant time: the last child takes its place. Off by default: children keep their order.
  void SetChildOrderKept(bool kept) {
    CloseChildHoles();
    childOrderKept_ = kept;
  }
  bool ChildOrderKept() const { return childOrderKept_; }
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  bool IsChildOf(const SceneObject& ancestor) const;
  SceneObject& Root();
  // A direct child by name, or a descendant by a path such as "Panel/Buttons/Play".
  SceneObject* FindChild(std::string_view nameOrPath) const;
  // The first descendant (depth first) with this name, at any depth.
  SceneObject* FindDescendant(std::string_view name) const;

  // Components.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    static_cast<Component&>(ref).kind_ = &component_types::KindOf<T>();
    Attach(std::move(component));
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = c->template As<T>(); t && !c->IsBeingDestroyed()) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = c->template As<T>(); t && !c->IsBeingDestroyed()) out.push_back(t);
    }
    return out;
  }
  // Calls visit(T&) for each of this object's components that is a T (none being destroyed),
  // without making a list.
  template <typename T, typename Visit>
  void ForEachComponent(Visit visit) const {
    for (const auto& c : components_) {
      if (auto* t = c->template As<T>(); t && !c->IsBeingDestroyed()) visit(*t);
    }
  }
  // This object first, then its descendants depth first; inactive objects only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (SceneObject* child : Children()) {
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class SceneGraph;
  friend class Component;

  SceneObject(SceneGraph& graph, std::string name, int scene);
  void Attach(std::unique_ptr<Component> component);
  void DetachFromParent();
  void AttachToParent(SceneObject& parent);
  void CloseChildHoles() const;
  void UpdateActiveInHierarchy(std::vector<SceneObject*>& changed);
  // A local transform or the parent changed: the cached matrices of this object and everything
  // below it are out of date.
  void TransformChanged();
  void InvalidateWorld();
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (auto* t = c->template As<T>(); t && !c->IsBeingDestroyed()) out.push_back(t);
    }
    for (SceneObject* child : Children()) child->CollectInChildren(out, includeInactive);
  }

  SceneGraph* graph_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  int scene_ = 0;
  size_t index_ = 0;
  uint64_t serial_ = 0;  // creation order in its engine
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool survivesSceneChange_ = false;
  bool childOrderKept_ = true;
  size_t childSlot_ = 0;  // where it was put among its parent's children (a hint)
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  SceneObject* parent_ = nullptr;
  TransformWatcher* watcher_ = nullptr;
  uint32_t poolSlot_ = UINT32_MAX;
  // A child that leaves an ordered parent leaves a hole (null) at once, closed the next time
  // the children are read: taking many children away costs time linear in their number.
  mutable std::vector<SceneObject*> children_;
  mutable size_t childHoles_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
  mutable glm::mat4 localToWorld_{1.0f};
  mutable glm::mat4 worldToLocal_{1.0f};
  mutable bool worldStale_ = true;  // when set, it is set on every descendant too
  mutable bool inverseStale_ = true;
};

using ObjectHandle = Handle<SceneObject>;

}  // namespace platform
