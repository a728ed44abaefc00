#pragma once
// The synthesiser: the building blocks of sounds made at start-up instead of shipped as files
// (noise, oscillators, filters, envelopes, a track that notes are mixed into, drum voices, and the
// finish that sets a clip's peak). Deterministic: the same samples every launch. What a game
// sounds like is its own recipe, written on these.
#include "engine/audio/audio_clip.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::synth {

inline constexpr int k_SampleRate = 44100;
inline constexpr float k_Rate = static_cast<float>(k_SampleRate);
inline constexpr float k_Pi = 3.14159265358979f;
inline constexpr float k_TwoPi = 2.0f * k_Pi;

// Sample count of i_Seconds (never negative).
size_t Samples(float i_Seconds);
float MidiToHz(float i_Note);
// Attack then exponential decay. Unit: seconds.
float Envelope(float t, float i_Attack, float i_Decay);

// Deterministic white noise in [-1, 1].
class Noise {
 public:
  explicit Noise(uint32_t i_Seed) : m_State(i_Seed ? i_Seed : 1u) {}
  float Next();

 private:
  uint32_t m_State;
};

enum class eWave { Sine, Triangle, Saw, Square };

// Band-limited: saw and square waves do not alias into hiss.
class Oscillator {
 public:
  float Next(eWave i_Wave, float i_Hz);

 private:
  float m_Phase = 0.0f;
};

class OnePole {
 public:
  float Low(float x, float i_Cutoff);
  float High(float x, float i_Cutoff) { return x - Low(x, i_Cutoff); }

 private:
  float m_Z = 0.0f;
};

// Two-integrator state-variable filter; i_Damping = 1/Q.
class BandPass {
 public:
  float Next(float x, float i_Cutoff, float i_Damping);

 private:
  float m_Low = 0.0f;
  float m_Band = 0.0f;
};

// A mono buffer; in wrap mode what runs past the end continues at the start (seamless loops).
class Track {
 public:
  Track(float i_Seconds, bool i_Wrap) : m_Samples(Samples(i_Seconds), 0.0f), m_Wrap(i_Wrap) {}
  void Add(size_t i_Index, float i_Value);
  size_t Size() const { return m_Samples.size(); }
  std::vector<float>& Data() { return m_Samples; }

 private:
  std::vector<float> m_Samples;
  bool m_Wrap;
};

struct NoteShape {
  eWave Wave = eWave::Triangle;
  float Gain = 0.3f;
  float Attack = 0.005f;
  float Decay = 0.3f;     // exponential decay after the attack
  float Release = 0.04f;  // linear fade after the note's length
  float VibratoDepth = 0.0f;  // fraction of the pitch
  float VibratoRate = 5.5f;   // Hz
  float Cutoff = 0.0f;        // low-pass, Hz (0: none)
};

// Mixes one note into o_Track. Times in seconds.
void Note(Track& o_Track, float i_Start, float i_Length, float i_Hz, const NoteShape& i_Shape);
// Drum voices.
void Kick(Track& o_Track, float i_Start, float i_Gain);
void Snare(Track& o_Track, float i_Start, float i_Gain, Noise& io_Noise);
void HiHat(Track& o_Track, float i_Start, float i_Gain, Noise& io_Noise);

// Scales to the wanted peak; one-shots get short fades so they start and end without a click.
AudioClip Finish(std::string i_Name, std::vector<float> i_Samples, float i_Peak, bool i_Loops);

}  // namespace engine::synth
