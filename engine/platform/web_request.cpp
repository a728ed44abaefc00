/*
 * Fetches a body on a worker thread and delivers the answer on the main thread. Get starts a
 * thread that runs Fetch, which picks ReadHttp or ReadFile from the address, and then posts the
 * response to the world's queue. The handle, the worker and the posted closure share one State, so
 * Abort can stop a running transfer and also silence an answer that is already queued.
 */
#include "engine/platform/web_request.h"

#include "engine/core/world.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace engine {
namespace {

struct Transfer {
  std::string Body;
  size_t MaxBytes = 0;
  bool TooLarge = false;
  const std::atomic<bool>* Cancel = nullptr;
};

// Called by libcurl for each chunk; returning fewer bytes than given makes it fail the transfer.
// The check comes before the append, so Body never exceeds MaxBytes: with a limit of 100 and 90
// held, a chunk of 20 sets TooLarge.
size_t AppendBody(char* i_Data, size_t i_Size, size_t i_Count, void* io_Transfer) {
  auto& transfer = *static_cast<Transfer*>(io_Transfer);
  const size_t bytes = i_Size * i_Count;
  if (transfer.Body.size() + bytes > transfer.MaxBytes) {
    transfer.TooLarge = true;
    return 0;  // stops the transfer
  }
  transfer.Body.append(i_Data, bytes);
  return bytes;
}

// libcurl calls this repeatedly, even while no data arrives, and a nonzero return ends the
// transfer. That is how Cancel reaches a stalled connection.
int Progress(void* i_Transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(i_Transfer)->Cancel->load() ? 1 : 0;
}

WebResponse ReadHttp(const std::string& i_Url, const WebRequestOptions& i_Options, const std::atomic<bool>& i_Cancel) {
  // Several workers may get here at once; call_once makes the others wait until the library is set
  // up.
  static std::once_flag s_Once;
  std::call_once(s_Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  WebResponse response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.Error = i_Url + ": the HTTP client could not start";
    return response;
  }
  Transfer transfer;
  transfer.MaxBytes = i_Options.MaxBytes;
  transfer.Cancel = &i_Cancel;
  // At least 1 ms, because libcurl reads a timeout of 0 as no limit: 0.0004 s rounds to 0 and
  // becomes 1.
  const long timeoutMs = std::max(1L, static_cast<long>(std::lround(i_Options.TimeoutSeconds * 1000.f)));
  curl_easy_setopt(curl, CURLOPT_URL, i_Url.c_str());
  // Only web addresses: a redirect may not lead to a file or another protocol.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  // Without this libcurl leaves progress reports off and never calls Progress.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals cannot carry timeouts on a worker thread
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  // Refuses early when the server announces a larger size; AppendBody catches bodies whose length
  // is not announced.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(i_Options.MaxBytes));
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.Status);
  curl_easy_cleanup(curl);
  // Cancel and TooLarge are tested before the general error, since both make libcurl return a
  // callback error whose text would hide the real cause.
  if (i_Cancel.load()) {
    response.Error = i_Url + ": cancelled";
  } else if (transfer.TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    response.Error = fmt::format("{}: the body is larger than {} bytes", i_Url, i_Options.MaxBytes);
  } else if (code != CURLE_OK) {
    response.Error = fmt::format("{}: {}", i_Url, curl_easy_strerror(code));
  } else if (response.Status != 200) {
    response.Error = fmt::format("{}: HTTP status {}", i_Url, response.Status);
  } else {
    response.Success = true;
    response.Body = std::move(transfer.Body);
  }
  return response;
}

WebResponse ReadFile(const std::string& i_Url, const std::string& i_Path, const WebRequestOptions& i_Options) {
  WebResponse response;
  std::error_code error;
  const auto size = std::filesystem::file_size(i_Path, error);
  if (error) {
    response.Error = fmt::format("{}: {}", i_Url, error.message());
    return response;
  }
  if (size > i_Options.MaxBytes) {
    response.Error = fmt::format("{}: the body is larger than {} bytes", i_Url, i_Options.MaxBytes);
    return response;
  }
  std::ifstream in(i_Path, std::ios::binary);
  response.Body.resize(static_cast<size_t>(size));
  // Fails when the file did not open or gave fewer bytes than its measured size. An empty file
  // reads zero bytes and succeeds with an empty body.
  if (!in.read(response.Body.data(), static_cast<std::streamsize>(size))) {
    response.Body.clear();
    response.Error = fmt::format("{}: cannot be read", i_Url);
    return response;
  }
  response.Success = true;
  response.Status = 200;
  return response;
}

}  // namespace

WebResponse WebRequest::Fetch(const std::string& i_Url, const WebRequestOptions& i_Options,
                              const std::atomic<bool>& i_Cancel) {
  if (i_Url.starts_with("http://") || i_Url.starts_with("https://")) return ReadHttp(i_Url, i_Options, i_Cancel);
  constexpr std::string_view k_FileScheme = "file://";
  if (i_Url.starts_with(k_FileScheme)) return ReadFile(i_Url, i_Url.substr(k_FileScheme.size()), i_Options);
  // An unknown scheme is an error instead of being tried as a path; text without "://" is read as
  // a plain path below.
  if (i_Url.find("://") != std::string::npos) {
    WebResponse response;
    response.Error = i_Url + ": only http, https and file addresses are fetched";
    return response;
  }
  if (i_Url.empty()) {
    WebResponse response;
    response.Error = "no address to fetch";
    return response;
  }
  return ReadFile(i_Url, i_Url, i_Options);
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string i_Url, Handler i_OnComplete, WebRequestOptions i_Options) {
  std::unique_ptr<WebRequest> request(new WebRequest());
  request->m_Url = i_Url;
  MainThreadQueue::Poster poster = World::Current().GetMainThreadQueue().GetPoster();
  // The lambda is mutable so that it can move its handler on into the posted closure.
  request->m_Worker = std::thread([state = request->m_State, url = std::move(i_Url), options = i_Options, poster,
                                   handler = std::move(i_OnComplete)]() mutable {
    WebResponse response = Fetch(url, options, state->Cancel);
    poster.Post([state, handler = std::move(handler), response = std::move(response)] {
      // On the main thread, where Abort runs too: a request dropped meanwhile stays silent.
      if (state->Cancel.load()) return;
      // Set before the handler runs, so the handler already sees IsDone as true.
      state->Done = true;
      if (handler) handler(response);
    });
  });
  return request;
}

// Sets the flags without waiting for the worker. Done becomes true although the handler has not
// run.
void WebRequest::Abort() {
  m_State->Cancel = true;
  m_State->Done = true;
}

WebRequest::~WebRequest() {
  Abort();
  // Destroying a std::thread that is still joinable ends the program, so the worker is joined;
  // Abort comes first to shorten the wait.
  if (m_Worker.joinable()) m_Worker.join();
}

}  // namespace engine
