#pragma once
// Local stand-in for the remote-configuration service: in-app defaults, a fetch from a configured
// source on a worker thread, activation, and typed reads of the values in force.
//
//   services::RemoteConfig& config = services::RemoteConfig::DefaultInstance();
//   config.SetDefaults({{"MaxContinueAmount", 1}});
//   config.Fetch(6 * 3600, [&](const services::FetchResult& r) {   // on the main thread
//     if (r.Success && config.Activate()) { ... config.GetValue("MaxContinueAmount").AsLong() ... }
//   });
//
// The source is a JSON object of key → value: a file path (or file:// URL) or an http(s) URL read
// through libcurl. A body over MaxBodyBytes (1 MB), nested deeper than 64 or not valid JSON is a
// failed fetch naming the source: the values in force stay, and one warning is logged. Without a configured source, "remote_config.json" in the user data folder is
// used when it exists; with neither, a fetch succeeds with no values.
//
// Calls are made on the main thread; the worker only reads and parses the source, and its result
// is handed to the main-thread queue of the world current when Fetch was called.
#include "engine/core/main_thread_queue.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace services {

// Where a value in force came from.
enum class eValueSource { Static, Default, Remote };

// One value as the source gave it. The typed reads refuse a value of another JSON kind.
struct ConfigValue {
  nlohmann::json Json;  // null for a key nobody knows
  eValueSource Source = eValueSource::Static;

  std::optional<bool> AsBool() const;
  std::optional<int64_t> AsLong() const;  // an integer, or a number with no fraction
  std::optional<double> AsDouble() const;
  std::optional<std::string> AsString() const;
  // "a boolean", "an integer"...: for messages about a value of the wrong kind.
  std::string Describe() const;
};

struct FetchResult {
  bool Success = false;
  bool Throttled = false;  // served from the last fetch, which is younger than the cache age
  std::string Error;       // what went wrong and where, when !Success
};

class RemoteConfig {
 public:
  using FetchHandler = std::function<void(const FetchResult&)>;

  RemoteConfig();
  // Cancels fetches in flight and waits for their workers (an HTTP transfer stops within about
  // 50 ms); their results are dropped.
  ~RemoteConfig();
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  // The instance the game's binding uses.
  static RemoteConfig& DefaultInstance();

  // A file path, a file:// URL or an http(s):// URL; empty: the default source.
  void SetSource(std::string i_Source);
  const std::string& Source() const { return m_Source; }
  // Where the default source "remote_config.json" is looked for. Another folder forgets the
  // values fetched for the one before.
  void SetUserDataFolder(std::filesystem::path i_Folder);
  // Longest wait for the source in seconds (connection and transfer together).
  void SetFetchTimeout(float i_Seconds) { m_FetchTimeoutSeconds = i_Seconds; }
  float FetchTimeout() const { return m_FetchTimeoutSeconds; }
  // The largest body a fetch accepts.
  void SetMaxBodyBytes(size_t i_Bytes) { m_MaxBodyBytes = i_Bytes; }
  static constexpr size_t k_DefaultMaxBodyBytes = size_t{1} << 20;
  static constexpr int k_MaxDepth = 64;
  // The source that a fetch now would read; empty when there is none.
  std::string ResolvedSource() const;

  // In-app defaults: what GetValue yields for a key the active remote values lack.
  void SetDefaults(std::map<std::string, nlohmann::json> i_Defaults);
  const std::map<std::string, nlohmann::json>& Defaults() const { return m_Defaults; }

  // Reads the source on a worker thread unless the last successful fetch is younger than
  // i_CacheAgeSeconds (0: always read). i_OnComplete runs on the main thread at a later frame.
  void Fetch(uint64_t i_CacheAgeSeconds, FetchHandler i_OnComplete);
  // Makes the fetched values the ones in force. True when fetched values not yet in force were
  // taken; false when there was nothing new.
  bool Activate();
  // What the last successful fetch brought, in force or not (a fetch activated later, or never).
  const std::map<std::string, nlohmann::json>& FetchedValues() const { return m_Fetched; }

  ConfigValue GetValue(std::string_view i_Key) const;
  // Reads a body as a fetch does (limits included) into key → value; false with o_Error naming
  // i_Source when it is refused.
  static bool ParseBody(std::string_view i_Body, const std::string& i_Source, size_t i_MaxBytes,
                        std::map<std::string, nlohmann::json>& o_Values, std::string& o_Error);
  // Keys of the values in force (remote and defaults).
  std::vector<std::string> Keys() const;
  size_t FetchesInFlight() const;

 private:
  struct Outcome {
    bool Success = false;
    std::string Error;
    std::map<std::string, nlohmann::json> Values;
  };
  static Outcome ReadSource(const std::string& i_Source, float i_TimeoutSeconds, size_t i_MaxBytes,
                            const std::atomic<bool>& i_Cancel);
  static bool TakeValues(const nlohmann::json& i_Json, const std::string& i_Source,
                         std::map<std::string, nlohmann::json>& o_Values, std::string& o_Error);
  void Complete(Outcome i_Outcome, const FetchHandler& i_OnComplete);
  void ReapFinished();

  struct Worker {
    std::thread Thread;
    std::shared_ptr<std::atomic<bool>> Done;
  };

  std::string m_Source;
  std::filesystem::path m_UserDataFolder;
  float m_FetchTimeoutSeconds = 10.f;
  size_t m_MaxBodyBytes = k_DefaultMaxBodyBytes;
  // Set at destruction: workers stop their transfers.
  std::shared_ptr<std::atomic<bool>> m_Cancel = std::make_shared<std::atomic<bool>>(false);
  std::map<std::string, nlohmann::json> m_Defaults;
  std::map<std::string, nlohmann::json> m_Active;
  std::map<std::string, nlohmann::json> m_Fetched;
  bool m_HasUnactivatedFetch = false;
  std::optional<std::chrono::steady_clock::time_point> m_LastSuccessfulFetch;
  std::vector<Worker> m_Workers;
  // Lets results posted by a worker find out that this object is gone.
  std::shared_ptr<RemoteConfig*> m_Self;
};

}  // namespace services
