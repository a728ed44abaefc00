/*
 * Forwards each request to the manager, settings asset or service that owns the value and caches
 * no result, so a caller sees the state at the moment of the call. Continue count, remote values
 * and settings have fallbacks for an absent owner; storage has none. The last two functions work
 * by callback instead of returning a value.
 */
#include "sdk/analytics/analytics_sources.h"

#include "sdk/core/game_manager_base.h"
#include "sdk/core/game_settings.h"
#include "sdk/core/remote_settings_manager.h"

#include "services/remote_config/firebase_app.h"

#include "engine/platform/player_prefs.h"

namespace ZandorSDKSlim::AnalyticsSources {

// The storage manager must exist before this call, since the pointer is dereferenced unchecked.
StorageManager& Storage() { return *StorageManager::Instance(); }

namespace {
// The scene's records when a remote-settings manager runs (its defaults may be configured);
// else the built-in ones, which read the same stored values.
const FirebaseRemoteConfig& RemoteConfig() {
  // Chosen anew at each call, so reads move from the built-in records to the scene's once a
  // manager exists.
  if (!RemoteSettingsManager::IsInstanceNull()) return RemoteSettingsManager::Instance()->FirebaseRemoteConfig;
  static const FirebaseRemoteConfig s_BuiltIn;
  return s_BuiltIn;
}
}  // namespace

std::string ConfigVersion() { return RemoteConfig().ConfigVersion.Value(); }
int MaxContinueAmount() { return RemoteConfig().MaxContinueAmount.Value(); }
int CurrContinueAmount() {
  const GameManagerBase* gameManager = GameManagerBase::BaseInstance();
  return gameManager ? gameManager->CurrContinueAmount : 0;
}

namespace {
// The service settings asset; without one (a test, a build without content) nothing is configured.
const GameSettings* Settings() { return GameSettings::Instance(); }
}  // namespace

std::string AppsFlyerId() { return Settings() ? Settings()->General.AppsFlyerId : std::string(); }
std::string AdjustId() { return Settings() ? Settings()->General.AdjustId : std::string(); }
std::string AppMetricaId() { return Settings() ? Settings()->General.AppMetricaId : std::string(); }
// The Google Play id is returned whatever the platform.
std::string AppStoreId() { return Settings() ? Settings()->General.GooglePlayId : std::string(); }

std::vector<std::string> GameAnalyticsCustomDimensions(int i_Slot) {
  const GameSettings* settings = Settings();
  if (!settings) return {};
  switch (i_Slot) {
    case 1: return settings->Analytics.GameAnalyticsCustomDimensions01;
    case 2: return settings->Analytics.GameAnalyticsCustomDimensions02;
    case 3: return settings->Analytics.GameAnalyticsCustomDimensions03;
    // A slot such as 0 or 4 gives the same empty list as absent settings.
    default: return {};
  }
}

engine::ScopedConnection SubscribeRemoteConfigUpdated(std::function<void(bool)> i_Handler) {
  return engine::ScopedConnection(RemoteSettingsManager::OnFirebaseRemotConfigUpdated, std::move(i_Handler));
}

void CheckFirebaseDependencies(std::function<void(bool)> i_OnComplete) {
  services::FirebaseApp::CheckAndFixDependenciesAsync(
      [callback = std::move(i_OnComplete)](services::eDependencyStatus i_Status) {
        // Every status other than Available becomes false, so the handler cannot tell why the
        // check failed.
        callback(i_Status == services::eDependencyStatus::Available);
      });
}

}  // namespace ZandorSDKSlim::AnalyticsSources
