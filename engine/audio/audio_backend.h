#pragma once
// Internal to engine/audio: what a playback backend does. The service owns mute and volume rules
// and passes final volumes (0…1) down.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"

#include <memory>
#include <string>

namespace engine::detail {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Load(const AudioClip& i_Clip) = 0;  // replaces a clip of the same name
  virtual void PlayOneShot(const std::string& i_Clip, eAudioChannel i_Channel, float i_Volume) = 0;
  virtual void PlayMusic(const std::string& i_Clip, bool i_Loop, float i_Volume) = 0;
  virtual void SetMusicVolume(float i_Volume) = 0;
  virtual void StopMusic() = 0;
  virtual void StopChannel(eAudioChannel i_Channel) = 0;
  virtual bool IsMusicPlaying() const = 0;
  // Holds every channel where it is, music included; resuming goes on from there.
  virtual void SetPaused(bool i_Paused) = 0;
};

// SDL2_mixer on the default device, or null with the reason in o_Error.
std::unique_ptr<AudioBackend> OpenMixerBackend(std::string& o_Error);

}  // namespace engine::detail
