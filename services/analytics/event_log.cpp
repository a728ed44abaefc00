/*
 * Turns analytics calls into JSON lines and appends them to one file per service. Write builds a
 * line, copies it to the in-memory recording if that is on, then queues it and tries to write the
 * whole queue, so lines that failed earlier go out first and in order. One mutex guards the path,
 * the queue and the recording. AnalyticsLogs applies folder and recording settings to the logs of
 * all four services.
 */
#include "services/analytics/event_log.h"

#include "services/analytics/app_metrica.h"
#include "services/analytics/apps_flyer.h"
#include "services/analytics/facebook.h"
#include "services/analytics/game_analytics.h"

#include "engine/core/log.h"

#include <fmt/chrono.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

namespace services {

nlohmann::ordered_json ToJson(const ParamValue& i_Value) {
  // The JSON type follows the alternative held, so a number stays a number and is not turned into
  // text.
  return std::visit([](const auto& i_V) { return nlohmann::ordered_json(i_V); }, i_Value);
}

nlohmann::ordered_json ToJson(const ParamMap& i_Params) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [key, value] : i_Params) json[key] = ToJson(value);
  return json;
}

nlohmann::ordered_json ToJson(const TextMap& i_Params) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [key, value] : i_Params) json[key] = value;
  return json;
}

EventLog::EventLog(std::string i_Service) : m_Service(std::move(i_Service)) {}

void EventLog::SetFolder(const std::filesystem::path& i_Folder) {
  std::lock_guard lock(m_Mutex);
  // A new folder gets its own error report, even if the last one had already failed.
  m_ReportedOpenFailure = false;
  if (i_Folder.empty()) {
    m_Path.clear();
    return;
  }
  std::error_code error;
  std::filesystem::create_directories(i_Folder, error);
  if (error) {
    engine::Log::Error("{} analytics log: cannot create folder {}: {}", m_Service,
                       i_Folder.string(), error.message());
  }
  // Set even if the folder could not be created: lines then queue up and are written if it appears
  // later. For the service "appsflyer" the file is appsflyer.jsonl.
  m_Path = i_Folder / (m_Service + ".jsonl");
}

std::filesystem::path EventLog::FilePath() const {
  std::lock_guard lock(m_Mutex);
  return m_Path;
}

void EventLog::StartRecording() {
  std::lock_guard lock(m_Mutex);
  m_Recording = true;
}

void EventLog::StopRecording() {
  std::lock_guard lock(m_Mutex);
  m_Recording = false;
  // Stopping also discards what was recorded, so read Recorded() first.
  m_Recorded.clear();
}

std::vector<nlohmann::ordered_json> EventLog::Recorded() const {
  std::lock_guard lock(m_Mutex);
  return m_Recorded;
}

void EventLog::ClearRecorded() {
  std::lock_guard lock(m_Mutex);
  m_Recorded.clear();
}

void EventLog::Write(const std::string& i_Call, nlohmann::ordered_json i_Line) {
  const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now());
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["time"] = fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", now);
  line["service"] = m_Service;
  line["call"] = i_Call;
  // Comes after the three fixed keys, so those lead the line; a field of the same name replaces
  // the value but keeps its place.
  for (auto& [key, value] : i_Line.items()) line[key] = std::move(value);

  std::lock_guard lock(m_Mutex);
  // Recording comes before the path test, so it works with no folder set.
  if (m_Recording) m_Recorded.push_back(line);
  if (m_Path.empty()) return;
  // A full queue drops its oldest line to make room, which bounds memory while the file cannot be
  // written.
  if (m_Waiting.size() >= k_MaxWaitingLines) m_Waiting.erase(m_Waiting.begin());
  m_Waiting.push_back(line.dump() + '\n');
  if (WriteWaiting()) {
    // Success re-arms the report: a run of failures logs one error, and a new run after a good
    // write logs another.
    m_ReportedOpenFailure = false;
  } else if (!m_ReportedOpenFailure) {
    m_ReportedOpenFailure = true;
    engine::Log::Error("{} analytics log: cannot write {} ({}); lines wait in memory and are written once it can",
                       m_Service, m_Path.string(), std::error_code(errno, std::generic_category()).message());
  }
}

void EventLog::SetMaxFileBytes(std::size_t i_Bytes) {
  std::lock_guard lock(m_Mutex);
  m_MaxFileBytes = i_Bytes;
}

std::size_t EventLog::WaitingLines() const {
  std::lock_guard lock(m_Mutex);
  return m_Waiting.size();
}

// Expects m_Mutex to be held, as Write does. Returns false if a line could not be written in full;
// that line and those after it stay queued for the next try.
bool EventLog::WriteWaiting() {
  const int fd = ::open(m_Path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat info {};
  off_t size = ::fstat(fd, &info) == 0 ? info.st_size : 0;
  std::size_t written = 0;
  bool ok = true;
  int fileFd = fd;
  for (; written < m_Waiting.size(); ++written) {
    const std::string& text = m_Waiting[written];
    // Rotates before a line that would pass the limit. With a limit of 100 and 80 bytes in the
    // file, a 20-byte line still fits, while a 21-byte line starts a new file. The size > 0 test
    // lets an oversized line into an empty file instead of rotating in vain.
    if (size > 0 && static_cast<std::size_t>(size) + text.size() > m_MaxFileBytes) {
      std::error_code error;
      std::filesystem::rename(m_Path, std::filesystem::path(m_Path.string() + ".1"), error);
      const int fresh = error ? -1 : ::open(m_Path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
      // The old descriptor is given up only once the new file is open; if the rename or the open
      // fails, writing goes on through the old one.
      if (fresh >= 0) {
        ::close(fileFd);
        fileFd = fresh;
        size = 0;
      }
    }
    std::size_t done = 0;
    // write may take only part of the text or be interrupted by a signal, so it is repeated from
    // where it stopped.
    while (done < text.size()) {
      const ssize_t n = ::write(fileFd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (done < text.size()) {
      // Saved because ftruncate may overwrite errno, which Write uses for its error message.
      const int error = errno;
      // Cut the torn line back off: the file ends with a whole line again.
      if (done > 0) [[maybe_unused]] const int cut = ::ftruncate(fileFd, size);
      errno = error;
      ok = false;
      break;
    }
    size += static_cast<off_t>(text.size());
  }
  ::close(fileFd);
  // Removes just the lines written in full, also after a failure partway, so a retry does not
  // repeat them.
  m_Waiting.erase(m_Waiting.begin(), m_Waiting.begin() + static_cast<std::ptrdiff_t>(written));
  return ok;
}

namespace {
template <class F>
void ForEachLog(F&& i_Do) {
  i_Do(FB::Log());
  i_Do(GameAnalytics::Log());
  i_Do(AppsFlyer::Log());
  i_Do(AppMetrica::Log());
}
}  // namespace

void AnalyticsLogs::SetDataFolder(const std::filesystem::path& i_DataFolder) {
  // An empty data folder is passed on as an empty path, which turns file output off, rather than
  // becoming a relative "analytics" folder.
  const std::filesystem::path folder =
      i_DataFolder.empty() ? std::filesystem::path() : i_DataFolder / "analytics";
  ForEachLog([&](EventLog& i_Log) { i_Log.SetFolder(folder); });
}

void AnalyticsLogs::StartRecording() {
  ForEachLog([](EventLog& i_Log) { i_Log.StartRecording(); });
}

void AnalyticsLogs::StopRecording() {
  ForEachLog([](EventLog& i_Log) { i_Log.StopRecording(); });
}

void AnalyticsLogs::ClearRecorded() {
  ForEachLog([](EventLog& i_Log) { i_Log.ClearRecorded(); });
}

}  // namespace services
