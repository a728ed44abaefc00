#include "sdk/analytics/analytics_sources.h"

#include "sdk/core/remote_settings_manager.h"

#include "services/remote_config/firebase_app.h"

#include "engine/platform/player_prefs.h"

namespace ZandorSDKSlim::AnalyticsSources {

StorageManager& Storage() { return *StorageManager::Instance(); }

namespace {
// The scene's records when a remote-settings manager runs (its defaults may be configured);
// else the built-in ones, which read the same stored values.
const FirebaseRemoteConfig& RemoteConfig() {
  if (!RemoteSettingsManager::IsInstanceNull()) return RemoteSettingsManager::Instance()->FirebaseRemoteConfig;
  static const FirebaseRemoteConfig s_BuiltIn;
  return s_BuiltIn;
}
}  // namespace

std::string ConfigVersion() { return RemoteConfig().ConfigVersion.Value(); }
int MaxContinueAmount() { return RemoteConfig().MaxContinueAmount.Value(); }
int CurrContinueAmount() { return 0; }

std::string AppsFlyerId() { return {}; }
std::string AdjustId() { return {}; }
std::string AppMetricaId() { return {}; }
std::string AppStoreId() { return {}; }
std::vector<std::string> GameAnalyticsCustomDimensions(int) { return {}; }

engine::ScopedConnection SubscribeRemoteConfigUpdated(std::function<void(bool)> i_Handler) {
  return engine::ScopedConnection(RemoteSettingsManager::OnFirebaseRemotConfigUpdated, std::move(i_Handler));
}

void CheckFirebaseDependencies(std::function<void(bool)> i_OnComplete) {
  services::FirebaseApp::CheckAndFixDependenciesAsync(
      [callback = std::move(i_OnComplete)](services::eDependencyStatus i_Status) {
        callback(i_Status == services::eDependencyStatus::Available);
      });
}

}  // namespace ZandorSDKSlim::AnalyticsSources
