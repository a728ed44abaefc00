/*
 * Reads one promoted game's entry from content and checks it: store ids must be well formed and
 * the clip must exist on disk. The clip's relative path is then turned into a full one.
 */
#include "sdk/ads/ad_configuration.h"

#include "sdk/ads/ads_screens_config.h"

#include "engine/content/content_reader.h"
#include "engine/platform/url_rules.h"

#include <algorithm>
#include <cctype>

namespace ZandorSDKSlim {
namespace {

// The empty test is needed because all_of is true for an empty range. Taking unsigned char keeps
// isdigit defined for bytes above 127.
bool IsDigits(const std::string& i_Text) {
  return !i_Text.empty() && std::all_of(i_Text.begin(), i_Text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

void AdConfiguration::Read(engine::ContentReader& i_Reader) {
  std::string clip = VideoClip.Path.string();
  i_Reader.Field("IOS", IOS).Field("IOSAppID", IOSAppID).Field("Android", Android).Field("AndroidAppID", AndroidAppID)
      .Field("VideoClip", clip);
  // A given id is checked even when Android is false.
  if (!AndroidAppID.empty() && !engine::IsValidPackageIdentifier(AndroidAppID))
    i_Reader.Fail("AndroidAppID", "a store id like \"com.studio.game\" (letters, digits and _, dot-separated)");
  if (!IOSAppID.empty() && !IsDigits(IOSAppID)) i_Reader.Fail("IOSAppID", "an app id of digits");
  if (Android && AndroidAppID.empty()) i_Reader.Fail("AndroidAppID", "a store id, as Android is true");
  if (clip.empty()) i_Reader.Fail("VideoClip", "the path of a clip under the content folder");
  const std::filesystem::path path = AdsScreensConfig::ReadingContentRoot() / clip;
  if (!std::filesystem::is_regular_file(path)) i_Reader.Fail("VideoClip", "a clip that exists (" + path.string() + ")");
  // The name is the file name without folder or extension: "clips/race.mp4" gives "race".
  VideoClip.Name = std::filesystem::path(clip).stem().string();
  VideoClip.Path = path;
}

}  // namespace ZandorSDKSlim
