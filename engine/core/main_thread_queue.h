#pragma once
// Hands work from any thread to the main thread; drained once per frame after Update.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  struct Item {
    std::function<void()> Action;
    float Delay;
  };

 private:
  struct State {
    std::mutex Mutex;
    std::vector<Item> Items;
  };

 public:
  // Posts into one queue from any thread and may outlive it: a worker that finishes after its
  // world has gone posts into nothing instead of freed memory.
  class Poster {
   public:
    Poster() = default;
    // Thread-safe. False (the action is dropped) when the queue no longer exists.
    bool Post(std::function<void()> i_Action, float i_Delay = 0.0f) const {
      const std::shared_ptr<State> state = m_State.lock();
      if (!state) return false;
      std::lock_guard lock(state->Mutex);
      state->Items.push_back({std::move(i_Action), i_Delay});
      return true;
    }

   private:
    friend class MainThreadQueue;
    explicit Poster(std::weak_ptr<State> i_State) : m_State(std::move(i_State)) {}
    std::weak_ptr<State> m_State;
  };

  // Thread-safe. Runs at the next drain (next frame at the latest).
  void Enqueue(std::function<void()> i_Action);
  // Thread-safe. Runs i_Delay unscaled seconds after the drain that picks it up.
  void Enqueue(std::function<void()> i_Action, float i_Delay);
  // A handle for worker threads (take it on the main thread, hand it to the worker).
  Poster GetPoster() const { return Poster(m_State); }

  std::vector<Item> TakeAll();
  bool IsEmpty() const;

 private:
  std::shared_ptr<State> m_State = std::make_shared<State>();
};

}  // namespace engine
