/*
 * Stores an area as two corners and derives size, centre and overlap from them on demand, so a
 * changed corner leaves nothing else to update.
 */
#pragma once
// An axis-aligned rectangle: the lower-left corner `min` and the upper-right corner `max`.
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace platform {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  static Rect FromPositionSize(const glm::vec2& position, const glm::vec2& size) { return {position, position + size}; }
  glm::vec2 Size() const { return max - min; }
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  bool Empty() const { return max.x <= min.x || max.y <= min.y; }
  // Edges included.
  bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  // Areas that do not meet collapse to zero extent instead of turning inside out: x spans 0..2 and
  // 5..8 give min 5 and max 2, so max becomes 5.
  Rect Intersect(const Rect& other) const {
    Rect r{glm::max(min, other.min), glm::min(max, other.max)};
    if (r.max.x < r.min.x) r.max.x = r.min.x;
    if (r.max.y < r.min.y) r.max.y = r.min.y;
    return r;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace platform
