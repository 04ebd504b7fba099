#pragma once
// The records of a pool: one per object it keeps track of, side by side in one array. A record
// is on up to two chains at once: the chain of every object the pool made, and one of its two
// queues (idle, or in use). The chains link records by their index, so adding and taking away
// at any place costs the same whatever the pool's size, without a heap node per entry. A record
// is found from its object through the slot the object keeps (a scene object has room for one)
// or, for other kinds of object, through a map by identity.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace Velonti::Mosaro {

// What tells two objects apart: the object itself, whether alive or not.
template <typename T>
const void* PoolIdentity(const platform::Handle<T>& handle) {
  return handle.Token().get();
}
template <typename T>
const void* PoolIdentity(const std::shared_ptr<T>& pointer) {
  return pointer.get();
}
template <typename T>
const void* PoolIdentity(T* pointer) {
  return pointer;
}

// Whether an object has room for the slot of its record (and where).
template <typename T>
struct PoolSlotHolder {
  static constexpr bool kInObject = false;
};
template <>
struct PoolSlotHolder<platform::ObjectHandle> {
  static constexpr bool kInObject = true;
  static platform::SceneObject* Of(const platform::ObjectHandle& handle) { return handle.Get(); }
};

enum class PoolChain : uint8_t { Made, Idle, Active };

template <typename T>
class PoolRecords {
 public:
  static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

  // The object's record, or kNone.
  uint32_t Find(const T& object) const {
    if constexpr (PoolSlotHolder<T>::kInObject) {
      const auto* holder = PoolSlotHolder<T>::Of(object);
      if (!holder) return kNone;
      const uint32_t slot = holder->PoolSlot();
      const bool mine = slot < records_.size() && records_[slot].used &&
                        PoolIdentity(records_[slot].object) == PoolIdentity(object);
      return mine ? slot : kNone;
    } else {
      const auto found = slots_.find(PoolIdentity(object));
      return found == slots_.end() ? kNone : found->second;
    }
  }
  // The object's record, made (on no chain) when it has none.
  uint32_t FindOrAdd(const T& object) {
    if (const uint32_t slot = Find(object); slot != kNone) return slot;
    uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = static_cast<uint32_t>(records_.size());
      records_.emplace_back();
    }
    Record& record = records_[slot];
    record = Record{};
    record.object = object;
    record.used = true;
    if constexpr (PoolSlotHolder<T>::kInObject) {
      if (auto* holder = PoolSlotHolder<T>::Of(object)) holder->SetPoolSlot(slot);
    } else {
      slots_[PoolIdentity(object)] = slot;
    }
    return slot;
  }
  // Forgets the record when it is on no chain.
  void DropIfUnlinked(uint32_t slot) {
    Record& record = records_[slot];
    if (!record.used || record.made || record.queue != kNoQueue) return;
    if constexpr (!PoolSlotHolder<T>::kInObject) slots_.erase(PoolIdentity(record.object));
    record = Record{};
    free_.push_back(slot);
  }
  void Clear() {
    records_.clear();
    free_.clear();
    slots_.clear();
    for (Ends& ends : chains_) ends = Ends{};
  }

  const T& At(uint32_t slot) const { return records_[slot].object; }
  bool On(uint32_t slot, PoolChain chain) const {
    const Record& record = records_[slot];
    return chain == PoolChain::Made ? record.made : record.queue == static_cast<uint8_t>(chain);
  }
  uint32_t Head(PoolChain chain) const { return chains_[Index(chain)].head; }
  uint32_t Tail(PoolChain chain) const { return chains_[Index(chain)].tail; }
  uint32_t Next(PoolChain chain, uint32_t slot) const { return records_[slot].next[Link(chain)]; }
  size_t Size(PoolChain chain) const { return chains_[Index(chain)].size; }

  // Puts a record on a chain at one end (a record on it already moves to that end). A record on
  // the other queue leaves that queue first.
  void PushFront(PoolChain chain, uint32_t slot) { Push(chain, slot, true); }
  void PushBack(PoolChain chain, uint32_t slot) { Push(chain, slot, false); }
  // Takes a record off a chain (nothing when it is not on it).
  void Unlink(PoolChain chain, uint32_t slot) {
    if (!On(slot, chain)) return;
    Ends& ends = chains_[Index(chain)];
    Record& record = records_[slot];
    const int link = Link(chain);
    (record.prev[link] != kNone ? records_[record.prev[link]].next[link] : ends.head) = record.next[link];
    (record.next[link] != kNone ? records_[record.next[link]].prev[link] : ends.tail) = record.prev[link];
    record.prev[link] = record.next[link] = kNone;
    if (chain == PoolChain::Made) {
      record.made = false;
    } else {
      record.queue = kNoQueue;
    }
    --ends.size;
  }

 private:
  static constexpr uint8_t kNoQueue = 0xFF;
  struct Record {
    T object{};
    uint32_t prev[2] = {kNone, kNone};  // [0] on the made chain, [1] on its queue
    uint32_t next[2] = {kNone, kNone};
    uint8_t queue = kNoQueue;  // the PoolChain of its queue
    bool made = false;
    bool used = false;
  };
  struct Ends {
    uint32_t head = kNone;
    uint32_t tail = kNone;
    size_t size = 0;
  };
  void Push(PoolChain chain, uint32_t slot, bool front) {
    Leave(chain, slot);
    Ends& ends = chains_[Index(chain)];
    Record& record = records_[slot];
    const int link = Link(chain);
    uint32_t& end = front ? ends.head : ends.tail;
    (front ? record.prev[link] : record.next[link]) = kNone;
    (front ? record.next[link] : record.prev[link]) = end;
    if (end != kNone) {
      (front ? records_[end].prev[link] : records_[end].next[link]) = slot;
    } else {
      (front ? ends.tail : ends.head) = slot;
    }
    end = slot;
    Mark(chain, slot);
  }
  static size_t Index(PoolChain chain) { return static_cast<size_t>(chain); }
  static int Link(PoolChain chain) { return chain == PoolChain::Made ? 0 : 1; }
  // Off this chain (to go on at an end), or off the other queue.
  void Leave(PoolChain chain, uint32_t slot) {
    Unlink(chain, slot);
    if (chain != PoolChain::Made && records_[slot].queue != kNoQueue) {
      Unlink(static_cast<PoolChain>(records_[slot].queue), slot);
    }
  }
  void Mark(PoolChain chain, uint32_t slot) {
    if (chain == PoolChain::Made) {
      records_[slot].made = true;
    } else {
      records_[slot].queue = static_cast<uint8_t>(chain);
    }
    ++chains_[Index(chain)].size;
  }

  std::vector<Record> records_;
  std::vector<uint32_t> free_;
  std::unordered_map<const void*, uint32_t> slots_;  // for objects without room for a slot
  Ends chains_[3];
};

// One chain of a pool, read in order: a list of its objects.
template <typename T>
class PoolList {
 public:
  PoolList(const PoolRecords<T>& records, PoolChain chain) : records_(records), chain_(chain) {}
  PoolList(const PoolList&) = delete;
  PoolList& operator=(const PoolList&) = delete;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    const_iterator(const PoolRecords<T>* records, PoolChain chain, uint32_t slot)
        : records_(records), chain_(chain), slot_(slot) {}
    const T& operator*() const { return records_->At(slot_); }
    const T* operator->() const { return &records_->At(slot_); }
    const_iterator& operator++() {
      slot_ = records_->Next(chain_, slot_);
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& other) const { return slot_ == other.slot_; }

   private:
    const PoolRecords<T>* records_;
    PoolChain chain_;
    uint32_t slot_;
  };

  const_iterator begin() const { return {&records_, chain_, records_.Head(chain_)}; }
  const_iterator end() const { return {&records_, chain_, PoolRecords<T>::kNone}; }
  size_t size() const { return records_.Size(chain_); }
  bool empty() const { return size() == 0; }
  const T& front() const { return records_.At(records_.Head(chain_)); }
  const T& back() const { return records_.At(records_.Tail(chain_)); }
  bool contains(const T& object) const {
    const uint32_t slot = records_.Find(object);
    return slot != PoolRecords<T>::kNone && records_.On(slot, chain_);
  }

 private:
  const PoolRecords<T>& records_;
  PoolChain chain_;
};

}  // namespace Velonti::Mosaro
