#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the world's frame.
//   Routine Blink() { for (;;) { co_await Wait(0.5f); Toggle(); } }
//   StartRoutine(Blink());
// Every wait resumes on a later frame, never the one it was asked on. A routine stops when its
// owner is deactivated or destroyed; an exception inside it is logged and ends it.
#include "engine/core/time.h"

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

struct RoutineState {
  enum class eWait { None, Time, NextFrame, EndOfFrame, PhysicsStep, Until };
  eWait Wait = eWait::None;
  eTimeKind TimeKind = eTimeKind::Scaled;
  double Until = 0.0;
  uint64_t SuspendFrame = 0;
  std::function<bool()> Predicate;
  std::coroutine_handle<> Current;  // the innermost routine of the chain, resumed next
  bool Done = false;
  bool Failed = false;
  bool Stopped = false;
};

class Routine {
 public:
  struct promise_type {
    RoutineState* State = nullptr;
    std::coroutine_handle<> Parent;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> i_Handle) noexcept {
        promise_type& p = i_Handle.promise();
        if (p.Parent && !p.State->Failed) {
          p.State->Current = p.Parent;
          return p.Parent;
        }
        p.State->Done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle i_Handle) : m_Handle(i_Handle) {}
  Routine(Routine&& o) noexcept : m_Handle(o.m_Handle) { o.m_Handle = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (m_Handle) m_Handle.destroy();
      m_Handle = o.m_Handle;
      o.m_Handle = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (m_Handle) m_Handle.destroy();
  }

  // Awaiting a routine runs it to completion inside the caller's chain.
  bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
  std::coroutine_handle<> await_suspend(Handle i_Parent) noexcept {
    m_Handle.promise().State = i_Parent.promise().State;
    m_Handle.promise().Parent = i_Parent;
    i_Parent.promise().State->Current = m_Handle;
    return m_Handle;
  }
  void await_resume() const noexcept {}

  Handle Release() {
    Handle h = m_Handle;
    m_Handle = {};
    return h;
  }

 private:
  Handle m_Handle;
};

struct RoutineWaitAwaiter {
  RoutineState::eWait Kind;
  eTimeKind TimeKind = eTimeKind::Scaled;
  double Seconds = 0.0;
  std::function<bool()> Predicate;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle i_Handle);
  void await_resume() const noexcept {}
};

inline RoutineWaitAwaiter Wait(float i_Seconds) {
  return {RoutineState::eWait::Time, eTimeKind::Scaled, i_Seconds, {}};
}
inline RoutineWaitAwaiter WaitUnscaled(float i_Seconds) {
  return {RoutineState::eWait::Time, eTimeKind::Unscaled, i_Seconds, {}};
}
inline RoutineWaitAwaiter NextFrame() { return {RoutineState::eWait::NextFrame, eTimeKind::Scaled, 0.0, {}}; }
inline RoutineWaitAwaiter EndOfFrame() { return {RoutineState::eWait::EndOfFrame, eTimeKind::Scaled, 0.0, {}}; }
inline RoutineWaitAwaiter PhysicsStep() { return {RoutineState::eWait::PhysicsStep, eTimeKind::Scaled, 0.0, {}}; }
inline RoutineWaitAwaiter Until(std::function<bool()> i_Predicate) {
  return {RoutineState::eWait::Until, eTimeKind::Scaled, 0.0, std::move(i_Predicate)};
}

// Returned by StartRoutine: stops or asks about one routine without owning it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> i_State) : m_State(std::move(i_State)) {}
  bool IsRunning() const;
  void Stop();

 private:
  std::weak_ptr<RoutineState> m_State;
};

}  // namespace engine
