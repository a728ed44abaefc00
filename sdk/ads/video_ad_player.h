#pragma once
// A video ad whose clip is fetched as base64 text (an http(s) or file:// address): at the first
// frame the text is requested; once it arrives it is decoded and written to "VideoAd.mp4" in
// the data folder, and the player is pointed at that file. When prepared it plays, with the
// component's first child shown. A body that is not base64, a clip that cannot be decoded or a
// failed request is logged once and leaves the still picture in place.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class VideoPlayer;
class WebRequest;
struct WebResponse;
}  // namespace engine

namespace ZandorSDKSlim {

class VideoAdPlayer : public engine::Component {
 public:
  static constexpr const char* k_AdName = "VideoAd.mp4";

  // Found among the children when unset.
  engine::Ref<engine::VideoPlayer> VideoPlayer;
  bool PlayWhenReady = true;
  std::string VideoAdUrlBase64;
  std::string VideoAdUrlMP4;  // not used

  // Where the clip is written: the player's data folder (set once at start-up).
  static void SetDataFolder(std::filesystem::path i_Folder);
  static const std::filesystem::path& DataFolder();

  bool IsRequestDone() const { return m_RequestDone; }
  bool HasError() const { return !m_Error.empty(); }
  const std::string& Error() const { return m_Error; }

  VideoAdPlayer();
  ~VideoAdPlayer() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnResponse(const engine::WebResponse& i_Response);
  void Fail(std::string i_Error);

  std::unique_ptr<engine::WebRequest> m_Request;
  bool m_RequestDone = false;
  std::string m_Error;
};

}  // namespace ZandorSDKSlim
