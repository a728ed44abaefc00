#pragma once
// Delayed calls and routines of one world, resumed in fixed places of the frame.
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;

// Cancels one delayed call; copies share the call. Empty handles are safe to cancel.
class DelayedCall {
 public:
  DelayedCall() = default;
  explicit DelayedCall(std::shared_ptr<bool> i_Cancelled) : m_Cancelled(std::move(i_Cancelled)) {}
  void Cancel() {
    if (m_Cancelled) *m_Cancelled = true;
  }
  bool IsPending() const { return m_Cancelled && !*m_Cancelled; }

 private:
  std::shared_ptr<bool> m_Cancelled;  // also set once the call has run (and will not repeat)
};

class Scheduler {
 public:
  explicit Scheduler(const TimeState& i_Time) : m_Time(i_Time) {}
  ~Scheduler();

  // i_Owner, when given, must still exist at the due time or the call is dropped.
  // i_Repeat > 0 calls again every i_Repeat seconds until cancelled.
  DelayedCall Invoke(float i_Delay, std::function<void()> i_Action, eTimeKind i_Time = eTimeKind::Scaled,
                     Object* i_Owner = nullptr, float i_Repeat = 0.0f);

  RoutineHandle Start(Routine i_Routine, Component* i_Owner);
  void StopAll(const Component* i_Owner);

  // Frame phases.
  void RunPhysicsStepRoutines();
  void RunFrameCallsAndRoutines();
  void RunEndOfFrameRoutines();

  size_t PendingCallCount() const { return m_Calls.size(); }
  size_t RunningRoutineCount() const { return m_Routines.size(); }
  void Clear();

 private:
  struct Call {
    double Due;
    uint64_t Sequence;
    eTimeKind TimeKind;
    float Repeat;
    std::function<void()> Action;
    std::shared_ptr<bool> Cancelled;
    bool HasOwner;
    Ref<Object> Owner;
  };
  struct RoutineEntry {
    std::shared_ptr<RoutineState> State;
    Routine::Handle Root;
    bool HasOwner = false;
    Ref<Component> Owner;
  };
  double Now(eTimeKind i_Kind) const;
  bool OwnerGone(const RoutineEntry& i_Entry) const;
  void Resume(RoutineEntry& i_Entry);
  void RunRoutines(RoutineState::eWait i_Phase);
  void Sweep();

  const TimeState& m_Time;
  std::vector<Call> m_Calls;
  std::vector<std::unique_ptr<RoutineEntry>> m_Routines;
  uint64_t m_NextSequence = 0;
  int m_RunDepth = 0;
};

}  // namespace engine
