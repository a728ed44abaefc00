/*
 * Collects actions under the mutex of a shared state and hands them over as one batch, delays
 * included, for the caller to run.
 */
#include "engine/core/main_thread_queue.h"

namespace engine {

void MainThreadQueue::Enqueue(std::function<void()> i_Action) { Enqueue(std::move(i_Action), 0.0f); }

void MainThreadQueue::Enqueue(std::function<void()> i_Action, float i_Delay) {
  std::lock_guard lock(m_State->Mutex);
  m_State->Items.push_back({std::move(i_Action), i_Delay});
}

std::vector<MainThreadQueue::Item> MainThreadQueue::TakeAll() {
  std::lock_guard lock(m_State->Mutex);
  std::vector<Item> items;
  // Swapping empties the queue without running anything under the lock, so an action that enqueues
  // more work does not deadlock.
  items.swap(m_State->Items);
  return items;
}

bool MainThreadQueue::IsEmpty() const {
  std::lock_guard lock(m_State->Mutex);
  return m_State->Items.empty();
}

}  // namespace engine
