#pragma once
// A request for a text body: an http(s) address through libcurl, or a file (a "file://" address
// or a plain path) read from disk, on a worker thread. The answer reaches the main thread
// through the queue of the world current when the request was sent, at a later frame.
//
//   m_Request = engine::WebRequest::Get(url, [this](const engine::WebResponse& i_Response) { ... });
//
// Dropping the handle (or Abort) stops the transfer and the handler is not called; the
// destructor waits for the worker, at most the timeout.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace engine {

struct WebResponse {
  bool Success = false;  // false on a network, protocol or file error, or a status other than 200
  long Status = 0;       // the HTTP status (200 for a file read)
  std::string Body;
  std::string Error;  // what went wrong and where, when !Success
};

struct WebRequestOptions {
  float TimeoutSeconds = 15.0f;  // connection and transfer together
  size_t MaxBytes = 8u << 20;    // a larger body fails
};

class WebRequest {
 public:
  using Handler = std::function<void(const WebResponse&)>;

  static std::unique_ptr<WebRequest> Get(std::string i_Url, Handler i_OnComplete, WebRequestOptions i_Options = {});
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Stops the transfer; the handler will not be called.
  void Abort();
  // The handler has run (or the request was aborted).
  bool IsDone() const { return m_State->Done.load(); }
  const std::string& Url() const { return m_Url; }

  // The worker's part, callable on any thread (tests).
  static WebResponse Fetch(const std::string& i_Url, const WebRequestOptions& i_Options,
                           const std::atomic<bool>& i_Cancel);

 private:
  struct State {
    std::atomic<bool> Cancel{false};
    std::atomic<bool> Done{false};
  };
  WebRequest() = default;

  std::string m_Url;
  std::shared_ptr<State> m_State = std::make_shared<State>();
  std::thread m_Worker;
};

}  // namespace engine
