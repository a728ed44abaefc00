#pragma once
// The command line of sawarena, parsed into plain options. Parsing never exits or prints: a bad
// command line comes back as an error message naming the flag and what it expected.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct AppOptions {
  bool Headless = false;      // no window: fixed frame time, autopilot, JSON lines on stdout
  int Levels = 1;             // how many levels the headless run plays
  std::optional<uint32_t> Seed;
  std::string ContentDir;     // empty: the shipped content folder
  std::string DataDir;        // empty: the user data folder of the platform
  std::string RemoteConfigSource;  // empty: the source GameSettings names
  std::string ScreenshotPath; // with Frames: an offscreen picture, then exit
  int Frames = 60;
  bool FramesGiven = false;
  // Window or offscreen picture size; 0 × 0 keeps the default (portrait 9:16). unit: pixels.
  int Width = 0;
  int Height = 0;
  bool Autopilot = false;     // in a window: the autopilot plays, as headless runs do
  bool Boot = false;          // with --screenshot: start through the splash and loading screen
  // Boots as a player's launch does, prints one JSON line of start-up times, exits once the start
  // screen takes taps.
  bool StartupReport = false;
  // In a window: JSON lines on stdout of what it shows (app/play_trace.h), for outside drivers.
  bool Events = false;
  bool Help = false;
};

struct ParseResult {
  AppOptions Options;
  std::string Error;  // empty when the command line is good
  bool Ok() const { return Error.empty(); }
};

ParseResult ParseOptions(const std::vector<std::string_view>& i_Args);
ParseResult ParseOptions(int i_Argc, const char* const* i_Argv);
std::string UsageText();

}  // namespace app
