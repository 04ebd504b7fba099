/*
 * Finds which box volumes a sphere, a trigger or a ray meets. Volumes enter and leave through
 * OnEnable and OnDisable, with triggers in a list of their own. Sphere queries and trigger checks
 * use a grid of cells holding slot numbers, a slot being a volume's index in volumes_, boxes_ and
 * stamps_ alike; it is rebuilt on demand when the list or the scene's transforms changed. Ray
 * picks skip the grid and test the volumes one by one. Trigger checks compare each trigger's
 * overlaps with those of its last check.
 */
#include "platform/physics/PhysicsWorld.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"

namespace platform {

BoxHitVolume::WorldBox BoxHitVolume::ComputeWorldBox() const {
  const SceneObject& o = Object();
  const glm::mat4 m = o.LocalToWorld();
  WorldBox box;
  box.center = glm::vec3(m * glm::vec4(center, 1.0f));
  // Each matrix column is a local axis in the scene and its length the scale along it: size 2 at
  // scale 3 gives a half extent of 0.5 * 2 * 3 = 3. A zero scale gives a zero axis instead of a
  // division by zero.
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 axis(m[i]);
    const float length = glm::length(axis);
    box.axes[i] = length > 0.0f ? axis / length : glm::vec3(0.0f);
    box.halfExtents[i] = 0.5f * std::abs(size[i]) * length;
  }
  return box;
}

void BoxHitVolume::OnEnable() { Engine::Current().Physics().Add(*this); }

void BoxHitVolume::OnDisable() {
  if (Engine::HasCurrent()) Engine::Current().Physics().Remove(*this);
}

void BoxHitVolume::SetTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  const bool registered = registered_;
  // Remove picks its list by trigger_, so it has to run before the flag changes, and Add after.
  if (registered) Engine::Current().Physics().Remove(*this);
  trigger_ = trigger;
  if (registered) Engine::Current().Physics().Add(*this);
}

void PhysicsWorld::Add(BoxHitVolume& volume) {
  if (volume.registered_) return;
  volume.registered_ = true;
  graph_ = &volume.Object().Graph();
  auto& list = volume.trigger_ ? triggers_ : volumes_;
  volume.slot_ = list.size();
  list.push_back(&volume);
  if (!volume.trigger_) dirty_ = true;
}

void PhysicsWorld::Remove(BoxHitVolume& volume) {
  if (!volume.registered_) return;
  volume.registered_ = false;
  auto& list = volume.trigger_ ? triggers_ : volumes_;
  const size_t slot = volume.slot_;
  // The last entry fills the gap: [A, B, C] without A becomes [C, B], and C's slot is set to 0.
  // Slots thus change, which is why dirty_ is set below for the grid.
  list[slot] = list.back();
  list[slot]->slot_ = slot;
  list.pop_back();
  if (volume.trigger_) {
    volume.inside_.clear();
    return;
  }
  dirty_ = true;
  // A volume that goes is no longer inside any trigger (its entry counts anew when it returns).
  for (BoxHitVolume* trigger : triggers_) std::erase(trigger->inside_, &volume);
}

PhysicsWorld::CellKey PhysicsWorld::CellOf(const glm::vec3& p) const {
  // floor keeps cells equal in size across zero: with cells of 2, -0.5 falls in cell -1, while a
  // plain cast would put it in cell 0 with +0.5.
  return {static_cast<int>(std::floor(p.x / cellSize_)), static_cast<int>(std::floor(p.y / cellSize_)),
          static_cast<int>(std::floor(p.z / cellSize_))};
}

// Half the size of the axis-aligned box around the turned one. Half extents 2 and 1 turned by 45
// degrees reach 0.71 * 2 + 0.71 * 1, about 2.1, along x.
glm::vec3 PhysicsWorld::Reach(const BoxHitVolume::WorldBox& box) {
  glm::vec3 reach(0.0f);
  for (int a = 0; a < 3; ++a) reach += glm::abs(box.axes[a]) * box.halfExtents[a];
  return reach;
}

void PhysicsWorld::RebuildIfStale() {
  const uint64_t epoch = graph_ ? graph_->TransformEpoch() : 0;
  if (!dirty_ && builtEpoch_ == epoch) return;
  for (auto& [key, list] : cells_) list.clear();
  boxes_.resize(volumes_.size());
  stamps_.assign(volumes_.size(), 0);
  for (size_t i = 0; i < volumes_.size(); ++i) {
    boxes_[i] = volumes_[i]->ComputeWorldBox();
    const auto& b = boxes_[i];
    const glm::vec3 reach = Reach(b);
    const CellKey lo = CellOf(b.center - reach);
    const CellKey hi = CellOf(b.center + reach);
    for (int x = lo.x; x <= hi.x; ++x) {
      for (int y = lo.y; y <= hi.y; ++y) {
        for (int z = lo.z; z <= hi.z; ++z) cells_[{x, y, z}].push_back(i);
      }
    }
  }
  // Cells left empty by objects that moved away are dropped now and then.
  if (cells_.size() > 4 * volumes_.size() + 64) std::erase_if(cells_, [](const auto& c) { return c.second.empty(); });
  builtEpoch_ = epoch;
  dirty_ = false;
}

// Finds the box's closest point by going from its centre towards the sphere's, at most a half
// extent along each axis. With half extent 1, distance 3 and radius 2 the gap is 2, and 4 <= 4
// counts as touching.
bool PhysicsWorld::SphereIntersectsBox(const glm::vec3& center, float radius, const BoxHitVolume::WorldBox& box) {
  const glm::vec3 d = center - box.center;
  glm::vec3 closest = box.center;
  for (int a = 0; a < 3; ++a) {
    const float t = std::clamp(glm::dot(d, box.axes[a]), -box.halfExtents[a], box.halfExtents[a]);
    closest += t * box.axes[a];
  }
  const glm::vec3 gap = center - closest;
  return glm::dot(gap, gap) <= radius * radius;
}

template <typename Visit>
void PhysicsWorld::ForEachSlotIn(const CellKey& lo, const CellKey& hi, Visit&& visit) {
  // A fresh stamp outdates earlier marks without clearing them, so a box listed in several cells
  // is visited once. The visitor must not change the grid.
  ++queryStamp_;
  for (int x = lo.x; x <= hi.x; ++x) {
    for (int y = lo.y; y <= hi.y; ++y) {
      for (int z = lo.z; z <= hi.z; ++z) {
        auto it = cells_.find({x, y, z});
        if (it == cells_.end()) continue;
        for (size_t i : it->second) {
          // Dense per-slot stamps keep a query in the world's own arrays until a box is hit.
          if (stamps_[i] == queryStamp_) continue;
          stamps_[i] = queryStamp_;
          visit(i);
        }
      }
    }
  }
}

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<BoxHitVolume*>& out) {
  out.clear();
  RebuildIfStale();
  ForEachSlotIn(CellOf(center - glm::vec3(radius)), CellOf(center + glm::vec3(radius)), [&](size_t i) {
    if (SphereIntersectsBox(center, radius, boxes_[i])) out.push_back(volumes_[i]);
  });
}

bool PhysicsWorld::BoxesIntersect(const BoxHitVolume::WorldBox& a, const BoxHitVolume::WorldBox& b) {
  const glm::vec3 d = b.center - a.center;
  const auto separates = [&](const glm::vec3& axis) {
    const float length = glm::length(axis);
    if (length < 1e-6f) return false;  // parallel edges: the face axes decide
    const glm::vec3 n = axis / length;
    float ra = 0.0f, rb = 0.0f;
    for (int i = 0; i < 3; ++i) {
      ra += a.halfExtents[i] * std::abs(glm::dot(a.axes[i], n));
      rb += b.halfExtents[i] * std::abs(glm::dot(b.axes[i], n));
    }
    return std::abs(glm::dot(d, n)) > ra + rb;
  };
  for (int i = 0; i < 3; ++i) {
    if (separates(a.axes[i]) || separates(b.axes[i])) return false;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (separates(glm::cross(a.axes[i], b.axes[j]))) return false;
    }
  }
  return true;
}

void PhysicsWorld::UpdateTriggers() {
  if (triggers_.empty()) return;
  RebuildIfStale();
  // A handler may disable or destroy triggers and volumes: walk a copy, and check each trigger
  // is still registered before it looks.
  const std::vector<BoxHitVolume*> triggers = triggers_;
  for (BoxHitVolume* trigger : triggers) {
    if (std::find(triggers_.begin(), triggers_.end(), trigger) == triggers_.end()) continue;
    const BoxHitVolume::WorldBox box = trigger->ComputeWorldBox();
    const glm::vec3 reach = Reach(box);
    std::vector<BoxHitVolume*> inside;
    ForEachSlotIn(CellOf(box.center - reach), CellOf(box.center + reach), [&](size_t i) {
      if (BoxesIntersect(box, boxes_[i])) inside.push_back(volumes_[i]);
    });
    entering_.clear();
    // Only newcomers are reported: with A and B inside before and B and C now, that is C.
    for (BoxHitVolume* volume : inside) {
      if (std::find(trigger->inside_.begin(), trigger->inside_.end(), volume) == trigger->inside_.end()) entering_.push_back(volume);
    }
    // Stored before the handlers run, so that a Remove made by one edits the new list.
    trigger->inside_ = std::move(inside);
    const std::vector<BoxHitVolume*> entering = entering_;
    for (BoxHitVolume* volume : entering) {
      // Earlier handlers may have disabled the trigger or removed the volume.
      if (!trigger->registered_ || !trigger->trigger_) break;
      if (!volume->registered_ || volume->trigger_) continue;
      trigger->OnTriggerEnter.Invoke(*volume);
    }
  }
}

std::vector<BoxHitVolume*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius) {
  std::vector<BoxHitVolume*> out;
  OverlapSphere(center, radius, out);
  return out;
}

// Narrows the stretch of the ray that lies between each pair of faces. From 0 along x towards a
// centre at 5 with half extent 1, that is 4 to 6, so the distance is 4. Starting tMin at 0 rejects
// boxes behind the origin and gives 0 from inside one.
bool PhysicsWorld::RayIntersectsBox(const glm::vec3& origin, const glm::vec3& direction,
                                    const BoxHitVolume::WorldBox& box, float& distance) {
  float tMin = 0.0f;
  float tMax = std::numeric_limits<float>::max();
  const glm::vec3 d = box.center - origin;
  for (int a = 0; a < 3; ++a) {
    const float e = glm::dot(box.axes[a], d);
    const float f = glm::dot(box.axes[a], direction);
    if (std::abs(f) > 1e-8f) {
      float t1 = (e + box.halfExtents[a]) / f;
      float t2 = (e - box.halfExtents[a]) / f;
      if (t1 > t2) std::swap(t1, t2);
      tMin = std::max(tMin, t1);
      tMax = std::min(tMax, t2);
      if (tMin > tMax) return false;
    } else if (-e - box.halfExtents[a] > 0.0f || -e + box.halfExtents[a] < 0.0f) {
      return false;
    }
  }
  distance = tMin;
  return true;
}

// Computes each box afresh, so it needs no grid rebuild and can be const. `hit` is written only on
// success; at equal distances the volume earlier in the list wins.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RayHit& hit) const {
  const float length = glm::length(direction);
  if (length <= 0.0f) return false;
  const glm::vec3 dir = direction / length;
  bool found = false;
  for (BoxHitVolume* v : volumes_) {
    float t = 0.0f;
    if (RayIntersectsBox(origin, dir, v->ComputeWorldBox(), t) && t <= maxDistance && (!found || t < hit.distance)) {
      found = true;
      hit.volume = v;
      hit.distance = t;
      hit.point = origin + dir * t;
    }
  }
  return found;
}

}  // namespace platform
