#pragma once
// The MAX rewarded video. A rewarded video is kept loaded from start-up on; each shown video
// reports Open, Success when its reward arrives, and exactly one Close with whether the reward
// was granted:
// - the reward may arrive just before or just after the hide; Close waits a moment after the
//   hide so a reward landing then still counts for this video;
// - a reward of another showing (a late one) is dropped, never given to the video on screen;
// - a video that cannot be shown reports Fail, then Close(false), even when the SDK reports no
//   hide after the failure.
#include "sdk/ads/mediation_network.h"
#include "sdk/ads/sdk_callback_bridge.h"

#include "engine/core/component.h"
#include "engine/core/event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZandorSDKSlim {

class MAXRewardVideo : public engine::Component, public IRewardVideo {
 public:
  static constexpr const char* ClassName = "MAXRewardVideo";
  // The wait after the hide before Close, for a reward sent with the hide.
  static constexpr float k_CloseDelaySeconds = 0.05f;
  // The longest further wait for a reward sent just after the hide.
  static constexpr float k_LateRewardGraceSeconds = 0.45f;
  // The wait after a display failure before it is closed, when no hide follows.
  static constexpr float k_FailedCloseDelaySeconds = 0.1f;

  void Initialize() override;
  bool IsRewardVideoAvailable() override;
  void ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_Events, bool i_IsDummyAd) override;
  void SimulateShownSuccessAndClose() override;
  void SimulateFailedRewardVideoLoad() override;

  void OnDestroy() override;

  // The reward of the video on screen was granted.
  bool IsRVSuccess() const { return m_IsRVSuccess; }

 private:
  // One showing, from the request to its Close.
  struct Showing {
    uint64_t Serial = 0;
    int64_t ImpressionId = -1;  // learnt at display; 0 for dummy ads
    bool Open = false;          // requested and not yet closed
    bool Hidden = false;
  };

  void EnsureRecord();
  void StartShowing();
  void OnDisplayed(int64_t i_ImpressionId);
  void OnRewardReceived(int64_t i_ImpressionId);
  void OnHidden(int64_t i_ImpressionId);
  void OnFailedToDisplay(const std::string& i_AdUnit, int i_Code, int64_t i_ImpressionId);
  bool IsThisShowing(int64_t i_ImpressionId) const;
  void CheckClose(uint64_t i_Serial, bool i_IsLastChance);
  void Close(bool i_IsRVSuccess);
  void LoadNext();

  std::shared_ptr<RewardVideoEvents> m_RewardVideoEventsDummy;
  bool m_IsRVSuccess = false;
  Showing m_Showing;
  uint64_t m_NextSerial = 1;
  bool m_HasMutedAudio = false;
  SdkCallbackBridge m_Bridge;
  std::vector<engine::ScopedConnection> m_SdkConnections;
};

}  // namespace ZandorSDKSlim
