/*
 * Runs a callback inside a catch-all and sends what it throws to Report, which logs it and, if an
 * analytics manager exists, passes it on there.
 */
#include "sdk/ads/callback_guard.h"

#include "engine/core/log.h"
#include "engine/core/stack_trace.h"
#include "sdk/analytics/analytics_manager.h"

#include <fmt/format.h>

#include <cstdlib>
#include <exception>

namespace ZandorSDKSlim {

namespace {
void Report(const std::string& i_FunctionName, const std::string& i_Placement, const std::string& i_Message) {
  // Taken after unwinding, so the trace leads to RunUserCallback and not to the throw.
  const std::string stack = engine::StackTrace();
  engine::Log::Error("{} Error: {} Stack: {}", i_FunctionName, i_Message, stack);
  if (AnalyticsManager* hub = AnalyticsManager::IsInstanceNull() ? nullptr : AnalyticsManager::Instance())
    hub->LogGAException(i_FunctionName, fmt::format("Placement={0} Exception={1}", i_Placement, i_Message), stack);
}
}  // namespace

void RunUserCallback(const std::string& i_FunctionName, const std::string& i_Placement,
                     const std::function<void()>& i_Callback) {
  try {
    // An empty function throws std::bad_function_call here and is reported like other errors.
    i_Callback();
  } catch (const std::exception& e) {
    Report(i_FunctionName, i_Placement, e.what());
  } catch (...) {
    Report(i_FunctionName, i_Placement, "unknown exception");
  }
}

}  // namespace ZandorSDKSlim
