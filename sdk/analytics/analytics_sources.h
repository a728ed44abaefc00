#pragma once
// Where the hub reads what it reports: the storage manager, the remote values, the game loop's
// continue count and the service settings. Kept in one place so the hub's catalogue reads as
// the list of events it is.
#include "sdk/core/storage_manager.h"

#include "engine/core/event.h"

#include <functional>
#include <string>
#include <vector>

namespace ZandorSDKSlim::AnalyticsSources {

StorageManager& Storage();

// Remote values in force.
std::string ConfigVersion();
int MaxContinueAmount();
// Continues used in the current level (the game manager's count).
int CurrContinueAmount();

// Service settings (general and analytics groups).
std::string AppsFlyerId();
std::string AdjustId();
std::string AppMetricaId();
// The application's id on its store (AppsFlyer's app id).
std::string AppStoreId();
// The allowed values of GameAnalytics custom dimension 1, 2 or 3.
std::vector<std::string> GameAnalyticsCustomDimensions(int i_Slot);

// The remote-settings manager's settled notification.
engine::ScopedConnection SubscribeRemoteConfigUpdated(std::function<void(bool)> i_Handler);
// Asks the Firebase app to check its dependencies; i_OnComplete(available) on the main thread.
void CheckFirebaseDependencies(std::function<void(bool)> i_OnComplete);

}  // namespace ZandorSDKSlim::AnalyticsSources
