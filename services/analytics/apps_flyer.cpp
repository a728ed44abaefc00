/*
 * Keeps the SDK's start-up state in one static struct and records each call in the "appsflyer"
 * log. The order matters: initSDK must come before startSDK, which otherwise logs an invalid call
 * and changes nothing. A successful start answers the receiver synchronously, before startSDK
 * returns.
 */
#include "services/analytics/apps_flyer.h"

#include "engine/core/log.h"

namespace services {

namespace {
struct AppsFlyerState {
  bool IsDebug = false;
  bool Initialized = false;
  bool Started = false;
  std::string DevKey;
  IAppsFlyerConversionData* Receiver = nullptr;
};
AppsFlyerState& State() {
  static AppsFlyerState s_State;
  return s_State;
}
}  // namespace

void AppsFlyer::setIsDebug(bool i_ShouldEnable) {
  State().IsDebug = i_ShouldEnable;
  Log().Write("setIsDebug", {{"value", i_ShouldEnable}});
}

void AppsFlyer::initSDK(const std::string& i_DevKey, const std::string& i_AppId,
                        IAppsFlyerConversionData* i_GameObject) {
  AppsFlyerState& state = State();
  // Set even when the dev key is empty: such a call is logged as invalid, yet a later startSDK
  // still goes through.
  state.Initialized = true;
  state.DevKey = i_DevKey;
  state.Receiver = i_GameObject;
  if (i_DevKey.empty()) engine::Log::Warning("AppsFlyer: initSDK without a dev key");
  Log().Write("initSDK", {{"devKey", i_DevKey}, {"appId", i_AppId}, {"valid", !i_DevKey.empty()}});
}

void AppsFlyer::startSDK() {
  AppsFlyerState& state = State();
  if (!state.Initialized) {
    engine::Log::Warning("AppsFlyer: startSDK before initSDK; ignored");
    Log().Write("startSDK", {{"valid", false}});
    return;
  }
  // Set before the receiver is called, so IsStarted already returns true inside its callback.
  state.Started = true;
  Log().Write("startSDK", {{"valid", true}});
  // A null receiver is allowed and just gets no answer. Nothing limits this to once: each accepted
  // startSDK calls the receiver again.
  if (state.Receiver) {
    state.Receiver->onConversionDataSuccess(R"({"af_status":"Organic","is_first_launch":true})");
  }
}

// Events sent before startSDK are not held back; they are logged with "started" false.
void AppsFlyer::sendEvent(const std::string& i_EventName, const TextMap& i_EventValues) {
  Log().Write("sendEvent", {{"name", i_EventName},
                            {"params", ToJson(i_EventValues)},
                            {"started", State().Started}});
}

bool AppsFlyer::IsStarted() { return State().Started; }

EventLog& AppsFlyer::Log() {
  static EventLog s_Log("appsflyer");
  return s_Log;
}

// Forgets the receiver and both start-up flags, so initSDK is needed again before startSDK. The
// log is left as it is.
void AppsFlyer::Reset() { State() = AppsFlyerState{}; }

}  // namespace services
