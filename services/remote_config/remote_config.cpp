/*
 * Loads a JSON object of settings from a URL or a file and serves its values over built-in
 * defaults. Fetch starts a worker thread that runs ReadSource and posts the outcome to the main
 * thread, where Complete stores it in m_Fetched. Those values stay out of sight until Activate
 * copies them to m_Active, which GetValue searches before m_Defaults. Workers get copies of the
 * settings and only a weak link to the owner, so the maps are touched on the main thread alone and
 * a destroyed owner is simply skipped.
 */
#include "services/remote_config/remote_config.h"

#include "engine/content/json_parse.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>

namespace services {

namespace {

constexpr const char* k_DefaultSourceName = "remote_config.json";

// Words for error texts; signed and unsigned integers read the same, since the difference is only
// how the JSON library stores them.
std::string KindOf(const nlohmann::json& i_Value) {
  switch (i_Value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    default: return "a value";
  }
}

// The match is case-sensitive, and ReadSource takes a source that fails it for a file path.
bool IsHttp(std::string_view i_Source) {
  return i_Source.starts_with("http://") || i_Source.starts_with("https://");
}

struct Transfer {
  std::string Body;
  size_t MaxBytes = 0;
  // Tells a stop made by AppendBody apart from other write errors, since curl reports both with
  // the same code.
  bool TooLarge = false;
};

size_t AppendBody(char* i_Data, size_t i_Size, size_t i_Count, void* io_Transfer) {
  auto& transfer = *static_cast<Transfer*>(io_Transfer);
  const size_t bytes = i_Size * i_Count;
  // Checked before appending, so Body cannot exceed the limit. With MaxBytes 100 and 90 bytes
  // held, a chunk of 10 still fits and one of 11 ends the transfer.
  if (transfer.Body.size() + bytes > transfer.MaxBytes) {
    transfer.TooLarge = true;
    return 0;  // stops the transfer: the body would be refused anyway
  }
  transfer.Body.append(i_Data, bytes);
  return bytes;
}

// curl_global_init has to come before other curl use. The constructor calls this, so it has
// happened before a worker of that instance can start.
void InitCurlOnce() {
  static std::once_flag s_Once;
  std::call_once(s_Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Reads an http(s) body; false with o_Error on any failure, a status other than 200, a body
// over i_MaxBytes or a cancel. The transfer is polled in short slices so a cancel at shutdown
// ends it within one slice.
bool ReadHttp(const std::string& i_Url, float i_TimeoutSeconds, size_t i_MaxBytes, const std::atomic<bool>& i_Cancel,
              std::string& o_Body, std::string& o_Error) {
  CURL* curl = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!curl || !multi) {
    if (curl) curl_easy_cleanup(curl);
    if (multi) curl_multi_cleanup(multi);
    o_Error = i_Url + ": the HTTP client could not start";
    return false;
  }
  Transfer transfer;
  transfer.MaxBytes = i_MaxBytes;
  // At least 1 ms, because curl reads a timeout of 0 as no limit of this kind. A setting of 0.0004
  // seconds rounds to 0 and becomes 1; 2.5 seconds give 2500.
  const long timeoutMs = std::max(1L, static_cast<long>(std::lround(i_TimeoutSeconds * 1000.f)));
  curl_easy_setopt(curl, CURLOPT_URL, i_Url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals cannot carry timeouts on a worker thread
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  // Refuses early when the server announces the size; AppendBody covers bodies whose length is not
  // known beforehand.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(i_MaxBytes));
  curl_multi_add_handle(multi, curl);
  int running = 1;
  CURLcode code = CURLE_OK;
  bool cancelled = false;
  while (running > 0) {
    if (i_Cancel.load()) {
      cancelled = true;
      break;
    }
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    // Waits for network activity, but 50 ms at most, which bounds how long a cancel goes unnoticed
    // here.
    if (running > 0) curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  int queued = 0;
  // curl_multi_perform reports only on the multi handle itself; the result of the transfer arrives
  // as a message in this queue.
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg == CURLMSG_DONE) code = message->data.result;
  }
  long status = 0;
  // Must be read before the easy handle is cleaned up. After redirects it is the status of the
  // last response.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // The easy handle leaves the multi handle before either is freed, the order curl asks for.
  curl_multi_remove_handle(multi, curl);
  curl_easy_cleanup(curl);
  curl_multi_cleanup(multi);
  // Tested first: a cancelled transfer has posted no result, so code still says CURLE_OK.
  if (cancelled) {
    o_Error = i_Url + ": cancelled";
    return false;
  }
  // Comes before the general error check, which would otherwise report a stop by AppendBody as a
  // mere write error.
  if (transfer.TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    o_Error = fmt::format("{}: the body is larger than {} bytes", i_Url, i_MaxBytes);
    return false;
  }
  if (code != CURLE_OK) {
    o_Error = fmt::format("{}: {}", i_Url, curl_easy_strerror(code));
    return false;
  }
  if (status != 200) {
    o_Error = fmt::format("{}: HTTP status {}", i_Url, status);
    return false;
  }
  o_Body = std::move(transfer.Body);
  return true;
}

}  // namespace

// ---- ConfigValue ----------------------------------------------------------------------------

std::optional<bool> ConfigValue::AsBool() const {
  if (Json.is_boolean()) return Json.get<bool>();
  return std::nullopt;
}

std::optional<int64_t> ConfigValue::AsLong() const {
  // Unsigned has to be asked first, because is_number_integer is true for unsigned values as well.
  // A value such as 9223372036854775808 is one above the int64_t maximum and gives nullopt instead
  // of wrapping to a negative number.
  if (Json.is_number_unsigned()) {
    const auto value = Json.get<uint64_t>();
    if (std::in_range<int64_t>(value)) return static_cast<int64_t>(value);
    return std::nullopt;
  }
  if (Json.is_number_integer()) return Json.get<int64_t>();
  if (Json.is_number_float()) {
    const double value = Json.get<double>();
    // Takes whole numbers only: 3.0 gives 3, 3.5 gives nothing. The bound lies below 2^63, about
    // 9.22e18, so the cast cannot overflow; NaN and infinity fail the tests too.
    if (std::trunc(value) == value && std::abs(value) < 9.0e18) return static_cast<int64_t>(value);
  }
  return std::nullopt;
}

std::optional<double> ConfigValue::AsDouble() const {
  // Integers are accepted and converted; beyond 2^53 they may be rounded.
  if (Json.is_number()) return Json.get<double>();
  return std::nullopt;
}

std::optional<std::string> ConfigValue::AsString() const {
  if (Json.is_string()) return Json.get<std::string>();
  return std::nullopt;
}

std::string ConfigValue::Describe() const {
  // A received value may be large: quote a short form, never the whole of it.
  std::string text = engine::DescribeJson(Json, 40);
  // Checks the length again, so a text that still exceeds 40 is replaced by its kind, such as "an
  // object".
  if (text.size() > 40) text = KindOf(Json);
  return text;
}

// ---- RemoteConfig ---------------------------------------------------------------------------

RemoteConfig::RemoteConfig() : m_Self(std::make_shared<RemoteConfig*>(this)) { InitCurlOnce(); }

// Resetting m_Self first makes results already posted find no owner. The cancel flag then ends
// HTTP transfers early, while a file read runs to its end. The joins are needed because destroying
// a joinable std::thread terminates the program.
RemoteConfig::~RemoteConfig() {
  m_Self.reset();
  m_Cancel->store(true);
  for (Worker& worker : m_Workers)
    if (worker.Thread.joinable()) worker.Thread.join();
}

RemoteConfig& RemoteConfig::DefaultInstance() {
  static RemoteConfig s_Instance;
  return s_Instance;
}

void RemoteConfig::SetSource(std::string i_Source) { m_Source = std::move(i_Source); }
void RemoteConfig::SetUserDataFolder(std::filesystem::path i_Folder) {
  // Another data folder is another player's install: the last fetch (and its cache age) was not
  // made for it.
  if (i_Folder != m_UserDataFolder) {
    m_LastSuccessfulFetch.reset();
    m_Fetched.clear();
    m_Active.clear();
    // Cleared with the maps; otherwise the next Activate would return true for an empty set of
    // values.
    m_HasUnactivatedFetch = false;
  }
  m_UserDataFolder = std::move(i_Folder);
}

// An explicit source wins over the default file in the data folder. Without either the result is
// empty, which ReadSource treats as a success with no values, so activating it leaves only the
// defaults.
std::string RemoteConfig::ResolvedSource() const {
  if (!m_Source.empty()) return m_Source;
  if (m_UserDataFolder.empty()) return {};
  std::error_code error;
  const std::filesystem::path path = m_UserDataFolder / k_DefaultSourceName;
  // The overload with an error code returns false for a missing or unreadable path instead of
  // throwing.
  return std::filesystem::is_regular_file(path, error) ? path.string() : std::string();
}

void RemoteConfig::SetDefaults(std::map<std::string, nlohmann::json> i_Defaults) {
  m_Defaults = std::move(i_Defaults);
}

// Runs on the worker thread and works only on its arguments, not on members.
RemoteConfig::Outcome RemoteConfig::ReadSource(const std::string& i_Source, float i_TimeoutSeconds, size_t i_MaxBytes,
                                               const std::atomic<bool>& i_Cancel) {
  Outcome outcome;
  if (i_Source.empty()) {
    outcome.Success = true;  // nothing configured: no remote values
    return outcome;
  }
  std::string body;
  if (IsHttp(i_Source)) {
    if (!ReadHttp(i_Source, i_TimeoutSeconds, i_MaxBytes, i_Cancel, body, outcome.Error)) return outcome;
    outcome.Success = ParseBody(body, i_Source, i_MaxBytes, outcome.Values, outcome.Error);
    return outcome;
  }
  try {
    const nlohmann::json json = engine::ParseJsonFile(i_Source.starts_with("file://") ? i_Source.substr(7) : i_Source,
                                                      engine::JsonLimits{i_MaxBytes, k_MaxDepth});
    outcome.Success = TakeValues(json, i_Source, outcome.Values, outcome.Error);
  } catch (const engine::ContentError& e) {
    outcome.Error = e.what();
  }
  return outcome;
}

bool RemoteConfig::ParseBody(std::string_view i_Body, const std::string& i_Source, size_t i_MaxBytes,
                             std::map<std::string, nlohmann::json>& o_Values, std::string& o_Error) {
  try {
    return TakeValues(engine::ParseJson(i_Body, i_Source, engine::JsonLimits{i_MaxBytes, k_MaxDepth}), i_Source,
                      o_Values, o_Error);
  } catch (const engine::ContentError& e) {
    o_Error = e.what();
    return false;
  }
}

bool RemoteConfig::TakeValues(const nlohmann::json& i_Json, const std::string& i_Source,
                              std::map<std::string, nlohmann::json>& o_Values, std::string& o_Error) {
  if (!i_Json.is_object()) {
    // Only the top level must be an object; the values below it may be of any kind and are judged
    // when read through ConfigValue.
    o_Error = fmt::format("{}: expected a JSON object of key → value, got {}", i_Source, KindOf(i_Json));
    return false;
  }
  for (const auto& [key, value] : i_Json.items()) o_Values[key] = value;
  return true;
}

void RemoteConfig::Fetch(uint64_t i_CacheAgeSeconds, FetchHandler i_OnComplete) {
  // Joins finished workers first, so the list does not grow with each fetch.
  ReapFinished();
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) {
    engine::Log::Error("RemoteConfig.Fetch: no world runs, so no result could reach the main thread");
    // The only path on which the handler runs inside Fetch itself, as there is no queue to defer
    // it to.
    if (i_OnComplete) i_OnComplete(FetchResult{false, false, "no main thread to deliver the result"});
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  // An age of 0 skips the cache. With 3600, a success ten minutes ago answers the call without a
  // transfer. Failures do not update the time, so they are retried at once, and the steady clock
  // ignores changes to the system time.
  if (i_CacheAgeSeconds > 0 && m_LastSuccessfulFetch &&
      now - *m_LastSuccessfulFetch < std::chrono::seconds(i_CacheAgeSeconds)) {
    // Queued so that the handler runs after Fetch has returned, as with a real fetch. The maps are
    // left alone: fetched values not yet activated still wait for Activate.
    world->GetMainThreadQueue().Enqueue([self = std::weak_ptr(m_Self), handler = std::move(i_OnComplete)] {
      if (self.expired()) return;
      if (handler) handler(FetchResult{true, true, {}});
    });
    return;
  }
  const engine::MainThreadQueue::Poster poster = world->GetMainThreadQueue().GetPoster();
  auto done = std::make_shared<std::atomic<bool>>(false);
  // Source, timeout and size limit are copied here on the calling thread, so later setter calls do
  // not affect a running fetch. The cancel flag is shared, which keeps it alive for the worker.
  std::thread thread([poster, done, source = ResolvedSource(), timeout = m_FetchTimeoutSeconds,
                      maxBytes = m_MaxBodyBytes, cancel = m_Cancel, self = std::weak_ptr(m_Self),
                      handler = std::move(i_OnComplete)]() mutable {
    Outcome outcome = ReadSource(source, timeout, maxBytes, *cancel);
    poster.Post([self, handler = std::move(handler), outcome = std::move(outcome)]() mutable {
      // Runs on the main thread, where the owner is destroyed too: no race on the check.
      if (const std::shared_ptr<RemoteConfig*> owner = self.lock()) (*owner)->Complete(std::move(outcome), handler);
    });
    // Set last, after the post, so joining a worker marked done waits for hardly anything.
    done->store(true);
  });
  m_Workers.push_back(Worker{std::move(thread), std::move(done)});
}

void RemoteConfig::Complete(Outcome i_Outcome, const FetchHandler& i_OnComplete) {
  // The worker behind this very result may not have set its flag yet; it is then collected by a
  // later call.
  ReapFinished();
  FetchResult result;
  result.Success = i_Outcome.Success;
  result.Error = std::move(i_Outcome.Error);
  if (result.Success) {
    // Replaces the whole map, so a key dropped from the source disappears at the next Activate. A
    // failed fetch leaves the earlier values and the cache time as they were.
    m_Fetched = std::move(i_Outcome.Values);
    m_HasUnactivatedFetch = true;
    m_LastSuccessfulFetch = std::chrono::steady_clock::now();
  } else {
    engine::Log::Warning("RemoteConfig.Fetch: {}", result.Error);
  }
  // Called last, so the handler can call Activate at once and get the new values.
  if (i_OnComplete) i_OnComplete(result);
}

// Returns true once per stored fetch, even when the values are unchanged; two fetches without an
// Activate between them count as one.
bool RemoteConfig::Activate() {
  if (!m_HasUnactivatedFetch) return false;
  m_HasUnactivatedFetch = false;
  m_Active = m_Fetched;
  return true;
}

ConfigValue RemoteConfig::GetValue(std::string_view i_Key) const {
  const std::string key(i_Key);
  // A remote key wins even when its value is null or of an unexpected kind; the default is not
  // consulted then.
  if (auto it = m_Active.find(key); it != m_Active.end()) return {it->second, eValueSource::Remote};
  if (auto it = m_Defaults.find(key); it != m_Defaults.end()) return {it->second, eValueSource::Default};
  return {};
}

// Lists each key once: the active ones first, then the defaults they do not override.
std::vector<std::string> RemoteConfig::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : m_Active) keys.push_back(key);
  for (const auto& [key, value] : m_Defaults)
    if (!m_Active.contains(key)) keys.push_back(key);
  return keys;
}

// Counts workers that have not posted their answer yet. Zero does not mean that the handlers have
// run, as answers may still wait in the queue.
size_t RemoteConfig::FetchesInFlight() const {
  size_t count = 0;
  for (const Worker& worker : m_Workers)
    if (!worker.Done->load()) ++count;
  return count;
}

void RemoteConfig::ReapFinished() {
  std::erase_if(m_Workers, [](Worker& worker) {
    if (!worker.Done->load()) return false;
    // Must come before the entry is erased, since destroying a joinable thread ends the program.
    if (worker.Thread.joinable()) worker.Thread.join();
    return true;
  });
}

}  // namespace services
