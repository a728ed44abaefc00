#pragma once
// The mediation network the ads manager uses: the MAX SDK behind the contract. Its three format
// adapters sit on child objects. Every SDK callback reaches game code on the main thread,
// through the MainThreadDispatcher.
#include "sdk/ads/mediation_network_base.h"
#include "sdk/ads/sdk_callback_bridge.h"

#include "engine/core/event.h"
#include "engine/core/object.h"

#include <memory>
#include <vector>

namespace ZandorSDKSlim {

class MAXBanner;
class MAXInterstitial;
class MAXRewardVideo;

class MAXMediation : public MediationNetworkBase {
 public:
  engine::Ref<ZandorSDKSlim::MAXBanner> MAXBanner;
  engine::Ref<ZandorSDKSlim::MAXInterstitial> MAXInterstitial;
  engine::Ref<ZandorSDKSlim::MAXRewardVideo> MAXRewardVideo;

  void Init(InitializedCallback i_Callback) override;
  void SetRefs() override;
  void ShowMediationDebugger() override;
  IBanner* Banner() override;
  IInterstitial* Interstitial() override;
  IRewardVideo* RewardVideo() override;

  void OnDestroy() override;

 private:
  SdkCallbackBridge m_Bridge;
  std::vector<engine::ScopedConnection> m_SdkConnections;
};

}  // namespace ZandorSDKSlim
