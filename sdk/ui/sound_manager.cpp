/*
 * Plays clips and keeps the channels' mute states in line with the stored preferences, which are
 * not cached here. The mute setters write the preference first and then push it to the channels,
 * because the push reads it back from storage; waking does the same push for the scene's start.
 * The play methods do not check the preference and rely on the channel's mute state.
 */
#include "sdk/ui/sound_manager.h"

#include "sdk/core/game_manager_base.h"
#include "sdk/core/storage_manager.h"

namespace ZandorSDKSlim {

namespace {
engine::AudioService& Audio() { return engine::AudioService::Instance(); }
}  // namespace

bool SoundManagerBase::IsMusicMuted() const { return StorageManager::Instance()->IsMusicMuted(); }
bool SoundManagerBase::IsSFXMuted() const { return StorageManager::Instance()->IsSFXMuted(); }

void SoundManagerBase::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  UpdateAudioSourcesMuteState();
}

void SoundManagerBase::OnEnable() {
  Singleton::OnEnable();
  // The handler captures this, so OnDisable has to remove it by the kept id, or a game reset would
  // still call into a disabled or destroyed manager.
  m_GameResetHandler = GameManagerBase::OnGameReset.Add([this] { OnGameReset(); });
}

void SoundManagerBase::OnDisable() {
  Singleton::OnDisable();
  GameManagerBase::OnGameReset.Remove(m_GameResetHandler);
}

void SoundManagerBase::PlayUIClickSound() {
  if (SFXUIAudioSource) Audio().PlayOneShot(UIClickSFX, *SFXUIAudioSource, 1.0f);
}

void SoundManagerBase::PlaySFX(std::string_view i_AudioClip, float i_VolumeScale) {
  if (i_VolumeScale <= 0.0f || !SFXGameAudioSource) return;
  Audio().PlayOneShot(i_AudioClip, *SFXGameAudioSource, i_VolumeScale);
}

void SoundManagerBase::PlayMusic(std::string_view i_AudioClip) {
  // Stored even when there is no music channel, so a later PlayMusic() without a clip can start it
  // once MusicSource is set.
  Music = i_AudioClip;
  PlayMusic();
}

void SoundManagerBase::PlayMusic() {
  if (MusicSource && !Music.empty()) Audio().PlayMusic(Music, true);
}

void SoundManagerBase::SetMusicMute(bool i_IsMute) {
  StorageManager::Instance()->SetIsMusicMuted(i_IsMute);
  UpdateAudioSourcesMuteState();
}

void SoundManagerBase::SetSFXMute(bool i_IsMute) {
  StorageManager::Instance()->SetIsSFXMuted(i_IsMute);
  UpdateAudioSourcesMuteState();
}

void SoundManagerBase::UpdateAudioSourcesMuteState() {
  if (MusicSource) Audio().SetMuted(*MusicSource, IsMusicMuted());
  // Without the interface channel the effect channels are left as they are.
  if (SFXUIAudioSource) {
    const bool muted = IsSFXMuted();
    if (SFXGameAudioSource) Audio().SetMuted(*SFXGameAudioSource, muted);
    Audio().SetMuted(*SFXUIAudioSource, muted);
  }
}

}  // namespace ZandorSDKSlim
