/*
 * Converts between wall-clock times, marked stored values and UTC ticks. EncodeLocal goes one way,
 * taking off the zone offset and setting the local mark; Parse and then ToUtcTicks go the other
 * way, and ElapsedSeconds compares two UTC results. OffsetAtLocal supplies the offset in both
 * directions.
 */
#include "sdk/slot_machine/cooldown_time_stamp.h"

#include <charconv>
#include <ctime>
#include <limits>

namespace ZandorSDKSlim::Assets::SlotMachine {
namespace {

constexpr uint64_t k_LocalMark = uint64_t{1} << 63;
constexpr uint64_t k_UtcMark = uint64_t{1} << 62;
constexpr uint64_t k_TicksMask = k_UtcMark - 1;
// Outside these years the zone is taken as UTC: time_t and the zone database do not reach.
constexpr int k_FirstZonedYear = 1902;
constexpr int k_LastZonedYear = 9998;

bool InZonedYears(int64_t i_Ticks) {
  const int year = engine::LocalDateTime::FromTicks(i_Ticks).Year;
  return year >= k_FirstZonedYear && year <= k_LastZonedYear;
}

}  // namespace

int64_t CooldownTimeStamp::OffsetAtLocal(int64_t i_LocalTicks) {
  if (i_LocalTicks < 0 || i_LocalTicks > k_MaxTicks || !InZonedYears(i_LocalTicks)) return 0;
  const engine::LocalDateTime wall = engine::LocalDateTime::FromTicks(i_LocalTicks);
  std::tm fields{};
  fields.tm_year = wall.Year - 1900;
  fields.tm_mon = wall.Month - 1;
  fields.tm_mday = wall.Day;
  fields.tm_hour = wall.Hour;
  fields.tm_min = wall.Minute;
  fields.tm_sec = wall.Second;
  // A negative value leaves it to mktime to find out whether daylight-saving time applies.
  fields.tm_isdst = -1;
  // Copied before mktime, which may normalize its argument. The same fields are then read once as
  // local time and once as UTC: two hours ahead of UTC, 12:00 is the instant 10:00 UTC, so the
  // difference is 7200 s, or 72,000,000,000 ticks.
  std::tm asUtc = fields;
  const std::time_t instant = std::mktime(&fields);
  const std::time_t wallAsUtc = timegm(&asUtc);
  if (instant == static_cast<std::time_t>(-1) || wallAsUtc == static_cast<std::time_t>(-1)) return 0;
  return static_cast<int64_t>(wallAsUtc - instant) * k_TicksPerSecond;
}

int64_t CooldownTimeStamp::LocalToUtcTicks(const engine::LocalDateTime& i_Local) {
  const int64_t local = i_Local.Ticks();
  return local - OffsetAtLocal(local);
}

int64_t CooldownTimeStamp::EncodeLocal(const engine::LocalDateTime& i_Local) {
  int64_t utc = LocalToUtcTicks(i_Local);
  // The clamp keeps bits 62 and 63 clear, so setting the mark cannot mix with the ticks.
  if (utc < 0) utc = 0;
  if (utc > k_MaxTicks) utc = k_MaxTicks;
  return static_cast<int64_t>(static_cast<uint64_t>(utc) | k_LocalMark);
}

std::optional<int64_t> CooldownTimeStamp::Parse(std::string_view i_Text) {
  int64_t value = 0;
  const char* end = i_Text.data() + i_Text.size();
  const auto [last, error] = std::from_chars(i_Text.data(), end, value);
  // A number followed by other characters leaves last short of end and is refused, as is one that
  // overflows.
  if (error != std::errc() || last != end || i_Text.empty()) return std::nullopt;
  return value;
}

std::optional<int64_t> CooldownTimeStamp::ToUtcTicks(int64_t i_Value) {
  const auto bits = static_cast<uint64_t>(i_Value);
  const auto ticks = static_cast<int64_t>(bits & k_TicksMask);
  // The low 62 bits can hold numbers beyond the last date, so the range needs its own check.
  if (ticks > k_MaxTicks) return std::nullopt;
  const bool local = (bits & k_LocalMark) != 0;
  const bool utc = (bits & k_UtcMark) != 0;
  if (local && utc) return std::nullopt;
  if (local || utc) return ticks;
  // Unmarked: a wall-clock reading ("0", never, is the earliest one).
  return ticks - OffsetAtLocal(ticks);
}

int CooldownTimeStamp::ElapsedSeconds(int64_t i_FromUtcTicks, int64_t i_ToUtcTicks) {
  // Both lie within [-offset, k_MaxTicks + offset], so the difference cannot overflow.
  const int64_t seconds = (i_ToUtcTicks - i_FromUtcTicks) / k_TicksPerSecond;
  if (seconds > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (seconds < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(seconds);
}

}  // namespace ZandorSDKSlim::Assets::SlotMachine
