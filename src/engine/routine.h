#pragma once
// Timed routines as C++20 coroutines.
//
//   Routine Spawn() {
//     while (true) { SpawnOne(); co_await Wait(SpawnRate); }
//   }
//   StartRoutine(Spawn());
//
// A routine runs its first step at once when started, then alternates a wait and a step. It ends
// when its body returns, when its object is hidden, or when its component is destroyed.
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

class World;

enum class WaitKind { None, Scaled, Real, NextFrame, EndOfFrame };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double until = 0;  // game time (Scaled) or real time (Real) at which the wait is over
  long frame = 0;    // frame in which the wait began
};

class Routine {
 public:
  struct promise_type {
    World* world = nullptr;
    WaitRequest wait;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaitables. The wait length is read when the wait starts.
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;  // defined in world.cpp: it needs the clock
  void await_resume() const noexcept {}
};

// Seconds of scaled game time: stretched by the time scale, never over while it is 0.
inline WaitAwaiter Wait(double seconds) { return {WaitKind::Scaled, seconds}; }
// Seconds of real time, whatever the time scale.
inline WaitAwaiter WaitReal(double seconds) { return {WaitKind::Real, seconds}; }
// Resume in the next frame, with the other routine steps.
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
// Resume after this frame has been drawn.
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }

// Identifies one started routine, so that it can be stopped.
struct RoutineId {
  unsigned long value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
