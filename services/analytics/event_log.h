#pragma once
// Where an analytics stand-in puts what it receives: one JSON object per call, appended as a line
// to the service's log file in the user data folder, and kept in memory while a test records.
//
// Every stand-in owns one EventLog. Lines look like
//   {"time":"2024-05-01T10:00:00.123Z","service":"appmetrica","call":"ReportEvent",
//    "name":"level_start","params":{"level":3}}
// with extra members per call ("valid", "value", ...).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace services {

// A parameter value as the services take them: text, 64-bit integer or double.
using ParamValue = std::variant<std::string, std::int64_t, double>;
// Parameters keep the order they were added in (the logs read in that order).
using ParamMap = nlohmann::ordered_map<std::string, ParamValue>;
using TextMap = nlohmann::ordered_map<std::string, std::string>;

nlohmann::ordered_json ToJson(const ParamValue& i_Value);
nlohmann::ordered_json ToJson(const ParamMap& i_Params);
nlohmann::ordered_json ToJson(const TextMap& i_Params);

class EventLog {
 public:
  explicit EventLog(std::string i_Service);

  const std::string& Service() const { return m_Service; }

  // Appends to i_Folder/<service>.jsonl from now on; the folder is created when missing. An
  // empty path stops writing. A file that cannot be opened is reported once with an error line
  // and the calls are still recorded in memory.
  void SetFolder(const std::filesystem::path& i_Folder);
  std::filesystem::path FilePath() const;

  // Keeps every written line in memory until StopRecording (tests).
  void StartRecording();
  void StopRecording();
  std::vector<nlohmann::ordered_json> Recorded() const;
  void ClearRecorded();

  // Adds "time" and "service" in front of i_Line's members and writes it. A line reaches the
  // file whole or not at all: a write that fails part way (a full disk) is cut back off, and
  // the line waits in memory (up to k_MaxWaitingLines) for the next write to try again. A file
  // that would pass MaxFileBytes is first renamed "<service>.jsonl.1" (replacing the older one),
  // so each service keeps at most about twice that on disk.
  void Write(const std::string& i_Call, nlohmann::ordered_json i_Line);

  static constexpr std::size_t k_DefaultMaxFileBytes = std::size_t{1} << 20;
  static constexpr std::size_t k_MaxWaitingLines = 1000;
  void SetMaxFileBytes(std::size_t i_Bytes);
  std::size_t WaitingLines() const;

 private:
  mutable std::mutex m_Mutex;
  std::string m_Service;
  std::filesystem::path m_Path;
  bool m_ReportedOpenFailure = false;
  std::size_t m_MaxFileBytes = k_DefaultMaxFileBytes;
  std::vector<std::string> m_Waiting;  // lines not yet written, oldest first
  // Appends the waiting lines; false when the file refused one (the rest keep waiting).
  bool WriteWaiting();
  bool m_Recording = false;
  std::vector<nlohmann::ordered_json> m_Recorded;
};

// The four analytics stand-ins' logs, for configuring them together.
struct AnalyticsLogs {
  // Logs go to i_DataFolder/analytics/<service>.jsonl.
  static void SetDataFolder(const std::filesystem::path& i_DataFolder);
  static void StartRecording();
  static void StopRecording();
  static void ClearRecorded();
};

}  // namespace services
