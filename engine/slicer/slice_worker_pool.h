#pragma once
// A small pool of worker threads for slicing jobs. Jobs must not touch scene objects:
// they take their input by value and hand back a result, which the main thread collects
// through the ticket.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// What Wait() throws for a job dropped before it ran (pool shut down or CancelPending).
class SliceJobCancelled : public std::runtime_error {
 public:
  SliceJobCancelled() : std::runtime_error("slice job cancelled before it ran") {}
};

namespace detail {

template <class T>
struct TicketState {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  mutable std::mutex Mutex;
  std::condition_variable Done;
  bool Finished = false;
  std::optional<Stored> Value;
  std::exception_ptr Error;

  void Finish(std::optional<Stored> i_Value, std::exception_ptr i_Error) {
    {
      std::lock_guard lock(Mutex);
      Value = std::move(i_Value);
      Error = std::move(i_Error);
      Finished = true;
    }
    Done.notify_all();
  }
};

}  // namespace detail

// The caller's handle on one job. Copies share the job. A default ticket has no job.
template <class T>
class SliceTicket {
 public:
  SliceTicket() = default;

  bool IsValid() const { return m_State != nullptr; }

  // True once the job has finished (with a result, an error or a cancellation).
  bool IsDone() const {
    if (!m_State) return false;
    std::lock_guard lock(m_State->Mutex);
    return m_State->Finished;
  }

  // Blocks until the job has finished; rethrows what the job threw, or
  // SliceJobCancelled. The result stays in the ticket: move it out to take it.
  decltype(auto) Wait() const {
    if (!m_State) throw std::logic_error("SliceTicket::Wait on a ticket without a job");
    std::unique_lock lock(m_State->Mutex);
    m_State->Done.wait(lock, [&] { return m_State->Finished; });
    if (m_State->Error) std::rethrow_exception(m_State->Error);
    if constexpr (std::is_void_v<T>) {
      return;
    } else {
      return static_cast<T&>(*m_State->Value);
    }
  }

 private:
  friend class SliceWorkerPool;
  explicit SliceTicket(std::shared_ptr<detail::TicketState<T>> i_State) : m_State(std::move(i_State)) {}

  std::shared_ptr<detail::TicketState<T>> m_State;
};

class SliceWorkerPool {
 public:
  // Two workers suit a phone: slicing stays off the main thread without crowding it.
  explicit SliceWorkerPool(size_t i_WorkerCount = 2);
  // Drops queued jobs (their tickets report SliceJobCancelled) and waits for running ones.
  ~SliceWorkerPool();

  SliceWorkerPool(const SliceWorkerPool&) = delete;
  SliceWorkerPool& operator=(const SliceWorkerPool&) = delete;

  size_t WorkerCount() const { return m_Workers.size(); }

  // Queues a job; it runs on a worker, in submission order as workers free up.
  template <class F>
  auto Submit(F&& i_Job) -> SliceTicket<std::invoke_result_t<std::decay_t<F>&>> {
    using Result = std::invoke_result_t<std::decay_t<F>&>;
    auto state = std::make_shared<detail::TicketState<Result>>();
    // Held by pointer so move-only jobs fit in a copyable task.
    auto job = std::make_shared<std::decay_t<F>>(std::forward<F>(i_Job));
    Enqueue([state, job](bool i_Run) {
      if (!i_Run) {
        state->Finish(std::nullopt, std::make_exception_ptr(SliceJobCancelled{}));
        return;
      }
      try {
        if constexpr (std::is_void_v<Result>) {
          (*job)();
          state->Finish(std::monostate{}, nullptr);
        } else {
          state->Finish((*job)(), nullptr);
        }
      } catch (...) {
        state->Finish(std::nullopt, std::current_exception());
      }
    });
    return SliceTicket<Result>(std::move(state));
  }

  // Drops every job not yet started; their tickets finish with SliceJobCancelled.
  void CancelPending();

  // Jobs queued or running.
  size_t PendingCount() const;

 private:
  // Called with true to run the job, false to cancel it.
  using Task = std::function<void(bool)>;

  void Enqueue(Task i_Task);
  void WorkerLoop();

  mutable std::mutex m_Mutex;
  std::condition_variable m_Wake;
  std::deque<Task> m_Queue;
  size_t m_Running = 0;
  bool m_Stopping = false;
  std::vector<std::thread> m_Workers;
};

}  // namespace engine
