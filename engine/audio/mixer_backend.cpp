/*
 * Plays clips held in memory through SDL_mixer. OpenMixerBackend opens the device, asks which
 * format it really got and shares out 16 channels: one for music and two tagged groups for
 * one-shots. Load converts a clip to that format once, so the play calls just look up a ready
 * chunk by name and start it on a channel. The chunks point into sample buffers kept by the
 * backend, so buffers must outlive playback. One backend can exist at a time, and its destructor
 * closes the device.
 */
#include "engine/audio/audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <vector>

namespace engine::detail {
namespace {

// SDL_mixer drives one process-wide device.
bool s_DeviceInUse = false;

constexpr int k_MusicChannel = 0;  // reserved: one-shots never take it
// Both ends are inclusive: 11 game channels and 4 interface channels, so a burst of game sounds
// cannot push out an interface sound.
constexpr int k_GameFirst = 1, k_GameLast = 11;
constexpr int k_InterfaceFirst = 12, k_InterfaceLast = 15;
constexpr int k_GameTag = 1, k_InterfaceTag = 2;

// Adding 0.5 rounds to the nearest step: 0.7 * 128 = 89.6 becomes 90, not 89. The clamp also
// matters because Mix_Volume treats a negative volume as a query and sets nothing.
int MixVolume(float i_Volume) { return static_cast<int>(std::clamp(i_Volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

class MixerBackend final : public AudioBackend {
 public:
  MixerBackend(int i_Frequency, Uint16 i_Format, int i_Channels)
      : m_Frequency(i_Frequency), m_Format(i_Format), m_Channels(i_Channels) {}

  // Playback stops before the buffers go, and the flag is cleared last, so a new backend can open
  // only once the device is closed.
  ~MixerBackend() override {
    Mix_HaltChannel(-1);
    for (auto& [name, sound] : m_Sounds) Mix_FreeChunk(sound.Chunk);
    m_Sounds.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_DeviceInUse = false;
  }

  // The old sound of the same name goes first, so an empty clip or a failed conversion leaves the
  // name without a sound.
  void Load(const AudioClip& i_Clip) override {
    if (auto it = m_Sounds.find(i_Clip.Name); it != m_Sounds.end()) {
      Mix_HaltChannel(-1);  // nothing may still read the old samples
      Mix_FreeChunk(it->second.Chunk);
      m_Sounds.erase(it);
    }
    if (i_Clip.Samples.empty() || i_Clip.SampleRate <= 0) return;
    std::vector<float> clamped(i_Clip.Samples);
    for (float& s : clamped) s = std::clamp(s, -1.0f, 1.0f);
    // Converts mono float to the device's format: one second at 22050 Hz becomes about 176400
    // bytes for 16-bit stereo at 44100 Hz.
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 1, i_Clip.SampleRate, m_Format,
                                                 static_cast<Uint8>(m_Channels), m_Frequency);
    if (!stream) return;
    Sound sound;
    // The flush releases samples the resampler still holds back; without it the end of the clip
    // could be lost.
    if (SDL_AudioStreamPut(stream, clamped.data(), static_cast<int>(clamped.size() * sizeof(float))) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
      sound.Pcm.resize(static_cast<size_t>(std::max(0, SDL_AudioStreamAvailable(stream))));
      const int got = SDL_AudioStreamGet(stream, sound.Pcm.data(), static_cast<int>(sound.Pcm.size()));
      // A failed read returns -1, which becomes an empty buffer and is dropped below.
      sound.Pcm.resize(static_cast<size_t>(std::max(0, got)));
    }
    SDL_FreeAudioStream(stream);
    if (sound.Pcm.empty()) return;
    sound.Chunk = Mix_QuickLoad_RAW(sound.Pcm.data(), static_cast<Uint32>(sound.Pcm.size()));
    // Moving the vector hands over its heap buffer, so the chunk's pointer stays valid; a copy
    // would leave it dangling.
    if (sound.Chunk) m_Sounds.emplace(i_Clip.Name, std::move(sound));
  }

  void PlayOneShot(const std::string& i_Clip, eAudioChannel i_Channel, float i_Volume) override {
    Mix_Chunk* chunk = Find(i_Clip);
    if (!chunk) return;
    const int tag = i_Channel == eAudioChannel::InterfaceEffects ? k_InterfaceTag : k_GameTag;
    int channel = Mix_GroupAvailable(tag);
    if (channel < 0) {  // all busy: the oldest sound gives way
      channel = Mix_GroupOldest(tag);
      if (channel >= 0) Mix_HaltChannel(channel);
    }
    // -1 must not go further: Mix_Volume would take it as all channels, Mix_PlayChannel as any
    // free one.
    if (channel < 0) return;
    // A channel keeps the volume of its last sound, so it is set before each start.
    Mix_Volume(channel, MixVolume(i_Volume));
    Mix_PlayChannel(channel, chunk, 0);
  }

  void PlayMusic(const std::string& i_Clip, bool i_Loop, float i_Volume) override {
    // Halting before the lookup means that an unknown name leaves silence, not the previous music.
    Mix_HaltChannel(k_MusicChannel);
    Mix_Chunk* chunk = Find(i_Clip);
    if (!chunk) return;
    Mix_Volume(k_MusicChannel, MixVolume(i_Volume));
    Mix_PlayChannel(k_MusicChannel, chunk, i_Loop ? -1 : 0);
  }

  void SetMusicVolume(float i_Volume) override { Mix_Volume(k_MusicChannel, MixVolume(i_Volume)); }
  void StopMusic() override { Mix_HaltChannel(k_MusicChannel); }
  void StopChannel(eAudioChannel i_Channel) override {
    if (i_Channel == eAudioChannel::Music) StopMusic();
    else Mix_HaltGroup(i_Channel == eAudioChannel::InterfaceEffects ? k_InterfaceTag : k_GameTag);
  }
  // Mix_Playing also counts a paused channel, so paused music is reported as playing.
  bool IsMusicPlaying() const override { return Mix_Playing(k_MusicChannel) != 0; }
  void SetPaused(bool i_Paused) override {
    if (i_Paused) Mix_Pause(-1);
    else Mix_Resume(-1);
  }

 private:
  struct Sound {
    std::vector<Uint8> Pcm;  // in the device's format; the chunk points into it
    Mix_Chunk* Chunk = nullptr;
  };
  // Null for an unknown name. The chunk is valid until that name is loaded again or the backend is
  // destroyed.
  Mix_Chunk* Find(const std::string& i_Clip) const {
    auto it = m_Sounds.find(i_Clip);
    return it == m_Sounds.end() ? nullptr : it->second.Chunk;
  }

  int m_Frequency;
  Uint16 m_Format;
  int m_Channels;
  std::map<std::string, Sound> m_Sounds;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenMixerBackend(std::string& o_Error) {
  if (s_DeviceInUse) {
    o_Error = "the audio device is already open in this process";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    o_Error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    o_Error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // Returns 0 on failure, unlike the calls above. The device may differ from what was requested,
  // and Load needs the real values.
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
    o_Error = Mix_GetError();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The count is the highest index plus one, 16. Channel 0 gets no tag, so the group lookups
  // cannot return it.
  Mix_AllocateChannels(k_InterfaceLast + 1);
  Mix_ReserveChannels(1);
  Mix_GroupChannels(k_GameFirst, k_GameLast, k_GameTag);
  Mix_GroupChannels(k_InterfaceFirst, k_InterfaceLast, k_InterfaceTag);
  s_DeviceInUse = true;
  return std::make_unique<MixerBackend>(frequency, format, channels);
}

}  // namespace engine::detail
