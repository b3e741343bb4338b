#pragma once
// A main-thread event with any number of handlers. A handler stays while its Subscription lives,
// so a component that keeps the Subscription as a field is unsubscribed when it is destroyed.
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  ~Subscription() { Reset(); }
  Subscription(Subscription&& o) noexcept : cancel_(std::move(o.cancel_)) { o.cancel_ = nullptr; }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      cancel_ = std::move(o.cancel_);
      o.cancel_ = nullptr;
    }
    return *this;
  }
  // A copied component starts without its original's handlers.
  Subscription(const Subscription&) {}
  Subscription& operator=(const Subscription&) {
    Reset();
    return *this;
  }
  void Reset() {
    if (cancel_) cancel_();
    cancel_ = nullptr;
  }

 private:
  std::function<void()> cancel_;
};

template <class... Args>
class Event {
 public:
  [[nodiscard]] Subscription Add(std::function<void(Args...)> handler) {
    const int id = ++last_;
    (*handlers_)[id] = std::move(handler);
    std::weak_ptr<Map> weak = handlers_;
    return Subscription([weak, id] {
      if (auto h = weak.lock()) h->erase(id);
    });
  }
  void Raise(Args... args) const {
    // Handlers may subscribe or unsubscribe while it runs; each handler present at the start and
    // still present when its turn comes is called.
    std::vector<int> ids;
    for (const auto& [id, h] : *handlers_) ids.push_back(id);
    for (int id : ids) {
      auto it = handlers_->find(id);
      if (it != handlers_->end()) {
        auto handler = it->second;
        handler(args...);
      }
    }
  }
  size_t size() const { return handlers_->size(); }

 private:
  using Map = std::map<int, std::function<void(Args...)>>;
  std::shared_ptr<Map> handlers_ = std::make_shared<Map>();
  int last_ = 0;
};

}  // namespace platform
