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

void PhysicsWorld::Add(BoxHitVolume& volume) {
  if (volume.registered_) return;
  volume.registered_ = true;
  graph_ = &volume.Object().Graph();
  volume.slot_ = volumes_.size();
  volumes_.push_back(&volume);
  dirty_ = true;
}

void PhysicsWorld::Remove(BoxHitVolume& volume) {
  if (!volume.registered_) return;
  volume.registered_ = false;
  const size_t slot = volume.slot_;
  volumes_[slot] = volumes_.back();
  volumes_[slot]->slot_ = slot;
  volumes_.pop_back();
  dirty_ = true;
}

PhysicsWorld::CellKey PhysicsWorld::CellOf(const glm::vec3& p) const {
  return {static_cast<int>(std::floor(p.x / cellSize_)), static_cast<int>(std::floor(p.y / cellSize_)),
          static_cast<int>(std::floor(p.z / cellSize_))};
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
    glm::vec3 reach(0.0f);
    for (int a = 0; a < 3; ++a) reach += glm::abs(b.axes[a]) * b.halfExtents[a];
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

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<BoxHitVolume*>& out) {
  out.clear();
  RebuildIfStale();
  ++queryStamp_;
  const CellKey lo = CellOf(center - glm::vec3(radius));
  const CellKey hi = CellOf(center + glm::vec3(radius));
  for (int x = lo.x; x <= hi.x; ++x) {
    for (int y = lo.y; y <= hi.y; ++y) {
      for (int z = lo.z; z <= hi.z; ++z) {
        auto it = cells_.find({x, y, z});
        if (it == cells_.end()) continue;
        for (size_t i : it->second) {
          // Dense per-slot stamps keep a query in the world's own arrays until a box is hit.
          if (stamps_[i] == queryStamp_) continue;
          stamps_[i] = queryStamp_;
          if (SphereIntersectsBox(center, radius, boxes_[i])) out.push_back(volumes_[i]);
        }
      }
    }
  }
}

std::vector<BoxHitVolume*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius) {
  std::vector<BoxHitVolume*> out;
  OverlapSphere(center, radius, out);
  return out;
}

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
