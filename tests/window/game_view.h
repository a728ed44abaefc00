#pragma once
// What the game's window shows, as its --events lines told it (app/play_trace.h): the latest
// of each kind of line, the ticks and the screenshots so far.
#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace window_test {

struct WindowPoint {
  int X = 0;
  int Y = 0;
};

struct Tick {
  long long Frame = 0;
  double GameSeconds = 0.0;
  std::optional<double> FightSeconds;
  double TimeScale = 1.0;
  std::optional<std::array<double, 3>> Player;  // unit: m
  bool PointerDown = false;
  std::optional<std::array<double, 3>> PlayerForward;  // the rider's heading, unit
};

struct GameView {
  using Clock = std::chrono::steady_clock;

  int Width = 0;   // the drawable, once the first line came. unit: pixels
  int Height = 0;
  std::string State;  // the game loop's state; empty before the managers exist
  bool ApplicationPaused = false;
  std::vector<std::string> Screens;
  std::map<std::string, WindowPoint> Buttons;
  Clock::time_point ButtonsChanged{};
  std::optional<Tick> LastTick;
  int Ticks = 0;
  std::vector<Tick> History;  // every tick, oldest first
  std::vector<std::pair<std::string, bool>> Screenshots;  // path, ok
  std::vector<std::string> Lines;  // every line, for failure messages

  // Takes one line; false when it is not a JSON object with an "event".
  bool Read(const std::string& i_Line, Clock::time_point i_Now = Clock::now());

  bool ScreenOpen(const std::string& i_Canvas) const;
  std::optional<WindowPoint> Button(const std::string& i_Name) const;
  // The last i_Count lines, one a line.
  std::string Recent(size_t i_Count = 12) const;
};

}  // namespace window_test
