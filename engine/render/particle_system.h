#pragma once
// CPU particles: bursts and a steady rate, random start values, size and colour over each
// particle's life, gravity and drag, simulated in world space (or the emitter's space) in the
// component's Update, headless too. Drawn as camera-facing soft quads or as small lit cubes.
#include "engine/core/component.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace engine {

enum class eParticleShape { Point, Sphere, Hemisphere, Cone, Box };
enum class eParticleRenderMode { Billboard, Cube };
enum class eSimulationSpace { World, Local };

struct ParticleBurst {
  float Time = 0.0f;  // seconds into the cycle
  int Count = 10;
  int Cycles = 1;         // 0: every Interval for ever
  float Interval = 0.1f;  // unit: s
};

struct Particle {
  glm::vec3 Position{0.0f};  // in the simulation space; unit: m
  glm::vec3 Velocity{0.0f};  // unit: m/s
  glm::vec3 Axis{0.0f, 1.0f, 0.0f};
  float Rotation = 0.0f;         // degrees
  float AngularVelocity = 0.0f;  // degrees/s
  float Age = 0.0f;              // unit: s
  float Lifetime = 1.0f;         // unit: s
  float StartSize = 1.0f;        // unit: m
  glm::vec4 StartColor{1.0f};
  float NormalizedAge() const { return Lifetime > 0.0f ? Age / Lifetime : 1.0f; }
};

class ParticleSystem : public Component {
 public:
  // Main.
  float Duration = 5.0f;  // one cycle, unit: s
  bool Looping = true;
  bool PlayOnAwake = true;
  float StartDelay = 0.0f;
  FloatRange StartLifetime{1.0f};  // unit: s
  FloatRange StartSpeed{5.0f};     // unit: m/s
  FloatRange StartSize{0.2f};      // unit: m
  FloatRange StartRotation{0.0f};  // degrees
  FloatRange AngularVelocity{0.0f};  // degrees/s
  ColorRange StartColor{glm::vec4(1.0f)};
  float GravityModifier = 0.0f;  // × 9.81 m/s² downwards
  float Drag = 0.0f;             // fraction of speed lost per second
  int MaxParticles = 1000;
  eSimulationSpace SimulationSpace = eSimulationSpace::World;
  uint32_t RandomSeed = 0;  // 0: a seed of its own per system
  // In a world that draws nothing (headless) the system keeps its clock, bursts and playing
  // state but makes no particles.
  bool CullWhenNothingIsDrawn = false;

  // Emission.
  float RateOverTime = 10.0f;  // particles per second
  std::vector<ParticleBurst> Bursts;

  // Shape, in the emitter's space: a cone opens along +Z.
  eParticleShape Shape = eParticleShape::Cone;
  float ShapeRadius = 0.5f;  // unit: m
  float ShapeAngle = 25.0f;  // cone half-angle, degrees
  glm::vec3 ShapeBoxSize{1.0f};

  // Over each particle's life (t = age / lifetime).
  Curve SizeOverLifetime = Curve::Constant(1.0f);  // × start size
  Gradient ColorOverLifetime = Gradient::Constant(glm::vec4(1.0f));  // × start colour

  // Drawing.
  eParticleRenderMode RenderMode = eParticleRenderMode::Billboard;
  std::shared_ptr<Material> SharedMaterial;  // optional; blend mode and texture

  void Play();
  // Stops emitting; live particles run out unless i_Clear.
  void Stop(bool i_Clear = false);
  void Pause() { m_Paused = true; }
  void Clear() { m_Particles.clear(); }
  // Advances by i_Seconds at once (in steps of at most 1/30 s); an idle system starts playing
  // first, and with i_Restart any system is cleared and played from the start.
  void Simulate(float i_Seconds, bool i_Restart = false);
  void Emit(int i_Count);
  // Playing: emitting, or a one-shot whose particles still live. Stop() ends it at once.
  bool IsPlaying() const { return m_Playing; }
  bool IsEmitting() const { return m_Playing && !m_Paused && !m_EmissionDone; }
  bool IsPaused() const { return m_Paused; }
  bool IsAlive() const { return IsEmitting() || !m_Particles.empty(); }
  int ParticleCount() const { return static_cast<int>(m_Particles.size()); }
  const std::vector<Particle>& Particles() const { return m_Particles; }
  float Time() const { return m_Time; }  // into the current cycle, unit: s

  // The particle's colour and size now.
  glm::vec4 ColorOf(const Particle& i_Particle) const;
  float SizeOf(const Particle& i_Particle) const;
  // Particle position in world space.
  glm::vec3 WorldPosition(const Particle& i_Particle) const;

  void Awake() override;
  void Update() override;

 private:
  void Step(float i_Dt);
  void EmitOne();
  void EnsureRandom();

  std::vector<Particle> m_Particles;
  std::mt19937 m_Random;
  bool m_RandomReady = false;
  bool m_Playing = false;
  bool m_Paused = false;
  bool m_EmissionDone = false;
  float m_Time = 0.0f;  // in the current cycle (after the delay)
  float m_Delay = 0.0f;  // start delay left
  float m_EmitDebt = 0.0f;  // fractional particles owed by the rate
  std::vector<int> m_BurstsFired;  // per burst, cycles fired in this loop of the system
};

}  // namespace engine
