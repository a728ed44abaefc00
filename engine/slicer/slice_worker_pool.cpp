/*
 * Runs tasks on a fixed set of threads fed from one deque, with the queue, running count and stop
 * flag guarded by one mutex. A task is called once, with true on a worker or false when dropped,
 * and outside the lock, so it may call back into the pool.
 */
#include "engine/slicer/slice_worker_pool.h"

#include <algorithm>

namespace engine {

SliceWorkerPool::SliceWorkerPool(size_t i_WorkerCount) {
  const size_t count = std::max<size_t>(i_WorkerCount, 1);
  m_Workers.reserve(count);
  for (size_t i = 0; i < count; ++i) m_Workers.emplace_back([this] { WorkerLoop(); });
}

SliceWorkerPool::~SliceWorkerPool() {
  std::deque<Task> dropped;
  {
    std::lock_guard lock(m_Mutex);
    m_Stopping = true;
    dropped.swap(m_Queue);
  }
  m_Wake.notify_all();
  for (Task& task : dropped) task(false);
  for (std::thread& worker : m_Workers) worker.join();
}

void SliceWorkerPool::Enqueue(Task i_Task) {
  {
    std::lock_guard lock(m_Mutex);
    if (!m_Stopping) {
      m_Queue.push_back(std::move(i_Task));
      // A moved-from std::function has an unspecified state, so it is cleared here to make the
      // test below mean "not queued".
      i_Task = nullptr;
    }
  }
  if (i_Task) {
    i_Task(false);
    return;
  }
  m_Wake.notify_one();
}

void SliceWorkerPool::CancelPending() {
  std::deque<Task> dropped;
  {
    std::lock_guard lock(m_Mutex);
    dropped.swap(m_Queue);
  }
  for (Task& task : dropped) task(false);
}

size_t SliceWorkerPool::PendingCount() const {
  std::lock_guard lock(m_Mutex);
  return m_Queue.size() + m_Running;
}

void SliceWorkerPool::WorkerLoop() {
  while (true) {
    Task task;
    {
      std::unique_lock lock(m_Mutex);
      m_Wake.wait(lock, [&] { return m_Stopping || !m_Queue.empty(); });
      if (m_Queue.empty()) return;  // stopping
      task = std::move(m_Queue.front());
      m_Queue.pop_front();
      ++m_Running;
    }
    task(true);
    std::lock_guard lock(m_Mutex);
    --m_Running;
  }
}

}  // namespace engine
