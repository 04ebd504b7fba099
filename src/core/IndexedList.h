#pragma once
// An ordered list of distinct objects (pointers, shared pointers or handles) that adds at either
// end and removes any member in constant time: the pools' idle and in-use lists, which a large
// board fills and empties one object at a time.
#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

#include "platform/scene/Handle.h"

namespace Velonti::Mosaro {

// What tells two members apart: the object itself, whether alive or not.
template <typename T>
const void* ListIdentity(const platform::Handle<T>& handle) {
  return handle.Token().get();
}
template <typename T>
const void* ListIdentity(const std::shared_ptr<T>& pointer) {
  return pointer.get();
}
template <typename T>
const void* ListIdentity(T* pointer) {
  return pointer;
}

template <typename T>
class IndexedList {
 public:
  using const_iterator = typename std::list<T>::const_iterator;

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T& front() const { return items_.front(); }
  const T& back() const { return items_.back(); }
  const T& operator[](size_t index) const { return *std::next(items_.begin(), static_cast<std::ptrdiff_t>(index)); }

  bool contains(const T& item) const { return where_.count(ListIdentity(item)) > 0; }
  // Adding a member that is in the list already moves it to that end.
  void push_front(const T& item) {
    erase(item);
    items_.push_front(item);
    where_[ListIdentity(item)] = items_.begin();
  }
  void push_back(const T& item) {
    erase(item);
    items_.push_back(item);
    where_[ListIdentity(item)] = std::prev(items_.end());
  }
  void pop_back() {
    where_.erase(ListIdentity(items_.back()));
    items_.pop_back();
  }
  // Whether it was a member.
  bool erase(const T& item) {
    const auto found = where_.find(ListIdentity(item));
    if (found == where_.end()) return false;
    items_.erase(found->second);
    where_.erase(found);
    return true;
  }
  template <typename Predicate>
  void erase_if(Predicate predicate) {
    for (auto it = items_.begin(); it != items_.end();) {
      if (predicate(*it)) {
        where_.erase(ListIdentity(*it));
        it = items_.erase(it);
      } else {
        ++it;
      }
    }
  }
  void clear() {
    items_.clear();
    where_.clear();
  }
  void reserve(size_t count) { where_.reserve(count); }

 private:
  std::list<T> items_;
  std::unordered_map<const void*, typename std::list<T>::iterator> where_;
};

}  // namespace Velonti::Mosaro
