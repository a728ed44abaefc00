/*
 * Measures how loud a clip is, by its largest magnitude and by its root mean square; both give 0
 * for an empty clip.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioClip::Peak() const {
  float peak = 0.0f;
  for (float s : Samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

float AudioClip::Rms() const {
  if (Samples.empty()) return 0.0f;
  // A float sum would lose small squares once it had grown over a long clip.
  double sum = 0.0;
  for (float s : Samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(Samples.size())));
}

}  // namespace engine
