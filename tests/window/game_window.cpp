/*
 * Drives the game over two channels: Pump reads the game's stdout into m_View, and xdotool runs
 * send input to its X display. m_View changes only inside Pump, so a test sees new state only
 * after a call that pumps, such as the waits, FindWindow or Quit. FindWindow must succeed before
 * the calls that aim at m_Window. Once m_Ended is set, Pump returns false at once, which lets a
 * wait on a dead game end before its limit.
 */
#include "tests/window/game_window.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

namespace window_test {

namespace {
using Clock = std::chrono::steady_clock;

constexpr auto k_PumpSlice = 50ms;  // time-based waits are looked at again this often
// A button counts as still when no new buttons line has come for this long.
constexpr auto k_ButtonStill = 400ms;
constexpr auto k_XdotoolLimit = 15s;
constexpr int k_DragSteps = 6;

// Never negative, because poll takes a negative timeout as no limit at all.
std::chrono::milliseconds Left(Clock::time_point i_Deadline) {
  return std::max(0ms, std::chrono::duration_cast<std::chrono::milliseconds>(i_Deadline - Clock::now()));
}

std::string Str(int i_Value) { return std::to_string(i_Value); }
}  // namespace

GameWindow::GameWindow(const GameLaunch& i_Launch) : m_Launch(i_Launch) {
  m_Stderr = i_Launch.LogFolder / "sawarena.stderr";
  ChildOptions options;
  options.Args = {SA_SAWARENA, "--events", "--size", i_Launch.Size, "--content", SA_CONTENT};
  options.Args.insert(options.Args.end(), i_Launch.ExtraArgs.begin(), i_Launch.ExtraArgs.end());
  // SDL_VIDEODRIVER here replaces the test process's own value, which test_environment.cpp sets to
  // offscreen by default.
  options.Environment = EnvironmentWith(
      {"DISPLAY=" + i_Launch.Display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "LP_NUM_THREADS=2",
       "XDG_DATA_HOME=" + i_Launch.DataHome.string()},
      {"WAYLAND_DISPLAY"});
  options.ReadStdout = true;
  options.StderrFile = m_Stderr;
  m_Game = std::make_unique<ChildProcess>(options);
  // A game that did not start counts as ended, so Pump never polls for it.
  m_Ended = !m_Game->Started();
}

bool GameWindow::Pump(std::chrono::milliseconds i_Limit) {
  if (m_Ended) return false;
  pollfd wait{m_Game->StdoutFd(), POLLIN, 0};
  // Silence within the limit is no end: the game counts as still running.
  if (poll(&wait, 1, static_cast<int>(i_Limit.count())) <= 0) return true;
  char buffer[8192];
  // Empties the pipe until read reports EAGAIN, which works because ChildProcess made the
  // descriptor non-blocking.
  for (;;) {
    const ssize_t n = read(m_Game->StdoutFd(), buffer, sizeof buffer);
    if (n > 0) {
      m_Partial.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
    m_Ended = true;  // the game closed its output: it has ended
    break;
  }
  const auto now = Clock::now();
  // Only whole lines are handed on: after "ab\ncd" the view gets "ab", and "cd" waits in m_Partial
  // for its rest. This also runs when the output has just ended, so the last lines are not lost.
  for (size_t end = m_Partial.find('\n'); end != std::string::npos; end = m_Partial.find('\n')) {
    m_View.Read(m_Partial.substr(0, end), now);
    m_Partial.erase(0, end + 1);
  }
  return !m_Ended;
}

bool GameWindow::WaitFor(const std::function<bool(const GameView&)>& i_Done, std::chrono::milliseconds i_Limit) {
  const auto deadline = Clock::now() + i_Limit;
  for (;;) {
    // Tested before the deadline, so a condition that already holds succeeds without reading, even
    // with a limit of 0.
    if (i_Done(m_View)) return true;
    if (Clock::now() >= deadline) return false;
    // The pump that found the end may also have brought the last lines, so the condition gets one
    // more test.
    if (!Pump(std::min<std::chrono::milliseconds>(k_PumpSlice, Left(deadline)))) return i_Done(m_View);
  }
}

std::optional<WindowPoint> GameWindow::WaitForButton(const std::string& i_Name, std::chrono::milliseconds i_Limit) {
  const bool found = WaitFor(
      [&](const GameView& i_View) {
        // This can come true by time alone, with no new line, which is why WaitFor pumps in short
        // slices.
        return i_View.Button(i_Name) && Clock::now() - i_View.ButtonsChanged >= k_ButtonStill;
      },
      i_Limit);
  return found ? m_View.Button(i_Name) : std::nullopt;
}

bool GameWindow::WaitTicks(int i_Count, std::chrono::milliseconds i_Limit) {
  // Counted from the ticks read so far, so ticks already printed but still in the pipe count
  // towards the target.
  const int target = m_View.Ticks + i_Count;
  return WaitFor([target](const GameView& i_View) { return i_View.Ticks >= target; }, i_Limit);
}

RunResult GameWindow::RunXdotool(const std::vector<std::string>& i_Args) const {
  ChildOptions options;
  options.Args = {"xdotool"};
  options.Args.insert(options.Args.end(), i_Args.begin(), i_Args.end());
  options.Environment = EnvironmentWith({"DISPLAY=" + m_Launch.Display}, {});
  options.StderrFile = m_Launch.LogFolder / "xdotool.stderr";
  // A run over the limit is killed and leaves Status at -1, so Xdotool reports it as failed.
  return Run(options, k_XdotoolLimit);
}

bool GameWindow::Xdotool(const std::vector<std::string>& i_Args) { return RunXdotool(i_Args).Status == 0; }

bool GameWindow::FindWindow(std::chrono::milliseconds i_Limit) {
  const auto deadline = Clock::now() + i_Limit;
  while (m_Window.empty()) {
    // The game is the only client of this display: its title names it.
    std::istringstream ids(RunXdotool({"search", "--onlyvisible", "--name", "^Saw Arena$"}).Stdout);
    ids >> m_Window;
    if (!m_Window.empty()) break;
    // Pumping paces the search, keeps the game from blocking on a full pipe and ends the search if
    // the game has ended.
    if (Clock::now() >= deadline || !Pump(100ms)) return false;
  }
  return true;
}

bool GameWindow::Click(WindowPoint i_At) {
  return Xdotool({"mousemove", "--window", m_Window, Str(i_At.X), Str(i_At.Y), "click", "1"});
}

bool GameWindow::Press(WindowPoint i_At) {
  // The game sees the press in a frame of its own before the finger moves, as a finger's would:
  // where it landed is where a drag is measured from.
  return Xdotool({"mousemove", "--window", m_Window, Str(i_At.X), Str(i_At.Y), "mousedown", "1"}) &&
         WaitFor([](const GameView& i_View) { return i_View.LastTick && i_View.LastTick->PointerDown; });
}

std::vector<std::string> GameWindow::MoveSteps(WindowPoint i_From, WindowPoint i_To) const {
  std::vector<std::string> args;
  for (int step = 1; step <= k_DragSteps; ++step) {
    // Multiplying before dividing makes the last step land exactly on i_To: from 100 to 220 the
    // steps are 120, 140, 160, 180, 200, 220. The five sleeps between them add 0.15 s.
    const int x = i_From.X + (i_To.X - i_From.X) * step / k_DragSteps;
    const int y = i_From.Y + (i_To.Y - i_From.Y) * step / k_DragSteps;
    if (step > 1) args.insert(args.end(), {"sleep", "0.03"});
    args.insert(args.end(), {"mousemove", "--window", m_Window, Str(x), Str(y)});
  }
  return args;
}

bool GameWindow::DragAndHold(WindowPoint i_From, WindowPoint i_To, std::chrono::milliseconds i_Hold) {
  if (!Press(i_From)) return false;
  std::vector<std::string> args = MoveSteps(i_From, i_To);
  // xdotool sleeps in seconds, so 250 ms becomes "0.250000".
  args.insert(args.end(), {"sleep", std::to_string(static_cast<double>(i_Hold.count()) / 1000.0), "mouseup", "1"});
  return Xdotool(args) &&
         WaitFor([](const GameView& i_View) { return i_View.LastTick && !i_View.LastTick->PointerDown; });
}

bool GameWindow::FocusElsewhere() {
  std::istringstream ids(RunXdotool({"search", "--maxdepth", "0", "--name", ""}).Stdout);
  std::string root;
  ids >> root;
  return !root.empty() && Xdotool({"windowfocus", root});
}

// True means xdotool accepted the request; whether the game noticed shows later in
// View().ApplicationPaused.
bool GameWindow::Focus() { return Xdotool({"windowfocus", m_Window}); }

bool GameWindow::Hide() { return Xdotool({"windowunmap", m_Window}); }

// --sync makes xdotool wait until the window is mapped. The focus is a separate step, made with
// Focus.
bool GameWindow::Show() { return Xdotool({"windowmap", "--sync", m_Window}); }

bool GameWindow::PressKey(const std::string& i_Key) { return Xdotool({"key", "--window", m_Window, i_Key}); }

std::optional<int> GameWindow::Quit(std::chrono::milliseconds i_Limit) {
  m_Game->Signal(SIGTERM);
  const auto deadline = Clock::now() + i_Limit;
  // Reading goes on while the game shuts down, so it cannot block on a full pipe and its last
  // lines still reach m_View.
  while (Pump(std::min<std::chrono::milliseconds>(k_PumpSlice, Left(deadline))) && Clock::now() < deadline) {
  }
  // The output can end a little before the process; without an exit in the time left the result is
  // empty.
  return m_Game->Wait(Left(deadline));
}

std::string GameWindow::Diagnostics() const {
  std::ifstream errors(m_Stderr);
  std::string line;
  std::vector<std::string> tail;
  while (std::getline(errors, line)) {
    tail.push_back(line);
    // Keeps just the last 15 lines; a file that cannot be opened gives none.
    if (tail.size() > 15) tail.erase(tail.begin());
  }
  std::string text = "last lines of the game:\n" + m_View.Recent() + "end of its stderr:\n";
  for (const std::string& l : tail) text += l + "\n";
  return text;
}

}  // namespace window_test
