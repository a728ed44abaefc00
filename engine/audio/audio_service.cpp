/*
 * Decides whether a requested sound may play and how loud, then hands it to the device if one is
 * open. Clips, mutes and volumes are kept here and not in the device, so they outlast Shutdown,
 * and a second Init loads the clips again. Until Init has run the backend is None, and play
 * requests are recorded but not played. With the silent backend m_Device is null, so device calls
 * are guarded while the bookkeeping runs the same way.
 */
#include "engine/audio/audio_service.h"

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Constructor and destructor are defined here, where AudioBackend is a complete type, because the
// unique_ptr member must be able to delete it.
AudioService::AudioService() = default;
AudioService::~AudioService() { Shutdown(); }

AudioService& AudioService::Instance() {
  static AudioService s_Instance;
  return s_Instance;
}

eAudioBackend AudioService::Init(bool i_Headless) {
  // The old device is released before another is opened. This also forgets the current music and
  // the pause, so neither carries over a repeated Init.
  Shutdown();
  if (i_Headless) {
    m_Backend = eAudioBackend::Silent;
  } else {
    std::string error;
    m_Device = detail::OpenMixerBackend(error);
    m_Backend = m_Device ? eAudioBackend::Mixer : eAudioBackend::Silent;
    if (!m_Device) Log::Info("Audio: no audio device ({}); playing silently", error);
  }
  // Clips registered before the device opened play on it too.
  if (m_Device)
    for (const auto& [name, clip] : m_Clips) m_Device->Load(clip);
  return m_Backend;
}

void AudioService::Shutdown() {
  m_Device.reset();
  m_Paused = false;
  m_Backend = eAudioBackend::None;
  m_MusicOn = false;
  m_Music.clear();
}

void AudioService::RegisterClip(AudioClip i_Clip) {
  if (i_Clip.Name.empty()) {
    Log::Warning("Audio: a clip without a name is ignored");
    return;
  }
  if (m_Device) m_Device->Load(i_Clip);
  // The key is a separate copy, so the stored clip keeps its own Name, which StartMusic reads.
  std::string name = i_Clip.Name;
  m_Clips.insert_or_assign(std::move(name), std::move(i_Clip));
}

// The map's transparent comparison takes the string_view without building a string. The returned
// pointer survives later additions, since map nodes do not move, but registering the same name
// again changes the clip behind it.
const AudioClip* AudioService::FindClip(std::string_view i_Name) const {
  auto it = m_Clips.find(i_Name);
  return it == m_Clips.end() ? nullptr : &it->second;
}

void AudioService::Record(AudioRequest i_Request) {
  // Dropping before adding keeps the log at its limit: with 1024 entries the oldest goes and the
  // new one becomes the 1024th.
  if (m_Requests.size() >= k_RequestLogLimit) m_Requests.pop_front();
  m_Requests.push_back(std::move(i_Request));
}

void AudioService::PlayOneShot(std::string_view i_Clip, eAudioChannel i_Channel, float i_VolumeScale) {
  AudioRequest request{AudioRequest::eKind::OneShot, std::string(i_Clip), i_Channel, i_VolumeScale, false, false};
  const bool known = FindClip(i_Clip) != nullptr;
  if (!known) Log::Warning("Audio: no clip named '{}'", i_Clip);
  const Channel& channel = m_Channels[Index(i_Channel)];
  // A channel volume of 0 still counts as played; only muting does not. An infinite scale would
  // pass the test above 0, so isfinite has to turn it away.
  request.Played = known && !channel.Muted && !m_Paused && std::isfinite(i_VolumeScale) && i_VolumeScale > 0.0f &&
                   m_Backend != eAudioBackend::None;
  // The scale is capped before the channel volume applies: 1.5 on a channel at 0.5 plays at 0.5,
  // while the log keeps 1.5.
  if (request.Played && m_Device)
    m_Device->PlayOneShot(request.Clip, i_Channel, std::min(1.0f, i_VolumeScale) * channel.Volume);
  Record(std::move(request));
}

void AudioService::PlayOneShot(const AudioClip& i_Clip, eAudioChannel i_Channel, float i_VolumeScale) {
  // A clip without a name is ignored by RegisterClip, so the call below finds nothing and records
  // it as not played.
  if (!FindClip(i_Clip.Name)) RegisterClip(i_Clip);  // a registered clip of that name wins
  PlayOneShot(std::string_view(i_Clip.Name), i_Channel, i_VolumeScale);
}

void AudioService::PlayMusic(std::string_view i_Clip, bool i_Loop) {
  const AudioClip* clip = FindClip(i_Clip);
  AudioRequest request{AudioRequest::eKind::Music, std::string(i_Clip), eAudioChannel::Music, 1.0f, i_Loop, false};
  if (!clip) {
    Log::Warning("Audio: no clip named '{}'", i_Clip);
  } else if (m_Backend != eAudioBackend::None) {
    request.Played = true;
    StartMusic(*clip, i_Loop);
  }
  Record(std::move(request));
}

void AudioService::PlayMusic(const AudioClip& i_Clip, bool i_Loop) {
  if (!FindClip(i_Clip.Name)) RegisterClip(i_Clip);
  PlayMusic(std::string_view(i_Clip.Name), i_Loop);
}

void AudioService::StartMusic(const AudioClip& i_Clip, bool i_Loop) {
  m_Music = i_Clip.Name;
  m_MusicOn = true;
  const Channel& music = m_Channels[Index(eAudioChannel::Music)];
  if (m_Device) {
    m_Device->PlayMusic(m_Music, i_Loop, music.Muted ? 0.0f : music.Volume);
    // Repeated after the start so that music begun during a pause is held too. The service's own
    // SetPaused returns early on an unchanged value and would not pass it on.
    if (m_Paused) m_Device->SetPaused(true);
  }
}

void AudioService::StopMusic() {
  // Recorded before the flag is cleared, so Played tells whether music was on. m_Music keeps its
  // name after the stop.
  Record(AudioRequest{AudioRequest::eKind::StopMusic, m_Music, eAudioChannel::Music, 0.0f, false, m_MusicOn});
  m_MusicOn = false;
  if (m_Device) m_Device->StopMusic();
}

bool AudioService::IsMusicPlaying() const {
  if (!m_MusicOn) return false;
  // The silent backend has no clock: its music counts as playing until stopped.
  return m_Device ? m_Device->IsMusicPlaying() : true;
}

void AudioService::SetMuted(eAudioChannel i_Channel, bool i_Muted) {
  m_Channels[Index(i_Channel)].Muted = i_Muted;
  if (i_Channel == eAudioChannel::Music)
    ApplyMusicVolume();
  else if (i_Muted && m_Device)
    m_Device->StopChannel(i_Channel);
}

void AudioService::SetVolume(eAudioChannel i_Channel, float i_Volume) {
  // clamp lets NaN through, so non-finite values are replaced by full volume first.
  m_Channels[Index(i_Channel)].Volume = std::isfinite(i_Volume) ? std::clamp(i_Volume, 0.0f, 1.0f) : 1.0f;
  // Effects channels need no call: their volume is multiplied in when a one-shot starts, so a
  // change affects later ones only.
  if (i_Channel == eAudioChannel::Music) ApplyMusicVolume();
}

void AudioService::ApplyMusicVolume() {
  const Channel& music = m_Channels[Index(eAudioChannel::Music)];
  if (m_Device) m_Device->SetMusicVolume(music.Muted ? 0.0f : music.Volume);
}

void AudioService::SetPaused(bool i_Paused) {
  if (m_Paused == i_Paused) return;
  m_Paused = i_Paused;
  if (m_Device) m_Device->SetPaused(i_Paused);
}

}  // namespace engine
