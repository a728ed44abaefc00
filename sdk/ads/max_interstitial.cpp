/*
 * Turns interstitial requests into SDK calls and the SDK's callbacks into events on the current
 * request's record. Initialize connects the callbacks; ShowInterstitial stores the record and asks
 * the SDK to show; the displayed and hidden callbacks then report to that record and mute and
 * restore the game's sound. The mute flag ties the two together, and the simulate methods run the
 * same handlers without an SDK ad.
 */
#include "sdk/ads/max_interstitial.h"

#include "sdk/ads/ads_manager_base.h"
#include "sdk/ads/audio_sources_mute.h"
#include "sdk/ads/max_ad_units.h"
#include "sdk/core/build_info.h"
#include "services/ad_network/max_sdk.h"

namespace ZandorSDKSlim {

using services::MaxAdInfo;
using services::MaxErrorInfo;
using services::MaxSdk;
using services::MaxSdkCallbacks;

void MAXInterstitial::Initialize() {
  m_Bridge.Bind();
  // Dropping the old connections first keeps a repeated Initialize from handling each callback
  // twice.
  m_SdkConnections.clear();
  m_SdkConnections.emplace_back(MaxSdkCallbacks::OnInterstitialLoadedEvent,
                                m_Bridge.ToMain<std::string, MaxAdInfo>([this](const std::string&, const MaxAdInfo&) { m_RetryAttempt = 0; }));
  // A failed load is neither reported nor retried here.
  m_SdkConnections.emplace_back(MaxSdkCallbacks::OnInterstitialLoadFailedEvent, [](std::string, MaxErrorInfo) {});
  // The first lambda reports the failure to the record; the second uses no member and starts the
  // next load with the ad unit the callback names.
  m_SdkConnections.emplace_back(
      MaxSdkCallbacks::OnInterstitialAdFailedToDisplayEvent,
      m_Bridge.ToMain<std::string, MaxErrorInfo, MaxAdInfo>(
          [this](const std::string& i_AdUnit, const MaxErrorInfo& i_Error, const MaxAdInfo&) { OnFailedToDisplay(i_AdUnit, i_Error.Code); },
          [](const std::string& i_AdUnit, const MaxErrorInfo&, const MaxAdInfo&) { MaxSdk::LoadInterstitial(i_AdUnit); }));
  m_SdkConnections.emplace_back(MaxSdkCallbacks::OnInterstitialDisplayedEvent,
                                m_Bridge.ToMain<std::string, MaxAdInfo>([this](const std::string&, const MaxAdInfo&) { OnDisplayed(); }));
  m_SdkConnections.emplace_back(
      MaxSdkCallbacks::OnInterstitialHiddenEvent,
      m_Bridge.ToMain<std::string, MaxAdInfo>([this](const std::string&, const MaxAdInfo&) { OnHidden(); },
                                              [](const std::string& i_AdUnit, const MaxAdInfo&) { MaxSdk::LoadInterstitial(i_AdUnit); }));
}

// The sound normally returns with the hidden callback, which can no longer be handled after
// destruction, so a mute still held is released here.
void MAXInterstitial::OnDestroy() {
  if (m_HasMutedAudio) UnMuteAllAudioSources();
  m_HasMutedAudio = false;
}

void MAXInterstitial::LoadInterstitial() { MaxSdk::LoadInterstitial(MAXAdUnits::Interstitial()); }

bool MAXInterstitial::IsInterstitialAvailable() { return MaxSdk::IsInterstitialReady(MAXAdUnits::Interstitial()); }

void MAXInterstitial::ShowInterstitial(std::shared_ptr<InterstitialEvents> i_Events, bool i_IsDummyAd) {
  m_InterstitialEventsDummy = std::move(i_Events);
  // A dummy ad never reaches the SDK: it reports opened and nothing else.
  if (i_IsDummyAd) {
    m_InterstitialEventsDummy->OnOpened();
    return;
  }
  const std::string adUnit = MAXAdUnits::Interstitial();
  // The editor asks the SDK to show even when no ad is ready.
  if (BuildInfo::IsEditor() || MaxSdk::IsInterstitialReady(adUnit)) {
    MaxSdk::ShowInterstitial(adUnit, MAXAdUnits::Placement(m_InterstitialEventsDummy->PlacementId, AndroidPlacementId));
    // Opened means the show was requested. Success is reported separately, when the displayed
    // callback arrives.
    m_InterstitialEventsDummy->OnOpened();
  } else {
    MaxSdk::LoadInterstitial(adUnit);
  }
}

void MAXInterstitial::OnFailedToDisplay(const std::string& i_AdUnit, int i_Code) {
  if (m_InterstitialEventsDummy) m_InterstitialEventsDummy->OnShownFailed(IAdNetworkError(i_Code, i_AdUnit));
}

void MAXInterstitial::OnDisplayed() {
  if (m_InterstitialEventsDummy) m_InterstitialEventsDummy->OnShownSuccess();
  // A repeated displayed callback must not mute again, since OnHidden unmutes just once.
  if (!m_HasMutedAudio) {
    m_HasMutedAudio = true;
    MuteAllAudioSources();
  }
}

void MAXInterstitial::OnHidden() {
  if (m_InterstitialEventsDummy) m_InterstitialEventsDummy->OnClosed();
  if (m_HasMutedAudio) {
    m_HasMutedAudio = false;
    UnMuteAllAudioSources();
  }
}

// Lets a simulation run before any real request, with its events going to the global interstitial
// listeners.
void MAXInterstitial::EnsureRecord() {
  if (m_InterstitialEventsDummy) return;
  m_InterstitialEventsDummy = std::make_shared<InterstitialEvents>();
  m_InterstitialEventsDummy->InjectCallBacks(AdsManagerBase::InterstitialEventsGlobal, true);
}

// Displayed has to come before hidden: the first mutes, the second unmutes, so the sound is back
// on at the end.
void MAXInterstitial::SimulateShownSuccessAndClose() {
  EnsureRecord();
  OnDisplayed();
  LoadInterstitial();
  OnHidden();
}

void MAXInterstitial::SimulateFailedInterstitialLoad() { EnsureRecord(); }

}  // namespace ZandorSDKSlim
