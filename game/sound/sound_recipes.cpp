/*
 * Synthesises the game's sound clips from oscillators, filtered noise and notes. The short effects
 * are summed sample by sample, while the melodic ones place notes on a track by start time and
 * length; both end in Finish, which turns the samples into a named clip. The recipes take no input
 * and work on local objects, which lets GameSetup run them on a worker thread. GameClips gathers
 * the results, and RegisterAll hands them to the audio service.
 */
#include "game/sound/sound_recipes.h"

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_synth.h"

#include <algorithm>
#include <cmath>

using engine::AudioClip;
using namespace engine::synth;

AudioClip SoundRecipes::Click() {
  Track track(0.06f, false);
  Noise noise(11);
  OnePole high;
  Oscillator tone;
  Oscillator overtone;
  for (size_t i = 0; i < track.Size(); ++i) {
    const float t = static_cast<float>(i) / k_Rate;
    // Three layers with different decays: the noise tick is gone first (2.5 ms), then the overtone
    // an octave up (4 ms), and the 1750 Hz tone lasts longest (9 ms).
    const float v = 0.6f * tone.Next(eWave::Sine, 1750.0f) * Envelope(t, 0.0005f, 0.009f) +
                    0.2f * overtone.Next(eWave::Sine, 3500.0f) * Envelope(t, 0.0005f, 0.004f) +
                    0.35f * high.High(noise.Next(), 3000.0f) * Envelope(t, 0.0002f, 0.0025f);
    track.Add(i, v);
  }
  // The last argument marks a looping clip; among these recipes it is true only for SawBuzz and
  // Music.
  return Finish(k_Click, std::move(track.Data()), 0.5f, false);
}

AudioClip SoundRecipes::SawBuzz() {
  // Rendered a little long; the extra tail is cross-faded into the head so the loop has no seam.
  constexpr float k_Loop = 1.0f;
  constexpr float k_Fade = 0.06f;
  Track track(k_Loop + k_Fade, false);
  Noise noise(23);
  OnePole hiss;
  OnePole tone;
  Oscillator saw;
  Oscillator square;
  Oscillator whine;
  for (size_t i = 0; i < track.Size(); ++i) {
    const float t = static_cast<float>(i) / k_Rate;
    const float teeth = 0.5f + 0.5f * std::sin(k_TwoPi * 16.0f * t);  // the blade's teeth passing
    // Detunes the pitch by up to 0.4%, so 120 Hz drifts between about 119.5 and 120.5. The
    // modulation rates 16, 3 and 8 Hz are whole numbers, so each completes full cycles in the
    // one-second loop and meets itself at the seam.
    const float wobble = 1.0f + 0.004f * std::sin(k_TwoPi * 3.0f * t);
    float v = 0.5f * saw.Next(eWave::Saw, 120.0f * wobble) + 0.15f * square.Next(eWave::Square, 240.0f * wobble) +
              0.12f * whine.Next(eWave::Sine, 1440.0f * wobble) * teeth +
              0.18f * hiss.High(noise.Next(), 2500.0f) * (0.6f + 0.4f * teeth);
    v = tone.Low(v, 4500.0f) * (0.85f + 0.15f * std::sin(k_TwoPi * 8.0f * t));
    track.Add(i, v);
  }
  std::vector<float> data = std::move(track.Data());
  const size_t loop = Samples(k_Loop);
  // Taken from the real buffer size rather than from k_Fade, so data[loop + i] stays inside the
  // buffer however the lengths were rounded.
  const size_t fade = data.size() - loop;
  for (size_t i = 0; i < fade; ++i) {
    // An equal-power fade: the squares of the two weights add up to 1, so the noise keeps its
    // loudness. At i = 0 the weight is 0 and the head is exactly data[loop], the sample that
    // follows the loop's last one. The max below guards the square root against a tiny negative
    // from rounding.
    const float w = std::sin(0.5f * k_Pi * static_cast<float>(i) / static_cast<float>(fade));
    data[i] = data[i] * w + data[loop + i] * std::sqrt(std::max(0.0f, 1.0f - w * w));
  }
  // The tail now lives in the head, so it is cut off and the clip is one loop long.
  data.resize(loop);
  return Finish(k_SawBuzz, std::move(data), 0.5f, true);
}

AudioClip SoundRecipes::Hit() {
  Track track(0.3f, false);
  Noise noise(37);
  OnePole crunchFilter;
  OnePole clickFilter;
  float phase = 0.0f;
  for (size_t i = 0; i < track.Size(); ++i) {
    const float t = static_cast<float>(i) / k_Rate;
    // The phase is accumulated because the pitch moves: it falls from 180 Hz towards 50 Hz and is
    // near 98 Hz after 40 ms. Computing the sine from frequency times t would bend the pitch
    // wrongly.
    phase += k_TwoPi * (50.0f + 130.0f * std::exp(-t / 0.04f)) / k_Rate;
    // One noise sample feeds both filters, so the low crunch and the high click are two bands of
    // the same noise.
    const float n = noise.Next();
    const float body = std::sin(phase) * Envelope(t, 0.002f, 0.07f);
    const float crunch = crunchFilter.Low(n, 1800.0f) * Envelope(t, 0.001f, 0.03f);
    const float click = clickFilter.High(n, 4000.0f) * Envelope(t, 0.0002f, 0.004f);
    // The tanh keeps the sum within -1 to 1 and rounds off loud peaks instead of clipping them
    // hard.
    track.Add(i, std::tanh(1.5f * (0.9f * body + 1.2f * crunch + 0.25f * click)));
  }
  return Finish(k_Hit, std::move(track.Data()), 0.85f, false);
}

AudioClip SoundRecipes::Slice() {
  Track track(0.45f, false);
  Noise noise(41);
  BandPass swoosh;
  struct Partial {
    float Hz, Decay, Gain;
  };
  // The partials are not whole multiples of the lowest (3810 / 2350 is about 1.62), which makes
  // the ring metallic, and higher ones die sooner. Adding one means enlarging the oscillator array
  // and the loop bound of 4 as well.
  const Partial ring[] = {{2350.0f, 0.18f, 0.30f}, {3810.0f, 0.12f, 0.20f}, {5590.0f, 0.09f, 0.14f},
                          {7200.0f, 0.06f, 0.08f}};
  Oscillator oscillators[4];
  for (size_t i = 0; i < track.Size(); ++i) {
    const float t = static_cast<float>(i) / k_Rate;
    // The blade's swish rises, then falls away.
    const float cutoff = t < 0.12f ? 1200.0f + 4800.0f * (t / 0.12f) : 1500.0f + 4500.0f * std::exp(-(t - 0.12f) / 0.08f);
    // The cutoff climbs from 1200 to 6000 Hz in 0.12 s. The falling branch also begins at 1500 +
    // 4500 = 6000, so the sweep has no jump where the two meet.
    float v = swoosh.Next(noise.Next(), cutoff, 0.6f) * Envelope(t, 0.03f, 0.09f);
    // Shifting the time by 0.05 s puts the onset of the metal ring 50 ms after the swish begins.
    for (int p = 0; p < 4; ++p)
      v += ring[p].Gain * oscillators[p].Next(eWave::Sine, ring[p].Hz) * Envelope(t - 0.05f, 0.001f, ring[p].Decay);
    track.Add(i, v);
  }
  return Finish(k_Slice, std::move(track.Data()), 0.8f, false);
}

AudioClip SoundRecipes::Coin() {
  Track track(0.4f, false);
  NoteShape first{eWave::Square, 0.35f, 0.002f, 1.0f, 0.01f, 0.0f, 5.5f, 6000.0f};
  NoteShape second{eWave::Square, 0.35f, 0.002f, 0.12f, 0.06f, 0.0f, 5.5f, 6000.0f};
  NoteShape sparkle{eWave::Sine, 0.12f, 0.002f, 0.08f, 0.04f};
  // The second note starts just as the first ends, with a sparkle an octave above it. It ends at
  // 0.32 s, leaving 80 ms of track for the fade.
  Note(track, 0.0f, 0.07f, MidiToHz(83), first);   // B5
  Note(track, 0.07f, 0.25f, MidiToHz(88), second);  // E6
  Note(track, 0.07f, 0.2f, MidiToHz(100), sparkle);
  return Finish(k_Coin, std::move(track.Data()), 0.55f, false);
}

AudioClip SoundRecipes::Win() {
  Track track(1.6f, false);
  const NoteShape lead{eWave::Triangle, 0.5f, 0.004f, 0.18f, 0.04f};
  const NoteShape edge{eWave::Square, 0.12f, 0.004f, 0.12f, 0.04f, 0.0f, 5.5f, 5000.0f};
  const int arpeggio[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  // Each step sounds twice, as a soft triangle and a quieter square that adds bite. Steps start
  // 0.11 s apart, so the last begins at 0.33 s, ahead of the chord at 0.46 s.
  for (int i = 0; i < 4; ++i) {
    Note(track, 0.11f * static_cast<float>(i), 0.1f, MidiToHz(static_cast<float>(arpeggio[i])), lead);
    Note(track, 0.11f * static_cast<float>(i), 0.1f, MidiToHz(static_cast<float>(arpeggio[i])), edge);
  }
  const NoteShape chord{eWave::Triangle, 0.28f, 0.01f, 0.6f, 0.25f, 0.004f, 5.5f};
  const NoteShape chordEdge{eWave::Saw, 0.05f, 0.01f, 0.5f, 0.25f, 0.004f, 5.5f, 2500.0f};
  for (int note : {72, 76, 79, 84}) {
    Note(track, 0.46f, 0.8f, MidiToHz(static_cast<float>(note)), chord);
    Note(track, 0.46f, 0.8f, MidiToHz(static_cast<float>(note)), chordEdge);
  }
  Note(track, 0.46f, 0.8f, MidiToHz(48), NoteShape{eWave::Triangle, 0.35f, 0.01f, 0.5f, 0.25f});  // C3 under it
  const NoteShape ping{eWave::Sine, 0.12f, 0.002f, 0.08f, 0.04f};
  // The pings are the chord's C, E and G two octaves higher, added one by one while it is held.
  Note(track, 0.5f, 0.1f, MidiToHz(96), ping);
  Note(track, 0.6f, 0.1f, MidiToHz(100), ping);
  Note(track, 0.7f, 0.1f, MidiToHz(103), ping);
  return Finish(k_Win, std::move(track.Data()), 0.8f, false);
}

AudioClip SoundRecipes::Lose() {
  Track track(1.9f, false);
  const NoteShape brass{eWave::Saw, 0.4f, 0.02f, 2.0f, 0.12f, 0.0f, 6.0f, 1800.0f};
  const NoteShape body{eWave::Triangle, 0.25f, 0.02f, 2.0f, 0.12f};
  const int fall[] = {67, 66, 65};  // G4 F#4 F4, then a long wobbling E4
  for (int i = 0; i < 3; ++i) {
    Note(track, 0.28f * static_cast<float>(i), 0.24f, MidiToHz(static_cast<float>(fall[i])), brass);
    // The triangle doubles each brass note an octave lower.
    Note(track, 0.28f * static_cast<float>(i), 0.24f, MidiToHz(static_cast<float>(fall[i] - 12)), body);
  }
  // The final note copies the brass so the tone matches, then gains vibrato and a longer release.
  // It starts at 0.84 s, three steps of 0.28 s, which keeps the rhythm; the octave below stays
  // without the added vibrato.
  NoteShape last = brass;
  last.VibratoDepth = 0.012f;
  last.Decay = 0.9f;
  last.Release = 0.2f;
  Note(track, 0.84f, 0.8f, MidiToHz(64), last);
  NoteShape lastBody = body;
  lastBody.Decay = 0.9f;
  lastBody.Release = 0.2f;
  Note(track, 0.84f, 0.8f, MidiToHz(52), lastBody);
  return Finish(k_Lose, std::move(track.Data()), 0.75f, false);
}

AudioClip SoundRecipes::Music() {
  // 120 bpm, four bars of C – G – Am – F; everything wraps, so the loop is seamless.
  constexpr float k_Beat = 0.5f;
  constexpr float k_Bar = 4.0f * k_Beat;
  Track track(4.0f * k_Bar, true);
  Noise noise(53);
  // G and F are written as inversions, so from bar to bar no voice moves more than three semitones
  // until the loop returns to C.
  const int chords[4][3] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}};
  const int roots[4] = {36, 43, 45, 41};
  const int melody[4][8] = {{76, 79, 84, 79, 76, 79, 81, 79},
                            {74, 79, 83, 79, 74, 79, 81, 83},
                            {72, 76, 81, 76, 84, 83, 81, 76},
                            {77, 81, 84, 81, 79, 77, 76, 74}};
  const NoteShape bass{eWave::Saw, 0.45f, 0.004f, 0.25f, 0.05f, 0.0f, 5.5f, 700.0f};
  const NoteShape stab{eWave::Square, 0.09f, 0.003f, 0.09f, 0.04f, 0.0f, 5.5f, 3000.0f};
  const NoteShape lead{eWave::Triangle, 0.26f, 0.01f, 0.35f, 0.05f, 0.006f, 5.0f};
  for (int bar = 0; bar < 4; ++bar) {
    const float start = k_Bar * static_cast<float>(bar);
    const float root = MidiToHz(static_cast<float>(roots[bar]));
    Note(track, start, 0.4f, root, bass);
    Note(track, start + 2.0f * k_Beat, 0.4f, root, bass);
    // Doubling the frequency gives the octave and 1.5 times gives the fifth, so these notes fit
    // whatever root the bar has.
    Note(track, start + 3.0f * k_Beat, 0.2f, root * 2.0f, bass);
    Note(track, start + 3.5f * k_Beat, 0.2f, root * 1.5f, bass);
    // The half-beat shift puts the chord stabs between the beats, at 0.25, 0.75, 1.25 and 1.75 s
    // of each bar.
    for (int beat = 0; beat < 4; ++beat)
      for (int note : chords[bar])
        Note(track, start + (static_cast<float>(beat) + 0.5f) * k_Beat, 0.14f, MidiToHz(static_cast<float>(note)),
             stab);
    for (int step = 0; step < 8; ++step)
      Note(track, start + 0.5f * k_Beat * static_cast<float>(step), 0.2f,
           MidiToHz(static_cast<float>(melody[bar][step])), lead);
    // Kick on beats one and three, snare on two and four.
    Kick(track, start, 0.8f);
    Kick(track, start + 2.0f * k_Beat, 0.8f);
    Snare(track, start + k_Beat, 0.35f, noise);
    Snare(track, start + 3.0f * k_Beat, 0.35f, noise);
    // Eight hi-hats a bar, 0.25 s apart; the odd steps fall between the beats and are the louder
    // ones.
    for (int step = 0; step < 8; ++step)
      HiHat(track, start + 0.5f * k_Beat * static_cast<float>(step), step % 2 ? 0.16f : 0.09f, noise);
  }
  return Finish(k_Music, std::move(track.Data()), 0.7f, true);
}

// The single list behind both start-up paths, the worker and RegisterAll. A new recipe has to be
// added here to reach the audio service through either.
std::vector<AudioClip> SoundRecipes::GameClips() {
  std::vector<AudioClip> clips;
  clips.push_back(Click());
  clips.push_back(SawBuzz());
  clips.push_back(Hit());
  clips.push_back(Slice());
  clips.push_back(Coin());
  clips.push_back(Win());
  clips.push_back(Lose());
  clips.push_back(Music());
  return clips;
}

void SoundRecipes::RegisterAll(engine::AudioService& i_Audio) {
  // The returned vector lives until the loop ends, so its clips can be moved out one by one.
  for (AudioClip& clip : GameClips()) i_Audio.RegisterClip(std::move(clip));
}
