#pragma once
// Starts the remote fetch once the service reports ready, waits at most
// FirebaseRemoteConfigTimeout seconds, and then tells the game once per run that the remote
// values are settled (true when new values came into force). An answer after that changes nothing
// in force: it is kept for the next launch, which applies it at wake.
#include "engine/core/event.h"
#include "engine/core/scheduler.h"
#include "sdk/core/firebase_remote_config.h"
#include "sdk/core/singleton.h"

#include <chrono>
#include <filesystem>

namespace ZandorSDKSlim {

class RemoteSettingsManager : public Singleton<RemoteSettingsManager> {
 public:
  using FirebaseRemoteConfigUpdatedEvent = engine::Event<bool /*i_IsUpdated*/>;

  // Values are settled; raised at most once per run.
  static inline FirebaseRemoteConfigUpdatedEvent OnFirebaseRemotConfigUpdated;

  // Longest wait in seconds (game time) for the fetch once the service is ready.
  float FirebaseRemoteConfigTimeout = 3.f;
  // Skip the fetch inside the authoring tool.
  bool IgnoreRemoteConfigInEditor = false;
  // The value records. A binding to the service is installed at wake when none is set.
  ZandorSDKSlim::FirebaseRemoteConfig FirebaseRemoteConfig;

  // Builds the service defaults and applies the reset marker.
  void OnAwakeEvent() override;
  void OnEnable() override;
  void OnDisable() override;

  // The service became ready (normally through the analytics hub's Firebase ready event).
  void OnFirebaseInitialized();
  // First call settles; later calls (a late fetch, the timeout after a result) do nothing.
  void OnFetchCompleted(bool i_IsUpdated);
  bool IsFirebaseRemoteCalled() const { return m_IsFirebaseRemoteCalled; }

  // Configuration-time actions.
  void SetProductionMode() { FirebaseRemoteConfig.FetchTimeSpanHours = 6; }
  void SetTestMode() { FirebaseRemoteConfig.FetchTimeSpanHours = 0; }
  // Maintenance: erases every stored setting.
  static void DeleteAllStoredSettings();
  // Where the remote configuration service keeps what it fetched: under the player's data.
  static void SetUserDataFolder(const std::filesystem::path& i_DataFolder);
  // Where values are fetched from: a file path or a file://, http:// or https:// URL; empty: the
  // user data folder's "remote_config.json" when there is one.
  static void SetSource(const std::string& i_Source);
  // Blocks until no fetch is on its way (its worker done and its answer queued for the main
  // thread) or i_Limit passes; true when none is. For drivers whose frames take no real time
  // (headless runs): the game-time wait above would otherwise race the worker.
  static bool WaitForFetches(std::chrono::milliseconds i_Limit);

 private:
  engine::ScopedConnection m_FirebaseReadyConnection;
  engine::DelayedCall m_Timeout;
  bool m_IsFirebaseRemoteCalled = false;
};

}  // namespace ZandorSDKSlim
