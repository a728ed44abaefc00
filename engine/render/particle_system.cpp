/*
 * Simulates particles on the CPU: each step ages and moves the living, removes the expired, then
 * emits new ones from bursts and a steady rate. Play resets the emission clock, and Update or
 * Simulate advances it through Step. Bursts, the steady rate and direct Emit calls all create
 * particles through EmitOne, which enforces the limit and draws the start values. Positions are
 * stored in world or emitter space according to SimulationSpace, and WorldPosition hides that
 * difference from callers.
 */
#include "engine/render/particle_system.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float k_Gravity = 9.81f;
constexpr float k_MaxStep = 1.0f / 30.0f;
uint32_t s_NextSeed = 0x51f15eedu;
}  // namespace

// Seeds once, on the first step or emission, so later changes to RandomSeed have no effect. A zero
// seed takes the next value of a shared sequence, giving each such system different particles.
void ParticleSystem::EnsureRandom() {
  if (m_RandomReady) return;
  // A generator of its own: visual effects must not shift the game's seeded random sequence.
  m_Random.seed(RandomSeed != 0 ? RandomSeed : (s_NextSeed = s_NextSeed * 1664525u + 1013904223u));
  m_RandomReady = true;
}

void ParticleSystem::Awake() {
  if (PlayOnAwake) Play();
}

// On a paused system this only resumes, and while emission is still running it does nothing.
// Otherwise the clock, delay and burst counts restart, but living particles are kept.
void ParticleSystem::Play() {
  if (m_Paused) {
    m_Paused = false;
    return;
  }
  if (m_Playing && !m_EmissionDone) return;
  m_Playing = true;
  m_EmissionDone = false;
  m_Time = 0.0f;
  m_Delay = StartDelay;
  m_EmitDebt = 0.0f;
  m_BurstsFired.assign(Bursts.size(), 0);
}

// Without i_Clear the living particles play out, because Update keeps stepping until none remain.
void ParticleSystem::Stop(bool i_Clear) {
  m_Playing = false;
  m_Paused = false;
  if (i_Clear) m_Particles.clear();
}

void ParticleSystem::Update() {
  if (m_Paused || (!m_Playing && m_Particles.empty())) return;
  float dt = engine::Time::DeltaTime();
  if (dt > 0.0f) Step(dt);
}

void ParticleSystem::Simulate(float i_Seconds, bool i_Restart) {
  if (i_Restart) {
    m_Particles.clear();
    // Both flags must be cleared first, or Play would return early instead of restarting the
    // clock.
    m_Playing = false;
    m_Paused = false;
    Play();
  } else if (!m_Playing && m_Particles.empty()) {
    Play();
  }
  m_Paused = false;
  while (i_Seconds > 0.0f) {
    // Long spans are cut into short steps so motion and emission stay fine-grained: 0.05 s runs as
    // about 0.033 s and 0.017 s.
    float dt = std::min(i_Seconds, k_MaxStep);
    Step(dt);
    i_Seconds -= dt;
  }
}

void ParticleSystem::Emit(int i_Count) {
  EnsureRandom();
  for (int i = 0; i < i_Count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the limit new particles are dropped, not queued, and living ones are never replaced.
  if (static_cast<int>(m_Particles.size()) >= MaxParticles) return;
  if (CullWhenNothingIsDrawn && World::Current().Options().Headless) return;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto randomDirection = [&] {
    // A uniform height z spreads directions evenly over the sphere, where two uniform angles would
    // crowd the poles. For z = 0.6 the ring radius r is 0.8.
    float z = unit(m_Random) * 2.0f - 1.0f;
    float a = unit(m_Random) * glm::two_pi<float>();
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return glm::vec3(r * std::cos(a), r * std::sin(a), z);
  };
  glm::vec3 position(0.0f);
  glm::vec3 direction(0.0f, 0.0f, 1.0f);
  switch (Shape) {
    case eParticleShape::Point: direction = randomDirection(); break;
    case eParticleShape::Sphere:
    case eParticleShape::Hemisphere: {
      direction = randomDirection();
      if (Shape == eParticleShape::Hemisphere) direction.y = std::abs(direction.y);
      // The cube root fills the volume evenly: half the radius holds one eighth of the volume, so
      // a draw of 0.125 maps to 0.5.
      position = direction * ShapeRadius * std::cbrt(unit(m_Random));
      break;
    }
    case eParticleShape::Cone: {
      float a = unit(m_Random) * glm::two_pi<float>();
      // The square root does the same for a disc's area; a draw of 0.25 lands at half the radius.
      float r = std::sqrt(unit(m_Random));
      glm::vec2 disc(std::cos(a) * r, std::sin(a) * r);
      position = glm::vec3(disc * ShapeRadius, 0.0f);
      // Tilt grows from straight ahead at the centre to ShapeAngle at the rim. The clamp stays
      // below 90 degrees, where the tangent has no finite value.
      float spread = std::tan(glm::radians(std::clamp(ShapeAngle, 0.0f, 89.0f)));
      direction = glm::normalize(glm::vec3(disc * spread, 1.0f));
      break;
    }
    case eParticleShape::Box:
      position = (glm::vec3(unit(m_Random), unit(m_Random), unit(m_Random)) - 0.5f) * ShapeBoxSize;
      direction = glm::vec3(0.0f, 0.0f, 1.0f);
      break;
  }
  Particle p;
  p.Velocity = direction * StartSpeed.Pick(m_Random);
  p.Position = position;
  if (SimulationSpace == eSimulationSpace::World) {
    const Transform& t = GetTransform();
    // World-space particles take the emitter's transform once, at birth, so moving it later does
    // not drag them along.
    p.Position = t.TransformPoint(position);
    p.Velocity = t.TransformDirection(p.Velocity);
  }
  p.Lifetime = std::max(1e-3f, StartLifetime.Pick(m_Random));
  p.StartSize = StartSize.Pick(m_Random);
  p.StartColor = StartColor.Pick(m_Random);
  p.Rotation = StartRotation.Pick(m_Random);
  p.AngularVelocity = AngularVelocity.Pick(m_Random);
  p.Axis = randomDirection();
  m_Particles.push_back(p);
}

void ParticleSystem::Step(float i_Dt) {
  EnsureRandom();
  // Age and move the living first, so new particles start this step at age zero.
  const glm::vec3 gravity(0.0f, -k_Gravity * GravityModifier, 0.0f);
  glm::vec3 localGravity = gravity;
  // Local velocities are in emitter axes, so gravity is turned into them to keep pulling down in
  // the world when the emitter is tilted.
  if (SimulationSpace == eSimulationSpace::Local) localGravity = GetTransform().InverseTransformDirection(gravity);
  // Clamped because strong drag over a long step would reverse the velocity: Drag 5 over 0.5 s
  // gives -1.5, which becomes 0.
  const float drag = std::clamp(1.0f - Drag * i_Dt, 0.0f, 1.0f);
  for (Particle& p : m_Particles) {
    p.Age += i_Dt;
    p.Velocity = (p.Velocity + localGravity * i_Dt) * drag;
    p.Position += p.Velocity * i_Dt;
    p.Rotation += p.AngularVelocity * i_Dt;
  }
  // Removing the expired before emission frees their places under MaxParticles.
  std::erase_if(m_Particles, [](const Particle& p) { return p.Age >= p.Lifetime; });

  if (m_Playing && m_EmissionDone && m_Particles.empty()) m_Playing = false;  // a finished one-shot
  if (!m_Playing || m_EmissionDone) return;
  float dt = i_Dt;
  if (m_Delay > 0.0f) {
    float used = std::min(m_Delay, dt);
    m_Delay -= used;
    // Only the time left after the delay counts for emission: a 0.03 s step with 0.01 s of delay
    // remaining emits for 0.02 s.
    dt -= used;
    if (dt <= 0.0f) return;
  }
  float before = m_Time;
  float after = m_Time + dt;
  float cycleEnd = std::max(Duration, 1e-3f);

  // Bursts whose moment falls in (before, after], the very start included.
  if (m_BurstsFired.size() != Bursts.size()) m_BurstsFired.assign(Bursts.size(), 0);
  for (size_t i = 0; i < Bursts.size(); ++i) {
    const ParticleBurst& b = Bursts[i];
    // One long step can fire several cycles. When Cycles is 0 or less the repeats go on until the
    // cycle ends, and the minimum interval guarantees that the loop gets there.
    for (;;) {
      int fired = m_BurstsFired[i];
      if (b.Cycles > 0 && fired >= b.Cycles) break;
      float at = b.Time + static_cast<float>(fired) * std::max(b.Interval, 1e-3f);
      if (at > after || at > cycleEnd) break;
      Emit(b.Count);
      ++m_BurstsFired[i];
    }
  }
  float emitTime = std::min(after, cycleEnd) - before;
  if (emitTime > 0.0f && RateOverTime > 0.0f) {
    // The fraction carries over so low rates still emit: at 10 per second, 0.04 s steps add 0.4
    // each, and the third reaches 1.2, emitting one and keeping 0.2.
    m_EmitDebt += RateOverTime * emitTime;
    int count = static_cast<int>(m_EmitDebt);
    m_EmitDebt -= static_cast<float>(count);
    Emit(count);
  }
  m_Time = after;
  if (m_Time >= cycleEnd) {
    if (Looping) {
      // The overshoot is kept so loops do not drift: 1.02 s in a 1 s cycle continues at 0.02 s.
      // Clearing the counts lets the bursts fire again.
      m_Time = std::fmod(m_Time, cycleEnd);
      m_BurstsFired.assign(Bursts.size(), 0);
    } else {
      // The system still counts as playing until a later step finds its last particle gone.
      m_EmissionDone = true;
    }
  }
}

glm::vec4 ParticleSystem::ColorOf(const Particle& i_Particle) const {
  return i_Particle.StartColor * ColorOverLifetime.Evaluate(i_Particle.NormalizedAge());
}

float ParticleSystem::SizeOf(const Particle& i_Particle) const {
  return i_Particle.StartSize * SizeOverLifetime.Evaluate(i_Particle.NormalizedAge());
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& i_Particle) const {
  if (SimulationSpace == eSimulationSpace::World) return i_Particle.Position;
  return GetTransform().TransformPoint(i_Particle.Position);
}

}  // namespace engine
