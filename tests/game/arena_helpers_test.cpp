// The small helpers scenes may carry: trigger watchers, physics-timed particles, exploding
// props and random start rotations.
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/play/exploding_object_base.h"
#include "game/play/fixed_time_particle_system.h"
#include "game/play/random_rotation_on_start.h"
#include "game/play/trigger_check_base.h"
#include "tests/engine/core/test_world.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace game_testing {
namespace {

// Builds a few objects in a fresh world for each test and checks how a helper reacts. The trigger
// watcher is driven by direct callback calls, so no frame has to run; the particle, explosion and
// rotation tests let frames pass and then read the state. Frames last 1/60 s while physics steps
// last 0.02 s, so 60 frames hold about 50 steps and the two clocks can be told apart. The fixed
// random seed makes the draws repeat from run to run.
class ArenaHelpersTest : public ::testing::Test {
 protected:
  ArenaHelpersTest() {
    World->GetTime().FixedDeltaTime = 0.02f;
    World->AddSystem<engine::PhysicsSystem>();
    engine::Random::InitState(3);
  }
  // Places the box 50 m from the origin, where the watcher stands, so its contacts are the ones a
  // test passes by hand. The returned reference is good while the object lives.
  engine::Collider& Tagged(const std::string& i_Name, const std::string& i_Tag) {
    engine::GameObject* object = engine::GameObject::Create(i_Name);
    object->SetTag(i_Tag);
    object->GetTransform().SetPosition({50.0f, 0.0f, 0.0f});
    return *object->AddComponent<engine::BoxCollider>();
  }

  engine::testing::TestWorld World{1.0f / 60.0f};
};

TEST_F(ArenaHelpersTest, ATriggerWatcherFollowsTheFirstMatchingObjectInAndOut) {
  auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<TriggerCheckBase>();
  watcher->TagsToCheck = {eTags::Debris, eTags::Bike};
  int active = 0, inactive = 0;
  watcher->OnIsActive = [&] { ++active; };
  watcher->OnIsNotActive = [&] { ++inactive; };
  engine::Collider& other = Tagged("Crate", "Sliceable");
  engine::Collider& first = Tagged("PieceA", "Debris");
  engine::Collider& second = Tagged("Car", "Bike");

  watcher->OnTriggerEnter(other);
  EXPECT_FALSE(watcher->IsActive) << "a tag it does not watch";
  // The first match turns the watcher active and is the one object it records. The second match
  // and the repeated stay find it active already, so neither the count nor the list grows.
  watcher->OnTriggerEnter(first);
  watcher->OnTriggerEnter(second);
  watcher->OnTriggerStay(first);
  EXPECT_TRUE(watcher->IsActive);
  EXPECT_EQ(active, 1) << "turning active is told once";
  ASSERT_EQ(watcher->ObjectsInsideTrigger.size(), 1u);

  watcher->OnTriggerExit(first);
  EXPECT_FALSE(watcher->IsActive) << "one leaving turns it inactive, though another is inside";
  EXPECT_EQ(inactive, 1);
  EXPECT_TRUE(watcher->ObjectsInsideTrigger.empty());
  // The car was not recorded on entering, so a later stay is what brings it in; handling enter
  // alone would miss it.
  watcher->OnTriggerStay(second);
  EXPECT_TRUE(watcher->IsActive) << "active again at the other's next stay";
  EXPECT_EQ(active, 2);
  EXPECT_EQ(watcher->ObjectsInsideTrigger.front().Get(), &second.GetGameObject());

  // Reset drops the recorded object but keeps TagsToCheck, as the two tag checks after it show.
  watcher->Reset();
  EXPECT_FALSE(watcher->IsActive);
  EXPECT_TRUE(watcher->ObjectsInsideTrigger.empty());
  EXPECT_TRUE(watcher->CheckTag("Bike"));
  EXPECT_FALSE(watcher->CheckTag("Ground"));
}

TEST_F(ArenaHelpersTest, APhysicsTimedEffectRunsWithThePhysicsStepAndFreezesWhenStopped) {
  engine::GameObject* object = engine::GameObject::Create("Effect");
  auto* system = object->AddComponent<engine::ParticleSystem>();
  system->PlayOnAwake = false;
  // The run is far shorter than 100 s, so the effect cannot end or loop and spoil the comparison
  // of clocks.
  system->Duration = 100.0f;
  auto* fixed = object->AddComponent<FixedTimeParticleSystem>();
  fixed->ps = system;
  World.Frames(1);
  fixed->Play();
  EXPECT_TRUE(fixed->playing);
  EXPECT_FLOAT_EQ(system->Time(), 0.0f) << "restarted at 0";

  engine::Time::SetTimeScale(0.5f);
  const double fixedStart = World->GetTime().FixedTime;
  // Sixty frames are one real second, which at scale 0.5 gives 0.5 s of game time, or 25 steps of
  // 0.02 s. The tolerance of 0.03 allows for one step more or less.
  World.Frames(60);
  const double stepped = World->GetTime().FixedTime - fixedStart;
  EXPECT_NEAR(system->Time(), stepped, 1e-4) << "advanced by the physics steps only";
  EXPECT_NEAR(stepped, 0.5, 0.03) << "half speed at time scale 0.5";

  fixed->Stop();
  const float frozen = system->Time();
  World.Frames(30);
  EXPECT_FLOAT_EQ(system->Time(), frozen);
}

TEST_F(ArenaHelpersTest, AnExplodingPropSwapsItsModelsThrowsThePiecesAndResets) {
  engine::GameObject* root = engine::GameObject::Create("Barrel");
  // Kept inactive until the children and settings are in place, so activation finds the finished
  // prop.
  root->SetActive(false);
  engine::GameObject* model = engine::GameObject::Create("Model", &root->GetTransform());
  engine::GameObject* broken = engine::GameObject::Create("Exploded Model", &root->GetTransform());
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* piece = engine::GameObject::Create("Piece" + std::to_string(i), &broken->GetTransform());
    piece->GetTransform().SetLocalPosition({i == 0 ? -0.3f : 0.3f, 1.0f, 0.0f});
    // Boxes 0.3 m wide at x = -0.3 and 0.3 leave a 0.3 m gap, so the pieces do not push each other
    // apart.
    piece->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.3f));
  }
  auto* exploding = root->AddComponent<ExplodingObjectBase>();
  exploding->SetRefs();
  // Equal ends leave the range a single value, so the force is 5 whatever the random draw.
  exploding->ExplosionForceRange = {5.0f, 5.0f};
  exploding->ExplosionUpModifierRange = {0.5f, 0.5f};
  exploding->HorizontalForce = 1.0f;
  exploding->Torque = 1.0f;
  root->SetActive(true);
  ASSERT_EQ(exploding->ExplodedModelPieces.size(), 2u);
  EXPECT_TRUE(model->ActiveSelf());
  EXPECT_FALSE(broken->ActiveSelf());
  EXPECT_TRUE(exploding->ExplodedModelPieces[0]->IsKinematic()) << "pieces rest until the explosion";

  exploding->Explode({0.0f, 0.5f, 0.0f});
  EXPECT_FALSE(model->ActiveSelf());
  EXPECT_TRUE(broken->ActiveSelf());
  World.Frames(20);
  for (size_t i = 0; i < 2; ++i) {
    engine::Rigidbody& piece = *exploding->ExplodedModelPieces[i];
    EXPECT_FALSE(piece.IsKinematic());
    const glm::vec3 moved = piece.GetTransform().LocalPosition() - exploding->ExplodedModelPiecesPos[i];
    EXPECT_GT(glm::length(moved), 0.1f) << "piece " << i << " thrown";
  }

  exploding->ResetObject();
  EXPECT_TRUE(model->ActiveSelf());
  EXPECT_FALSE(broken->ActiveSelf());
  // No frame runs between this call and the check, so the pieces have had no step in which to move
  // and the positions can be compared exactly.
  exploding->Explode({0.0f, 0.5f, 0.0f});
  EXPECT_EQ(exploding->ExplodedModelPieces[0]->GetTransform().LocalPosition(), exploding->ExplodedModelPiecesPos[0])
      << "a second explosion starts from the rest positions";
}

TEST_F(ArenaHelpersTest, ARandomStartRotationTurnsOnlyTheAxesItIsAllowed) {
  auto* heading = engine::GameObject::Create("Tree")->AddComponent<RandomRotationOnStart>();
  auto* tumble = engine::GameObject::Create("Rock")->AddComponent<RandomRotationOnStart>();
  tumble->SetModifier({1.0f, 1.0f, 1.0f});
  World.Frames(1);
  const glm::vec3 up = heading->GetTransform().Up();
  EXPECT_NEAR(up.y, 1.0f, 1e-5f) << "the default modifier turns the heading only";
  EXPECT_GT(std::abs(heading->GetTransform().Forward().x), 1e-3f) << "and turns it";
  // Up().y is the cosine of the tilt, so 0.9999 asks for a lean of more than about 0.8°.
  EXPECT_LT(tumble->GetTransform().Up().y, 0.9999f) << "all three axes";
}

}  // namespace
}  // namespace game_testing
