/*
 * Runs one rewarded video at a time as a showing, from request to close, and reports each step to
 * the request's record. ShowRewardVideo opens a showing, the displayed callback binds it to an
 * impression id, and reward, hide and failure count only when they match it. A hide does not close
 * at once: delayed checks leave time for a late reward, and Close then ends the showing with the
 * result. Delayed actions carry the showing's serial, so one left from an earlier video does
 * nothing.
 */
#include "sdk/ads/max_reward_video.h"

#include "engine/core/log.h"
#include "sdk/ads/ads_manager_base.h"
#include "sdk/ads/audio_sources_mute.h"
#include "sdk/ads/max_ad_units.h"
#include "sdk/core/build_info.h"
#include "services/ad_network/max_sdk.h"

namespace ZandorSDKSlim {

using services::MaxAdInfo;
using services::MaxErrorInfo;
using services::MaxReward;
using services::MaxSdk;
using services::MaxSdkCallbacks;

namespace {
constexpr int k_SimulatedFailureCode = 100;
void LoadOn(const std::string& i_AdUnit) { MaxSdk::LoadRewardedAd(i_AdUnit); }
}  // namespace

void MAXRewardVideo::Initialize() {
  m_Bridge.Bind();
  m_SdkConnections.clear();
  m_SdkConnections.emplace_back(MaxSdkCallbacks::OnRewardedAdLoadedEvent, [](std::string, MaxAdInfo) {});
  m_SdkConnections.emplace_back(MaxSdkCallbacks::OnRewardedAdLoadFailedEvent, [](std::string, MaxErrorInfo) {});
  m_SdkConnections.emplace_back(MaxSdkCallbacks::OnRewardedAdClickedEvent, [](std::string, MaxAdInfo) {});
  m_SdkConnections.emplace_back(
      MaxSdkCallbacks::OnRewardedAdFailedToDisplayEvent,
      m_Bridge.ToMain<std::string, MaxErrorInfo, MaxAdInfo>(
          [this](const std::string& i_AdUnit, const MaxErrorInfo& i_Error, const MaxAdInfo& i_Info) {
            OnFailedToDisplay(i_AdUnit, i_Error.Code, i_Info.ImpressionId);
          },
          [](const std::string& i_AdUnit, const MaxErrorInfo&, const MaxAdInfo&) { LoadOn(i_AdUnit); }));
  m_SdkConnections.emplace_back(MaxSdkCallbacks::OnRewardedAdDisplayedEvent,
                                m_Bridge.ToMain<std::string, MaxAdInfo>(
                                    [this](const std::string&, const MaxAdInfo& i_Info) { OnDisplayed(i_Info.ImpressionId); }));
  m_SdkConnections.emplace_back(MaxSdkCallbacks::OnRewardedAdReceivedRewardEvent,
                                m_Bridge.ToMain<std::string, MaxReward, MaxAdInfo>(
                                    [this](const std::string&, const MaxReward&, const MaxAdInfo& i_Info) {
                                      OnRewardReceived(i_Info.ImpressionId);
                                    }));
  m_SdkConnections.emplace_back(
      MaxSdkCallbacks::OnRewardedAdHiddenEvent,
      m_Bridge.ToMain<std::string, MaxAdInfo>([this](const std::string&, const MaxAdInfo& i_Info) { OnHidden(i_Info.ImpressionId); },
                                              [](const std::string& i_AdUnit, const MaxAdInfo&) { LoadOn(i_AdUnit); }));
  // Comes last so the handlers are connected before the first load can answer.
  LoadNext();
}

// Close normally restores the sound; a component destroyed during a video has to do it here.
void MAXRewardVideo::OnDestroy() {
  if (m_HasMutedAudio) UnMuteAllAudioSources();
  m_HasMutedAudio = false;
}

void MAXRewardVideo::LoadNext() { MaxSdk::LoadRewardedAd(MAXAdUnits::RewardVideo()); }

bool MAXRewardVideo::IsRewardVideoAvailable() { return MaxSdk::IsRewardedAdReady(MAXAdUnits::RewardVideo()); }

void MAXRewardVideo::StartShowing() {
  // A reward left over from an earlier video must never count for this one.
  m_IsRVSuccess = false;
  // Starts open, not hidden, and with impression -1, meaning no displayed callback has bound it
  // yet.
  m_Showing = Showing{m_NextSerial++, -1, true, false};
}

void MAXRewardVideo::ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_Events, bool i_IsDummyAd) {
  m_RewardVideoEventsDummy = std::move(i_Events);
  StartShowing();
  if (i_IsDummyAd) {
    // A dummy ad binds to impression 0 and reports opened without the SDK. The showing then stays
    // open until a simulated or real outcome ends it.
    OnDisplayed(0);
    return;
  }
  const std::string adUnit = MAXAdUnits::RewardVideo();
  if (BuildInfo::IsEditor() || MaxSdk::IsRewardedAdReady(adUnit)) {
    MaxSdk::ShowRewardedAd(adUnit, m_RewardVideoEventsDummy->PlacementId);
    return;
  }
  // Nothing to show: the requester still hears the outcome, so no button waits for good.
  const uint64_t serial = m_Showing.Serial;
  m_Bridge.Post([this, serial, adUnit] {
    // If another request started a showing before this runs, the serials differ and the newer one
    // is left alone.
    if (m_Showing.Serial != serial || !m_Showing.Open) return;
    if (m_RewardVideoEventsDummy) m_RewardVideoEventsDummy->OnFailed(IAdNetworkError(services::eMaxErrorCode::AdNotReady, adUnit));
    Close(false);
  });
}

// An unbound showing accepts any impression, because a display failure can come before any
// displayed callback. Once bound to 12, it accepts 12 and refuses 11.
bool MAXRewardVideo::IsThisShowing(int64_t i_ImpressionId) const {
  return m_Showing.Open && (m_Showing.ImpressionId < 0 || m_Showing.ImpressionId == i_ImpressionId);
}

// Only the first displayed callback of an open showing counts; it fixes the impression that later
// callbacks are matched against.
void MAXRewardVideo::OnDisplayed(int64_t i_ImpressionId) {
  if (!m_Showing.Open || m_Showing.ImpressionId >= 0) return;  // not the video asked for
  m_Showing.ImpressionId = i_ImpressionId;
  if (!m_HasMutedAudio) {
    m_HasMutedAudio = true;
    MuteAllAudioSources();
  }
  if (m_RewardVideoEventsDummy) m_RewardVideoEventsDummy->OnOpened();
}

void MAXRewardVideo::OnRewardReceived(int64_t i_ImpressionId) {
  // Stricter than the other handlers: the showing must already be bound, so a reward that arrives
  // before the displayed callback is dropped too.
  if (!IsThisShowing(i_ImpressionId) || m_Showing.ImpressionId < 0) {
    engine::Log::Warning("{}: a reward of another showing ({}) is dropped", ClassName, i_ImpressionId);
    return;
  }
  m_IsRVSuccess = true;
  if (m_RewardVideoEventsDummy) m_RewardVideoEventsDummy->OnSuccess();
  if (m_Showing.Hidden) Close(true);  // the reward came after the hide: no need to wait longer
}

// Starts the wait for the close. A repeated hide, or one after a display failure, finds Hidden set
// and adds no second check.
void MAXRewardVideo::OnHidden(int64_t i_ImpressionId) {
  if (!IsThisShowing(i_ImpressionId) || m_Showing.Hidden) return;
  m_Showing.Hidden = true;
  const uint64_t serial = m_Showing.Serial;
  m_Bridge.Post([this, serial] { CheckClose(serial, false); }, k_CloseDelaySeconds);
}

// Runs at most twice after a hide. The first check closes if the reward is in, otherwise it posts
// a last one after the grace time, which closes with whatever result there is. A reward arriving
// in between closes at once through OnRewardReceived, and the last check then finds the showing no
// longer open.
void MAXRewardVideo::CheckClose(uint64_t i_Serial, bool i_IsLastChance) {
  if (m_Showing.Serial != i_Serial || !m_Showing.Open) return;
  if (m_IsRVSuccess || i_IsLastChance) {
    Close(m_IsRVSuccess);
    return;
  }
  m_Bridge.Post([this, i_Serial] { CheckClose(i_Serial, true); }, k_LateRewardGraceSeconds);
}

// Reports the failure now and the close later. The check is posted as the last chance, so no grace
// time for a reward follows it.
void MAXRewardVideo::OnFailedToDisplay(const std::string& i_AdUnit, int i_Code, int64_t i_ImpressionId) {
  if (!IsThisShowing(i_ImpressionId)) return;
  if (m_RewardVideoEventsDummy) m_RewardVideoEventsDummy->OnFailed(IAdNetworkError(i_Code, i_AdUnit));
  if (m_HasMutedAudio) {
    m_HasMutedAudio = false;
    UnMuteAllAudioSources();
  }
  // Close follows the hide when the SDK reports one, and comes by itself when it does not.
  m_Showing.Hidden = true;
  const uint64_t serial = m_Showing.Serial;
  m_Bridge.Post([this, serial] { CheckClose(serial, true); }, k_FailedCloseDelaySeconds);
}

// The one place where a showing ends; the Open test keeps OnClosed to once per showing. The
// listener is called last, after the state is cleared and the sound restored, so a new video
// requested from inside OnClosed is not overwritten here.
void MAXRewardVideo::Close(bool i_IsRVSuccess) {
  if (!m_Showing.Open) return;
  m_Showing.Open = false;
  m_IsRVSuccess = false;
  if (m_HasMutedAudio) {
    m_HasMutedAudio = false;
    UnMuteAllAudioSources();
  }
  if (m_RewardVideoEventsDummy) m_RewardVideoEventsDummy->OnClosed(i_IsRVSuccess);
}

// Prepares a simulation: a record wired to the global events if there is none, and an open showing
// bound to an impression. Id 0 stands in when none is bound, since OnRewardReceived refuses an
// unbound showing; a real id is kept.
void MAXRewardVideo::EnsureRecord() {
  if (!m_RewardVideoEventsDummy) {
    m_RewardVideoEventsDummy = std::make_shared<RewardVideoEvents>();
    m_RewardVideoEventsDummy->InjectCallBacks(AdsManagerBase::RewardVideoEventsGlobal, true);
  }
  if (!m_Showing.Open) {
    StartShowing();
    m_Showing.ImpressionId = 0;
  }
  if (m_Showing.ImpressionId < 0) m_Showing.ImpressionId = 0;
}

// The reward goes first, so the check that follows the hide finds it and closes with success after
// k_CloseDelaySeconds.
void MAXRewardVideo::SimulateShownSuccessAndClose() {
  EnsureRecord();
  const int64_t impression = m_Showing.ImpressionId;
  OnRewardReceived(impression);
  OnHidden(impression);
  LoadNext();
}

// The failure already marks the showing hidden, so the OnHidden call changes nothing and the close
// comes from the failure's own delayed check.
void MAXRewardVideo::SimulateFailedRewardVideoLoad() {
  EnsureRecord();
  const int64_t impression = m_Showing.ImpressionId;
  OnFailedToDisplay(MAXAdUnits::RewardVideo(), k_SimulatedFailureCode, impression);
  OnHidden(impression);
  LoadNext();
}

}  // namespace ZandorSDKSlim
