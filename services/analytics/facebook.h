#pragma once
// Stand-in for the Facebook SDK's app events and user properties, with the SDK's calls.
// Initialisation completes asynchronously: the completion callback runs once, on the main thread,
// at the next drain of the current world's main-thread queue (at once when there is no world).
#include "services/analytics/event_log.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services {

// The SDK's own settings: the app ids configured for this build.
struct FacebookSettings {
  static std::vector<std::string>& AppIds();
};

class FB {
 public:
  using InitDelegate = std::function<void()>;

  static bool IsInitialized();
  // Calls i_OnInitComplete once when the SDK is ready. A second Init before completion is ignored
  // (the first callback stays).
  static void Init(InitDelegate i_OnInitComplete);
  static void ActivateApp();
  // i_ValueToSum empty: no value to sum.
  static void LogAppEvent(const std::string& i_LogEvent, std::optional<float> i_ValueToSum,
                          const ParamMap& i_Parameters);

  struct Mobile {
    static void UserID(const std::string& i_UserId);
    static std::string UserID();
    static void UpdateUserProperties(const TextMap& i_Parameters);
  };

  static EventLog& Log();
  // Back to a fresh, uninitialised SDK (tests).
  static void Reset();
};

}  // namespace services
