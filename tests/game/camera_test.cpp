// The camera rig on a bare world: following the player's rider, easing the view wider as it
// grows, and the edge arrows of off-screen riders.
#include "game/camera/camera_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "game/core/level.h"
#include "game/core/match.h"
#include "game/play/player_controller.h"
#include "sdk/core/game_config.h"
#include "tests/engine/core/test_world.h"

#include <glm/trigonometric.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using ZandorSDKSlim::GameConfig;

// A rig at the origin looking along +Z from 20 m back, a level of i_Riders inert riders (no world
// game loop runs, so they never move on their own) and eight arrow slots.
class CameraTest : public ::testing::Test {
 protected:
  static constexpr int k_Slots = 8;

  // Screen, GameConfig and Match are shared by the whole process and outlive a test, so they are
  // put back first; otherwise one test's screen size, settings or level would carry into the next.
  void SetUp() override {
    engine::Screen::Reset();
    GameConfig::Unload();
    auto config = std::make_shared<GameConfig>();
    // The local shared pointer ends with SetUp, so this raw pointer counts on the loaded config to
    // keep the object alive until Unload. Tests write their settings through it.
    Config = config.get();
    GameConfig::AddLoaded(config);
    Match::Current().Reset();

    engine::GameObject* rig = engine::GameObject::Create("Rig");
    Rig = rig->AddComponent<CameraBehaviour>();
    engine::GameObject* eye = engine::GameObject::Create("Camera", &rig->GetTransform());
    eye->GetTransform().SetLocalPosition({0.f, 0.f, -20.f});
    Camera = eye->AddComponent<engine::Camera>();
    Camera->FieldOfView = 60.f;
    Rig->MainCamera = Camera;
    engine::GameObject* holder = engine::GameObject::Create("Arrows");
    // The slots begin inactive, so an active one must have been shown by the rig. Their order as
    // children is the index that Arrow uses.
    for (int i = 0; i < k_Slots; ++i) engine::GameObject::Create("Arrow", &holder->GetTransform())->SetActive(false);
    Rig->PlayerIndicatorsHolder = &holder->GetTransform();
  }
  // Runs while World and its objects still exist, so the shared match lets go of the level before
  // the level is destroyed with the world.
  void TearDown() override {
    Match::Current().Reset();
    GameConfig::Unload();
  }

  // A new level of i_Count riders at the origin, the player first; the match is on.
  void Level(int i_Count) {
    // The riders are children of the old level and go with it, so Riders is cleared next to keep
    // no pointers to them.
    if (m_Level) engine::GameObject::Destroy(&m_Level->GetGameObject());
    m_Level = engine::GameObject::Create("Level")->AddComponent<::Level>();
    Riders.clear();
    for (int i = 0; i < i_Count; ++i) {
      auto* rider = engine::GameObject::Create(i == 0 ? "Player" : "Bot", &m_Level->GetTransform())->AddComponent<PlayerController>();
      rider->IsBot = i > 0;
      // Both lists keep the same order, so Riders[i], the level's rider i and arrow slot i belong
      // together, with the player at 0.
      m_Level->PlayersList.push_back(rider);
      Riders.push_back(rider);
    }
    Match::Current().CurrentLevel = m_Level;
    Match::Current().IsStarted = true;
    Rig->Player = Riders.front();
    Rig->Target = &Riders.front()->GetTransform();
  }
  engine::GameObject& Arrow(int i_Slot) { return Rig->PlayerIndicatorsHolder->GetChild(static_cast<size_t>(i_Slot))->GetGameObject(); }

  engine::testing::TestWorld World;
  GameConfig* Config = nullptr;
  CameraBehaviour* Rig = nullptr;
  engine::Camera* Camera = nullptr;
  std::vector<PlayerController*> Riders;

 private:
  ::Level* m_Level = nullptr;
};

TEST_F(CameraTest, TheRigFollowsAtItsSpeedTimesTheRidersSizeAndNeverOvershoots) {
  Level(1);
  Config->Camera.MouvementSpeed = 5.f;
  struct Case {
    float Size;
    float Distance;   // m, from the rig to the rider along X
    float Expected;   // m the rig moves in one 1/60 s frame
  };
  // At 5 m/s a frame covers 5 / 60 = 0.083 m at size 1 and twice that at size 2. In the last case
  // the rider is 0.05 m away, less than one frame's travel, so the rig must stop there.
  for (const Case c : {Case{1.f, 10.f, 5.f / 60.f}, Case{2.f, 10.f, 10.f / 60.f}, Case{1.f, 0.05f, 0.05f}}) {
    SCOPED_TRACE(testing::Message() << "size " << c.Size << ", " << c.Distance << " m away");
    Rig->GetTransform().SetPosition({0.f, 0.f, 0.f});
    Riders[0]->Size = c.Size;
    Riders[0]->GetTransform().SetPosition({c.Distance, 0.f, 0.f});
    World.Frames(1);
    EXPECT_NEAR(Rig->GetTransform().Position().x, c.Expected, 1e-4f);
    EXPECT_NEAR(Rig->GetTransform().Position().z, 0.f, 1e-6f) << "a straight line toward the rider";
  }
  World.Simulate(5.f);
  EXPECT_NEAR(glm::length(Rig->GetTransform().Position() - Riders[0]->GetTransform().Position()), 0.f, 1e-4f);
}

TEST_F(CameraTest, TallScreensSeeMoreArenaAndNeverLessAcross) {
  struct Case {
    int Width, Height;
    bool Widened;
  };
  // The view angle is vertical, so half the width seen at 1 m is tan(half angle) × aspect: tan 30°
  // × 9/16 = 0.325. At 1080x2340 the aspect is 0.4615, so keeping that width needs tan(half angle)
  // = 0.704, a view of about 70.3°.
  const float designedHalfWidth = std::tan(glm::radians(30.f)) * 9.f / 16.f;
  for (const Case c : {Case{1080, 1920, false}, Case{1080, 2340, true}, Case{1536, 2048, false}, Case{720, 1600, true}}) {
    const float aspect = static_cast<float>(c.Width) / static_cast<float>(c.Height);
    const float fov = CameraBehaviour::FitToAspect(60.f, aspect);
    if (!c.Widened) {
      EXPECT_FLOAT_EQ(fov, 60.f) << c.Width << "x" << c.Height;
      continue;
    }
    EXPECT_GT(fov, 60.f) << c.Width << "x" << c.Height;
    EXPECT_NEAR(std::tan(glm::radians(fov) * 0.5f) * aspect, designedHalfWidth, 1e-5f) << "the same width in view";
  }
  // The rig aims at the fitted view of the screen it draws on.
  engine::Screen::SetSize(1080, 2340, 320.f);
  Level(1);
  World.Frames(1);
  EXPECT_FLOAT_EQ(Rig->TargetFOV(), CameraBehaviour::FitToAspect(60.f, 1080.f / 2340.f));
  engine::Screen::Reset();
}

TEST_F(CameraTest, AtTheDeathTheScreenStaysOnTheArenaWhereverTheBodyFlies) {
  // The game's view: 21 m behind and above, 55° down, fitted to the screen.
  Camera->GetTransform().SetLocalPosition({0.f, 21.f * std::sin(glm::radians(55.f)), -21.f * std::cos(glm::radians(55.f))});
  // The offset is about 17.2 m up and 12 m back, so a pitch of 55° points the camera at the rig's
  // own position, which becomes the middle of the picture.
  Camera->GetTransform().SetLocalEulerAngles({55.f, 0.f, 0.f});
  struct Size {
    int Width, Height;
  };
  constexpr float k_Half = 12.f;
  // Bodies past the border, on a corner, inside, near the middle, and far out below the floor. The
  // rig is not put back between them, so each glide starts where the last one ended.
  const glm::vec3 bodies[] = {{0.f, 3.f, -13.f}, {13.f, 1.f, 0.f}, {-12.f, 0.f, 12.f}, {-9.f, 0.5f, -8.f}, {2.f, 0.f, 1.f},
                              {0.f, -4.f, 30.f}};
  for (const Size size : {Size{1080, 1920}, Size{1080, 2340}, Size{1536, 2048}}) {
    SCOPED_TRACE(testing::Message() << size.Width << "x" << size.Height);
    engine::Screen::SetSize(size.Width, size.Height, 320.f);
    Level(1);
    Match::Current().CurrentLevel->ArenaHalfSize = k_Half;
    const float fitted = CameraBehaviour::FitToAspect(60.f, static_cast<float>(size.Width) / static_cast<float>(size.Height));
    for (const glm::vec3 body : bodies) {
      SCOPED_TRACE(testing::Message() << "body at " << body.x << ", " << body.y << ", " << body.z);
      engine::GameObject* thrown = engine::GameObject::Create("Hips");
      thrown->GetTransform().SetPosition(body);
      Rig->Target = &thrown->GetTransform();
      Rig->FrameArena = true;
      World.Simulate(2.f);  // real time: the glide and the close-up are not slowed by the death's slow motion
      EXPECT_LT(Camera->FieldOfView, fitted) << "closer in";
      const glm::vec3 rig = Rig->GetTransform().Position();
      EXPECT_NEAR(rig.y, 0.f, 1e-2f) << "on the ground, not up with the body";
      // The picture's sides and all of it above its bottom fifth land on the floor or its rim.
      const float w = static_cast<float>(size.Width), h = static_cast<float>(size.Height);
      // Screen points count up from the bottom edge, so 0.2 × h is the top of the bottom fifth.
      for (const glm::vec2 probe : {glm::vec2(0.f, 0.2f * h), glm::vec2(w * 0.5f, 0.2f * h), glm::vec2(w, 0.2f * h),
                                    glm::vec2(0.f, h * 0.5f), glm::vec2(w, h * 0.5f)}) {
        const engine::Ray ray = Camera->ScreenPointToRay(probe);
        // A ray that is level or points up has no ground point ahead of it, and the division in
        // the next line needs a nonzero y.
        ASSERT_LT(ray.Direction.y, 0.f);
        // Walks the ray to y = 0: from 17.2 m up with a y direction of -0.8, that is 17.2 / 0.8 =
        // 21.5 m along it.
        const glm::vec3 ground = ray.Origin + ray.Direction * (-ray.Origin.y / ray.Direction.y);
        // The floor is square, so the larger of the two coordinates decides. The limit is 12 +
        // 1.05 = 13.05 m from the middle.
        EXPECT_LE(std::max(std::abs(ground.x), std::abs(ground.z)), k_Half + 1.05f) << "probe " << probe.x << ", " << probe.y;
      }
      // The body (brought down to the floor's edge when it flew over it) stays in the picture.
      const glm::vec3 seen{std::clamp(body.x, -k_Half, k_Half), 0.f, std::clamp(body.z, -k_Half, k_Half)};
      const glm::vec3 onScreen = Camera->WorldToScreenPoint(seen);
      EXPECT_GT(onScreen.y, 0.05f * h);
      EXPECT_GT(onScreen.x, 0.f);
      EXPECT_LT(onScreen.x, w);
      // Inside the arena's middle the body is followed exactly.
      if (std::abs(body.x) < 3.f && std::abs(body.z) < 3.f) {
        EXPECT_NEAR(rig.x, body.x, 1e-2f);
      }
      // No frame runs before Target is set again, by the next body or by Level.
      engine::GameObject::Destroy(thrown);
    }
  }
  engine::Screen::Reset();
}

TEST_F(CameraTest, InTheFightTheViewLeansALittleInwardNearTheBorder) {
  Camera->GetTransform().SetLocalPosition({0.f, 21.f * std::sin(glm::radians(55.f)), -21.f * std::cos(glm::radians(55.f))});
  Camera->GetTransform().SetLocalEulerAngles({55.f, 0.f, 0.f});
  engine::Screen::SetSize(1080, 2340, 320.f);
  Camera->FieldOfView = CameraBehaviour::FitToAspect(60.f, 1080.f / 2340.f);
  Level(1);
  Match::Current().CurrentLevel->ArenaHalfSize = 12.f;
  struct Case {
    glm::vec3 Rider;
    float MinLean, MaxLean;  // m toward the middle
  };
  // At z = -9 the rider is 3 m from the border, and the rig may settle 1 to 4.5 m away from it. At
  // (1, 2) the rig must sit right on the rider.
  for (const Case c : {Case{{0.f, 0.f, -9.f}, 1.f, 4.5f}, Case{{1.f, 0.f, 2.f}, 0.f, 0.f}}) {
    SCOPED_TRACE(testing::Message() << "rider at " << c.Rider.x << ", " << c.Rider.z);
    Riders[0]->GetTransform().SetPosition(c.Rider);
    World.Simulate(5.f);
    const glm::vec3 rig = Rig->GetTransform().Position();
    const float lean = glm::length(glm::vec2(rig.x - c.Rider.x, rig.z - c.Rider.z));
    EXPECT_GE(lean, c.MinLean - 1e-3f);
    EXPECT_LE(lean, c.MaxLean + 1e-3f) << "the rider stays well inside the picture";
  }
  engine::Screen::Reset();
}

TEST_F(CameraTest, TheViewWidensWithTheRiderEasingAndStopsAtItsWidest) {
  Level(1);
  Config->Camera.MinFov = 60.f;
  Config->Camera.MaxFov = 80.f;
  Config->Camera.RefrenceMaxSize = 5.f;
  Config->Camera.ZoomSpeed = 5.f;
  struct Case {
    float Size;
    float Aim;
  };
  // The view runs from 60° at size 1 to 80° at size 5, or 5° per size: size 3 gives 60 + 2 × 5 =
  // 70. Sizes 9 and 0.5 are held at the ends. The static function reads the loaded config, so the
  // four settings above must come first.
  for (const Case c : {Case{1.f, 60.f}, Case{3.f, 70.f}, Case{5.f, 80.f}, Case{9.f, 80.f}, Case{0.5f, 60.f}})
    EXPECT_FLOAT_EQ(CameraBehaviour::FieldOfViewForSize(c.Size), c.Aim) << "size " << c.Size;

  Riders[0]->Size = 3.f;
  World.Frames(1);
  EXPECT_FLOAT_EQ(Rig->TargetFOV(), 70.f);
  EXPECT_NEAR(Camera->FieldOfView, 60.f + 10.f * (5.f / 60.f), 1e-3f) << "a step of ZoomSpeed × dt of the way";
  float previous = Camera->FieldOfView;
  for (int frame = 0; frame < 120; ++frame) {
    World.Frames(1);
    ASSERT_GE(Camera->FieldOfView, previous) << "eases one way, no bounce";
    ASSERT_LE(Camera->FieldOfView, 70.f + 1e-3f);
    previous = Camera->FieldOfView;
  }
  // Each frame leaves 11/12 of the gap, so after 121 frames the 10° have shrunk to about 0.0003°,
  // far inside the tolerance.
  EXPECT_NEAR(Camera->FieldOfView, 70.f, 0.01f);
}

TEST_F(CameraTest, OffScreenRidersGetAnEdgeArrowPointingAtThem) {
  Level(4);
  const float width = static_cast<float>(engine::Screen::Width());
  Riders[1]->GetTransform().SetPosition({200.f, 0.f, 0.f});   // far right
  Riders[2]->GetTransform().SetPosition({1.f, 0.f, 0.f});     // on screen
  Riders[3]->GetTransform().SetPosition({-200.f, 0.f, 0.f});  // far left, dead
  Riders[3]->IsDead = true;
  World.Frames(1);
  EXPECT_FALSE(Arrow(0).ActiveSelf()) << "the player is on screen";
  ASSERT_TRUE(Arrow(1).ActiveSelf());
  EXPECT_FALSE(Arrow(2).ActiveSelf());
  EXPECT_FALSE(Arrow(3).ActiveSelf()) << "no arrow for the dead";
  EXPECT_EQ(Rig->VisibleCount(), 2);
  const engine::Transform& arrow = Arrow(1).GetTransform();
  EXPECT_FLOAT_EQ(arrow.Position().x, width) << "held at the right edge";
  const glm::vec3 up = arrow.Rotation() * glm::vec3(0.f, 1.f, 0.f);
  // The arrow's tip is its local +Y; 0.99 allows about 8° from pointing straight right.
  EXPECT_GT(up.x, 0.99f) << "its tip turns toward the rider, to the right";
}

TEST_F(CameraTest, ASmallerLevelAfterABiggerOneShowsNoStaleArrow) {
  Level(6);
  for (int i = 1; i < 6; ++i) Riders[static_cast<size_t>(i)]->GetTransform().SetPosition({300.f, 0.f, 0.f});
  World.Frames(1);
  for (int i = 1; i < 6; ++i) ASSERT_TRUE(Arrow(i).ActiveSelf()) << i;
  // The new riders stand at the origin, in view, so no slot may show. Slots 3 to 5 were active a
  // frame ago and have no rider now, so the rig must also hide slots past the end of the list.
  Level(3);
  World.Frames(1);
  for (int i = 0; i < k_Slots; ++i) EXPECT_FALSE(Arrow(i).ActiveSelf()) << "slot " << i << " of a three-rider level";
}

}  // namespace
