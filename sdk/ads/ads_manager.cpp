/*
 * Requests the banner at the first level that is completed or failed without continuing, listening
 * only between OnEnable and OnDisable.
 */
#include "sdk/ads/ads_manager.h"

#include "sdk/core/game_manager_base.h"

namespace ZandorSDKSlim {

void AdsManager::OnEnable() {
  AdsManagerBase::OnEnable();
  m_LevelCompleted = engine::ScopedConnection(GameManagerBase::OnLevelCompleted, [this] { OnLevelResult(); });
  m_LevelFailed = engine::ScopedConnection(GameManagerBase::OnLevelFailedNoContinue, [this] { OnLevelResult(); });
}

void AdsManager::OnDisable() {
  AdsManagerBase::OnDisable();
  m_LevelCompleted.Disconnect();
  m_LevelFailed.Disconnect();
}

void AdsManager::OnLevelResult() {
  // The flag is not cleared on disable, so enabling again does not repeat the request.
  if (m_WasShowBannerCalled) return;
  m_WasShowBannerCalled = true;
  ShowBanner({}, k_NonePlacement);
}

}  // namespace ZandorSDKSlim
