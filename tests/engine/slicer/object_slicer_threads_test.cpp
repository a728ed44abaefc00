/*
 * Starts slices through ObjectSlicer::Slice on objects in a test world, runs whole frames and
 * checks what the callback brought back and what is left in the scene. The fixture supplies the
 * world, two materials and a target made of a box with a child cylinder. The tests cover a plane
 * that cuts both meshes, a plane that misses, and targets destroyed while their jobs are pending.
 * The callbacks write into locals of the test by reference, so the frames that deliver an answer
 * must run inside the test body.
 */
#include "engine/slicer/object_slicer.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "tests/engine/core/test_world.h"

#include <gtest/gtest.h>

#include <thread>

using namespace engine;
using engine::testing::TestWorld;

namespace {

// World is the first member, so it exists before the materials and before any object a test
// creates, and it is destroyed last.
struct Slicing : ::testing::Test {
  TestWorld World;
  std::shared_ptr<Material> Body = Material::Create({1, 0, 0, 1});
  std::shared_ptr<Material> Cut = Material::Create({1, 1, 1, 1});

  // Physics is added before any target exists, because the target has a collider and the pieces
  // are expected to carry colliders and rigidbodies.
  Slicing() { World->AddSystem<PhysicsSystem>(); }

  // A 2 m box with a child cylinder on top, the shape of a vehicle's core.
  GameObject* MakeTarget() {
    GameObject* root = GameObject::Create("Crate");
    root->SetTag("Sliceable");
    // With a size of 2 the box spans x from 2 to 4, which decides whether a test plane cuts or
    // misses.
    root->GetTransform().SetPosition({3, 1, 0});
    root->AddComponent<MeshRenderer>(Mesh::Create(MakeBox({2, 2, 2})), Body);
    root->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    GameObject* top = GameObject::Create("Top", &root->GetTransform());
    // Local y 1.25 lifts the centre a quarter above the box's top face at y 1. With x at 0, the
    // plane x = 3 passes through the cylinder too.
    top->GetTransform().SetLocalPosition({0, 1.25f, 0});
    top->AddComponent<MeshRenderer>(Mesh::Create(MakeCylinder(0.5f, 0.5f)), Body);
    return root;
  }
};

TEST_F(Slicing, CutMakesTwoCappedPiecesUnderTheParentOnTheMainThread) {
  GameObject* parent = GameObject::Create("Props");
  GameObject* target = MakeTarget();
  target->GetTransform().SetParent(&parent->GetTransform());
  int calls = 0;
  ObjectSliceResult result;
  std::thread::id calledOn;
  ObjectSliceOptions options;
  options.CutMaterial = Cut;
  // The added "+" leaves a visible trace on each piece, which the name check below looks for.
  options.CopyComponents = [](GameObject&, GameObject& i_Piece) { i_Piece.SetName(i_Piece.Name() + "+"); };
  options.MaxColliderCorners = 12;  // half a box and half a cylinder need more
  // A vertical plane through x = 3 cuts both the box and the cylinder above it.
  ObjectSlicer::Slice(*target, Plane::FromPointNormal({3, 0, 0}, {1, 0, 0}), options, [&](const ObjectSliceResult& r) {
    ++calls;
    result = r;
    calledOn = std::this_thread::get_id();
  });
  EXPECT_NE(target->GetComponent<SlicePending>(), nullptr) << "marked while the job runs";
  EXPECT_EQ(calls, 0) << "never within the frame that asked";
  // The test relies on one frame being enough to deliver the answer.
  World.Frames(1);
  // Fatal on failure, because everything below reads the result that the callback stored.
  ASSERT_EQ(calls, 1);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  ASSERT_TRUE(result.Sliced);
  for (GameObject* piece : {result.Negative.Get(), result.Positive.Get()}) {
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(piece->Tag(), "Sliceable");
    EXPECT_EQ(piece->Name().back(), '+') << "the owner's copy hook ran";
    const MeshRenderer* renderer = piece->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The cut-face material is expected in the last slot, behind those taken over from the
    // original.
    EXPECT_EQ(renderer->SharedMaterials().back(), Cut) << "the cap takes the cut-face material";
    EXPECT_TRUE(renderer->SharedMesh()->Data().Validate().empty()) << renderer->SharedMesh()->Data().Validate();
    EXPECT_EQ(piece->ChildCount(), 1u) << "the child mesh was cut too";
    const auto* collider = piece->GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    // Four points are the fewest that can enclose a volume; twelve is the limit set in the
    // options.
    EXPECT_GE(collider->Points().size(), 4u);
    EXPECT_LE(collider->Points().size(), 12u);
    ASSERT_NE(piece->GetComponent<Rigidbody>(), nullptr);
  }
  // Each piece lies on its own side of the plane (local x relative to the centre).
  for (const glm::vec3& p : result.Negative->GetComponent<MeshRenderer>()->SharedMesh()->Data().Positions)
    EXPECT_LE(p.x, 1e-4f);
  // The original may outlive the frame that delivers the pieces, so its removal is checked one
  // frame later. Both pieces have names ending in "+", so neither is called exactly "Crate".
  World.Frames(1);
  EXPECT_EQ(World->FindByName("Crate"), nullptr) << "the original goes once the pieces exist";
}

TEST_F(Slicing, MissedPlaneAnswersNotSlicedAndKeepsTheObject) {
  GameObject* target = MakeTarget();
  int calls = 0;
  // Starts as true, so the false expected below has to come from the callback.
  bool sliced = true;
  // The plane x = 10 lies six units beyond the box's right face at x = 4. A miss still has to
  // answer, and the pending marker has to come off again.
  ObjectSlicer::Slice(*target, Plane::FromPointNormal({10, 0, 0}, {1, 0, 0}), {},
                      [&](const ObjectSliceResult& r) {
                        ++calls;
                        sliced = r.Sliced;
                      });
  // One frame more than the cutting test needs, so a repeated answer would show in the count.
  World.Frames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(sliced);
  EXPECT_EQ(target->GetComponent<SlicePending>(), nullptr);
  EXPECT_FALSE(target->IsDestroying());
}

TEST_F(Slicing, DestroyedObjectNeverCallsBack) {
  int calls = 0;
  // Eight rounds put several jobs in flight, so destruction can meet them at different stages.
  for (int i = 0; i < 8; ++i) {
    GameObject* target = MakeTarget();
    ObjectSlicer::Slice(*target, Plane::FromPointNormal({3, 0, 0}, {1, 0, 0}), {},
                        [&](const ObjectSliceResult&) { ++calls; });
    // Destroyed before a frame has run, hence before an answer could be delivered.
    GameObject::Destroy(target);
  }
  World.Frames(3);
  EXPECT_EQ(calls, 0);
  // The requests themselves must be gone, not just their callbacks.
  EXPECT_EQ(ObjectSlicer::PendingCount(), 0u);
}

}  // namespace
