#include "services/remote_config/firebase_app.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace services {

namespace {

std::atomic<bool> s_Ready{false};

// Check threads, joined at exit; each ends as soon as it has posted its answer.
struct Checks {
  std::mutex Mutex;
  std::vector<std::thread> Threads;
  ~Checks() {
    for (std::thread& thread : Threads)
      if (thread.joinable()) thread.join();
  }
};
Checks& AllChecks() {
  static Checks s_Checks;
  return s_Checks;
}

}  // namespace

void FirebaseApp::CheckAndFixDependenciesAsync(Callback i_OnComplete, float i_DelaySeconds) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) {
    engine::Log::Error("FirebaseApp.CheckAndFixDependenciesAsync: no world runs to receive the answer");
    return;
  }
  const engine::MainThreadQueue::Poster poster = world->GetMainThreadQueue().GetPoster();
  Checks& checks = AllChecks();
  std::lock_guard lock(checks.Mutex);
  checks.Threads.emplace_back([poster, i_DelaySeconds, callback = std::move(i_OnComplete)]() mutable {
    // Nothing to fix on this platform: the dependencies are always available.
    poster.Post(
        [callback = std::move(callback)] {
          s_Ready.store(true);
          if (callback) callback(eDependencyStatus::Available);
        },
        i_DelaySeconds);
  });
}

bool FirebaseApp::IsReady() { return s_Ready.load(); }
void FirebaseApp::ResetForTests() { s_Ready.store(false); }

}  // namespace services
