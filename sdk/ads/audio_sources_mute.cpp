/*
 * Counts nested mute requests in one shared state: the first saves the channels' mute flags and
 * mutes them, and the matching last unmute writes the saved flags back.
 */
#include "sdk/ads/audio_sources_mute.h"

#include "engine/audio/audio_service.h"

#include <array>

namespace ZandorSDKSlim {

namespace {
constexpr std::array k_Channels{engine::eAudioChannel::Music, engine::eAudioChannel::GameEffects,
                                engine::eAudioChannel::InterfaceEffects};

// WasMuted has meaning only while Depth is above 0. Two mutes and two unmutes take Depth through
// 1, 2, 1, 0.
struct MuteState {
  int Depth = 0;
  std::array<bool, k_Channels.size()> WasMuted{};
};

MuteState& State() {
  static MuteState s_State;
  return s_State;
}
}  // namespace

void MuteAllAudioSources() {
  MuteState& state = State();
  engine::AudioService& audio = engine::AudioService::Instance();
  // A nested call must stop here: saving again would record the ads' own mute as the player's
  // choice.
  if (state.Depth++ > 0) return;
  for (size_t i = 0; i < k_Channels.size(); ++i) {
    state.WasMuted[i] = audio.IsMuted(k_Channels[i]);
    audio.SetMuted(k_Channels[i], true);
  }
}

void UnMuteAllAudioSources() {
  MuteState& state = State();
  if (state.Depth == 0) return;  // an unmute without its mute changes nothing the player set
  if (--state.Depth > 0) return;
  engine::AudioService& audio = engine::AudioService::Instance();
  for (size_t i = 0; i < k_Channels.size(); ++i) audio.SetMuted(k_Channels[i], state.WasMuted[i]);
}

bool IsAudioMutedByAds() { return State().Depth > 0; }

}  // namespace ZandorSDKSlim
