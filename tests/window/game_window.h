#pragma once
// The game in a real X11 window, driven as a player drives it: `sawarena --events` started on a
// test's private display and data folder, found with xdotool, clicked, dragged, sent away and
// brought back. Every wait polls the game's lines with a time limit, so a loaded machine makes
// a test slower, never wrong.
#include "tests/window/child_process.h"
#include "tests/window/game_view.h"

#include <functional>
#include <memory>

namespace window_test {

using namespace std::chrono_literals;

struct GameLaunch {
  std::string Display;
  std::filesystem::path DataHome;   // XDG_DATA_HOME of the game
  std::filesystem::path LogFolder;  // the game's stderr goes here
  std::string Size = "288x512";     // small: the software renderer keeps up
  std::vector<std::string> ExtraArgs;
};

class GameWindow {
 public:
  explicit GameWindow(const GameLaunch& i_Launch);

  const GameView& View() const { return m_View; }
  // Reads the game's lines until i_Done holds (true) or i_Limit passes or the game ends (false).
  bool WaitFor(const std::function<bool(const GameView&)>& i_Done, std::chrono::milliseconds i_Limit = 30s);
  // Until the button is listed and has stood still a moment (screens slide in).
  std::optional<WindowPoint> WaitForButton(const std::string& i_Name, std::chrono::milliseconds i_Limit = 30s);
  // Until i_Count more ticks came.
  bool WaitTicks(int i_Count, std::chrono::milliseconds i_Limit = 30s);

  // The game's window on the display, looked for until it shows (false: it never did).
  bool FindWindow(std::chrono::milliseconds i_Limit = 30s);
  const std::string& WindowId() const { return m_Window; }

  // Pointer actions, in window pixels.
  bool Click(WindowPoint i_At);
  // Presses at i_From and, once the game has seen the press (where a finger lands is where its
  // drag is measured from), moves to i_To in a few steps, holds i_Hold of real time and lets go,
  // all in one xdotool run, so however slowly the test runs the hold lasts no longer. Returns
  // once the game has seen the finger lift.
  bool DragAndHold(WindowPoint i_From, WindowPoint i_To, std::chrono::milliseconds i_Hold);
  // Keyboard focus to the root window, as when another application takes it.
  bool FocusElsewhere();
  bool Focus();
  // Unmapped, as a minimised window is, and shown again.
  bool Hide();
  bool Show();
  bool PressKey(const std::string& i_Key);
  // Runs xdotool on the game's display; true when it succeeded.
  bool Xdotool(const std::vector<std::string>& i_Args);

  // Asks the game to quit (SIGTERM, as a session ending does) and waits: its exit status.
  std::optional<int> Quit(std::chrono::milliseconds i_Limit = 20s);
  // The recent lines and the end of the game's stderr, for a failure message.
  std::string Diagnostics() const;

 private:
  // Takes what the game printed within i_Limit; false once its output ended.
  bool Pump(std::chrono::milliseconds i_Limit);
  RunResult RunXdotool(const std::vector<std::string>& i_Args) const;
  bool Press(WindowPoint i_At);
  std::vector<std::string> MoveSteps(WindowPoint i_From, WindowPoint i_To) const;

  GameLaunch m_Launch;
  std::filesystem::path m_Stderr;
  std::unique_ptr<ChildProcess> m_Game;
  std::string m_Partial;
  bool m_Ended = false;
  std::string m_Window;
  GameView m_View;
};

}  // namespace window_test
