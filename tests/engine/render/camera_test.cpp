#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "tests/engine/core/test_world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920, 320.0f);
    GameObject* go = GameObject::Create("Camera");
    m_Camera = go->AddComponent<Camera>();
    m_Camera->FieldOfView = 90.0f;  // tan(45°) = 1 keeps the hand arithmetic short
  }
  void TearDown() override { Screen::Reset(); }
  testing::TestWorld m_World;
  Camera* m_Camera = nullptr;
};

TEST_F(CameraTest, WorldToScreenPointMatchesHandComputedValues) {
  // At the origin looking along +Z; aspect 1080/1920 = 0.5625, half-height at depth 10 is 10 m.
  ExpectNear(m_Camera->WorldToScreenPoint({0, 0, 10}), {540, 960, 10});
  // x = 5 m at depth 10: ndc 5 / (10 × 0.5625) = 0.8889 → (0.8889 + 1) / 2 × 1080 = 1020 px, on the right.
  ExpectNear(m_Camera->WorldToScreenPoint({5, 0, 10}), {1020, 960, 10});
  // y = 5 m: ndc 0.5 → 0.75 × 1920 = 1440 px, above the centre (origin bottom left).
  ExpectNear(m_Camera->WorldToScreenPoint({0, 5, 10}), {540, 1440, 10});
  ExpectNear(m_Camera->WorldToScreenPoint({-2.8125f, -2.5f, 5}), {0, 480, 5});
  // Behind the camera the distance is negative.
  EXPECT_LT(m_Camera->WorldToScreenPoint({0, 0, -3}).z, 0.0f);

  // Moved to (0, 10, 0) and pitched 90° down: the camera's up is world +Z.
  m_Camera->GetTransform().SetPosition({0, 10, 0});
  m_Camera->GetTransform().SetEulerAngles({90, 0, 0});
  ExpectNear(m_Camera->GetTransform().Forward(), {0, -1, 0});
  ExpectNear(m_Camera->WorldToScreenPoint({0, 0, 5}), {540, 1440, 10});
  ExpectNear(m_Camera->WorldToScreenPoint({5, 0, 0}), {1020, 960, 10});

  // Turned 90° to the right (yaw): world +X is straight ahead, world −Z on the right.
  m_Camera->GetTransform().SetPosition({0, 0, 0});
  m_Camera->GetTransform().SetEulerAngles({0, 90, 0});
  ExpectNear(m_Camera->WorldToScreenPoint({10, 0, 0}), {540, 960, 10});
  EXPECT_GT(m_Camera->WorldToScreenPoint({10, 0, -2}).x, 540.0f);
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
  m_Camera->GetTransform().SetPosition({1, 2, 3});
  m_Camera->GetTransform().SetEulerAngles({20, -35, 0});
  const glm::vec3 world(2.5f, -1.0f, 9.0f);
  glm::vec3 screen = m_Camera->WorldToScreenPoint(world);
  ExpectNear(m_Camera->ScreenToWorldPoint(screen), world);
  Ray ray = m_Camera->ScreenPointToRay(glm::vec2(screen));
  glm::vec3 toWorld = glm::normalize(world - ray.Origin);
  ExpectNear(ray.Direction, toWorld);
  EXPECT_NEAR(glm::length(ray.Direction), 1.0f, 1e-5f);
  ExpectNear(m_Camera->WorldToScreenPoint(ray.Origin), glm::vec3(glm::vec2(screen), m_Camera->NearClipPlane));
}

TEST_F(CameraTest, PixelSizeFollowsTheTargetAndMainNeedsTheTag) {
  EXPECT_EQ(m_Camera->PixelWidth(), 1080);
  EXPECT_EQ(m_Camera->PixelHeight(), 1920);
  m_Camera->TargetTexture = RenderTexture::Create(256, 128);
  EXPECT_EQ(m_Camera->PixelWidth(), 256);
  EXPECT_FLOAT_EQ(m_Camera->Aspect(), 2.0f);
  ExpectNear(m_Camera->WorldToScreenPoint({0, 0, 10}), {128, 64, 10});

  EXPECT_EQ(Camera::Main(), nullptr);  // untagged
  GameObject* main = GameObject::Create("Main");
  main->SetTag("MainCamera");
  Camera* tagged = main->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  tagged->SetEnabled(true);
  main->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  main->SetActive(true);
  ASSERT_EQ(Camera::Main(), tagged);
  GameObject::Destroy(main);
  EXPECT_EQ(Camera::Main(), nullptr) << "going this frame";
  GameObject* second = GameObject::Create("Second");
  second->SetTag("MainCamera");
  Camera* next = second->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), next);
}

}  // namespace
}  // namespace engine
