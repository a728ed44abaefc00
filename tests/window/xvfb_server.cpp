/*
 * Runs Xvfb as a child process and learns its display number through a pipe. The constructor
 * blocks until a full line arrives, the pipe ends or the time limit passes. On failure the display
 * stays empty and the error text is set.
 */
#include "tests/window/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>

namespace window_test {

namespace {
constexpr int k_StartLimitMs = 15000;  // a loaded machine starts it slowly
}

XvfbServer::XvfbServer(const std::filesystem::path& i_LogFile) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    m_Error = "no pipe for -displayfd";
    return;
  }
  ChildOptions options;
  options.Args = {"Xvfb", "-displayfd", "3", "-screen", "0", "800x1000x24", "-nolisten", "tcp", "-noreset"};
  options.StderrFile = i_LogFile;
  options.ExtraFd = fds[1];
  m_Server = std::make_unique<ChildProcess>(options);
  // While this copy of the write end stayed open, a server that died would give no end-of-file and
  // the loop would wait out the limit.
  close(fds[1]);
  if (!m_Server->Started()) {
    m_Error = "Xvfb did not start";
    close(fds[0]);
    return;
  }
  // The server writes its display number and a newline once it is ready.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(k_StartLimitMs);
  while (number.empty() || number.back() != '\n') {
    // Worked out again for each byte, so the limit bounds the whole wait.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd wait{fds[0], POLLIN, 0};
    if (left <= 0 || poll(&wait, 1, static_cast<int>(left)) <= 0) break;
    char c = 0;
    if (read(fds[0], &c, 1) != 1) break;
    number.push_back(c);
  }
  close(fds[0]);
  // The shortest good answer is a digit and a newline: "7\n" becomes ":7".
  if (number.size() < 2 || number.back() != '\n') {
    m_Error = "Xvfb reported no display number (see " + i_LogFile.string() + ")";
    return;
  }
  number.pop_back();
  m_Display = ":" + number;
}

XvfbServer::~XvfbServer() {
  if (!m_Server) return;
  m_Server->Signal(SIGTERM);
  m_Server->Wait(std::chrono::milliseconds(3000));  // then the child's own clean-up kills it
}

}  // namespace window_test
