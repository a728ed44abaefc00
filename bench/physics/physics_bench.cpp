// One physics step of an arena: N capsule riders driving (velocity and heading set every
// step, rotation frozen on X and Z) on a ground slab among 50 static boxes, each rider with a
// trigger child (its saw) that grazes the ground. The same bodies are also built directly in
// Bullet and stepped in the same iterations, so the ratio compares like with like.
//
// Counters: ratio_vs_bullet = Bullet alone ÷ ours (goal ≥ 1/1.3), budget_fraction = our step
// ÷ 16.7 ms, us_per_rider to read growth, pairs = contact pairs our layer tracks.
//
// Both worlds use the same Bullet configuration (dbvt broadphase, sequential impulse solver,
// boxes of still objects not refreshed every step). Bullet alone does the least a game needs:
// set the riders' velocities and headings, step, move the saws after their riders. Ours also
// writes poses back to transforms and delivers trigger and collision hooks.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace {

using Clock = std::chrono::steady_clock;

// The step length for both worlds, so the 50 settling steps of BM_PhysicsStep make one second of
// simulated time.
constexpr float k_Dt = 0.02f;
constexpr int k_Boxes = 50;
constexpr float k_Speed = 4.0f;
constexpr float k_CapsuleRadius = 0.4f;
constexpr float k_CapsuleHeight = 1.6f;
// A rider's origin is at its feet: half of the 1.6 height puts the capsule's bottom at exactly the
// origin. Change the height and this must follow, or riders start sunk into the slab or above it.
const glm::vec3 k_CapsuleCentre{0.0f, 0.8f, 0.0f};
// Relative to the rider's feet. With the saw 0.3 tall, it spans y from -0.05 to 0.25, so it dips
// below the slab's top at y = 0. Along z it starts at 0.7 - 0.15 = 0.55, clear of the 0.4 capsule
// radius.
const glm::vec3 k_SawOffset{0.0f, 0.1f, 0.7f};
const glm::vec3 k_SawSize{0.6f, 0.3f, 0.3f};

// The starting scene that both worlds are built from. Riders, Headings and Orbits are parallel
// arrays with one entry per rider. Both scenes keep a reference to it and read Orbits in every
// step, so it must outlive them and stay unchanged.
struct Layout {
  float HalfSide = 0;
  std::vector<glm::vec3> Riders;
  std::vector<float> Headings, Orbits;
  std::vector<glm::vec3> Boxes;
};

// Same density at every size, so contacts per rider stay the same.
Layout MakeLayout(int i_Riders) {
  Layout l;
  const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(i_Riders))));
  const float spacing = 3.0f;
  // The floor is at least 12 to a side of the centre, and otherwise half the grid plus a margin of
  // 4. 8 riders make rows of 3 and would need 8.5, so they get 12; 64 make rows of 8 and get 16;
  // 256 make rows of 16 and get 28.
  l.HalfSide = std::max(12.0f, perRow * spacing * 0.5f + 4.0f);
  uint32_t seed = 12345;
  // A fixed seed and unsigned wrap-around give the same scene on every run. The top 24 bits
  // divided by 2^24 lie in [0, 1), and 24 bits fit a float exactly, so the result never rounds up
  // to 1. The order of the calls is part of the layout: one draw per rider for its heading, then x
  // and z for each box.
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < i_Riders; ++i) {
    const float x = (static_cast<float>(i % perRow) - perRow * 0.5f) * spacing;
    const float z = (static_cast<float>(i / perRow) - perRow * 0.5f) * spacing;
    l.Riders.push_back({x, 0.01f, z});
    l.Headings.push_back(next() * 6.2831853f);
    // Each rider's orbit is its starting distance from the centre, so the grid spreads them over
    // many circles. The minimum of 2 is for a rider placed on the centre, such as number 36 of 64
    // at (0, 0), which would otherwise have no circle to follow.
    l.Orbits.push_back(std::max(2.0f, std::sqrt(x * x + z * z)));
  }
  for (int i = 0; i < k_Boxes; ++i)
    l.Boxes.push_back({(next() * 2 - 1) * l.HalfSide, 0.5f, (next() * 2 - 1) * l.HalfSide});
  return l;
}

glm::quat Yaw(float i_Radians) { return glm::angleAxis(i_Radians, glm::vec3(0, 1, 0)); }

// Riders circle the arena's centre on their own orbit, steering back onto it when pushed
// off, so that a long run keeps the same scene. Heading 0 faces +z.
float Steer(float i_X, float i_Z, float i_Orbit) {
  // The minimum keeps the divisions below from dividing by zero. Exactly at the centre rx and rz
  // are both 0, and atan2(0, 0) gives heading 0.
  const float r = std::max(0.1f, std::sqrt(i_X * i_X + i_Z * i_Z));
  const float rx = i_X / r, rz = i_Z / r;
  // The tangent (-rz, rx) has length 1 and the outward radius is added to it with weight pull, so
  // a rider turns at most 45 degrees off its circle, reached when it is 2 or more away. At (10, 0)
  // with orbit 8, pull is -1 and the direction (-1, 1) gives a heading of -45 degrees: inward and
  // onward. On the orbit pull is 0 and the heading is 0.
  const float pull = std::clamp((i_Orbit - r) * 0.5f, -1.0f, 1.0f);
  return std::atan2(-rz + rx * pull, rx + rz * pull);
}

// ---- Ours ------------------------------------------------------------------------------------

class SawHits : public engine::Component {
 public:
  // Incremented on every stay callback, so delivering the trigger hooks reaches a real override on
  // each saw.
  int Stays = 0;
  void OnTriggerStay(engine::Collider&) override { ++Stays; }
};

// Tracks whether a rider touches the slab. A plain flag is enough because the scene has a single
// object tagged Ground; with several, leaving one would clear the flag while another still held
// the rider.
class Grounding : public engine::Component {
 public:
  bool Grounded = false;
  void OnCollisionEnter(const engine::Collision& i_Collision) override {
    // Or-ing keeps the flag set when a rider already on the ground runs into a box or another
    // rider.
    Grounded |= i_Collision.OtherObject().CompareTag("Ground");
  }
  void OnCollisionExit(const engine::Collision& i_Collision) override {
    if (i_Collision.OtherObject().CompareTag("Ground")) Grounded = false;
  }
};

// The scene in engine terms. W is declared before Physics and Bodies, which are plain pointers to
// objects this struct does not own and are meant for use only while W lives.
struct OurScene {
  explicit OurScene(const Layout& i_Layout) : L(i_Layout), W(engine::WorldOptions{true, k_Dt}) {
    Physics = &W.AddSystem<engine::PhysicsSystem>();
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetTag("Ground");
    // One unit thick and centred at -0.5, so the top surface is at y = 0. The slab reaches 5 past
    // HalfSide on every side, as the half extents in BulletScene do.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({L.HalfSide * 2 + 10, 1, L.HalfSide * 2 + 10});
    for (const glm::vec3& p : L.Boxes) {
      engine::GameObject* box = engine::GameObject::Create("Box");
      box->SetTag("Sliceable");
      box->GetTransform().SetPosition(p);
      // The size is left at the collider's default. BulletScene uses half extents of 0.5, so the
      // two scenes match only while that default is a unit cube.
      box->AddComponent<engine::BoxCollider>();
    }
    for (size_t i = 0; i < L.Riders.size(); ++i) {
      engine::GameObject* rider = engine::GameObject::Create("Rider");
      rider->SetTag("Bike");
      rider->GetTransform().SetPositionAndRotation(L.Riders[i], Yaw(L.Headings[i]));
      auto* capsule = rider->AddComponent<engine::CapsuleCollider>();
      capsule->SetCenter(k_CapsuleCentre);
      capsule->SetRadius(k_CapsuleRadius);
      capsule->SetHeight(k_CapsuleHeight);
      auto* body = rider->AddComponent<engine::Rigidbody>();
      body->SetFreezeRotation(true, false, true);
      rider->AddComponent<Grounding>();
      engine::GameObject* saw = engine::GameObject::Create("Saw", &rider->GetTransform());
      saw->GetTransform().SetLocalPosition(k_SawOffset);
      auto* box = saw->AddComponent<engine::BoxCollider>();
      box->SetSize(k_SawSize);
      box->SetIsTrigger(true);
      saw->AddComponent<SawHits>();
      Bodies.push_back(body);
    }
  }

  void Step() {
    for (size_t i = 0; i < Bodies.size(); ++i) {
      engine::Rigidbody& body = *Bodies[i];
      const glm::vec3 p = body.GetTransform().Position();
      const float heading = Steer(p.x, p.z, L.Orbits[i]);
      const glm::vec3 v = body.Velocity();
      // The vertical velocity is carried over, so gravity and ground contact still decide it;
      // writing 0 here would cancel falling at every step.
      body.SetVelocity({std::sin(heading) * k_Speed, v.y, std::cos(heading) * k_Speed});
      body.GetTransform().SetRotation(Yaw(heading));
    }
    // Calls the physics system directly instead of running a world frame, so the time measured
    // holds the physics step and the steering above, not the rest of a frame.
    Physics->PhysicsStep(W, k_Dt);
  }

  const Layout& L;
  engine::World W;
  engine::PhysicsSystem* Physics = nullptr;
  std::vector<engine::Rigidbody*> Bodies;
};

// ---- Bullet alone ----------------------------------------------------------------------------

struct BulletScene {
  explicit BulletScene(const Layout& i_Layout) : L(i_Layout) {
    World.setForceUpdateAllAabbs(false);
    World.setGravity(btVector3(0, -9.81f, 0));
    // btBoxShape takes half extents, where the engine's SetSize above is given full sizes.
    Shapes.push_back(std::make_unique<btBoxShape>(btVector3(L.HalfSide + 5, 0.5f, L.HalfSide + 5)));
    AddStatic(*Shapes.back(), btVector3(0, -0.5f, 0));
    Shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    for (const glm::vec3& p : L.Boxes) AddStatic(*Shapes.back(), btVector3(p.x, p.y, p.z));

    // Bullet's capsule height leaves out the two round caps: 1.6 - 2 × 0.4 = 0.8. The references
    // taken from Shapes stay valid as the vector grows, since each shape has its own allocation.
    Shapes.push_back(std::make_unique<btCapsuleShape>(k_CapsuleRadius, k_CapsuleHeight - 2 * k_CapsuleRadius));
    btCollisionShape& capsule = *Shapes.back();
    Shapes.push_back(std::make_unique<btBoxShape>(btVector3(k_SawSize.x, k_SawSize.y, k_SawSize.z) * 0.5f));
    btCollisionShape& sawShape = *Shapes.back();
    btVector3 inertia;
    capsule.calculateLocalInertia(1.0f, inertia);
    for (size_t i = 0; i < L.Riders.size(); ++i) {
      // A Bullet body's origin is the centre of its shape, so the rider's feet position is raised
      // by the capsule centre. SawFrame subtracts the same offset again.
      const glm::vec3 p = L.Riders[i] + k_CapsuleCentre;
      // OurScene sets no mass, friction or sleeping thresholds on its riders, so the values given
      // here keep the comparison fair only while they agree with what the engine gives a body by
      // default.
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &capsule, inertia);
      info.m_friction = 0.6f;
      auto body = std::make_unique<btRigidBody>(info);
      body->setWorldTransform(btTransform(Heading(L.Headings[i]), btVector3(p.x, p.y, p.z)));
      // Allows turning about Y only, the counterpart of SetFreezeRotation(true, false, true).
      body->setAngularFactor(btVector3(0, 1, 0));
      body->setSleepingThresholds(0.2f, 0.2f);
      World.addRigidBody(body.get());
      auto saw = std::make_unique<btCollisionObject>();
      saw->setCollisionShape(&sawShape);
      saw->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
      // With forced bounds updates switched off, Bullet refreshes the bounds of active objects
      // only. A saw that fell asleep would keep its old bounds while its rider drove on.
      saw->setActivationState(DISABLE_DEACTIVATION);
      saw->setWorldTransform(body->getWorldTransform() * SawFrame());
      // Each object keeps its own ignore list, so both sides of the pair are told.
      saw->setIgnoreCollisionCheck(body.get(), true);
      body->setIgnoreCollisionCheck(saw.get(), true);
      // A saw must meet static props too (btDiscreteDynamicsWorld files plain objects as static).
      World.addCollisionObject(saw.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      Riders.push_back(std::move(body));
      Saws.push_back(std::move(saw));
    }
  }
  // The object vectors are declared after World and so are destroyed before it. Without this
  // removal World would still hold pointers to freed objects when its own destructor walks them.
  ~BulletScene() {
    for (auto& s : Saws) World.removeCollisionObject(s.get());
    for (auto& r : Riders) World.removeRigidBody(r.get());
    for (auto& s : Statics) World.removeCollisionObject(s.get());
  }

  static btQuaternion Heading(float i_Radians) { return btQuaternion(btVector3(0, 1, 0), i_Radians); }
  static btTransform SawFrame() {
    // From the capsule's centre, not the feet: (0, 0.1 - 0.8, 0.7) = (0, -0.7, 0.7).
    const glm::vec3 o = k_SawOffset - k_CapsuleCentre;
    return btTransform(btQuaternion::getIdentity(), btVector3(o.x, o.y, o.z));
  }

  void AddStatic(btCollisionShape& i_Shape, const btVector3& i_At) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&i_Shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), i_At));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // A sleeping object counts as inactive, so its bounds are computed when it is added and then
    // left alone. These objects never move, so they stay right.
    o->setActivationState(ISLAND_SLEEPING);
    o->setFriction(0.6f);
    // Static objects are masked out of each other's pairs. The boxes rest on the slab, so every
    // one of them would otherwise form a pair with it.
    World.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    Statics.push_back(std::move(o));
  }

  void Step() {
    for (size_t i = 0; i < Riders.size(); ++i) {
      btRigidBody& body = *Riders[i];
      const btVector3& p = body.getWorldTransform().getOrigin();
      const float heading = Steer(p.x(), p.z(), L.Orbits[i]);
      body.setLinearVelocity(
          btVector3(std::sin(heading) * k_Speed, body.getLinearVelocity().y(), std::cos(heading) * k_Speed));
      btTransform t = body.getWorldTransform();
      t.setRotation(Heading(heading));
      body.setWorldTransform(t);
      // Bullet keeps a separate pose for interpolation, so it is given the new heading too.
      body.setInterpolationWorldTransform(t);
      // Setting a velocity does not wake a Bullet body, and a sleeping one would not be moved by
      // the step.
      body.activate();
    }
    // Zero substeps selects Bullet's variable step: exactly one step of k_Dt per call, with no
    // time carried over, to match one PhysicsStep.
    World.stepSimulation(k_Dt, 0, k_Dt);
    for (size_t i = 0; i < Riders.size(); ++i) Saws[i]->setWorldTransform(Riders[i]->getWorldTransform() * SawFrame());
  }

  const Layout& L;
  // Order matters: World takes pointers to these four, so they must be built before it and
  // destroyed after it.
  btDefaultCollisionConfiguration Config;
  btCollisionDispatcher Dispatcher{&Config};
  btDbvtBroadphase Broadphase;
  btSequentialImpulseConstraintSolver Solver;
  btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Config};
  std::vector<std::unique_ptr<btCollisionShape>> Shapes;
  std::vector<std::unique_ptr<btCollisionObject>> Statics, Saws;
  std::vector<std::unique_ptr<btRigidBody>> Riders;
};

void BM_PhysicsStep(benchmark::State& state) {
  const int riders = static_cast<int>(state.range(0));
  const Layout layout = MakeLayout(riders);
  OurScene ours(layout);
  BulletScene bullet(layout);
  for (int i = 0; i < 50; ++i) {  // settle onto the ground
    ours.Step();
    bullet.Step();
  }
  double oursSeconds = 0, bulletSeconds = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    // Interleaved so that both see the same machine state.
    const auto t0 = Clock::now();
    ours.Step();
    const auto t1 = Clock::now();
    bullet.Step();
    const auto t2 = Clock::now();
    const double our = std::chrono::duration<double>(t1 - t0).count();
    oursSeconds += our;
    bulletSeconds += std::chrono::duration<double>(t2 - t1).count();
    // Only our step is reported as the iteration's time, and with UseManualTime that also decides
    // how many iterations run. Bullet's time reaches the results through the counters alone.
    state.SetIterationTime(our);
    ++steps;
  }
  const double perStep = oursSeconds / static_cast<double>(steps);
  // Above 1 means ours is faster. If Bullet takes 40 us and ours 50 us, the ratio is 0.8, just
  // over the goal of about 0.77.
  state.counters["ratio_vs_bullet"] = bulletSeconds / oursSeconds;
  state.counters["budget_fraction"] = perStep / 0.0167;
  state.counters["bullet_us"] = bulletSeconds / static_cast<double>(steps) * 1e6;
  state.counters["us_per_rider"] = perStep * 1e6 / riders;
  state.counters["pairs"] = static_cast<double>(ours.Physics->ContactPairCount());
  // The share of riders whose flag is set after the last step; 1.0 means that all of them are
  // touching the slab.
  int grounded = 0;
  for (engine::Rigidbody* body : ours.Bodies) grounded += body->GetComponent<Grounding>()->Grounded ? 1 : 0;
  state.counters["grounded"] = static_cast<double>(grounded) / riders;  // the scene held together
}

BENCHMARK(BM_PhysicsStep)->Arg(8)->Arg(64)->Arg(256)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
