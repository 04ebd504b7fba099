#pragma once
// Generic pool logic over any nullable object type (a pointer or a handle): objects are made
// once and handed out again instead of being made and thrown away.
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/PoolRecords.h"
#include "platform/base/Log.h"

namespace Velonti::Mosaro {

template <typename T>
class ObjectPool {
 public:
  using ObjectType = T;

  ObjectPool(bool autoIncrease, bool useActive) : AutoIncrease(autoIncrease), UseActive(useActive) {}
  virtual ~ObjectPool() = default;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

 private:
  PoolRecords<T> records_;
  static constexpr uint32_t kNone = PoolRecords<T>::kNone;

 public:
  // When no idle object is left, make a new one.
  bool AutoIncrease;
  // When no idle object is left and none may be made, take back the one in use longest
  // (only when at least two are in use).
  bool UseActive;
  // Each adds and removes in constant time, so a pool of any size fills and empties in time
  // linear in its objects.
  PoolList<T> Pool{records_, PoolChain::Made};           // every object the pool made
  PoolList<T> PoolQueue{records_, PoolChain::Idle};      // idle objects; the next one handed out is the last
  PoolList<T> ActiveQueue{records_, PoolChain::Active};  // objects in use, most recently handed out first

 protected:
  virtual T createNewItem() = 0;

 public:
  virtual void Release(const T& object) {
    if (!IsUsable(object)) return;
    const uint32_t slot = records_.Find(object);
    if (slot != kNone && records_.On(slot, PoolChain::Active)) {
      records_.Unlink(PoolChain::Active, slot);
    } else if (slot != kNone && records_.On(slot, PoolChain::Idle)) {
      // Giving back an idle object twice would hand it out to two users later.
      platform::log::Warning("An object was given back to its pool twice; ignored");
      return;
    }
    AddToQueue(object);
    if (slot != kNone) records_.DropIfUnlinked(slot);
  }

  virtual void AddToQueue(const T& object) { records_.PushFront(PoolChain::Idle, records_.FindOrAdd(object)); }

  virtual void FillPool(int count) {
    records_.Clear();
    for (int i = 0; i < count; ++i) poolObject(createNewItem());
  }

 protected:
  virtual void poolObject(const T& object) {
    const uint32_t slot = records_.FindOrAdd(object);
    records_.PushBack(PoolChain::Made, slot);
    records_.PushBack(PoolChain::Idle, slot);
  }

 public:
  virtual T Pick() {
    // Objects destroyed behind the pool's back (with their scene, say) are dropped.
    while (!PoolQueue.empty() && !IsUsable(PoolQueue.back())) {
      const uint32_t slot = records_.Tail(PoolChain::Idle);
      records_.Unlink(PoolChain::Idle, slot);
      records_.Unlink(PoolChain::Made, slot);
      records_.DropIfUnlinked(slot);
    }
    if (!PoolQueue.empty()) return HandOut(PoolChain::Idle);
    if (AutoIncrease) {
      T object = createNewItem();
      records_.PushBack(PoolChain::Made, records_.FindOrAdd(object));
      addToActive(object);
      return object;
    }
    for (uint32_t slot = records_.Head(PoolChain::Active); slot != kNone;) {
      const uint32_t next = records_.Next(PoolChain::Active, slot);
      if (!IsUsable(records_.At(slot))) {
        records_.Unlink(PoolChain::Active, slot);
        records_.DropIfUnlinked(slot);
      }
      slot = next;
    }
    if (UseActive && ActiveQueue.size() >= 2) return HandOut(PoolChain::Active);
    return T{};
  }

 protected:
  // Records an object as in use.
  virtual void addToActive(const T& object) { records_.PushFront(PoolChain::Active, records_.FindOrAdd(object)); }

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

 private:
  // The last object of the queue, in use from now on.
  T HandOut(PoolChain queue) {
    const uint32_t slot = records_.Tail(queue);
    T object = records_.At(slot);
    records_.Unlink(queue, slot);
    addToActive(object);
    records_.DropIfUnlinked(slot);
    return object;
  }
};

}  // namespace Velonti::Mosaro
