/*
 * Runs delayed calls and routines against the scaled or unscaled clock. A frame first runs the due
 * calls, then the routines waiting for time, a frame or a condition; physics-step and end-of-frame
 * waits have their own passes. Stopping or finishing only sets flags in a routine's state, and
 * Sweep frees the entry once no routine is executing. Cancellation flags are shared with the
 * returned handles.
 */
#include "engine/core/scheduler.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>

namespace engine {

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  for (auto& entry : m_Routines) {
    // Destroying the root is enough for a chain: a child awaited as a temporary lives in its
    // caller's frame and goes with it.
    if (entry->Root) entry->Root.destroy();
  }
  m_Routines.clear();
  m_Calls.clear();
}

double Scheduler::Now(eTimeKind i_Kind) const {
  return i_Kind == eTimeKind::Scaled ? m_Time.ElapsedTime : m_Time.UnscaledTime;
}

DelayedCall Scheduler::Invoke(float i_Delay, std::function<void()> i_Action, eTimeKind i_Time, Object* i_Owner,
                              float i_Repeat) {
  auto cancelled = std::make_shared<bool>(false);
  // A negative delay counts as zero. The sequence number keeps calls with equal due times in the
  // order they were made.
  m_Calls.push_back(Call{Now(i_Time) + std::max(0.0f, i_Delay), m_NextSequence++, i_Time, i_Repeat,
                         std::move(i_Action), cancelled, i_Owner != nullptr, Ref<Object>(i_Owner)});
  return DelayedCall(cancelled);
}

RoutineHandle Scheduler::Start(Routine i_Routine, Component* i_Owner) {
  // Takes the frame away from the parameter, whose destructor would otherwise destroy it on
  // return.
  Routine::Handle root = i_Routine.Release();
  if (!root) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->State = std::make_shared<RoutineState>();
  entry->Root = root;
  entry->HasOwner = i_Owner != nullptr;
  entry->Owner = i_Owner;
  // Must be set before the first resume, because the wait awaiters and the final suspend
  // dereference this pointer.
  root.promise().State = entry->State.get();
  entry->State->Current = root;
  RoutineHandle handle(entry->State);
  // Entries live on the heap, so this reference survives if the routine starts others and the
  // vector reallocates.
  RoutineEntry& ref = *entry;
  m_Routines.push_back(std::move(entry));
  // Like any engine, the routine runs up to its first wait right away.
  Resume(ref);
  return handle;
}

void Scheduler::StopAll(const Component* i_Owner) {
  for (auto& entry : m_Routines)
    if (entry->HasOwner && entry->Owner.Get() == i_Owner) entry->State->Stopped = true;
}

// An inactive owner counts as gone, so deactivation ends a routine for good instead of pausing it.
// Routines without an owner never end this way.
bool Scheduler::OwnerGone(const RoutineEntry& i_Entry) const {
  if (!i_Entry.HasOwner) return false;
  Component* owner = i_Entry.Owner.Get();
  return !owner || owner->IsDestroying() || !owner->GetGameObject().ActiveInHierarchy();
}

void Scheduler::Resume(RoutineEntry& i_Entry) {
  RoutineState& state = *i_Entry.State;
  state.Wait = RoutineState::eWait::None;
  // Counts nested resumes, so a Sweep reached from inside a routine cannot destroy a frame that is
  // still executing.
  ++m_RunDepth;
  state.Current.resume();
  --m_RunDepth;
}

void Scheduler::RunRoutines(RoutineState::eWait i_Phase) {
  // New routines started while this runs are appended; they already ran to their first wait.
  const size_t count = m_Routines.size();
  for (size_t i = 0; i < count && i < m_Routines.size(); ++i) {
    RoutineEntry& entry = *m_Routines[i];
    RoutineState& state = *entry.State;
    if (state.Done || state.Stopped || state.Failed) continue;
    if (OwnerGone(entry)) {
      state.Stopped = true;
      continue;
    }
    bool ready = false;
    // Keeps a routine from resuming twice in one frame, for instance when several physics steps
    // run in it.
    const bool laterFrame = m_Time.FrameCount > state.SuspendFrame;
    switch (state.Wait) {
      case RoutineState::eWait::Time:
        ready = i_Phase == RoutineState::eWait::NextFrame && laterFrame && Now(state.TimeKind) >= state.Until;
        break;
      case RoutineState::eWait::NextFrame:
        ready = i_Phase == RoutineState::eWait::NextFrame && laterFrame;
        break;
      case RoutineState::eWait::Until:
        // The predicate is tested last, so it is not called in other phases or on the frame the
        // wait began.
        ready = i_Phase == RoutineState::eWait::NextFrame && laterFrame && state.Predicate && state.Predicate();
        break;
      case RoutineState::eWait::EndOfFrame:
        // No later-frame test here: a wait begun earlier in frame 10 resumes at the end of frame
        // 10.
        ready = i_Phase == RoutineState::eWait::EndOfFrame;
        break;
      case RoutineState::eWait::PhysicsStep:
        ready = i_Phase == RoutineState::eWait::PhysicsStep && laterFrame;
        break;
      case RoutineState::eWait::None:
        break;
    }
    if (ready) Resume(entry);
  }
  Sweep();
}

void Scheduler::Sweep() {
  if (m_RunDepth > 0) return;
  std::erase_if(m_Routines, [](const std::unique_ptr<RoutineEntry>& e) {
    const RoutineState& s = *e->State;
    if (!(s.Done || s.Stopped || s.Failed)) return false;
    e->Root.destroy();
    return true;
  });
}

void Scheduler::RunPhysicsStepRoutines() { RunRoutines(RoutineState::eWait::PhysicsStep); }
void Scheduler::RunEndOfFrameRoutines() { RunRoutines(RoutineState::eWait::EndOfFrame); }

void Scheduler::RunFrameCallsAndRoutines() {
  // Due calls run in due order; calls made by them wait for a later frame.
  std::vector<size_t> due;
  for (size_t i = 0; i < m_Calls.size(); ++i) {
    const Call& c = m_Calls[i];
    if (!*c.Cancelled && Now(c.TimeKind) >= c.Due) due.push_back(i);
  }
  std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    return m_Calls[a].Due != m_Calls[b].Due ? m_Calls[a].Due < m_Calls[b].Due
                                            : m_Calls[a].Sequence < m_Calls[b].Sequence;
  });
  std::vector<Call> running;
  running.reserve(due.size());
  // Copied because the actions may add calls and reallocate m_Calls. The copies share the
  // Cancelled flag, so a cancellation made during this pass still reaches them.
  for (size_t i : due) running.push_back(m_Calls[i]);
  // Mark run calls: repeats are rescheduled, one-shots removed.
  for (size_t i : due) {
    Call& c = m_Calls[i];
    if (c.Repeat > 0.0f) {
      // Due at 1.0 and repeating every 0.5, a call run at 1.2 is next due at 1.5, which keeps its
      // rhythm. Run at 3.0, it would still be overdue, so it moves to 3.5 and the missed runs are
      // skipped.
      c.Due += c.Repeat;
      if (c.Due <= Now(c.TimeKind)) c.Due = Now(c.TimeKind) + c.Repeat;
    } else {
      c.Action = nullptr;  // removed below
    }
  }
  std::erase_if(m_Calls, [](const Call& c) { return !c.Action || *c.Cancelled; });

  for (Call& c : running) {
    // Checked again because an earlier action in this pass may have cancelled this one.
    if (*c.Cancelled) continue;
    if (c.HasOwner) {
      Object* owner = c.Owner.Get();
      // Unlike a routine, a call still runs while its owner is merely inactive.
      if (!owner || owner->IsDestroying()) continue;
    }
    if (c.Repeat <= 0.0f) *c.Cancelled = true;  // no longer pending
    try {
      c.Action();
    } catch (const std::exception& e) {
      Log::Error("DelayedCall Error: {}", e.what());
    }
  }
  // Comes after the calls, so a routine stopped by one of them does not resume this frame.
  RunRoutines(RoutineState::eWait::NextFrame);
}

}  // namespace engine
