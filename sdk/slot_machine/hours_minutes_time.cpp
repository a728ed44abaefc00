/*
 * Splits a number of seconds into hours, minutes and seconds and writes the units that matter at
 * that length to a text.
 */
#include "sdk/slot_machine/hours_minutes_time.h"

#include "engine/ui/text.h"

#include <fmt/format.h>

namespace ZandorSDKSlim::Assets::SlotMachine {

std::string HoursMinutesTime::Format(int i_Seconds, bool i_UseText) {
  const int total = i_Seconds < 0 ? 0 : i_Seconds;
  const int h = total / 3600;
  const int m = total / 60 % 60;
  const int s = total % 60;
  if (h >= 1) return i_UseText ? fmt::format("{:02}h:{:02}m", h, m) : fmt::format("{:02}:{:02}", h, m);
  // From 11 minutes the seconds are dropped: 659 s gives m = 10 and s = 59, shown as "10m:59s",
  // while 660 s shows as "11m".
  if (m >= 11) return i_UseText ? fmt::format("{:02}m", m) : fmt::format("{:02}", m);
  if (m >= 1) return i_UseText ? fmt::format("{:02}m:{:02}s", m, s) : fmt::format("{:02}:{:02}", m, s);
  return i_UseText ? fmt::format("{}s", s) : fmt::format("{}", s);
}

void HoursMinutesTime::SetSeconds(int i_Seconds) {
  m_Shown = Format(i_Seconds, m_UseText);
  if (engine::Text* text = m_Text.Get()) text->SetText(m_Shown);
}

}  // namespace ZandorSDKSlim::Assets::SlotMachine
