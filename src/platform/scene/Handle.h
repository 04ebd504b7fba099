#pragma once
// Safe references: an object owns a Lifetime; a Handle to it reads as empty once the object
// has been destroyed, so nothing ever holds a dangling pointer to a scene object, a component
// or a configuration asset.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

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

// A handler that calls a method of the handle's object while the object lives and does nothing
// once it is gone (a method with a result then gives a default-made one): the one way to let an
// event or a routine reach an object that may go first.
//
//   button.onClick.Subscribe(platform::Bind(this, &GameView::OnPauseButtonClicked));
//   timer.OnTimeAddedAction.Subscribe(platform::Bind(mode, &BasicGameMode::OnTimeAdded));
template <typename T, typename C, typename R, typename... Args>
  requires std::is_convertible_v<T*, C*>
auto Bind(Handle<T> handle, R (C::*method)(Args...)) {
  return [handle = std::move(handle), method](Args... args) -> R {
    if (T* target = handle.Get()) return (static_cast<C*>(target)->*method)(std::forward<Args>(args)...);
    if constexpr (!std::is_void_v<R>) return R{};
  };
}
template <typename T, typename C, typename R, typename... Args>
  requires std::is_convertible_v<T*, const C*>
auto Bind(Handle<T> handle, R (C::*method)(Args...) const) {
  return [handle = std::move(handle), method](Args... args) -> R {
    if (T* target = handle.Get()) return (static_cast<const C*>(target)->*method)(std::forward<Args>(args)...);
    if constexpr (!std::is_void_v<R>) return R{};
  };
}
template <typename T, typename Method>
auto Bind(T* self, Method method) {
  return Bind(Handle<T>(self), method);
}

}  // namespace platform
