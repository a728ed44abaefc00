#pragma once
// Brings work from any thread onto the main thread: an action runs at the next frame, or a given
// number of unscaled seconds later. The ad adapters hand every SDK callback that reaches game
// code through it, because an SDK may call back on its own threads.
#include "engine/core/component.h"
#include "engine/core/main_thread_queue.h"

#include <functional>

namespace ZandorSDKSlim {

class MainThreadDispatcher : public engine::Component {
 public:
  // A copyable handle for other threads; posts into the world the dispatcher woke in and drops
  // the action once that world is gone.
  class Handle {
   public:
    Handle() = default;
    explicit Handle(engine::MainThreadQueue::Poster i_Poster) : m_Poster(std::move(i_Poster)) {}
    void Enqueue(std::function<void()> i_Action) const { m_Poster.Post(std::move(i_Action)); }
    void Enqueue(std::function<void()> i_Action, float i_DelaySeconds) const {
      m_Poster.Post(std::move(i_Action), i_DelaySeconds);
    }

   private:
    engine::MainThreadQueue::Poster m_Poster;
  };

  void Awake() override;

  // Thread-safe.
  void Enqueue(std::function<void()> i_Action) const { m_Handle.Enqueue(std::move(i_Action)); }
  void Enqueue(std::function<void()> i_Action, float i_DelaySeconds) const {
    m_Handle.Enqueue(std::move(i_Action), i_DelaySeconds);
  }
  const Handle& GetHandle() const { return m_Handle; }

  // Main thread: the handle of the dispatcher in the current world (inactive ones too), else of
  // the world's own queue, so a caller always gets one while a world runs.
  static Handle CurrentHandle();

 private:
  Handle m_Handle;
};

}  // namespace ZandorSDKSlim
