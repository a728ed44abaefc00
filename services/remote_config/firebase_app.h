#pragma once
// Local stand-in for the Firebase app: reports its dependencies ready shortly after start-up.
// The check runs on a worker thread and its answer arrives on the main thread, as the real SDK's
// continuation is marshalled by the game.
#include <functional>

namespace services {

enum class eDependencyStatus { Available, UnavailableOther };

class FirebaseApp {
 public:
  using Callback = std::function<void(eDependencyStatus)>;

  // i_OnComplete runs on the main thread of the world current now, i_DelaySeconds (unscaled)
  // after the worker's answer. The world must be current when this is called.
  static void CheckAndFixDependenciesAsync(Callback i_OnComplete, float i_DelaySeconds = 0.25f);
  // True once a check has answered Available.
  static bool IsReady();
  // Tests: forget readiness.
  static void ResetForTests();
};

}  // namespace services
