#pragma once
// A sound as mono PCM samples in [-1, 1]. Clips are made at start-up (AudioSynth) or loaded, and
// handed to the AudioService by name.
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string Name;
  int SampleRate = 44100;      // unit: Hz
  std::vector<float> Samples;  // mono, nominally within [-1, 1]
  bool Loops = false;          // made to repeat seamlessly (music, engine hums)

  float Length() const { return SampleRate > 0 ? static_cast<float>(Samples.size()) / SampleRate : 0.0f; }  // s
  float Peak() const;  // largest |sample|
  float Rms() const;   // root mean square over the whole clip
};

}  // namespace engine
