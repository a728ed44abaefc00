#pragma once
// The platform's haptics service. On a phone each pattern maps to the system's feedback
// generator; on desktop a connected game controller rumbles with a strength and length per
// pattern, and without one nothing happens. Every request is recorded (tests read it).
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

enum class eHapticType {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};

std::string_view ToString(eHapticType i_Type);

// One rumble: motor strengths in [0, 1] and a length. unit: milliseconds.
struct HapticPattern {
  float LowFrequency = 0.0f;   // the heavy motor
  float HighFrequency = 0.0f;  // the light motor
  uint32_t DurationMs = 0;
  bool IsSilent() const { return DurationMs == 0 || (LowFrequency <= 0.0f && HighFrequency <= 0.0f); }
};

struct HapticRequest {
  eHapticType Type = eHapticType::None;
  bool DefaultToRegularVibrate = false;
  bool AllowVibrationOnLegacyDevices = true;
  bool Played = false;  // a device actually rumbled
};

class HapticsService {
 public:
  // Plays one pattern on the device that can (None plays nothing but is still recorded).
  static void Play(eHapticType i_Type, bool i_DefaultToRegularVibrate = false,
                   bool i_AllowVibrationOnLegacyDevices = true);
  static HapticPattern PatternFor(eHapticType i_Type);

  // The device side: returns true when it rumbled. The window installs a game-controller
  // backend; without one every request is recorded and nothing plays.
  using Backend = std::function<bool(const HapticPattern&)>;
  static void SetBackend(Backend i_Backend);

  static const std::vector<HapticRequest>& Requests();
  static void ClearRequests();
};

}  // namespace engine
