#pragma once
// The game's sounds, synthesised at start-up instead of shipped as files: short, deterministic
// (the same samples every launch), peaks below full scale. Loops join seamlessly end to start.
#include "engine/audio/audio_clip.h"

#include <vector>

namespace engine {

class AudioSynth {
 public:
  // Clip names, as the AudioService knows them.
  static constexpr const char* k_Click = "Click";      // interface button
  static constexpr const char* k_SawBuzz = "SawBuzz";  // spinning saw, loops
  static constexpr const char* k_Hit = "Hit";          // a saw biting a rider
  static constexpr const char* k_Slice = "Slice";      // a cut
  static constexpr const char* k_Coin = "Coin";        // a coin arriving
  static constexpr const char* k_Win = "Win";          // level completed
  static constexpr const char* k_Lose = "Lose";        // level failed
  static constexpr const char* k_Music = "Music";      // the cheerful loop, 8 s at 120 bpm

  static constexpr int k_SampleRate = 44100;

  static AudioClip Click();
  static AudioClip SawBuzz();
  static AudioClip Hit();
  static AudioClip Slice();
  static AudioClip Coin();
  static AudioClip Win();
  static AudioClip Lose();
  static AudioClip Music();
  // All of the above, in that order.
  static std::vector<AudioClip> GameClips();
};

}  // namespace engine
