#pragma once
// The ads group of the game configuration: the dummy-ads switch, and the remote ad defaults as
// editable properties (each getter reads the remote value in force; each setter makes the value
// the remote default and the value in force).
#include "engine/content/content_reader.h"
#include "engine/core/event.h"

#include <span>
#include <string>

namespace ZandorSDKSlim {

enum class eMediationNetworks { None = 0, ironSource = 1, MAX = 2, LUMORA = 3 };
enum class ePPNetworks { None = 0, VEXEL = 1, ZANDIC = 2 };

inline std::span<const engine::EnumName<eMediationNetworks>> EnumNames(eMediationNetworks) {
  static constexpr engine::EnumName<eMediationNetworks> k_Names[] = {{"None", eMediationNetworks::None},
                                                                     {"ironSource", eMediationNetworks::ironSource},
                                                                     {"MAX", eMediationNetworks::MAX},
                                                                     {"LUMORA", eMediationNetworks::LUMORA}};
  return k_Names;
}
inline std::span<const engine::EnumName<ePPNetworks>> EnumNames(ePPNetworks) {
  static constexpr engine::EnumName<ePPNetworks> k_Names[] = {
      {"None", ePPNetworks::None}, {"VEXEL", ePPNetworks::VEXEL}, {"ZANDIC", ePPNetworks::ZANDIC}};
  return k_Names;
}

class AdsMediation {
 public:
  using UseDummyAdsOnDeviceFromTestSuiteChange = engine::Event<bool /*i_Value*/>;

  // Label shown by the authoring tools only.
  std::string dummyText;
  // Raised when the dummy-ads switch is changed at run time.
  static inline UseDummyAdsOnDeviceFromTestSuiteChange OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent;

  // In the authoring tool the switch as stored; on a device only in a development build.
  bool UseDummyAdsOnDevice() const;
  void SetForceUseDummyAdsOnDevice(bool i_Value);
  void ToggleForceUseDummyAdsOnDevice();

  bool IsAdsEnabled() const;
  void SetIsAdsEnabled(bool i_Value);
  bool IsBannerEnabled() const;
  void SetIsBannerEnabled(bool i_Value);
  bool IsInterstitialEnabled() const;
  void SetIsInterstitialEnabled(bool i_Value);
  bool IsRewardVideosEnabled() const;
  void SetIsRewardVideosEnabled(bool i_Value);
  int InterstitialMinLevel() const;
  void SetInterstitialMinLevel(int i_Value);
  int RewardVideoCoolDown() const;
  void SetRewardVideoCoolDown(int i_Value);
  int InterstitialCoolDown() const;
  void SetInterstitialCoolDown(int i_Value);

  void Read(engine::ContentReader& i_Reader);

 private:
  bool m_UseDummyAdsOnDevice = false;
};

}  // namespace ZandorSDKSlim
