/*
 * Synthesises sounds sample by sample: oscillators and noise give raw waves, filters and envelopes
 * shape them, and the note and drum functions add the result into a Track. Finish scales a sample
 * buffer to a chosen peak and wraps it as a clip, so in a finished mix the gains set the balance
 * between voices and not the final level. Oscillators, filters and noise carry state from one
 * sample to the next, so each voice steps them once per output sample.
 */
#include "engine/audio/audio_synth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

namespace {

// Band-limited step correction, so saw and square waves do not alias into hiss.
float PolyBlep(float t, float dt) {
  // Here t is the phase and dt the phase step per sample. Only samples within one step of the jump
  // change: the correction climbs from 0 to 1 just before it and from -1 to 0 just after. A saw at
  // phase 0 thus gives -1 + 1 = 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

}  // namespace

// An xorshift generator: a state of 0 would stay 0 and return -1 forever.
float Noise::Next() {
  m_State ^= m_State << 13;
  m_State ^= m_State >> 17;
  m_State ^= m_State << 5;
  return static_cast<float>(m_State >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float Oscillator::Next(eWave i_Wave, float i_Hz) {
  // Half a cycle per sample is the highest pitch the rate can carry. The cap also means one
  // subtraction is enough to wrap the phase below.
  const float dt = std::min(0.5f, i_Hz / k_Rate);
  float v = 0.0f;
  switch (i_Wave) {
    case eWave::Sine: v = std::sin(k_TwoPi * m_Phase); break;
    case eWave::Triangle: v = 4.0f * std::fabs(m_Phase - 0.5f) - 1.0f; break;
    case eWave::Saw: v = 2.0f * m_Phase - 1.0f - PolyBlep(m_Phase, dt); break;
    case eWave::Square: {
      // The square jumps a second time at half a cycle. Shifting the phase brings that edge to 0
      // so the same correction fits, subtracted because this edge falls.
      float shifted = m_Phase + 0.5f;
      if (shifted >= 1.0f) shifted -= 1.0f;
      v = (m_Phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(m_Phase, dt) - PolyBlep(shifted, dt);
      break;
    }
  }
  m_Phase += dt;
  if (m_Phase >= 1.0f) m_Phase -= 1.0f;
  return v;
}

float OnePole::Low(float x, float i_Cutoff) {
  const float a = 1.0f - std::exp(-k_TwoPi * i_Cutoff / k_Rate);
  m_Z += a * (x - m_Z);
  return m_Z;
}

float BandPass::Next(float x, float i_Cutoff, float i_Damping) {
  // The cap keeps f at or below 2 * sin(pi / 6) = 1, since this kind of filter turns unstable when
  // f grows too large.
  const float f = 2.0f * std::sin(k_Pi * std::min(i_Cutoff, k_Rate / 6.0f) / k_Rate);
  m_Low += f * m_Band;
  const float high = x - m_Low - i_Damping * m_Band;
  m_Band += f * high;
  return m_Band;
}

void Track::Add(size_t i_Index, float i_Value) {
  // Guards the modulo below against a zero size. A wrapping track carries a tail past its end
  // round to the start; otherwise the tail is cut off.
  if (m_Samples.empty()) return;
  if (m_Wrap)
    m_Samples[i_Index % m_Samples.size()] += i_Value;
  else if (i_Index < m_Samples.size())
    m_Samples[i_Index] += i_Value;
}

size_t Samples(float i_Seconds) { return static_cast<size_t>(std::max(0.0f, i_Seconds) * k_Rate + 0.5f); }
// Note 69 is 440 Hz and each 12 notes double it, so 81 gives 880 Hz.
float MidiToHz(float i_Note) { return 440.0f * std::pow(2.0f, (i_Note - 69.0f) / 12.0f); }

float Envelope(float t, float i_Attack, float i_Decay) {
  if (t < 0.0f) return 0.0f;
  // With an attack of 0 this test fails for every t that gets here, so the division is never by
  // zero.
  if (t < i_Attack) return t / i_Attack;
  return std::exp(-(t - i_Attack) / i_Decay);
}

void Note(Track& o_Track, float i_Start, float i_Length, float i_Hz, const NoteShape& i_Shape) {
  Oscillator osc;
  OnePole filter;
  const size_t first = Samples(i_Start);
  const size_t count = Samples(i_Length + i_Shape.Release);
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / k_Rate;
    float env = Envelope(t, i_Shape.Attack, i_Shape.Decay);
    // The release fades on top of the decay: with a release of 0.2 s, a point 0.05 s past the
    // length keeps 0.75 of its envelope.
    if (t > i_Length) env *= std::max(0.0f, 1.0f - (t - i_Length) / i_Shape.Release);
    const float hz = i_Hz * (1.0f + i_Shape.VibratoDepth * std::sin(k_TwoPi * i_Shape.VibratoRate * t));
    float v = osc.Next(i_Shape.Wave, hz);
    if (i_Shape.Cutoff > 0.0f) v = filter.Low(v, i_Shape.Cutoff);
    o_Track.Add(first + i, v * env * i_Shape.Gain);
  }
}

void Kick(Track& o_Track, float i_Start, float i_Gain) {
  const size_t first = Samples(i_Start);
  float phase = 0.0f;
  for (size_t i = 0, n = Samples(0.3f); i < n; ++i) {
    const float t = static_cast<float>(i) / k_Rate;
    // The pitch drops from 140 Hz towards 45 Hz, so the phase is summed step by step; multiplying
    // the current pitch by t would give the wrong sweep.
    phase += k_TwoPi * (45.0f + 95.0f * std::exp(-t / 0.03f)) / k_Rate;
    o_Track.Add(first + i, std::sin(phase) * Envelope(t, 0.001f, 0.11f) * i_Gain);
  }
}

void Snare(Track& o_Track, float i_Start, float i_Gain, Noise& io_Noise) {
  const size_t first = Samples(i_Start);
  BandPass band;
  Oscillator body;
  for (size_t i = 0, n = Samples(0.22f); i < n; ++i) {
    const float t = static_cast<float>(i) / k_Rate;
    // The caller's generator runs on between hits, so successive snares get different noise.
    const float rattle = band.Next(io_Noise.Next(), 2200.0f, 0.8f) * Envelope(t, 0.001f, 0.055f);
    const float tone = body.Next(eWave::Sine, 185.0f) * Envelope(t, 0.001f, 0.04f) * 0.5f;
    o_Track.Add(first + i, (rattle + tone) * i_Gain);
  }
}

void HiHat(Track& o_Track, float i_Start, float i_Gain, Noise& io_Noise) {
  const size_t first = Samples(i_Start);
  OnePole high;
  for (size_t i = 0, n = Samples(0.06f); i < n; ++i) {
    const float t = static_cast<float>(i) / k_Rate;
    o_Track.Add(first + i, high.High(io_Noise.Next(), 7000.0f) * Envelope(t, 0.0005f, 0.014f) * i_Gain);
  }
}

AudioClip Finish(std::string i_Name, std::vector<float> i_Samples, float i_Peak, bool i_Loops) {
  float peak = 0.0f;
  for (float s : i_Samples) peak = std::max(peak, std::fabs(s));
  // A silent buffer is left alone, as scaling it would divide by zero.
  if (peak > 0.0f)
    for (float& s : i_Samples) s *= i_Peak / peak;
  // Looping clips get no fades, which would be heard as a dip at each repeat. For the rest, the
  // first and last samples become exactly 0 to avoid clicks. The fades come after scaling, so a
  // peak inside one ends up below i_Peak.
  if (!i_Loops) {
    const size_t fadeIn = std::min(i_Samples.size(), Samples(0.0006f));
    const size_t fadeOut = std::min(i_Samples.size(), Samples(0.006f));
    for (size_t i = 0; i < fadeIn; ++i) i_Samples[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (size_t i = 0; i < fadeOut; ++i)
      i_Samples[i_Samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
  }
  AudioClip clip;
  clip.Name = std::move(i_Name);
  clip.SampleRate = k_SampleRate;
  clip.Samples = std::move(i_Samples);
  clip.Loops = i_Loops;
  return clip;
}

}  // namespace engine::synth
