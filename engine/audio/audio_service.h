#pragma once
// Audio playback on three channel groups (music, game effects, interface effects), each with its
// own mute and volume. Clips are registered by name, before or after Init (the game brings its own).
// Backends: SDL2_mixer when a device opens, otherwise (and always when headless) a silent one
// that behaves the same for the caller. Every request is recorded for tests, played or not.
// Main thread only.
#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class eAudioChannel : uint8_t { Music = 0, GameEffects = 1, InterfaceEffects = 2 };
enum class eAudioBackend : uint8_t { None, Silent, Mixer };

struct AudioRequest {
  enum class eKind : uint8_t { OneShot, Music, StopMusic };
  eKind Kind = eKind::OneShot;
  std::string Clip;
  eAudioChannel Channel = eAudioChannel::GameEffects;
  float Volume = 1.0f;  // the volume scale asked for
  bool Loop = false;
  // Reached the backend: not muted, a known clip, a volume scale above 0 (music: always, since
  // muted music keeps playing silently and is heard again when unmuted).
  bool Played = false;
};

namespace detail {
class AudioBackend;
}

class AudioService {
 public:
  static constexpr size_t k_RequestLogLimit = 1024;  // oldest requests are dropped beyond this

  AudioService();
  ~AudioService();
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  // The game's service (tests make their own).
  static AudioService& Instance();

  // Opens the audio device unless headless; when none opens, plays silently and logs one line.
  // Registers the synthesised game clips. Calling it again re-opens. Returns the backend in use.
  eAudioBackend Init(bool i_Headless);
  // Closes the device; call it before SDL_Quit (the shared instance otherwise closes at exit).
  void Shutdown();
  eAudioBackend Backend() const { return m_Backend; }

  // Replaces a clip of the same name.
  void RegisterClip(AudioClip i_Clip);
  const AudioClip* FindClip(std::string_view i_Name) const;

  // Once, at i_VolumeScale × the channel's volume; nothing while the channel is muted or the
  // scale is 0 or below. An unknown name logs a warning.
  void PlayOneShot(std::string_view i_Clip, eAudioChannel i_Channel = eAudioChannel::GameEffects,
                   float i_VolumeScale = 1.0f);
  void PlayOneShot(const AudioClip& i_Clip, eAudioChannel i_Channel = eAudioChannel::GameEffects,
                   float i_VolumeScale = 1.0f);
  // Replaces the music. Muted music plays silently, so unmuting brings it back in place.
  void PlayMusic(std::string_view i_Clip, bool i_Loop = true);
  void PlayMusic(const AudioClip& i_Clip, bool i_Loop = true);
  void StopMusic();
  bool IsMusicPlaying() const;
  const std::string& CurrentMusic() const { return m_Music; }

  // Muting an effects channel also stops the one-shots it is playing.
  void SetMuted(eAudioChannel i_Channel, bool i_Muted);
  bool IsMuted(eAudioChannel i_Channel) const { return m_Channels[Index(i_Channel)].Muted; }
  void SetVolume(eAudioChannel i_Channel, float i_Volume);  // 0…1
  float Volume(eAudioChannel i_Channel) const { return m_Channels[Index(i_Channel)].Volume; }

  // Holds all playback where it is (the game paused); one-shots asked for meanwhile are dropped.
  void SetPaused(bool i_Paused);
  bool IsPaused() const { return m_Paused; }

  const std::deque<AudioRequest>& Requests() const { return m_Requests; }
  void ClearRequests() { m_Requests.clear(); }

 private:
  struct Channel {
    bool Muted = false;
    float Volume = 1.0f;
  };
  static size_t Index(eAudioChannel i_Channel) { return static_cast<size_t>(i_Channel); }
  void Record(AudioRequest i_Request);
  void ApplyMusicVolume();
  void StartMusic(const AudioClip& i_Clip, bool i_Loop);

  std::unique_ptr<detail::AudioBackend> m_Device;
  eAudioBackend m_Backend = eAudioBackend::None;
  std::map<std::string, AudioClip, std::less<>> m_Clips;
  Channel m_Channels[3];
  std::string m_Music;
  bool m_MusicOn = false;
  bool m_Paused = false;
  std::deque<AudioRequest> m_Requests;
};

}  // namespace engine
