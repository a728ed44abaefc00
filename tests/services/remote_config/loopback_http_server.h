/*
 * Listens on a local port and serves one client from a background thread. The constructor is
 * already listening when it returns, so Url() can be used at once. The thread then waits for a
 * client, counts the request, sits out the delay, replies and ends, while the destructor stops and
 * joins it before closing the listener.
 */
#pragma once
// A one-request HTTP server on 127.0.0.1 for tests: answers the first request after a delay and
// gives up waiting for a client after a bound, so a test never hangs on it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace services::testing {

class LoopbackHttpServer {
 public:
  LoopbackHttpServer(std::string i_Body, std::chrono::milliseconds i_Delay, int i_Status = 200,
                     std::chrono::milliseconds i_WaitForClient = std::chrono::milliseconds(5000))
      : m_Body(std::move(i_Body)), m_Delay(i_Delay), m_Status(i_Status), m_WaitForClient(i_WaitForClient) {
    m_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_Listener < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the system pick a free port, so servers can exist side by side; getsockname
    // reads back which one it was.
    address.sin_port = 0;
    if (::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(m_Listener, 4) != 0)
      throw std::runtime_error("bind/listen failed");
    socklen_t length = sizeof(address);
    ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_Port = ntohs(address.sin_port);
    m_Thread = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    // Both waits in Serve watch this flag, so the join takes milliseconds even when the reply is
    // seconds away.
    m_Stop = true;
    if (m_Thread.joinable()) m_Thread.join();
    ::close(m_Listener);
  }

  std::string Url(const std::string& i_Path = "/remote_config.json") const {
    return "http://127.0.0.1:" + std::to_string(m_Port) + i_Path;
  }
  int Requests() const { return m_Requests.load(); }

 private:
  void Serve() {
    pollfd wait{m_Listener, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + m_WaitForClient;
    while (!m_Stop && std::chrono::steady_clock::now() < deadline) {
      // Accept alone could block for good. Polling for 20 ms at a time lets the loop look at the
      // stop flag and the deadline.
      if (::poll(&wait, 1, 20) <= 0) continue;
      const int client = ::accept(m_Listener, nullptr, nullptr);
      if (client < 0) continue;
      char buffer[2048];
      (void)::recv(client, buffer, sizeof(buffer), 0);
      ++m_Requests;
      // The delay runs from the request's arrival. If a stop cuts it short, the reply is still
      // sent, just early.
      const auto answerAt = std::chrono::steady_clock::now() + m_Delay;
      while (!m_Stop && std::chrono::steady_clock::now() < answerAt) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // Content-Length has to match the body for the client to know where it ends. MSG_NOSIGNAL
      // matters when the client has already timed out and closed: the send then fails rather than
      // raising SIGPIPE.
      const std::string reply = "HTTP/1.1 " + std::to_string(m_Status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
                                std::to_string(m_Body.size()) + "\r\nConnection: close\r\n\r\n" + m_Body;
      (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(client);
      return;
    }
  }

  std::string m_Body;
  std::chrono::milliseconds m_Delay;
  int m_Status;
  std::chrono::milliseconds m_WaitForClient;
  int m_Listener = -1;
  int m_Port = 0;
  std::atomic<bool> m_Stop{false};
  std::atomic<int> m_Requests{0};
  std::thread m_Thread;
};

}  // namespace services::testing
