#pragma once
// The scene's box hit volumes and the queries over them. The overlap-sphere query is backed by a
// spatial hash of unit cells, rebuilt only when some transform or volume changed since the last
// query, so a query costs the same however many volumes the scene holds.
#include <glm/vec3.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/BoxHitVolume.h"

namespace platform {

struct RayHit {
  BoxHitVolume* volume = nullptr;
  float distance = 0.0f;
  glm::vec3 point{0.0f};
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(float cellSize = 2.0f) : cellSize_(cellSize) {}

  // Every queryable volume that intersects the sphere, in no particular order. The result
  // vector is cleared first; reuse one to avoid allocations.
  void OverlapSphere(const glm::vec3& center, float radius, std::vector<BoxHitVolume*>& out);
  std::vector<BoxHitVolume*> OverlapSphere(const glm::vec3& center, float radius);
  // The nearest volume the ray meets within maxDistance (direction need not be unit length).
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RayHit& hit) const;

  size_t VolumeCount() const { return volumes_.size(); }
  size_t TriggerCount() const { return triggers_.size(); }

  // Reports the volumes that began to overlap a trigger since the last check (the engine calls
  // it once a frame, after the late updates). Each trigger looks only at the cells of the
  // spatial hash its box covers.
  void UpdateTriggers();

  // Volumes register themselves when they become queryable.
  void Add(BoxHitVolume& volume);
  void Remove(BoxHitVolume& volume);

  static bool SphereIntersectsBox(const glm::vec3& center, float radius, const BoxHitVolume::WorldBox& box);
  // Whether two oriented boxes overlap (separating axes; touching counts).
  static bool BoxesIntersect(const BoxHitVolume::WorldBox& a, const BoxHitVolume::WorldBox& b);
  static bool RayIntersectsBox(const glm::vec3& origin, const glm::vec3& direction, const BoxHitVolume::WorldBox& box,
                               float& distance);

 private:
  struct CellKey {
    int x, y, z;
    bool operator==(const CellKey&) const = default;
  };
  struct CellHash {
    size_t operator()(const CellKey& k) const {
      return static_cast<size_t>((static_cast<int64_t>(k.x) * 73856093) ^ (static_cast<int64_t>(k.y) * 19349663) ^
                                 (static_cast<int64_t>(k.z) * 83492791));
    }
  };
  void RebuildIfStale();
  CellKey CellOf(const glm::vec3& p) const;
  // Calls `visit(slot)` once for every volume listed in the cells from `lo` to `hi`.
  template <typename Visit>
  void ForEachSlotIn(const CellKey& lo, const CellKey& hi, Visit&& visit);
  // The half size of the box's bounding box along the world axes.
  static glm::vec3 Reach(const BoxHitVolume::WorldBox& box);

  float cellSize_;
  std::vector<BoxHitVolume*> volumes_;
  std::vector<BoxHitVolume*> triggers_;
  std::vector<BoxHitVolume*> entering_;  // scratch of UpdateTriggers
  std::vector<BoxHitVolume::WorldBox> boxes_;  // by volume slot, as of the last rebuild
  std::vector<uint64_t> stamps_;               // by volume slot: the last query that met it
  std::unordered_map<CellKey, std::vector<size_t>, CellHash> cells_;
  uint64_t builtEpoch_ = ~0ull;
  const SceneGraph* graph_ = nullptr;  // the scene the volumes are in
  bool dirty_ = true;
  uint64_t queryStamp_ = 0;
};

}  // namespace platform
