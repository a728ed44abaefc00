/*
 * Carries the clip from request to playback: Start sends the request, OnResponse decodes the body,
 * stores it and prepares the player, and Update polls until the player is prepared, then starts
 * it. Failures before the player is involved go through Fail, which also marks the request done.
 */
#include "sdk/ads/video_ad_player.h"

#include "engine/core/base64.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/web_request.h"
#include "engine/video/video_player.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace ZandorSDKSlim {
namespace {
std::filesystem::path& Folder() {
  static std::filesystem::path s_Folder;
  return s_Folder;
}
}  // namespace

void VideoAdPlayer::SetDataFolder(std::filesystem::path i_Folder) { Folder() = std::move(i_Folder); }
const std::filesystem::path& VideoAdPlayer::DataFolder() { return Folder(); }

VideoAdPlayer::VideoAdPlayer() = default;
// Defaulted here, where WebRequest is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
VideoAdPlayer::~VideoAdPlayer() = default;

void VideoAdPlayer::Awake() {
  if (!VideoPlayer.Get()) VideoPlayer = GetComponentInChildren<engine::VideoPlayer>(true);
}

void VideoAdPlayer::Start() {
  if (VideoAdUrlBase64.empty()) {
    Fail("no address for the video ad");
    return;
  }
  m_Request = engine::WebRequest::Get(VideoAdUrlBase64, [this](const engine::WebResponse& i_Response) { OnResponse(i_Response); });
}

void VideoAdPlayer::Fail(std::string i_Error) {
  m_RequestDone = true;
  // The same message twice running is logged once; a different one replaces it and is logged.
  if (m_Error == i_Error) return;
  m_Error = std::move(i_Error);
  engine::Log::Warning("VideoAdPlayer: {}", m_Error);
}

void VideoAdPlayer::OnResponse(const engine::WebResponse& i_Response) {
  if (!i_Response.Success) {
    Fail(i_Response.Error);
    return;
  }
  std::string error;
  const auto bytes = engine::DecodeBase64(i_Response.Body, &error);
  if (!bytes || bytes->empty()) {
    Fail(VideoAdUrlBase64 + ": " + (bytes ? std::string("the body is empty") : error));
    return;
  }
  const std::filesystem::path folder = DataFolder().empty() ? std::filesystem::temp_directory_path() : DataFolder();
  const std::filesystem::path path = folder / k_AdName;
  // Written beside, then moved over: a player never sees half a file.
  const std::filesystem::path partial = folder / (std::string(k_AdName) + ".part");
  {
    // Cleared first so the message below describes this write. The inner scope closes the stream
    // before the file is renamed.
    errno = 0;
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    out.flush();
    if (!out) {
      Fail(partial.string() + ": cannot be written (" + std::strerror(errno) + ")");
      return;
    }
  }
  // With an error_code, a failed rename comes back as a value instead of an exception.
  std::error_code moved;
  std::filesystem::rename(partial, path, moved);
  if (moved) {
    Fail(path.string() + ": " + moved.message());
    return;
  }
  m_RequestDone = true;
  engine::VideoPlayer* player = VideoPlayer.Get();
  // Without a player the clip stays on disk and the request still counts as done.
  if (!player) return;
  player->SetUrl("file://" + path.string());
  // An undecodable clip is reported by the player itself, once.
  if (!player->Prepare()) m_Error = player->Error();
}

void VideoAdPlayer::Update() {
  engine::VideoPlayer* player = VideoPlayer.Get();
  if (!PlayWhenReady || !player || !player->IsPrepared() || player->IsPlaying()) return;
  engine::Transform& self = GetTransform();
  if (self.ChildCount() > 0) self.GetChild(0)->GetGameObject().SetActive(true);
  player->Play();
}

void VideoAdPlayer::OnDestroy() { m_Request.reset(); }

}  // namespace ZandorSDKSlim
