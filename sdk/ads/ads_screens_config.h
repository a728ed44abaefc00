#pragma once
// The authored data of the ad screens the game draws itself (content/ads/AdsScreens.json): the
// countdown before an interstitial, the cross-promotion window's rules, texts and promoted
// games, and where the video ad's clip is fetched from.
#include "sdk/ads/ad_configuration.h"
#include "sdk/ads/ads_interstitial_preview.h"
#include "sdk/core/singleton.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ZandorSDKSlim {

struct CrossPromoSettings {
  int ShowGameOverCountdown = 3;
  int ShowGameWonCountdown = 3;
  bool ShowOnFirstLaunch = false;
  std::vector<std::string> PromoTexts;
  std::vector<AdConfiguration> AdConfigs;
  void Read(engine::ContentReader& i_Reader);
};

struct VideoAdSettings {
  // An http(s) or file:// address, or a path under the content folder, of the clip as base64.
  std::string VideoAdUrlBase64;
  bool PlayWhenReady = true;
  void Read(engine::ContentReader& i_Reader);
};

class AdsScreensConfig : public SingletonAsset<AdsScreensConfig> {
 public:
  static constexpr const char* k_ResourcePath = "ads/AdsScreens.json";

  AdsInterstitialPreviewSettings InterstitialPreview;
  CrossPromoSettings CrossPromo;
  VideoAdSettings VideoAd;

  // VideoAd.VideoAdUrlBase64 as an address: content paths become file:// addresses.
  std::string VideoAdUrl() const;

  // Throws engine::ContentError naming the file and field of a bad value; clip paths and a
  // content-relative address are resolved against the content folder holding i_Path's folder.
  static std::shared_ptr<AdsScreensConfig> LoadAsset(const std::filesystem::path& i_Path);
  void Read(engine::ContentReader& i_Reader);
  // While a file is read: the content folder its paths are relative to.
  static const std::filesystem::path& ReadingContentRoot();

 private:
  std::filesystem::path m_ContentRoot;
};

}  // namespace ZandorSDKSlim
