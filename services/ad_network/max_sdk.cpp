/*
 * Forwards each static SDK call to the network that is current at that moment and keeps no state
 * of its own. Calls that return nothing go through one helper, which skips them when no network is
 * current. The three queries look the network up themselves, because they must still give an
 * answer then, and that answer is false. Outcomes of loads and shows do not come back through
 * these calls; max_sdk_callbacks.h declares the events for them.
 */
#include "services/ad_network/max_sdk.h"

#include "services/ad_network/ad_network.h"

namespace services {

namespace {
// Asks for the current network on every call instead of keeping a pointer, so a change of network
// between two calls is noticed at the next one. i_Call runs before this returns, which is why the
// callers' lambdas can capture their arguments by reference.
template <class F>
void WithNetwork(F&& i_Call) {
  if (AdNetwork* network = AdNetwork::Current()) i_Call(*network);
}
}  // namespace

void MaxSdk::SetSdkKey(const std::string& i_SdkKey) {
  WithNetwork([&](AdNetwork& n) { n.SetSdkKey(i_SdkKey); });
}
void MaxSdk::InitializeSdk() {
  WithNetwork([](AdNetwork& n) { n.InitializeSdk(); });
}
bool MaxSdk::IsInitialized() {
  AdNetwork* network = AdNetwork::Current();
  // The null test short-circuits, so the network is asked only when there is one.
  return network && network->IsInitialized();
}
void MaxSdk::ShowMediationDebugger() {
  WithNetwork([](AdNetwork& n) { n.ShowMediationDebugger(); });
}

// The local network draws its banner at the bottom centre whatever the position asked.
void MaxSdk::CreateBanner(const std::string& i_AdUnitIdentifier, BannerPosition) {
  WithNetwork([&](AdNetwork& n) { n.CreateBanner(i_AdUnitIdentifier); });
}
void MaxSdk::SetBannerBackgroundColor(const std::string& i_AdUnitIdentifier, const glm::vec4& i_Color) {
  WithNetwork([&](AdNetwork& n) { n.SetBannerBackgroundColor(i_AdUnitIdentifier, i_Color); });
}
void MaxSdk::SetBannerPlacement(const std::string& i_AdUnitIdentifier, const std::string& i_Placement) {
  WithNetwork([&](AdNetwork& n) { n.SetBannerPlacement(i_AdUnitIdentifier, i_Placement); });
}
void MaxSdk::ShowBanner(const std::string& i_AdUnitIdentifier) {
  WithNetwork([&](AdNetwork& n) { n.ShowBanner(i_AdUnitIdentifier); });
}
void MaxSdk::HideBanner(const std::string& i_AdUnitIdentifier) {
  WithNetwork([&](AdNetwork& n) { n.HideBanner(i_AdUnitIdentifier); });
}
void MaxSdk::DestroyBanner(const std::string& i_AdUnitIdentifier) {
  WithNetwork([&](AdNetwork& n) { n.DestroyBanner(i_AdUnitIdentifier); });
}

void MaxSdk::LoadInterstitial(const std::string& i_AdUnitIdentifier) {
  WithNetwork([&](AdNetwork& n) { n.LoadInterstitial(i_AdUnitIdentifier); });
}
bool MaxSdk::IsInterstitialReady(const std::string& i_AdUnitIdentifier) {
  AdNetwork* network = AdNetwork::Current();
  return network && network->IsInterstitialReady(i_AdUnitIdentifier);
}
// The unnamed last argument, the custom data, is dropped here; only the ad unit and the placement
// go on to the network.
void MaxSdk::ShowInterstitial(const std::string& i_AdUnitIdentifier, const std::string& i_Placement, const std::string&) {
  WithNetwork([&](AdNetwork& n) { n.ShowInterstitial(i_AdUnitIdentifier, i_Placement); });
}

void MaxSdk::LoadRewardedAd(const std::string& i_AdUnitIdentifier) {
  WithNetwork([&](AdNetwork& n) { n.LoadRewardedAd(i_AdUnitIdentifier); });
}
bool MaxSdk::IsRewardedAdReady(const std::string& i_AdUnitIdentifier) {
  AdNetwork* network = AdNetwork::Current();
  return network && network->IsRewardedAdReady(i_AdUnitIdentifier);
}
void MaxSdk::ShowRewardedAd(const std::string& i_AdUnitIdentifier, const std::string& i_Placement, const std::string&) {
  WithNetwork([&](AdNetwork& n) { n.ShowRewardedAd(i_AdUnitIdentifier, i_Placement); });
}

}  // namespace services
