/*
 * Builds the game's clips from their recipes and checks the raw samples, with no audio device
 * involved. Loudness, length and sample rate are held to fixed bounds, one-shot clips must begin
 * and end near silence, and looping clips must join end to start without a jump. The clip order is
 * part of what is checked, and two recipes are built twice to show that they are repeatable.
 */
#include "game/sound/sound_recipes.h"

#include "engine/audio/audio_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using engine::AudioClip;

namespace {

// The 99.9th percentile of sample-to-sample steps: a seam would stand out above it.
float LargeStep(const std::vector<float>& i_Samples) {
  // Needs at least two samples, because with fewer there is no step to pick from.
  std::vector<float> steps;
  for (size_t i = 1; i < i_Samples.size(); ++i) steps.push_back(std::fabs(i_Samples[i] - i_Samples[i - 1]));
  std::sort(steps.begin(), steps.end());
  // With 16000 steps this picks index 15984 and passes over the 15 largest. Up to 1000 steps it is
  // simply the largest.
  return steps[steps.size() * 999 / 1000];
}

TEST(SoundRecipes, EveryGameClipIsShortAudibleAndBelowFullScale) {
  const std::vector<AudioClip> clips = SoundRecipes::GameClips();
  // Listed in the order GameClips returns them. The indices 1 and 7 used after the loop are
  // therefore the saw buzz and the music.
  const std::vector<std::string> names = {SoundRecipes::k_Click, SoundRecipes::k_SawBuzz, SoundRecipes::k_Hit,
                                          SoundRecipes::k_Slice, SoundRecipes::k_Coin,    SoundRecipes::k_Win,
                                          SoundRecipes::k_Lose,  SoundRecipes::k_Music};
  ASSERT_EQ(clips.size(), names.size());
  for (size_t i = 0; i < clips.size(); ++i) {
    const AudioClip& clip = clips[i];
    SCOPED_TRACE(clip.Name);
    EXPECT_EQ(clip.Name, names[i]);
    EXPECT_EQ(clip.SampleRate, engine::synth::k_SampleRate);
    ASSERT_FALSE(clip.Samples.empty());
    EXPECT_TRUE(std::all_of(clip.Samples.begin(), clip.Samples.end(), [](float s) { return std::isfinite(s); }));
    EXPECT_LE(clip.Peak(), 0.9f) << "headroom: no clipping even when sounds overlap a little";
    EXPECT_GE(clip.Peak(), 0.4f);
    EXPECT_GT(clip.Rms(), 0.02f) << "not silent";
    EXPECT_LE(clip.Length(), clip.Loops ? 8.0f : 2.0f);
    if (clip.Loops) {
      // End to start is no bigger a step than the clip takes anywhere else.
      EXPECT_LE(std::fabs(clip.Samples.back() - clip.Samples.front()), LargeStep(clip.Samples));
    } else {
      EXPECT_LT(std::fabs(clip.Samples.front()), 0.01f) << "starts without a click";
      EXPECT_LT(std::fabs(clip.Samples.back()), 0.01f) << "ends without a click";
    }
  }
  EXPECT_TRUE(clips[1].Loops);
  EXPECT_TRUE(clips[7].Loops);
  EXPECT_FLOAT_EQ(clips[7].Length(), 8.0f);
}

TEST(SoundRecipes, ClipsAreTheSameEveryLaunch) {
  // Two separate builds are compared sample by sample, so noise from an unseeded generator would
  // fail here.
  EXPECT_EQ(SoundRecipes::Slice().Samples, SoundRecipes::Slice().Samples);
  EXPECT_EQ(SoundRecipes::Music().Samples, SoundRecipes::Music().Samples);
}

}  // namespace
