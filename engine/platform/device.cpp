/*
 * Answers questions about the machine, the clock and the build from one process-wide state, where
 * an installed override or callback wins over the real source. Dates are counted in days from year
 * 1 and scaled to 100-ns ticks; FromTicks runs the same calendar math backwards. Links pass
 * through DecideUrl, are recorded, and then go to the installed opener. The target frame rate is
 * kept both here and in the current world's Time, and reads prefer the world's value.
 */
#include "engine/platform/device.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/url_rules.h"

#include <sys/utsname.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>

namespace engine {

namespace {

// An empty OsOverride, Clock or Development means no override, so the caller falls back to the
// real source; an empty Opener makes OpenURL return false.
struct DeviceState {
  std::string OsOverride;
  std::function<LocalDateTime()> Clock;
  std::optional<bool> Development;
  Application::UrlOpener Opener;
  std::vector<std::string> Opened;
  int TargetFrameRate = -1;  // kept for when no world runs
};
DeviceState& State() {
  static DeviceState s_State;
  return s_State;
}

// Takes the first PRETTY_NAME line, drops its 12-character key and strips one pair of surrounding
// quotes; a missing file or key gives an empty string.
std::string ReadPrettyName() {
  std::ifstream file("/etc/os-release");
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      std::string value = line.substr(12);
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
      return value;
    }
  }
  return {};
}

LocalDateTime SystemNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min,         local.tm_sec,     static_cast<int>(ms < 0 ? ms + 1000 : ms)};
}

// Days from 0001-01-01 for a proleptic Gregorian date (H. Hinnant's civil-days algorithm,
// shifted from 1970 to year 1).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years start in March here, so that a leap day comes last: January and February count with the
  // year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day within the March-based year: 1 March gives (0 + 2) / 5 + 0 = 0, and 1 January gives (153 *
  // 10 + 2) / 5 + 0 = 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 306;  // 0 at 0001-01-01
}

}  // namespace

int64_t LocalDateTime::DaysSinceEpoch() const { return DaysFromCivil(Year, Month, Day); }

int64_t LocalDateTime::Ticks() const {
  int64_t seconds = DaysSinceEpoch() * 86400 + Hour * 3600 + Minute * 60 + Second;
  return seconds * 10'000'000 + static_cast<int64_t>(Millisecond) * 10'000;
}

LocalDateTime LocalDateTime::FromTicks(int64_t i_Ticks) {
  // Ticks finer than a millisecond are cut off, as the struct has no field for them: 19,999 ticks
  // become 1 ms.
  int64_t totalMs = i_Ticks / 10'000;
  int64_t days = totalMs / 86'400'000;
  int64_t msOfDay = totalMs % 86'400'000;
  // Inverse of DaysFromCivil.
  int64_t z = days + 306;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The leap days are taken out before dividing by 365. Day 0 gives doe 306, yoe 0, doy 306 and mp
  // 10, which leads back to 1 January of year 1.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2));
  return LocalDateTime{year,
                       month,
                       day,
                       static_cast<int>(msOfDay / 3'600'000),
                       static_cast<int>(msOfDay / 60'000 % 60),
                       static_cast<int>(msOfDay / 1000 % 60),
                       static_cast<int>(msOfDay % 1000)};
}

// Both readings are local wall-clock times, so a daylight-saving change between them shows up in
// the result.
double LocalDateTime::SecondsSince(const LocalDateTime& i_Earlier) const {
  return static_cast<double>(Ticks() - i_Earlier.Ticks()) / 1e7;
}

std::string Device::OperatingSystem() {
  const DeviceState& state = State();
  if (!state.OsOverride.empty()) return state.OsOverride;
  // Built on the first call that finds no override, then kept for the life of the process.
  static const std::string s_Description = [] {
    utsname info{};
    std::string description;
    if (uname(&info) == 0) description = std::string(info.sysname) + " " + info.release;
    std::string pretty = ReadPrettyName();
    if (!pretty.empty()) description += (description.empty() ? "" : " ") + pretty;
    return description.empty() ? std::string("Unknown") : description;
  }();
  return s_Description;
}

void Device::SetOperatingSystemOverride(std::string i_Description) { State().OsOverride = std::move(i_Description); }

LocalDateTime Device::LocalNow() {
  const DeviceState& state = State();
  return state.Clock ? state.Clock() : SystemNow();
}

void Device::SetClock(std::function<LocalDateTime()> i_Clock) { State().Clock = std::move(i_Clock); }

bool Application::IsDevelopmentBuild() {
  const DeviceState& state = State();
  // An explicit setting wins, false included, which a plain bool could not tell from unset.
  if (state.Development) return *state.Development;
#ifndef NDEBUG
  return true;
#else
  const char* env = std::getenv("SA_DEVELOPMENT_BUILD");
  return env && std::string_view(env) == "1";
#endif
}

void Application::SetDevelopmentBuild(bool i_Development) { State().Development = i_Development; }

bool Application::OpenURL(std::string_view i_Url) {
  UrlDecision decision = DecideUrl(i_Url);
  if (!decision.Allowed) {
    Log::Warning("OpenURL refused '{}': {}", i_Url, decision.Reason);
    return false;
  }
  DeviceState& state = State();
  // Recorded before the opener is checked, so an allowed link is listed even when nothing opens
  // it.
  state.Opened.push_back(decision.Url);
  if (!state.Opener) {
    Log::Info("OpenURL: no system handler here; not opening {}", decision.Url);
    return false;
  }
  bool opened = state.Opener(decision.Url);
  if (!opened) Log::Warning("OpenURL: the system could not open {}", decision.Url);
  return opened;
}

void Application::SetUrlOpener(UrlOpener i_Opener) { State().Opener = std::move(i_Opener); }
const std::vector<std::string>& Application::OpenedUrls() { return State().Opened; }
void Application::ClearOpenedUrls() { State().Opened.clear(); }

int Application::TargetFrameRate() {
  if (World* world = World::CurrentOrNull()) return world->GetTime().TargetFrameRate;
  return State().TargetFrameRate;
}

void Application::SetTargetFrameRate(int i_FramesPerSecond) {
  // Stored here as well as in the world, so the value can still be read when no world is current.
  State().TargetFrameRate = i_FramesPerSecond;
  if (World* world = World::CurrentOrNull()) world->GetTime().TargetFrameRate = i_FramesPerSecond;
}

}  // namespace engine
