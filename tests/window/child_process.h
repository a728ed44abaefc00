#pragma once
// A program the window tests start: its arguments, its environment, its stdout through a pipe
// the test reads, its stderr into a file kept for the failure message. Killed (SIGKILL) and
// reaped when it goes out of scope still running, so a failed test leaves nothing behind.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace window_test {

// The program's full path on PATH, or empty.
std::string FindOnPath(const std::string& i_Program);

// The test process's environment with i_Set ("NAME=value") in place of any same-named entries
// and i_Unset removed.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& i_Set, const std::vector<std::string>& i_Unset);

struct ChildOptions {
  std::vector<std::string> Args;  // Args[0] is the program (a path, or a name looked up on PATH)
  std::vector<std::string> Environment;  // empty: the test's own
  bool ReadStdout = false;
  std::filesystem::path StderrFile;  // empty: /dev/null
  // Handed to the child as its descriptor 3 (Xvfb's -displayfd 3), -1 for none.
  int ExtraFd = -1;
};

class ChildProcess {
 public:
  explicit ChildProcess(const ChildOptions& i_Options);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  bool Started() const { return m_Pid > 0; }
  pid_t Pid() const { return m_Pid; }
  // The read end of the child's stdout (non-blocking), -1 without ReadStdout.
  int StdoutFd() const { return m_Stdout; }

  // The exit status once the child ended within i_Limit (128 + signal when a signal ended it),
  // nothing while it still runs.
  std::optional<int> Wait(std::chrono::milliseconds i_Limit);
  void Signal(int i_Signal);

 private:
  pid_t m_Pid = -1;
  int m_Stdout = -1;
  std::optional<int> m_Status;
};

// Runs a program to its end (at most i_Limit, then it is killed): its exit status (-1 when it did
// not start or end) and its stdout.
struct RunResult {
  int Status = -1;
  std::string Stdout;
};
RunResult Run(const ChildOptions& i_Options, std::chrono::milliseconds i_Limit);

}  // namespace window_test
