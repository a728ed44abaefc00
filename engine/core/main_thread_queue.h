#pragma once
// Hands work from any thread to the main thread; drained once per frame after Update.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  // Thread-safe. Runs at the next drain (next frame at the latest).
  void Enqueue(std::function<void()> i_Action);
  // Thread-safe. Runs i_Delay unscaled seconds after the drain that picks it up.
  void Enqueue(std::function<void()> i_Action, float i_Delay);

  struct Item {
    std::function<void()> Action;
    float Delay;
  };
  std::vector<Item> TakeAll();
  bool IsEmpty() const;

 private:
  mutable std::mutex m_Mutex;
  std::vector<Item> m_Items;
};

}  // namespace engine
