#pragma once
// What every ad adapter needs to take an SDK callback, which may arrive on any thread, onto the
// main thread: the dispatcher's handle and a token that tells a queued action whether its
// adapter still exists when the action runs.
#include "sdk/ads/main_thread_dispatcher.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace ZandorSDKSlim {

class SdkCallbackBridge {
 public:
  // Main thread: takes the dispatcher of the current world.
  void Bind() { m_Handle = MainThreadDispatcher::CurrentHandle(); }

  // Main thread: runs i_Action at the next frame or i_Delay seconds later, unless the owner is
  // gone by then.
  void Post(std::function<void()> i_Action, float i_Delay = 0.0f) const {
    m_Handle.Enqueue([alive = std::weak_ptr<int>(m_Alive), action = std::move(i_Action)] {
      if (alive.lock()) action();
    },
                     i_Delay);
  }

  // An SDK handler that posts i_Action with the callback's arguments to the main thread, after
  // running i_OnSdkThread (SDK calls such as the next load) right where the callback arrives.
  // The handler only reads its own copies, never the owner, so it is safe on any thread and
  // after the owner is gone.
  template <class... Args, class F>
  std::function<void(Args...)> ToMain(F i_Action, std::type_identity_t<std::function<void(Args...)>> i_OnSdkThread = {},
                                      float i_Delay = 0.0f) const {
    return [handle = m_Handle, alive = std::weak_ptr<int>(m_Alive), action = std::move(i_Action),
            first = std::move(i_OnSdkThread), i_Delay](Args... i_Args) {
      if (first) first(i_Args...);
      handle.Enqueue(
          [alive, action, i_Args...] {
            if (alive.lock()) action(i_Args...);
          },
          i_Delay);
    };
  }

 private:
  MainThreadDispatcher::Handle m_Handle;
  std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

}  // namespace ZandorSDKSlim
