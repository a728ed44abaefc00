/*
 * Starts programs with posix_spawnp, passes their stdout through a pipe and collects their exit
 * status. A failed start leaves m_Pid at -1, which Started reports. Wait stores the status when it
 * reaps the child, and from then on neither Signal nor the destructor uses the pid, which the
 * system may have given to another process. Run joins the parts: it reads until the output ends or
 * time runs out, waits for the exit with the time left, and leaves a child that still runs to the
 * destructor.
 */
#include "tests/window/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace window_test {

namespace {
using Clock = std::chrono::steady_clock;

// "A=b=c" gives "A"; an entry without '=' is returned whole.
std::string NameOf(const std::string& i_Entry) { return i_Entry.substr(0, i_Entry.find('=')); }

// The pointers lead into io_Strings, which must stay alive and unchanged until the spawn call
// returns. The closing null is how exec finds the end of argv and envp.
std::vector<char*> Pointers(std::vector<std::string>& io_Strings) {
  std::vector<char*> pointers;
  for (std::string& s : io_Strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}
}  // namespace

std::string FindOnPath(const std::string& i_Program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  // The last folder has no colon after it, so end is clamped to the size and start moves one past
  // it, which ends the loop. For "/a:/b" start goes 0, 3, 6.
  for (size_t start = 0; start <= folders.size();) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, end - start);
    start = end + 1;
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + i_Program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& i_Set, const std::vector<std::string>& i_Unset) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = NameOf(text);
    // Both lists filter only the inherited entries, so a name that is in i_Set and i_Unset still
    // ends up set.
    const bool replaced = std::any_of(i_Set.begin(), i_Set.end(), [&](const std::string& s) { return NameOf(s) == name; });
    const bool removed = std::find(i_Unset.begin(), i_Unset.end(), name) != i_Unset.end();
    if (!replaced && !removed) result.push_back(text);
  }
  result.insert(result.end(), i_Set.begin(), i_Set.end());
  return result;
}

ChildProcess::ChildProcess(const ChildOptions& i_Options) {
  int out[2] = {-1, -1};
  // Close-on-exec keeps the pipe's own descriptors out of the started program; the copy dup2 makes
  // as its stdout loses that flag and stays open.
  if (i_Options.ReadStdout && pipe2(out, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (i_Options.ReadStdout) posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  else posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string errors = i_Options.StderrFile.empty() ? "/dev/null" : i_Options.StderrFile.string();
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // File actions run in the order they were added. The pipe is already on stdout by now, so it
  // does not matter if its write end was itself number 3.
  if (i_Options.ExtraFd >= 0) posix_spawn_file_actions_adddup2(&actions, i_Options.ExtraFd, 3);

  std::vector<std::string> args = i_Options.Args;
  std::vector<std::string> env = i_Options.Environment.empty() ? EnvironmentWith({}, {}) : i_Options.Environment;
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) m_Pid = pid;
  posix_spawn_file_actions_destroy(&actions);
  if (i_Options.ReadStdout) {
    // While the parent held this write end, read would never report the end of the output.
    close(out[1]);
    m_Stdout = out[0];
    fcntl(m_Stdout, F_SETFL, fcntl(m_Stdout, F_GETFL) | O_NONBLOCK);
  }
}

ChildProcess::~ChildProcess() {
  // SIGKILL cannot be caught, so the blocking waitpid that follows gets its child, and no zombie
  // is left.
  if (m_Pid > 0 && !m_Status) {
    kill(m_Pid, SIGKILL);
    int status = 0;
    waitpid(m_Pid, &status, 0);
  }
  if (m_Stdout >= 0) close(m_Stdout);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds i_Limit) {
  // A child can be reaped only once, so later calls answer from the stored status. One that never
  // started gives nothing at once.
  if (m_Status || m_Pid <= 0) return m_Status;
  const auto deadline = Clock::now() + i_Limit;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(m_Pid, &status, WNOHANG);
    if (done == m_Pid) {
      // An exit with 3 gives 3, an end by SIGKILL (9) gives 137.
      m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return m_Status;
    }
    // The deadline is looked at after waitpid, so a limit of 0 still checks once.
    if (done < 0 || Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void ChildProcess::Signal(int i_Signal) {
  if (m_Pid > 0 && !m_Status) kill(m_Pid, i_Signal);
}

RunResult Run(const ChildOptions& i_Options, std::chrono::milliseconds i_Limit) {
  ChildOptions options = i_Options;
  options.ReadStdout = true;
  ChildProcess child(options);
  RunResult result;
  if (!child.Started()) return result;
  const auto deadline = Clock::now() + i_Limit;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd wait{child.StdoutFd(), POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(left)) <= 0) break;
    const ssize_t n = read(child.StdoutFd(), buffer, sizeof buffer);
    if (n > 0) result.Stdout.append(buffer, static_cast<size_t>(n));
    else if (n == 0 || errno != EAGAIN) break;  // the end of its output
  }
  // Output can end before the process does, so the exit gets what remains of the same limit. If
  // that runs out, Status stays -1 and Stdout keeps what was read.
  const auto left = std::max(std::chrono::milliseconds(0),
                             std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
  if (std::optional<int> status = child.Wait(left)) result.Status = *status;
  return result;
}

}  // namespace window_test
