/*
 * Builds small worlds with one camera and checks what RenderSystem::Collect puts into a
 * RenderQueue: grouping, culling, shadow casters, blend order and layer masks. Tests place objects
 * with Add, adjust them, then call Collect. A DrawGroup names its material and a range in the
 * queue's shared Instances array, so the tests go from group to FirstInstance to matrix. The last
 * test leaves the queue aside and covers the version, bounds and size checks of Mesh and Texture.
 */
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "tests/engine/core/test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class RenderQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both hold static state that outlives a single test, so they are reset before the system and
    // camera are made.
    Screen::Reset();
    RenderSettings::Reset();
    m_System = &m_World->AddSystem<RenderSystem>();
    GameObject* go = GameObject::Create("Camera");
    m_Camera = go->AddComponent<Camera>();
    // From here the camera looks along +z: objects near the origin are in view, z = -20 is behind
    // it, and a larger z is farther away.
    go->GetTransform().SetPosition({0, 0, -10});
  }
  MeshRenderer* Add(const std::shared_ptr<Mesh>& i_Mesh, const std::shared_ptr<Material>& i_Material, glm::vec3 i_At) {
    GameObject* go = GameObject::Create("Thing");
    go->GetTransform().SetPosition(i_At);
    return go->AddComponent<MeshRenderer>(i_Mesh, i_Material);
  }
  // Fills a new queue on each call, so a second call reflects changes made to the scene since the
  // first.
  RenderQueue Collect() {
    RenderQueue queue;
    m_System->Collect(*m_World, *m_Camera, queue);
    return queue;
  }

  // Declared first, so it is destroyed last, after the mesh and material handles below. The two
  // raw pointers stay null until SetUp fills them.
  testing::TestWorld m_World;
  RenderSystem* m_System = nullptr;
  Camera* m_Camera = nullptr;
  std::shared_ptr<Mesh> m_Cube = Mesh::Create(MakeBox(glm::vec3(1.0f)));
  std::shared_ptr<Material> m_Red = Material::Create({1, 0, 0, 1});
  std::shared_ptr<Material> m_Blue = Material::Create({0, 0, 1, 1});
};

TEST_F(RenderQueueTest, RenderersSharingMeshAndMaterialBecomeOneInstancedGroup) {
  // The y coordinate marks who is who: 0 for the visible reds, 1 for the blue, -1 for the disabled
  // one. A matrix in the wrong group therefore shows up below.
  for (int i = 0; i < 3; ++i) Add(m_Cube, m_Red, {static_cast<float>(i), 0, 0});
  Add(m_Cube, m_Blue, {0, 1, 0});
  Add(m_Cube, m_Red, {0, 0, -20});  // behind the camera
  MeshRenderer* off = Add(m_Cube, m_Red, {0, -1, 0});
  off->SetEnabled(false);

  RenderQueue queue = Collect();
  ASSERT_EQ(queue.Opaque.size(), 2u);
  // The order of opaque groups is not part of the test, so both are looked up by material pointer.
  const DrawGroup& red = queue.Opaque[0].MaterialRef == m_Red.get() ? queue.Opaque[0] : queue.Opaque[1];
  const DrawGroup& blue = queue.Opaque[0].MaterialRef == m_Blue.get() ? queue.Opaque[0] : queue.Opaque[1];
  EXPECT_EQ(red.InstanceCount, 3u);
  EXPECT_EQ(blue.InstanceCount, 1u);
  // Each group's instances are its own renderers' matrices.
  for (size_t i = 0; i < red.InstanceCount; ++i)
    EXPECT_FLOAT_EQ(queue.Instances[red.FirstInstance + i].Model[3].y, 0.0f);
  // Column 3 of a glm matrix is the translation, so this reads the instance's world position.
  EXPECT_FLOAT_EQ(queue.Instances[blue.FirstInstance].Model[3].y, 1.0f);
  EXPECT_TRUE(queue.Casters.empty());  // no sun, no shadows

  // One shared material: its new colour is what every group drawing it reads.
  m_Red->Color = {0, 1, 0, 1};
  // The group holds a pointer to the material and not a copy of its colour, so the queue collected
  // earlier already sees the change.
  EXPECT_EQ(red.MaterialRef->Color, glm::vec4(0, 1, 0, 1));
}

TEST_F(RenderQueueTest, ShadowCastersOutsideTheViewStillCast) {
  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>();
  sun->GetTransform().SetEulerAngles({90, 0, 0});  // straight down
  Add(m_Cube, m_Red, {0, 0, 0});
  // Above the view, between the sun and the visible floor: casts, is not drawn in colour.
  MeshRenderer* above = Add(m_Cube, m_Red, {0, 14, 0});
  above->GetTransform().SetLocalScale(glm::vec3(0.5f));
  MeshRenderer* noShadow = Add(m_Cube, m_Blue, {1, 0, 0});
  noShadow->CastShadows = false;

  RenderQueue queue = Collect();
  ASSERT_TRUE(queue.HasShadows);
  // Instances are summed over groups, so the result does not depend on how the renderers were
  // split into groups.
  size_t visibleRed = 0, castingRed = 0, castingBlue = 0;
  for (const DrawGroup& g : queue.Opaque)
    if (g.MaterialRef == m_Red.get()) visibleRed += g.InstanceCount;
  for (const DrawGroup& g : queue.Casters) {
    if (g.MaterialRef == m_Red.get()) castingRed += g.InstanceCount;
    if (g.MaterialRef == m_Blue.get()) castingBlue += g.InstanceCount;
  }
  EXPECT_EQ(visibleRed, 1u);
  EXPECT_EQ(castingRed, 2u);
  EXPECT_EQ(castingBlue, 0u);
}

TEST_F(RenderQueueTest, BlendedMaterialsDrawFarToNearAfterOpaque) {
  auto glass = Material::Create({1, 1, 1, 0.5f});
  glass->BlendMode = eBlendMode::Alpha;
  Add(m_Cube, glass, {0, 0, 2});
  Add(m_Cube, glass, {0, 0, 8});
  // The insertion order 2, 8, 5 is neither sorted nor reversed, so neither keeping it nor flipping
  // it would pass. The three share mesh and material yet must stay separate groups, since their
  // depth order matters.
  Add(m_Cube, glass, {0, 0, 5});
  RenderQueue queue = Collect();
  ASSERT_EQ(queue.Transparent.size(), 3u);
  EXPECT_TRUE(queue.Opaque.empty());
  EXPECT_FLOAT_EQ(queue.Instances[queue.Transparent[0].FirstInstance].Model[3].z, 8.0f);
  EXPECT_FLOAT_EQ(queue.Instances[queue.Transparent[2].FirstInstance].Model[3].z, 2.0f);
}

TEST_F(RenderQueueTest, SubmeshesTakeTheirOwnMaterialsAndLayersFollowTheCullingMask) {
  auto tree = Mesh::Create(MakeTree());
  ASSERT_EQ(tree->SubMeshCount(), 2u);
  MeshRenderer* r = Add(tree, m_Red, {0, 0, 0});
  r->SetSharedMaterials({m_Red, m_Blue});
  RenderQueue queue = Collect();
  ASSERT_EQ(queue.Opaque.size(), 2u);
  EXPECT_NE(queue.Opaque[0].MaterialRef, queue.Opaque[1].MaterialRef);

  r->GetGameObject().SetLayer(5);
  // Clears bit 5 and leaves the other layers visible, so the tree is dropped by its layer alone.
  m_Camera->CullingMask = ~(1u << 5);
  EXPECT_TRUE(Collect().Opaque.empty());
}

TEST_F(RenderQueueTest, TheNullBackendDrawsNothingHeadless) {
  Add(m_Cube, m_Red, {0, 0, 0});
  m_World.Frames(2);
  EXPECT_TRUE(m_System->Backend().IsNull());
  EXPECT_EQ(m_System->LastFrameStats().DrawCalls, 0);
}

TEST(MeshTest, EditsBumpTheVersionAndTheBounds) {
  auto mesh = Mesh::Create(MakeBox(glm::vec3(2.0f)));
  uint64_t v = mesh->Version();
  EXPECT_FLOAT_EQ(mesh->Bounds().Max.x, 1.0f);
  std::vector<glm::vec3> moved = mesh->Data().Positions;
  // The box spans -1 to 1, so shifting the copy by 3 puts its far side at 4. The mesh itself is
  // unchanged until SetPositions.
  for (glm::vec3& p : moved) p.x += 3.0f;
  mesh->SetPositions(moved);
  EXPECT_GT(mesh->Version(), v);
  EXPECT_FLOAT_EQ(mesh->Bounds().Max.x, 4.0f);
  // Writes straight into the mesh's data, and the next Bounds call must still notice it.
  mesh->EditData().Positions[0].y = 10.0f;
  EXPECT_FLOAT_EQ(mesh->Bounds().Max.y, 10.0f);
  EXPECT_THROW(mesh->SetPositions({glm::vec3(0.0f)}), std::invalid_argument);
  // Four texels cannot fit in three bytes, even at one byte each.
  EXPECT_THROW(Texture::Create(2, 2, std::vector<uint8_t>(3)), std::invalid_argument);
}

}  // namespace
}  // namespace engine
