#pragma once
// Multicast notifications. Handlers run in subscription order. Raising walks the handlers that
// were subscribed when it started, so a handler may subscribe or unsubscribe (itself or others)
// while it runs: newcomers are called from the next raise on, removed ones are skipped at once.
// Raising allocates nothing.
#include <cstdint>
#include <functional>
#include <utility>
#include <deque>

namespace platform {

class EventToken {
 public:
  EventToken() = default;
  explicit EventToken(uint64_t id) : id_(id) {}
  uint64_t Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const EventToken&) const = default;

 private:
  uint64_t id_ = 0;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Subscribe(Handler handler) {
    EventToken token(++lastId_);
    entries_.push_back({token.Id(), std::move(handler)});
    return token;
  }

  // Removes the handler of the token; unknown or empty tokens are ignored.
  void Unsubscribe(EventToken token) {
    for (auto& entry : entries_) {
      if (entry.id == token.Id() && entry.id != 0) {
        entry.id = 0;
        dirty_ = true;
        break;
      }
    }
    Compact();
  }

  void UnsubscribeAll() {
    for (auto& entry : entries_) entry.id = 0;
    dirty_ = true;
    Compact();
  }

  void Invoke(Args... args) {
    RaiseScope scope(*this);
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      if (entries_[i].id != 0) {
        // A deque keeps this entry in place even if the handler subscribes more.
        entries_[i].handler(args...);
      }
    }
  }

  // Calls only the newest live handler (the back key answers the topmost screen only).
  // Returns whether there was one.
  bool InvokeLast(Args... args) {
    for (size_t i = entries_.size(); i-- > 0;) {
      if (entries_[i].id != 0) {
        RaiseScope scope(*this);
        entries_[i].handler(args...);
        return true;
      }
    }
    return false;
  }

  size_t Count() const {
    size_t n = 0;
    for (const auto& entry : entries_) n += entry.id != 0 ? 1 : 0;
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  struct Entry {
    uint64_t id;
    Handler handler;
  };

  // Counts a raise for as long as it runs, also when a handler throws.
  class RaiseScope {
   public:
    explicit RaiseScope(Event& event) : event_(event) { ++event_.raising_; }
    ~RaiseScope() {
      --event_.raising_;
      event_.Compact();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;

   private:
    Event& event_;
  };

  void Compact() {
    if (raising_ > 0 || !dirty_) return;
    std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
    dirty_ = false;
  }

  std::deque<Entry> entries_;
  uint64_t lastId_ = 0;
  int raising_ = 0;
  bool dirty_ = false;
};

}  // namespace platform
