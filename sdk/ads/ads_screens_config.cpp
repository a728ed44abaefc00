/*
 * Reads the ad screens' settings from a JSON file and turns the video clip's setting into an
 * address. LoadAsset parses the file, works out the content folder and runs Read, which passes the
 * sections on to their own Read methods. The folder is kept twice: in the object for VideoAdUrl
 * later, and in a thread-local for code that runs during the read.
 */
#include "sdk/ads/ads_screens_config.h"

#include "engine/content/content_reader.h"
#include "engine/platform/url_rules.h"

#include <algorithm>
#include <cctype>

namespace ZandorSDKSlim {
namespace {

// The content folder of the file being read: clips are named relative to it.
thread_local std::filesystem::path t_ContentRoot;

}  // namespace

// Empty outside LoadAsset, and separate for each thread.
const std::filesystem::path& AdsScreensConfig::ReadingContentRoot() { return t_ContentRoot; }

void CrossPromoSettings::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("ShowGameOverCountdown", ShowGameOverCountdown, 1, 1000)
      .Field("ShowGameWonCountdown", ShowGameWonCountdown, 1, 1000)
      .Field("ShowOnFirstLaunch", ShowOnFirstLaunch)
      .Field("PromoTexts", PromoTexts)
      .Field("AdConfigs", AdConfigs);
  for (const std::string& text : PromoTexts)
    if (text.empty()) i_Reader.Fail("PromoTexts", "texts that are not empty");
}

void VideoAdSettings::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("VideoAdUrlBase64", VideoAdUrlBase64).Field("PlayWhenReady", PlayWhenReady);
  const std::string& url = VideoAdUrlBase64;
  const bool web = url.starts_with("http://") || url.starts_with("https://") || url.starts_with("file://");
  if (!web && url.find("://") != std::string::npos)
    i_Reader.Fail("VideoAdUrlBase64", "an http, https or file address, or a path under the content folder");
}

void AdsScreensConfig::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("InterstitialPreview", InterstitialPreview).Field("CrossPromo", CrossPromo).Field("VideoAd", VideoAd);
}

std::string AdsScreensConfig::VideoAdUrl() const {
  const std::string& url = VideoAd.VideoAdUrlBase64;
  if (url.empty() || url.find("://") != std::string::npos) return url;
  return "file://" + (m_ContentRoot / url).lexically_normal().string();
}

std::shared_ptr<AdsScreensConfig> AdsScreensConfig::LoadAsset(const std::filesystem::path& i_Path) {
  const nlohmann::json json = engine::ContentReader::LoadFile(i_Path);
  auto config = std::make_shared<AdsScreensConfig>();
  // For content/ads/AdsScreens.json the two parent steps give the absolute path of content.
  config->m_ContentRoot = std::filesystem::absolute(i_Path).parent_path().parent_path();
  t_ContentRoot = config->m_ContentRoot;
  // Clearing in a destructor keeps an exception from Read or Finish from leaving a stale root on
  // this thread.
  struct Forget {
    ~Forget() { t_ContentRoot.clear(); }
  } forget;
  engine::ContentReader reader(json, i_Path.string());
  config->Read(reader);
  reader.Finish();
  return config;
}

}  // namespace ZandorSDKSlim
