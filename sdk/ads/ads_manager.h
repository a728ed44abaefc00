#pragma once
// The game's ads manager: the reusable ads manager plus one rule, the banner is requested
// once more after the first level result of the launch.
#include "sdk/ads/ads_manager_base.h"

namespace ZandorSDKSlim {

class AdsManager : public AdsManagerBase {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelResult();

  bool m_WasShowBannerCalled = false;
  engine::ScopedConnection m_LevelCompleted;
  engine::ScopedConnection m_LevelFailed;
};

}  // namespace ZandorSDKSlim
