/*
 * Records what a suspended routine waits for in the state shared by its chain, which the scheduler
 * polls to decide when to resume it.
 */
#include "engine/core/routine.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

#include <exception>

namespace engine {

// Failed keeps the final awaiter from resuming a parent, so an exception in a nested routine ends
// the whole chain.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("Routine Error: {}", e.what());
  } catch (...) {
    Log::Error("Routine Error: unknown exception");
  }
  if (State) State->Failed = true;
}

void RoutineWaitAwaiter::await_suspend(Routine::Handle i_Handle) {
  RoutineState* state = i_Handle.promise().State;
  const TimeState& time = World::Current().GetTime();
  state->Wait = Kind;
  state->TimeKind = TimeKind;
  state->SuspendFrame = time.FrameCount;
  state->Until = (TimeKind == eTimeKind::Scaled ? time.ElapsedTime : time.UnscaledTime) + Seconds;
  state->Predicate = Predicate;
  state->Current = i_Handle;
}

bool RoutineHandle::IsRunning() const {
  auto state = m_State.lock();
  return state && !state->Done && !state->Stopped;
}

void RoutineHandle::Stop() {
  // Only sets a flag; the coroutine frame is destroyed later, by the scheduler's sweep.
  if (auto state = m_State.lock()) state->Stopped = true;
}

}  // namespace engine
