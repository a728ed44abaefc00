/*
 * Fills the three adapter references and answers availability: yes for interstitials and rewarded
 * videos inside the editor, elsewhere whatever the shared base class reports.
 */
#include "sdk/ads/iron_source_mediation.h"

#include "sdk/core/build_info.h"

namespace ZandorSDKSlim {

void IronSourceMediation::SetRefs() {
  FillUnset(IronSourceBanner, IronSourceInterstitial, IronSourceRewardVideo);
}

bool IronSourceMediation::IsInterstitialAvailable() {
  return BuildInfo::IsEditor() || MediationNetworkBase::IsInterstitialAvailable();
}

bool IronSourceMediation::IsRewardVideoAvailable() {
  return BuildInfo::IsEditor() || MediationNetworkBase::IsRewardVideoAvailable();
}

}  // namespace ZandorSDKSlim
