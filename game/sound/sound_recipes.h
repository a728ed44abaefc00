#pragma once
// The arena game's sounds: the synthesiser's recipes for each, registered with the audio service
// at start-up under the names below.
#include "engine/audio/audio_clip.h"

#include <vector>

namespace engine {
class AudioService;
}

class SoundRecipes {
 public:
  // Clip names, as the audio service knows them.
  static constexpr const char* k_Click = "Click";      // interface button
  static constexpr const char* k_SawBuzz = "SawBuzz";  // spinning saw, loops
  static constexpr const char* k_Hit = "Hit";          // a saw biting a rider
  static constexpr const char* k_Slice = "Slice";      // a cut
  static constexpr const char* k_Coin = "Coin";        // a coin arriving
  static constexpr const char* k_Win = "Win";          // level completed
  static constexpr const char* k_Lose = "Lose";        // level failed
  static constexpr const char* k_Music = "Music";      // the cheerful loop, 8 s at 120 bpm

  static engine::AudioClip Click();
  static engine::AudioClip SawBuzz();
  static engine::AudioClip Hit();
  static engine::AudioClip Slice();
  static engine::AudioClip Coin();
  static engine::AudioClip Win();
  static engine::AudioClip Lose();
  static engine::AudioClip Music();
  // All of the above, in that order.
  static std::vector<engine::AudioClip> GameClips();
  // Makes them all and hands them to i_Audio.
  static void RegisterAll(engine::AudioService& i_Audio);
};
