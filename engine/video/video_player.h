#pragma once
// Plays a clip into a texture the interface draws (an Image with a sprite made from
// TargetTexture()). Frames follow their own timestamps on unscaled time, so a clip keeps its
// pace while the game is paused or slowed; a looping clip starts over after its last frame.
// The source is a content clip or an address: a plain path or a "file://" URL.
//
//   auto* player = object->AddComponent<engine::VideoPlayer>();
//   player->SetUrl("file:///data/VideoAd.mp4");
//   player->Prepare();            // opens the file and shows its first frame
//   ... if (player->IsPrepared()) player->Play();
//
// A source that cannot be opened or decoded is logged once (not again for the same source) and
// raises ErrorReceived; the player then stays unprepared and its texture keeps what it showed.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_decoder.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

class VideoPlayer : public Component {
 public:
  enum class eSource { Clip, Url };

  VideoPlayer();
  ~VideoPlayer() override;

  eSource Source() const { return m_Source; }
  const VideoClip& Clip() const { return m_Clip; }
  const std::string& Url() const { return m_Url; }
  // Each stops what plays and forgets the previous source.
  void SetClip(VideoClip i_Clip);
  void SetUrl(std::string i_Url);

  bool IsLooping = true;
  // Starts playing at the first frame once prepared.
  bool PlayOnAwake = false;
  // In a world that draws nothing (headless) frames are not decoded; the clock still runs.
  bool CullWhenNothingIsDrawn = true;

  // Opens the source and decodes its first frame. True when it is ready to play.
  bool Prepare();
  bool IsPrepared() const { return m_Prepared; }
  void Play();
  void Pause();
  // Back to the first frame, not playing.
  void Stop();
  bool IsPlaying() const { return m_Playing; }

  // The frame on show: null until a source is prepared; the same texture while sources of one
  // size follow each other (its pixels change), a new one (and TextureChanged) on a new size.
  const std::shared_ptr<Texture>& TargetTexture() const { return m_Texture; }
  // Clip time of the frame on show; unit: s.
  double Time() const { return m_ShownTime; }
  // Frames put on show since the source was set (loops included).
  uint64_t FramesShown() const { return m_FramesShown; }
  int Width() const { return m_Decoder.Width(); }
  int Height() const { return m_Decoder.Height(); }

  bool HasError() const { return !m_Error.empty(); }
  const std::string& Error() const { return m_Error; }

  Event<std::string> ErrorReceived;
  Event<> PrepareCompleted;
  Event<> LoopPointReached;
  Event<> TextureChanged;

  void Awake() override;
  void Update() override;

 private:
  std::filesystem::path ResolvePath() const;
  void Reset();
  void ReportError(std::string i_Error);
  bool DecodeNext();
  void Show(VideoFrame& io_Frame);
  bool Decodes() const;

  eSource m_Source = eSource::Clip;
  VideoClip m_Clip;
  std::string m_Url;
  VideoDecoder m_Decoder;
  VideoFrame m_Pending;  // decoded, waiting for its time
  bool m_HasPending = false;
  bool m_Prepared = false;
  bool m_Playing = false;
  double m_PlayTime = 0.0;   // clip time the clock has reached in this loop
  double m_ShownTime = 0.0;
  double m_LastFrameTime = 0.0;
  uint64_t m_FramesShown = 0;
  std::string m_Error;
  std::string m_ReportedError;  // the last error logged, so one fault is logged once
  std::shared_ptr<Texture> m_Texture;
};

}  // namespace engine
