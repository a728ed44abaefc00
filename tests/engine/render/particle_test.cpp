/*
 * Steps particle systems and trails through short simulated times and compares the counts,
 * positions and colours with values worked out by hand. Time advances either by world frames of a
 * fixed length or by calling Simulate on one system directly, and both add to the same particle
 * clock. Particles come from bursts and a steady rate once the system plays, or from Emit at once.
 * The last test evaluates gradients and curves without a world.
 */
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "tests/engine/core/test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ParticleTest : public ::testing::Test {
 protected:
  // Returns a system that emits nothing by itself: no rate, no speed and a life of 1 s, so each
  // test turns on just what it measures. The fixed seed makes random values repeatable.
  ParticleSystem* Make(bool i_PlayOnAwake = false) {
    GameObject* go = GameObject::Create("Particles");
    // Configure before Awake can play it.
    go->SetActive(false);
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    ps->PlayOnAwake = i_PlayOnAwake;
    ps->RandomSeed = 3;
    ps->RateOverTime = 0.0f;
    ps->StartLifetime = 1.0f;
    ps->StartSpeed = 0.0f;
    // Activation comes last because Awake reads PlayOnAwake; on an active object it would run
    // before the fields were set.
    go->SetActive(true);
    return ps;
  }
  // Each frame is 0.01 s, so Frames(10) is 0.1 s.
  testing::TestWorld m_World{0.01f};
};

TEST_F(ParticleTest, BurstsRateAndLifetime) {
  ParticleSystem* ps = Make();
  ps->Bursts = {ParticleBurst{0.0f, 5}, ParticleBurst{0.5f, 3}};
  ps->RateOverTime = 10.0f;
  ps->Duration = 2.0f;
  ps->Looping = false;
  ps->Play();
  m_World.Frames(1);
  EXPECT_EQ(ps->ParticleCount(), 5);  // the burst at 0 fires on the first step
  ps->Simulate(0.45f);
  // The clock is at 0.01 + 0.45 = 0.46 s. The rate has earned 4.6 particles, and only whole ones
  // are made.
  EXPECT_EQ(ps->ParticleCount(), 5 + 4);  // 0.46 s of 10 per second
  ps->Simulate(0.1f);
  // At 0.56 s the second burst has fired and the rate has made 5 of 5.6.
  EXPECT_EQ(ps->ParticleCount(), 5 + 3 + 5);
  // At 1.06 s the first burst has died of age (1 s); no rate particle is that old yet.
  ps->Simulate(0.5f);
  // The rate has made 10 of 10.6. Its first particle was born at about 0.1 s and lives until about
  // 1.1 s.
  EXPECT_EQ(ps->ParticleCount(), 3 + 10);
  EXPECT_TRUE(ps->IsPlaying());
  ps->Simulate(1.0f);  // the cycle ends at 2 s
  // The clock is at 2.06 s. Particles born just before 2 s live until about 3 s, so the next step,
  // to 3.56 s, outlasts them all.
  EXPECT_FALSE(ps->IsEmitting());
  ps->Simulate(1.5f);  // the last ones run out
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleTest, CulledInAWorldThatDrawsNothingItKeepsItsClockButMakesNoParticles) {
  ParticleSystem* ps = Make();
  ps->CullWhenNothingIsDrawn = true;
  ps->Bursts = {ParticleBurst{0.0f, 5}};
  ps->RateOverTime = 10.0f;
  ps->Duration = 0.5f;
  ps->Looping = false;
  ps->Play();
  m_World.Frames(10);
  EXPECT_EQ(ps->ParticleCount(), 0);
  // After 0.1 s the 0.5 s cycle is still running even though the burst at 0 made nothing. At 0.6 s
  // it is over, and with no particles to wait for the system is no longer alive.
  EXPECT_TRUE(ps->IsEmitting());
  m_World.Frames(50);
  EXPECT_FALSE(ps->IsAlive()) << "the one-shot still ends";
}

TEST_F(ParticleTest, StopClearEmitAndTheCap) {
  ParticleSystem* ps = Make();
  ps->MaxParticles = 4;
  // Emit needs no Play, and the cap cuts its 10 particles to 4.
  ps->Emit(10);
  EXPECT_EQ(ps->ParticleCount(), 4);
  ps->Clear();
  EXPECT_EQ(ps->ParticleCount(), 0);
  ps->MaxParticles = 100;
  ps->RateOverTime = 100.0f;
  ps->Play();
  m_World.Frames(10);
  int emitted = ps->ParticleCount();
  // 0.1 s at 100 per second is 10; one more or less is allowed for rounding in the summed steps.
  EXPECT_NEAR(emitted, 10, 1);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  m_World.Frames(10);
  // The oldest particle is about 0.2 s old, well within its life of 1 s, so none may vanish.
  EXPECT_EQ(ps->ParticleCount(), emitted);  // live ones carry on, no new ones
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0);
  // Paused: nothing moves or ages.
  ps->Play();
  m_World.Frames(5);
  ps->Pause();
  int paused = ps->ParticleCount();
  m_World.Frames(5);
  // Five running frames would have added about five particles at this rate.
  EXPECT_EQ(ps->ParticleCount(), paused);
}

TEST_F(ParticleTest, MotionSizeAndColourOverLife) {
  ParticleSystem* ps = Make();
  ps->GetTransform().SetPosition({1, 2, 3});
  ps->Shape = eParticleShape::Cone;
  // With no angle and no radius the cone leaves nothing to chance: the particle starts at the
  // object's position and flies straight along its axis.
  ps->ShapeAngle = 0.0f;
  ps->ShapeRadius = 0.0f;
  ps->GetTransform().SetEulerAngles({-90, 0, 0});  // the cone opens upwards
  ps->StartSpeed = 10.0f;
  ps->GravityModifier = 1.0f;
  ps->StartLifetime = 2.0f;
  ps->StartSize = 2.0f;
  ps->SizeOverLifetime = Curve::Between(1.0f, 0.0f);
  ps->StartColor = ColorRange(glm::vec4(1, 0, 0, 1));
  ps->ColorOverLifetime = Gradient::Between(glm::vec4(1), glm::vec4(1, 1, 1, 0));
  ps->Emit(1);
  ASSERT_EQ(ps->ParticleCount(), 1);
  EXPECT_NEAR(ps->Particles()[0].Position.y, 2.0f, 1e-4f);
  ps->Simulate(1.0f);
  const Particle& p = ps->Particles()[0];
  // Straight up at 10 m/s against 9.81 m/s²: about 10 − 9.81/2 m higher after 1 s.
  EXPECT_NEAR(p.Position.y, 2.0f + 10.0f - 9.81f * 0.5f, 0.2f);
  EXPECT_NEAR(p.Position.x, 1.0f, 1e-3f);
  // Velocity has a tight tolerance, while the height above has a loose one, because adding up
  // position in steps differs slightly from the exact formula.
  EXPECT_NEAR(p.Velocity.y, 10.0f - 9.81f, 1e-3f);
  // Start size 2 times the curve's 0.5 at half life is 1. Colour multiplies in the same way: alpha
  // 1 × 0.5, and green stays 0 × 1 = 0.
  EXPECT_NEAR(ps->SizeOf(p), 1.0f, 1e-3f);  // halfway through its life
  EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 1e-3f);
  EXPECT_NEAR(ps->ColorOf(p).g, 0.0f, 1e-6f);
}

TEST_F(ParticleTest, PlayOnAwakeRunsInAHeadlessWorldAndSeedsRepeat) {
  auto run = [this] {
    ParticleSystem* ps = Make(true);
    ps->RateOverTime = 50.0f;
    ps->StartSpeed = FloatRange(1.0f, 5.0f);
    ps->Shape = eParticleShape::Sphere;
    m_World.Frames(20);
    std::vector<float> speeds;
    for (const Particle& p : ps->Particles()) speeds.push_back(glm::length(p.Velocity));
    // Speeds are copied out before this. The extra frame lets the destruction finish, so the
    // second run starts without the first system.
    GameObject::Destroy(&ps->GetGameObject());
    m_World.Frames(1);
    return speeds;
  };
  std::vector<float> a = run();
  EXPECT_NEAR(static_cast<int>(a.size()), 10, 1);
  EXPECT_EQ(run(), a);  // the same seed makes the same particles
}

TEST(TrailTest, PointsAreDroppedWhileMovingAndAgeOut) {
  testing::TestWorld world(0.1f);
  GameObject* go = GameObject::Create("Runner");
  TrailRenderer* trail = go->AddComponent<TrailRenderer>();
  // The limit lies between three and four frames of 0.1 s, so rounding can't decide whether a
  // point has expired.
  trail->Time = 0.35f;
  trail->MinVertexDistance = 0.5f;
  world.Frames(1);
  EXPECT_EQ(trail->PositionCount(), 1);
  go->GetTransform().SetPosition({0.2f, 0, 0});
  world.Frames(1);
  EXPECT_EQ(trail->PositionCount(), 1);  // too close to drop another point
  EXPECT_TRUE(trail->HasHead());
  for (int i = 1; i <= 3; ++i) {
    go->GetTransform().SetPosition({static_cast<float>(i), 0, 0});
    world.Frames(1);
  }
  // Each move to x = 1, 2 and 3 exceeds the 0.5 minimum and drops a point: 1 + 3 - 1 expired = 3.
  EXPECT_EQ(trail->PositionCount(), 3);  // the first point is 0.4 s old by now
  trail->Emitting = false;
  // Four frames are 0.4 s, longer than the trail's 0.35 s, so even the newest point expires.
  world.Frames(4);
  EXPECT_EQ(trail->PositionCount(), 0);
  EXPECT_FALSE(trail->HasHead());
}

TEST(GradientTest, KeysInterpolateAndClampAtTheEnds) {
  Gradient g{{{0.0f, glm::vec4(0)}, {0.5f, glm::vec4(1)}, {1.0f, glm::vec4(0, 0, 0, 1)}}};
  EXPECT_EQ(g.Evaluate(-1.0f), glm::vec4(0));
  // 0.25 is halfway between the keys at 0 and 0.5. Likewise 0.75 is halfway from white to opaque
  // black, so its alpha stays 1.
  EXPECT_EQ(g.Evaluate(0.25f), glm::vec4(0.5f));
  EXPECT_EQ(g.Evaluate(0.75f), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(g.Evaluate(2.0f), glm::vec4(0, 0, 0, 1));
  // A curve without keys is a constant 1, which leaves whatever it multiplies unchanged.
  EXPECT_FLOAT_EQ(Curve{}.Evaluate(0.3f), 1.0f);
  EXPECT_FLOAT_EQ(Curve::Between(2.0f, 4.0f).Evaluate(0.25f), 2.5f);
}

}  // namespace
}  // namespace engine
