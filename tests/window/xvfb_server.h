#pragma once
// A private X server for one test: Xvfb on the first free display number (it picks the number
// itself and reports it through -displayfd, so tests running side by side never collide), with
// a screen big enough for a phone-shaped window. Stopped when it goes out of scope.
#include "tests/window/child_process.h"

#include <memory>
#include <string>

namespace window_test {

class XvfbServer {
 public:
  // Starts the server and waits (a few seconds at most) until it takes clients.
  explicit XvfbServer(const std::filesystem::path& i_LogFile);
  ~XvfbServer();

  // ":N", or empty when the server did not come up (Error says why).
  const std::string& Display() const { return m_Display; }
  const std::string& Error() const { return m_Error; }

 private:
  std::unique_ptr<ChildProcess> m_Server;
  std::string m_Display;
  std::string m_Error;
};

}  // namespace window_test
