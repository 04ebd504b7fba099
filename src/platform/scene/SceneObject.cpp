/*
 * Keeps a tree of scene objects linked by plain pointers and derives from it what each object is
 * in the scene: active state, matrices, rotation and scale. Setters change local values and end in
 * TransformChanged, which marks the cached matrices of the subtree stale; LocalToWorld and
 * WorldToLocal rebuild them on the next read. A removed child may leave a null in its parent's
 * list, so readers go through Children(), which closes such holes first. The graph hears of
 * activation, parent changes and new components after the object's own fields are set.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/scene/SceneGraph.h"

namespace platform {

SceneObject::SceneObject(SceneGraph& graph, std::string name, int scene)
    : graph_(&graph), name_(std::move(name)), scene_(scene) {}

// Frees the components through their unique_ptrs; parent and children are plain pointers, neither
// deleted nor unlinked here.
SceneObject::~SceneObject() = default;

// Only the root's scene_ counts, so a whole subtree changes scene with its root and a child's own
// value is ignored.
int SceneObject::SceneId() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  std::vector<SceneObject*> changed;
  UpdateActiveInHierarchy(changed);
  // Reported after the walk, so every flag below is already final. Under an inactive parent the
  // list is empty, because nothing changed in the hierarchy.
  graph_->ActivationChanged(changed);
}

void SceneObject::UpdateActiveInHierarchy(std::vector<SceneObject*>& changed) {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // Descendants depend on this object only through activeInHierarchy_, so if it stays the same the
  // whole subtree can be skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  changed.push_back(this);
  for (SceneObject* child : Children()) child->UpdateActiveInHierarchy(changed);
}

// Several angle triples describe one rotation, so the angles read here may differ from those last
// set.
glm::vec3 SceneObject::LocalEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }

void SceneObject::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation_ = glm::quat(glm::radians(degrees));
  TransformChanged();
}

// Scale acts first, then rotation, then translation: with scale 2, no rotation and position
// (5,0,0), the point (1,0,0) lands on (7,0,0).
glm::mat4 SceneObject::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

const glm::mat4& SceneObject::LocalToWorld() const {
  if (worldStale_) {
    // The parent is brought up to date first: an object is never fresh below a stale one.
    localToWorld_ = parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
    worldStale_ = false;
  }
  return localToWorld_;
}

const glm::mat4& SceneObject::WorldToLocal() const {
  // Two flags are needed: LocalToWorld clears worldStale_ on its own, and inverseStale_ then still
  // tells that the inverse is old.
  if (worldStale_ || inverseStale_) {
    worldToLocal_ = glm::inverse(LocalToWorld());
    inverseStale_ = false;
  }
  return worldToLocal_;
}

void SceneObject::TransformChanged() {
  graph_->NoteTransformChange();
  InvalidateWorld();
  // Called after the invalidation, so a watcher that reads a world value here gets the new one.
  if (watcher_) watcher_->OnLocalTransformChanged();
}

void SceneObject::InvalidateWorld() {
  // Below an object whose matrices are stale everything is stale already.
  if (worldStale_) return;
  worldStale_ = true;
  inverseStale_ = true;
  for (SceneObject* child : Children()) child->InvalidateWorld();
}

glm::vec3 SceneObject::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void SceneObject::SetPosition(const glm::vec3& world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  TransformChanged();
}

glm::quat SceneObject::Rotation() const {
  // Multiplies local rotations up to the root instead of taking the matrix apart, so scale has no
  // influence on the result.
  glm::quat r = localRotation_;
  for (const SceneObject* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
  return r;
}

void SceneObject::SetRotation(const glm::quat& world) {
  // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
  // keeps rounding errors from building up.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
  TransformChanged();
}

// A product per axis that leaves rotations out: under a turned parent with uneven scale it is only
// an approximation.
glm::vec3 SceneObject::LossyScale() const {
  glm::vec3 s = localScale_;
  for (const SceneObject* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

glm::vec3 SceneObject::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 SceneObject::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

void SceneObject::Rotate(const glm::vec3& axis, float degrees) {
  // Multiplying on the right turns about the object's own axis; on the left it would be the
  // parent's. The axis must not have zero length.
  localRotation_ = glm::normalize(localRotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
  TransformChanged();
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent) {
    // A cycle would make every walk up parent_ endless. Both checks throw before anything is
    // changed.
    if (parent == this || parent->IsChildOf(*this)) {
      throw std::logic_error("SetParent: '" + name_ + "' cannot be parented under itself or its own child");
    }
    if (parent->graph_ != graph_) throw std::logic_error("SetParent: the objects belong to different engines");
  }
  glm::vec3 position{}, scale{};
  glm::quat rotation{};
  // Read while the old parent is still linked, since all three values are worked out through it.
  if (worldPositionStays) {
    position = Position();
    rotation = Rotation();
    scale = LossyScale();
  }
  SceneObject* old = parent_;
  DetachFromParent();
  if (parent) AttachToParent(*parent);
  if (worldPositionStays) {
    SetPosition(position);
    SetRotation(rotation);
    const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
    // World scale 6 under a parent scale of 2 gives local 3. On an axis where the parent's scale
    // is 0 the world value is taken as it is, to avoid dividing by zero.
    localScale_ = glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                            parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                            parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
  }
  // Needed even after SetPosition and SetRotation, because localScale_ was written directly;
  // without worldPositionStays it is the only invalidation. A watcher may thus be called three
  // times, and only the last call sees all the values in place.
  TransformChanged();
  graph_->ParentChanged(*this, old);
}

void SceneObject::AttachToParent(SceneObject& parent) {
  parent_ = &parent;
  // Holes are counted too, so the slot is the true index in the list.
  childSlot_ = parent.children_.size();
  parent.children_.push_back(this);
}

void SceneObject::CloseChildHoles() const {
  if (childHoles_ == 0) return;
  std::erase(children_, nullptr);
  // Closing shifts the later children: in [A, null, B] B moves from slot 2 to 1.
  for (size_t slot = 0; slot < children_.size(); ++slot) children_[slot]->childSlot_ = slot;
  childHoles_ = 0;
}

void SceneObject::DetachFromParent() {
  if (!parent_) return;
  SceneObject& parent = *parent_;
  auto& siblings = parent.children_;
  size_t slot = childSlot_;
  // The slot is only a hint, so it is checked, and a search of the list is the fallback.
  if (slot >= siblings.size() || siblings[slot] != this) {
    slot = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
  }
  parent_ = nullptr;
  if (slot >= siblings.size()) return;
  if (slot + 1 == siblings.size()) {
    siblings.pop_back();
    // Holes left at the end go with it.
    while (!siblings.empty() && !siblings.back()) {
      siblings.pop_back();
      --parent.childHoles_;
    }
  } else if (!parent.childOrderKept_) {
    // No order to keep: the last child takes the place.
    siblings[slot] = siblings.back();
    siblings[slot]->childSlot_ = slot;
    siblings.pop_back();
  } else {
    // With 8 slots, the fifth hole (10 > 8) closes the list; four do not.
    siblings[slot] = nullptr;
    // A parent whose children are never read (a store that objects pass through) would keep
    // its holes for good: once they are half of the list they are closed, which costs constant
    // time per child gone on average.
    if (++parent.childHoles_ * 2 > siblings.size()) parent.CloseChildHoles();
  }
}

SceneObject& SceneObject::Child(size_t index) const {
  const auto& children = Children();
  if (index >= children.size()) {
    throw std::out_of_range("Child index " + std::to_string(index) + " out of range for '" + name_ + "'");
  }
  return *children[index];
}

size_t SceneObject::SiblingIndex() const {
  const auto& siblings = parent_ ? parent_->Children() : graph_->RootObjects();
  return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void SceneObject::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  // Holes must go first: index counts live children, and the renumbering below dereferences every
  // slot.
  parent_->CloseChildHoles();
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
  for (size_t slot = 0; slot < siblings.size(); ++slot) siblings[slot]->childSlot_ = slot;
}

// The count is one past the last index once the object is taken out; SetSiblingIndex clamps it to
// the end.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->ChildCount() : 0); }

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_) {
    if (p == &ancestor) return true;
  }
  return false;
}

SceneObject& SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

// Takes the first match at each level and never goes back: with two children called "Panel", only
// the first is searched for "Panel/Play". An empty path gives null.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (SceneObject* child : current->Children()) {
      if (child->name_ == name && !child->destroyRequested_) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current == this ? nullptr : const_cast<SceneObject*>(current);
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
  for (SceneObject* child : Children()) {
    // Skips everything below an object being destroyed, not just the object itself.
    if (child->destroyRequested_) continue;
    if (child->name_ == name) return child;
    if (SceneObject* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  if (destroyRequested_) throw std::logic_error("AddComponent: '" + name_ + "' is being destroyed");
  Component& ref = *component;
  ref.object_ = this;
  // Growing the list moves only the pointers, so ref stays valid. The owner is set and the
  // component stored before the graph registers it.
  components_.push_back(std::move(component));
  graph_->Register(ref);
}

}  // namespace platform
