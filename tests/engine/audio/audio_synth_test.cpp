/*
 * Checks the sound synthesiser on raw sample values. Oscillators, noise and notes write into a
 * Track, and Finish turns its samples into a clip with a set peak. The tests cover that last step,
 * the wrap of a looping track, and exact repetition from equal starting states.
 */
#include "engine/audio/audio_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;
using namespace engine::synth;

namespace {

TEST(AudioSynth, FinishSetsThePeakAndFadesOneShotsButNotLoops) {
  struct Case {
    bool Loops;
    float Peak;
  };
  for (const Case c : {Case{false, 0.5f}, Case{true, 0.8f}}) {
    SCOPED_TRACE(c.Loops ? "loop" : "one-shot");
    Track track(0.2f, c.Loops);
    Oscillator square;
    // The factor 3 pushes the mix far over full scale, so Finish has to bring it down to 0.5 or
    // 0.8.
    for (size_t i = 0; i < track.Size(); ++i) track.Add(i, 3.0f * square.Next(eWave::Square, 440.0f));
    const AudioClip clip = Finish("Tone", std::move(track.Data()), c.Peak, c.Loops);
    EXPECT_EQ(clip.Name, "Tone");
    EXPECT_EQ(clip.SampleRate, k_SampleRate);
    EXPECT_EQ(clip.Samples.size(), Samples(0.2f));
    EXPECT_NEAR(clip.Peak(), c.Peak, 1e-4f) << "scaled to the wanted peak, however loud the mix";
    EXPECT_EQ(clip.Loops, c.Loops);
    // Adds the sizes of the first and last samples, so one number shows whether the ends were
    // faded.
    const float edge = std::fabs(clip.Samples.front()) + std::fabs(clip.Samples.back());
    if (c.Loops)
      EXPECT_GT(edge, 0.1f) << "a loop keeps its ends: they join end to start";
    else
      EXPECT_LT(edge, 0.01f) << "a one-shot starts and ends without a click";
  }
}

TEST(AudioSynth, AWrappingTrackCarriesANoteOverTheEndToTheStart) {
  Track wrapped(1.0f, true);
  Track cut(1.0f, false);
  const NoteShape shape{eWave::Sine, 0.5f, 0.001f, 1.0f, 0.01f};
  // The note runs from 0.9 to 1.2 seconds on a 1 second track, so its last 0.2 seconds belong at
  // the start of the wrapping one.
  Note(wrapped, 0.9f, 0.3f, MidiToHz(69), shape);
  Note(cut, 0.9f, 0.3f, MidiToHz(69), shape);
  // Returns the largest absolute sample from i_From up to, but not including, i_To.
  const auto loud = [](const std::vector<float>& i_Samples, size_t i_From, size_t i_To) {
    float peak = 0.0f;
    for (size_t i = i_From; i < i_To; ++i) peak = std::max(peak, std::fabs(i_Samples[i]));
    return peak;
  };
  EXPECT_GT(loud(wrapped.Data(), 0, Samples(0.1f)), 0.1f) << "the note's tail sounds at the start";
  EXPECT_EQ(loud(cut.Data(), 0, Samples(0.1f)), 0.0f) << "without wrap the tail is dropped";
  EXPECT_FLOAT_EQ(MidiToHz(69), 440.0f);
  Track empty(0.0f, true);
  empty.Add(5, 1.0f);  // an empty loop takes nothing, and does not fault
  EXPECT_EQ(empty.Size(), 0u);
}

// Two generators with equal state are stepped side by side and compared exactly. Both oscillators
// must get the same calls in the same order, as the four waves take turns on one oscillator and
// each call moves it on.
TEST(AudioSynth, NoiseAndOscillatorsRepeatExactlyAndStayInRange) {
  Noise a(7), b(7);
  Oscillator sa, sb;
  for (int i = 0; i < 2000; ++i) {
    const float n = a.Next();
    ASSERT_EQ(n, b.Next());
    ASSERT_LE(std::fabs(n), 1.0f);
    for (eWave wave : {eWave::Sine, eWave::Triangle, eWave::Saw, eWave::Square}) {
      const float v = sa.Next(wave, 1000.0f);
      ASSERT_EQ(v, sb.Next(wave, 1000.0f));
      ASSERT_LE(std::fabs(v), 1.6f) << "band-limited steps overshoot a little, never wildly";
    }
  }
}

}  // namespace
