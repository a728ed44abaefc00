#pragma once
// Sits between the game and the audio service: three channels (music, game effects, interface
// effects) whose mute states follow the player's stored preferences, and clips on request.
#include "engine/audio/audio_service.h"
#include "engine/core/event.h"
#include "sdk/core/execution_order_base.h"
#include "sdk/core/singleton.h"

#include <optional>
#include <string>

namespace ZandorSDKSlim {

class SoundManager;

class SoundManagerBase : public Singleton<SoundManager> {
 public:
  static constexpr ExecutionOrderAttribute k_ExecutionOrder{eExecutionOrderBase::SoundManager};

  // The channels this scene plays on; an unset one is missing and left alone.
  std::optional<engine::eAudioChannel> MusicSource;
  std::optional<engine::eAudioChannel> SFXGameAudioSource;
  std::optional<engine::eAudioChannel> SFXUIAudioSource;
  std::string UIClickSFX;  // clip name
  std::string Music;       // clip of the music channel

  bool IsMusicMuted() const;
  bool IsSFXMuted() const;

  void OnAwakeEvent() override;
  void OnEnable() override;
  void OnDisable() override;

  void PlayUIClickSound();
  void PlaySFX(std::string_view i_AudioClip, float i_VolumeScale);
  void PlayMusic(std::string_view i_AudioClip);
  void PlayMusic();
  void ToggleMusicMute() { SetMusicMute(!IsMusicMuted()); }
  void SetMusicMute(bool i_IsMute);
  void ToggleSFXMute() { SetSFXMute(!IsSFXMuted()); }
  void SetSFXMute(bool i_IsMute);
  void UpdateAudioSourcesMuteState();
  virtual void OnGameReset() {}

 private:
  engine::EventHandlerId m_GameResetHandler = 0;
};

class SoundManager : public SoundManagerBase {};

}  // namespace ZandorSDKSlim
