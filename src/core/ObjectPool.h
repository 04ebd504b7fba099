#pragma once
// Generic pool logic over any nullable object type (a pointer or a handle): objects are made
// once and handed out again instead of being made and thrown away.
#include <algorithm>
#include <vector>

#include "core/IndexedList.h"
#include "platform/base/Log.h"

namespace Velonti::Mosaro {

template <typename T>
class ObjectPool {
 public:
  using ObjectType = T;

  ObjectPool(bool autoIncrease, bool useActive) : AutoIncrease(autoIncrease), UseActive(useActive) {}
  virtual ~ObjectPool() = default;

  // When no idle object is left, make a new one.
  bool AutoIncrease;
  // When no idle object is left and none may be made, take back the one in use longest
  // (only when at least two are in use).
  bool UseActive;
  // Each adds and removes in constant time, so a pool of any size fills and empties in time
  // linear in its objects.
  IndexedList<T> Pool;         // every object the pool made
  IndexedList<T> PoolQueue;    // idle objects; the next one handed out is the last
  IndexedList<T> ActiveQueue;  // objects in use, most recently handed out first

 protected:
  virtual T createNewItem() = 0;

 public:
  virtual void Release(const T& object) {
    if (!IsUsable(object)) return;
    if (!ActiveQueue.erase(object) && PoolQueue.contains(object)) {
      // Giving back an idle object twice would hand it out to two users later.
      platform::log::Warning("An object was given back to its pool twice; ignored");
      return;
    }
    AddToQueue(object);
  }

  virtual void AddToQueue(const T& object) { PoolQueue.push_front(object); }

  virtual void FillPool(int count) {
    Pool.clear();
    PoolQueue.clear();
    ActiveQueue.clear();
    const auto capacity = static_cast<size_t>(std::max(count, 0));
    Pool.reserve(capacity);
    PoolQueue.reserve(capacity);
    for (int i = 0; i < count; ++i) poolObject(createNewItem());
  }

 protected:
  virtual void poolObject(const T& object) {
    Pool.push_back(object);
    PoolQueue.push_back(object);
  }

 public:
  virtual T Pick() {
    // Objects destroyed behind the pool's back (with their scene, say) are dropped.
    while (!PoolQueue.empty() && !IsUsable(PoolQueue.back())) {
      Pool.erase(PoolQueue.back());
      PoolQueue.pop_back();
    }
    if (!PoolQueue.empty()) {
      T object = PoolQueue.back();
      PoolQueue.pop_back();
      addToActive(object);
      return object;
    }
    if (AutoIncrease) {
      T object = createNewItem();
      Pool.push_back(object);
      addToActive(object);
      return object;
    }
    ActiveQueue.erase_if([](const T& o) { return !IsUsable(o); });
    if (UseActive && ActiveQueue.size() >= 2) {
      T object = ActiveQueue.back();
      ActiveQueue.pop_back();
      addToActive(object);
      return object;
    }
    return T{};
  }

 protected:
  // Records an object as in use.
  virtual void addToActive(const T& object) { ActiveQueue.push_front(object); }

 public:
  virtual std::vector<T> PickCount(int count) {
    std::vector<T> picked;
    picked.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) picked.push_back(Pick());
    return picked;
  }

 protected:
  static bool IsUsable(const T& object) {
    if constexpr (std::is_constructible_v<bool, const T&>) {
      return static_cast<bool>(object);
    } else {
      return true;
    }
  }
};

}  // namespace Velonti::Mosaro
