#pragma once
// The stored form of the cooldown's start: the decimal text of a signed 64-bit date value, the
// time in 100-ns ticks since 0001-01-01 00:00 UTC in the low 62 bits, bit 63 marking a time taken
// in local time (so such values read as negative numbers). "0" means never and converts to the
// earliest date. Values without a mark are local wall-clock ticks; bit 62 alone marks UTC.
//
// The clock is engine::Device::LocalNow (tests replace it with Device::SetClock); UTC is derived
// from it with the system time zone, so time is counted in real seconds even across a change of
// daylight-saving time.
#include "engine/platform/device.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZandorSDKSlim::Assets::SlotMachine {

class CooldownTimeStamp {
 public:
  static constexpr int64_t k_TicksPerSecond = 10'000'000;
  // 9999-12-31 23:59:59.9999999.
  static constexpr int64_t k_MaxTicks = 3'155'378'975'999'999'999;

  // The stored value of a local wall-clock time.
  static int64_t EncodeLocal(const engine::LocalDateTime& i_Local);
  static std::string ToText(int64_t i_Value) { return std::to_string(i_Value); }
  // The value of a stored text; nothing when it is not a whole decimal 64-bit number.
  static std::optional<int64_t> Parse(std::string_view i_Text);
  // The UTC ticks of a stored value; nothing when it is no date.
  static std::optional<int64_t> ToUtcTicks(int64_t i_Value);
  // The UTC ticks of a local wall-clock time.
  static int64_t LocalToUtcTicks(const engine::LocalDateTime& i_Local);

  // Whole seconds from i_From to i_To (both UTC ticks), truncated toward zero and saturated to
  // the int range.
  static int ElapsedSeconds(int64_t i_FromUtcTicks, int64_t i_ToUtcTicks);

  // Local time minus UTC at a wall-clock time, by the system time zone. unit: ticks.
  static int64_t OffsetAtLocal(int64_t i_LocalTicks);
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
