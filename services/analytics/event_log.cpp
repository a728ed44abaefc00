#include "services/analytics/event_log.h"

#include "services/analytics/app_metrica.h"
#include "services/analytics/apps_flyer.h"
#include "services/analytics/facebook.h"
#include "services/analytics/game_analytics.h"

#include "engine/core/log.h"

#include <fmt/chrono.h>

#include <chrono>
#include <fstream>
#include <system_error>

namespace services {

nlohmann::ordered_json ToJson(const ParamValue& i_Value) {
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
  for (auto& [key, value] : i_Line.items()) line[key] = std::move(value);

  std::lock_guard lock(m_Mutex);
  if (m_Recording) m_Recorded.push_back(line);
  if (m_Path.empty()) return;
  std::ofstream file(m_Path, std::ios::app);
  if (file) file << line.dump() << '\n';
  if (!file && !m_ReportedOpenFailure) {
    m_ReportedOpenFailure = true;
    engine::Log::Error("{} analytics log: cannot write {}", m_Service, m_Path.string());
  }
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
