/*
 * Plays a video by holding a clock against the timestamps of decoded frames. Prepare opens the
 * source and shows its first frame; Update advances m_PlayTime, pulls frames through DecodeNext
 * into m_Pending and gives the latest due one to Show, which fills the texture. Failures pass
 * through ReportError, which also ends playback, and Play prepares the source itself when that has
 * not been done.
 */
#include "engine/video/video_player.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/texture.h"

#include <algorithm>

namespace engine {

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetClip(VideoClip i_Clip) {
  Reset();
  m_Source = eSource::Clip;
  m_Clip = std::move(i_Clip);
}

void VideoPlayer::SetUrl(std::string i_Url) {
  Reset();
  m_Source = eSource::Url;
  m_Url = std::move(i_Url);
}

// The texture is left alone, so the old picture stays until the next source shows a frame.
// Clearing m_ReportedError lets the new source log a message the old one had already logged.
void VideoPlayer::Reset() {
  m_Decoder.Close();
  m_HasPending = false;
  m_Prepared = false;
  m_Playing = false;
  m_PlayTime = m_ShownTime = m_LastFrameTime = 0.0;
  m_FramesShown = 0;
  m_Error.clear();
  m_ReportedError.clear();
}

std::filesystem::path VideoPlayer::ResolvePath() const {
  if (m_Source == eSource::Clip) return m_Clip.Path;
  constexpr std::string_view k_FileScheme = "file://";
  std::string_view url = m_Url;
  if (url.starts_with(k_FileScheme)) url.remove_prefix(k_FileScheme.size());
  return std::filesystem::path(std::string(url));
}

void VideoPlayer::ReportError(std::string i_Error) {
  m_Error = std::move(i_Error);
  // The flags are cleared before the check for a repeat, so a repeated error still stops the
  // player and is merely not announced again.
  m_Prepared = false;
  m_Playing = false;
  if (m_Error == m_ReportedError) return;
  m_ReportedError = m_Error;
  Log::Warning("VideoPlayer on {}: {}", GetGameObject().Name(), m_Error);
  ErrorReceived.Raise(m_Error);
}

bool VideoPlayer::Prepare() {
  const std::filesystem::path path = ResolvePath();
  m_Decoder.Close();
  m_HasPending = false;
  m_Prepared = false;
  m_Playing = false;
  m_PlayTime = m_ShownTime = m_LastFrameTime = 0.0;
  if (path.empty()) {
    ReportError("no clip or address to play");
    return false;
  }
  if (!m_Decoder.Open(path)) {
    ReportError(m_Decoder.Error());
    return false;
  }
  if (!DecodeNext()) {
    ReportError(m_Decoder.Error().empty() ? path.string() + ": the video has no frame" : m_Decoder.Error());
    m_Decoder.Close();
    return false;
  }
  m_Error.clear();
  Show(m_Pending);
  m_HasPending = false;
  m_Prepared = true;
  PrepareCompleted.Raise();
  // m_Prepared is already true here, so Play does not call Prepare again.
  if (PlayOnAwake) Play();
  return true;
}

void VideoPlayer::Awake() {
  if (PlayOnAwake && !ResolvePath().empty()) Prepare();
}

void VideoPlayer::Play() {
  if (!m_Prepared && !Prepare()) return;
  m_Playing = true;
}

void VideoPlayer::Pause() { m_Playing = false; }

// Rewinds by preparing the source anew. m_Playing is cleared afterwards because Prepare starts
// playback when PlayOnAwake is set.
void VideoPlayer::Stop() {
  if (!m_Prepared) return;
  Prepare();
  m_Playing = false;
}

bool VideoPlayer::Decodes() const { return !(CullWhenNothingIsDrawn && World::Current().Options().Headless); }

bool VideoPlayer::DecodeNext() {
  m_HasPending = m_Decoder.ReadFrame(m_Pending);
  if (m_HasPending) m_LastFrameTime = std::max(m_LastFrameTime, m_Pending.Time);
  return m_HasPending;
}

// Moves the pixels out of the frame, so a frame can be shown only once.
void VideoPlayer::Show(VideoFrame& io_Frame) {
  m_ShownTime = io_Frame.Time;
  ++m_FramesShown;
  if (!m_Texture || m_Texture->Width() != io_Frame.Width || m_Texture->Height() != io_Frame.Height) {
    m_Texture = Texture::Create(io_Frame.Width, io_Frame.Height, std::move(io_Frame.Rgba));
    m_Texture->Name = "VideoPlayer";
    m_Texture->FilterMode = eFilterMode::Bilinear;  // no mipmaps to rebuild every frame
    m_Texture->WrapMode = eWrapMode::Clamp;
    TextureChanged.Raise();
  } else {
    m_Texture->SetPixels(std::move(io_Frame.Rgba));
  }
  io_Frame.Rgba = {};
}

void VideoPlayer::Update() {
  if (!m_Playing) return;
  m_PlayTime += Time::UnscaledDeltaTime();
  if (!Decodes()) return;
  // Catch up with the clock; after a hitch only the latest due frame is uploaded.
  VideoFrame due;
  bool hasDue = false;
  // The limit keeps one Update finite even when the clock is far ahead of a very short clip.
  for (int guard = 0; guard < 10'000; ++guard) {
    if (!m_HasPending && !DecodeNext()) {
      if (!m_Decoder.Error().empty()) {
        ReportError(m_Decoder.Error());
        return;
      }
      LoopPointReached.Raise();
      if (!IsLooping) {
        if (hasDue) Show(due);
        m_Playing = false;
        return;
      }
      // The last frame also lasts one frame interval. With the last frame at 1.9 s and 10 frames
      // per second the loop is 2.0 s long, so a clock at 2.03 s carries 0.03 s into the next loop.
      const double length = m_LastFrameTime + 1.0 / m_Decoder.FrameRate();
      m_PlayTime = std::max(0.0, m_PlayTime - length);
      m_LastFrameTime = 0.0;
      hasDue = false;  // a frame of the loop that just ended
      if (!m_Decoder.Rewind() || !DecodeNext()) {
        ReportError(m_Decoder.Error().empty() ? "the video cannot start over" : m_Decoder.Error());
        return;
      }
    }
    // Not due yet: the frame stays in m_Pending for a later Update.
    if (m_Pending.Time > m_PlayTime) break;
    due = std::move(m_Pending);
    hasDue = true;
    m_HasPending = false;
  }
  if (hasDue) Show(due);
}

}  // namespace engine
