/*
 * Settles the remote values by a race between the fetch answer and a timer, both started when the
 * service reports ready. Both end in OnFetchCompleted, and m_IsFirebaseRemoteCalled lets the first
 * one through. The same flag tells the fetch whether its answer still counts for this launch.
 * Waking must come before the ready signal, because it installs the binding that the fetch needs.
 */
#include "sdk/core/remote_settings_manager.h"

#include "engine/platform/player_prefs.h"
#include "sdk/analytics/analytics_manager_base.h"
#include "sdk/core/build_info.h"
#include "sdk/core/remote_config_binding.h"
#include "services/remote_config/remote_config.h"

#include <thread>

namespace ZandorSDKSlim {

void RemoteSettingsManager::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  // A binding assigned before waking is kept, which lets a caller supply its own.
  if (!FirebaseRemoteConfig.Binding) {
    FirebaseRemoteConfig.Binding = std::make_shared<FirebaseRemoteConfigBinding>(services::RemoteConfig::DefaultInstance());
  }
  FirebaseRemoteConfig.BuildDefaults();
  FirebaseRemoteConfig.ApplyFlushDeviceConfig();
  FirebaseRemoteConfig.ApplyKeptFromLastLaunch();
}

void RemoteSettingsManager::OnEnable() {
  Singleton::OnEnable();
  m_FirebaseReadyConnection =
      engine::ScopedConnection(AnalyticsManagerBase::OnFirebaseInitializedEvent, [this] { OnFirebaseInitialized(); });
}

void RemoteSettingsManager::OnDisable() {
  Singleton::OnDisable();
  m_FirebaseReadyConnection.Disconnect();
}

void RemoteSettingsManager::OnFirebaseInitialized() {
  FirebaseRemoteConfig.OnFirebaseInitialized();
  // Skipping the fetch does not skip the timer below, so in the editor the game is still told,
  // with false, once the timeout has passed.
  if (!(BuildInfo::IsEditor() && IgnoreRemoteConfigInEditor)) {
    // The callbacks hold a reference that reads as null once the manager is destroyed, since the
    // answer can outlive it.
    const engine::Ref<RemoteSettingsManager> self(this);
    // An answer after the launch settled (the timeout came first) changes nothing in force.
    FirebaseRemoteConfig.Fetch(
        [self] {
          RemoteSettingsManager* manager = self.Get();
          return manager && !manager->m_IsFirebaseRemoteCalled;
        },
        [self](bool i_IsUpdated) {
          if (RemoteSettingsManager* manager = self.Get()) manager->OnFetchCompleted(i_IsUpdated);
        });
  }
  // A second ready signal adds a timer but never extends the first one's wait.
  if (!m_IsFirebaseRemoteCalled) m_Timeout = Invoke(FirebaseRemoteConfigTimeout, [this] { OnFetchCompleted(false); });
}

// With the default 3 s timeout, an answer at 1 s raises its own result and cancels the timer. If
// the timer fires first, it raises false and an answer at 5 s returns at the first line.
void RemoteSettingsManager::OnFetchCompleted(bool i_IsUpdated) {
  if (m_IsFirebaseRemoteCalled) return;
  // Set before raising, so a listener that leads back here does not raise the event twice.
  m_IsFirebaseRemoteCalled = true;
  m_Timeout.Cancel();
  OnFirebaseRemotConfigUpdated.Raise(i_IsUpdated);
}

// This reaches beyond remote values: the money and selections of StorageManager live in the same
// PlayerPrefs.
void RemoteSettingsManager::DeleteAllStoredSettings() { engine::PlayerPrefs::DeleteAll(); }

void RemoteSettingsManager::SetUserDataFolder(const std::filesystem::path& i_DataFolder) {
  services::RemoteConfig::DefaultInstance().SetUserDataFolder(i_DataFolder);
}

void RemoteSettingsManager::SetSource(const std::string& i_Source) {
  services::RemoteConfig::DefaultInstance().SetSource(i_Source);
}

bool RemoteSettingsManager::WaitForFetches(std::chrono::milliseconds i_Limit) {
  const services::RemoteConfig& service = services::RemoteConfig::DefaultInstance();
  const auto deadline = std::chrono::steady_clock::now() + i_Limit;
  // The count is tested before the deadline, so a limit of zero still returns true when nothing is
  // in flight. The calling thread sleeps between checks, so no frames advance on it meanwhile.
  while (service.FetchesInFlight() > 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace ZandorSDKSlim
