#pragma once
// Silences every audio channel while a full-screen ad plays and gives the player back exactly
// the mute states they had: a channel the player muted stays muted afterwards. Calls nest (an
// ad opened while another one is still closing), and only the last unmute restores.
// Main thread only.
namespace ZandorSDKSlim {

void MuteAllAudioSources();
void UnMuteAllAudioSources();
// Whether the ads hold the audio muted now.
bool IsAudioMutedByAds();

}  // namespace ZandorSDKSlim
