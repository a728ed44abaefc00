/*
 * Turns a haptic type into motor strengths and a length, hands them to the installed backend and
 * records the request with its outcome. Play does this through PatternFor; the backend and the
 * record live in one function-local state that the static methods share.
 */
#include "engine/platform/haptics.h"

#include <utility>

namespace engine {

namespace {
struct HapticsState {
  HapticsService::Backend Device;
  std::vector<HapticRequest> Requests;
};
HapticsState& State() {
  static HapticsState s_State;
  return s_State;
}
constexpr size_t k_MaxRecorded = 4096;  // a long session must not grow without bound
}  // namespace

std::string_view ToString(eHapticType i_Type) {
  switch (i_Type) {
    case eHapticType::Selection: return "Selection";
    case eHapticType::Success: return "Success";
    case eHapticType::Warning: return "Warning";
    case eHapticType::Failure: return "Failure";
    case eHapticType::LightImpact: return "LightImpact";
    case eHapticType::MediumImpact: return "MediumImpact";
    case eHapticType::HeavyImpact: return "HeavyImpact";
    case eHapticType::RigidImpact: return "RigidImpact";
    case eHapticType::SoftImpact: return "SoftImpact";
    case eHapticType::None: return "None";
  }
  // Reached by a value outside the enum, such as a cast integer.
  return "Unknown";
}

HapticPattern HapticsService::PatternFor(eHapticType i_Type) {
  // Short ticks for interface feedback, longer and heavier for impacts and outcomes.
  switch (i_Type) {
    case eHapticType::Selection: return {0.0f, 0.35f, 20};
    case eHapticType::Success: return {0.3f, 0.6f, 120};
    case eHapticType::Warning: return {0.5f, 0.5f, 150};
    case eHapticType::Failure: return {0.8f, 0.4f, 250};
    case eHapticType::LightImpact: return {0.2f, 0.4f, 30};
    case eHapticType::MediumImpact: return {0.45f, 0.6f, 45};
    case eHapticType::HeavyImpact: return {0.9f, 0.7f, 70};
    case eHapticType::RigidImpact: return {0.6f, 1.0f, 25};
    case eHapticType::SoftImpact: return {0.5f, 0.15f, 60};
    // The zero DurationMs makes this pattern silent, so Play skips the backend.
    case eHapticType::None: return {};
  }
  return {};
}

void HapticsService::Play(eHapticType i_Type, bool i_DefaultToRegularVibrate, bool i_AllowVibrationOnLegacyDevices) {
  HapticsState& state = State();
  HapticRequest request{i_Type, i_DefaultToRegularVibrate, i_AllowVibrationOnLegacyDevices, false};
  HapticPattern pattern = PatternFor(i_Type);
  // Played stays false for a silent pattern, without a backend, or when the backend returns false.
  // The call comes before the push so that the stored copy holds the outcome.
  if (!pattern.IsSilent() && state.Device) request.Played = state.Device(pattern);
  // The oldest quarter goes at once: dropping one at a time would move the whole record on
  // every buzz of a long fight.
  if (state.Requests.size() >= k_MaxRecorded)
    state.Requests.erase(state.Requests.begin(), state.Requests.begin() + k_MaxRecorded / 4);
  // With 4096 entries on record, 1024 have just been removed, so this push makes 3073.
  state.Requests.push_back(request);
}

void HapticsService::SetBackend(Backend i_Backend) { State().Device = std::move(i_Backend); }
// Refers to the live record, so a later Play or ClearRequests can invalidate iterators into it.
const std::vector<HapticRequest>& HapticsService::Requests() { return State().Requests; }
void HapticsService::ClearRequests() { State().Requests.clear(); }

}  // namespace engine
