#pragma once
// Safe references: an object owns a Lifetime; a Handle to it reads as empty once the object
// has been destroyed, so nothing ever holds a dangling pointer to a scene object, a component
// or a configuration asset.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace platform {

class Tracked {
 public:
  Tracked() : alive_(std::make_shared<bool>(true)) {}
  virtual ~Tracked() { *alive_ = false; }
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  const std::shared_ptr<bool>& AliveToken() const { return alive_; }
  bool IsAlive() const { return *alive_; }

 protected:
  // Ends the object's life early (handles read as empty from now on).
  void EndLifetime() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_;
};

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : target_(target), alive_(target ? target->AliveToken() : nullptr) {}
  Handle(T& target) : Handle(&target) {}
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : target_(other.Get()), alive_(other.Get() ? other.Token() : nullptr) {}

  T* Get() const { return alive_ && *alive_ ? target_ : nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  explicit operator bool() const { return Get() != nullptr; }

  // Two handles are equal when they name the same object (dead or alive) or are both empty.
  bool operator==(const Handle& other) const { return alive_ == other.alive_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

  void Reset() {
    target_ = nullptr;
    alive_.reset();
  }
  const std::shared_ptr<bool>& Token() const { return alive_; }

 private:
  T& Checked() const {
    T* t = Get();
    if (!t) throw std::logic_error("The object of this handle has been destroyed or was never set");
    return *t;
  }

  T* target_ = nullptr;
  std::shared_ptr<bool> alive_;
};

template <typename To, typename From>
Handle<To> HandleCast(const Handle<From>& from) {
  return Handle<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace platform
