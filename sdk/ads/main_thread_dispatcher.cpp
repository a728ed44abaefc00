/*
 * Takes a poster from the world's main-thread queue on Awake and finds a handle for callers that
 * hold no dispatcher; without a world that handle is default-constructed.
 */
#include "sdk/ads/main_thread_dispatcher.h"

#include "engine/core/world.h"

namespace ZandorSDKSlim {

void MainThreadDispatcher::Awake() { m_Handle = Handle(engine::World::Current().GetMainThreadQueue().GetPoster()); }

MainThreadDispatcher::Handle MainThreadDispatcher::CurrentHandle() {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return {};
  if (MainThreadDispatcher* dispatcher = world->FindObjectOfType<MainThreadDispatcher>(true)) {
    return dispatcher->GetHandle();
  }
  return Handle(world->GetMainThreadQueue().GetPoster());
}

}  // namespace ZandorSDKSlim
