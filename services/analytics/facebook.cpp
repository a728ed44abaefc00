#include "services/analytics/facebook.h"

#include "engine/core/world.h"

namespace services {

namespace {
struct FacebookState {
  bool Initialized = false;
  bool Initializing = false;
  std::string UserId;
};
FacebookState& State() {
  static FacebookState s_State;
  return s_State;
}
// Bumped by Reset so that a completion queued before it is dropped.
int& Generation() {
  static int s_Generation = 0;
  return s_Generation;
}
}  // namespace

std::vector<std::string>& FacebookSettings::AppIds() {
  static std::vector<std::string> s_AppIds;
  return s_AppIds;
}

bool FB::IsInitialized() { return State().Initialized; }

void FB::Init(InitDelegate i_OnInitComplete) {
  FacebookState& state = State();
  if (state.Initialized || state.Initializing) {
    Log().Write("Init", {{"ignored", true}});
    return;
  }
  state.Initializing = true;
  Log().Write("Init", {{"appIds", FacebookSettings::AppIds()}});
  // The generation is copied in here and compared when the completion runs: captured as 0, it no
  // longer matches once Reset has made it 1, so the fresh state stays untouched and the old
  // callback is not run.
  auto complete = [callback = std::move(i_OnInitComplete), generation = Generation()] {
    if (generation != Generation()) return;
    State().Initializing = false;
    // Set before the callback runs, so that a callback asking IsInitialized sees true.
    State().Initialized = true;
    Log().Write("InitComplete", nlohmann::ordered_json::object());
    if (callback) callback();
  };
  if (engine::World* world = engine::World::CurrentOrNull()) {
    world->GetMainThreadQueue().Enqueue(std::move(complete));
  } else {
    complete();
  }
}

void FB::ActivateApp() {
  Log().Write("ActivateApp", {{"initialized", State().Initialized}});
}

void FB::LogAppEvent(const std::string& i_LogEvent, std::optional<float> i_ValueToSum,
                     const ParamMap& i_Parameters) {
  nlohmann::ordered_json line = {{"name", i_LogEvent}};
  // Left out when empty, so a logged sum of 0 still differs from no sum.
  if (i_ValueToSum) line["valueToSum"] = *i_ValueToSum;
  line["params"] = ToJson(i_Parameters);
  line["initialized"] = State().Initialized;
  Log().Write("LogAppEvent", std::move(line));
}

void FB::Mobile::UserID(const std::string& i_UserId) {
  State().UserId = i_UserId;
  Log().Write("UserID", {{"userId", i_UserId}});
}

std::string FB::Mobile::UserID() { return State().UserId; }

void FB::Mobile::UpdateUserProperties(const TextMap& i_Parameters) {
  Log().Write("UpdateUserProperties",
              {{"userId", State().UserId}, {"params", ToJson(i_Parameters)}});
}

EventLog& FB::Log() {
  static EventLog s_Log("facebook");
  return s_Log;
}

void FB::Reset() {
  State() = FacebookState{};
  ++Generation();
  FacebookSettings::AppIds().clear();
}

}  // namespace services
