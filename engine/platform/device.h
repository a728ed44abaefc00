#pragma once
// Device and application facts the game reads: the operating system, the local date and time,
// the build flavour, links and the frame rate. Screen size and density live in Screen.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A local wall-clock reading.
struct LocalDateTime {
  int Year = 1;
  int Month = 1;   // 1..12
  int Day = 1;     // 1..31
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;

  // Days since 0001-01-01 of this date (proleptic Gregorian calendar).
  int64_t DaysSinceEpoch() const;
  // 100-ns ticks since 0001-01-01 00:00 of this wall-clock reading.
  int64_t Ticks() const;
  static LocalDateTime FromTicks(int64_t i_Ticks);
  // Seconds from i_Earlier to this reading (negative when this one is earlier).
  double SecondsSince(const LocalDateTime& i_Earlier) const;
  auto operator<=>(const LocalDateTime&) const = default;
};

class Device {
 public:
  // For example "Linux 6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm)".
  static std::string OperatingSystem();
  static void SetOperatingSystemOverride(std::string i_Description);  // empty restores the real one

  static LocalDateTime LocalNow();
  // Replaces the clock (tests); an empty function restores the system clock.
  static void SetClock(std::function<LocalDateTime()> i_Clock);
};

class Application {
 public:
  // True in Debug builds, with SA_DEVELOPMENT_BUILD=1 in the environment, or when set.
  static bool IsDevelopmentBuild();
  static void SetDevelopmentBuild(bool i_Development);

  // Opens an http, https or market link with the system's handler; false when refused (with a
  // log line saying why) or when nothing could open it.
  static bool OpenURL(std::string_view i_Url);
  // The system side; the window installs one. Returns whether it opened.
  using UrlOpener = std::function<bool(const std::string&)>;
  static void SetUrlOpener(UrlOpener i_Opener);
  // The links handed to the system, in order (tests).
  static const std::vector<std::string>& OpenedUrls();
  static void ClearOpenedUrls();

  // Frames per second the loop aims for; -1 as fast as the display allows (mirrors Time).
  static int TargetFrameRate();
  static void SetTargetFrameRate(int i_FramesPerSecond);
};

}  // namespace engine
