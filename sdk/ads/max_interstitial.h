#pragma once
// The MAX interstitial. A show request with nothing ready starts a load instead and reports
// nothing; a new load starts after every hide and every display failure.
#include "sdk/ads/mediation_network.h"
#include "sdk/ads/sdk_callback_bridge.h"

#include "engine/core/component.h"
#include "engine/core/event.h"

#include <memory>
#include <string>
#include <vector>

namespace ZandorSDKSlim {

class MAXInterstitial : public engine::Component, public IInterstitial {
 public:
  static constexpr const char* ClassName = "MAXInterstitial";

  std::string AndroidPlacementId = "interstitial_android";
  std::string IOSPlacementId = "interstitial_ios";

  void Initialize() override;
  bool IsInterstitialAvailable() override;
  void ShowInterstitial(std::shared_ptr<InterstitialEvents> i_Events, bool i_IsDummyAd) override;
  void LoadInterstitial() override;
  void SimulateShownSuccessAndClose() override;
  void SimulateFailedInterstitialLoad() override;

  void OnDestroy() override;

 private:
  void EnsureRecord();
  void OnDisplayed();
  void OnHidden();
  void OnFailedToDisplay(const std::string& i_AdUnit, int i_Code);

  std::shared_ptr<InterstitialEvents> m_InterstitialEventsDummy;
  int m_RetryAttempt = 0;
  bool m_HasMutedAudio = false;
  SdkCallbackBridge m_Bridge;
  std::vector<engine::ScopedConnection> m_SdkConnections;
};

}  // namespace ZandorSDKSlim
