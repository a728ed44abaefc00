// Rider movement, bot speed, camera zoom and touch steering rules.
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/camera_behaviour.h"
#include "game/input/input_manager.h"
#include "tests/game/arena_fixture.h"

#include <gtest/gtest.h>

#include <glm/gtx/vector_angle.hpp>

// Writes the rider's internal flags directly, so a test can pick a grounded or slowed state
// without simulating the contact or hit that leads to it.
struct PlayerControllerTestAccess {
  static void SlowDownRunning(PlayerController& i_Rider, float i_Rate) {
    i_Rider.m_DoSlowDown = true;
    i_Rider.m_SlowDownRate = i_Rate;
  }
  static void SetGrounded(PlayerController& i_Rider, bool i_Grounded) { i_Rider.m_IsGrounded = i_Grounded; }
};

namespace {

using game_testing::ArenaWorld;
using game_testing::RiderSpec;
using ZandorSDKSlim::eInputMethod;

// Angle about the vertical axis, with x as the first argument of atan2: forward +Z gives 0, and
// forward +X, as (1, 0, 0), gives 90. Results run from -180 to 180.
float HeadingDegrees(const PlayerController& i_Rider) {
  const glm::vec3 f = i_Rider.GetTransform().Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

glm::vec2 Horizontal(const glm::vec3& v) { return {v.x, v.z}; }

// The riders are added by member initializers, so Arena has to stay declared before Player and
// Bot. Both are therefore in place before SetUp loads and starts the level.
struct Movement : ::testing::Test {
  ArenaWorld Arena;
  size_t Player = Arena.AddRider({"Player", false, {0, 0, 0}, 90.0f});
  size_t Bot = Arena.AddRider({"Bot", true, {6, 0, 6}, 0.0f});

  void SetUp() override {
    Arena.Config().Input.InputMethod = eInputMethod::Drag;  // the direction stays as set
    Arena.LoadLevel();
    Arena.StartLevel();
  }
  PlayerController& Rider(size_t i) { return *Arena.Rider(i).Controller; }
};

TEST_F(Movement, PlayerTurnsAtAboutTwoHundredTwentyFiveDegreesPerSecond) {
  InputManager& input = *InputManager::Instance();
  // The pointer state is written straight into the input manager, with no touch event behind it.
  // The target heading is 0, so the rider has 90 degrees to turn.
  input.IsPointerDown = true;
  input.DragDirection = {0.0f, 1.0f};  // screen up: world +Z
  ASSERT_NEAR(HeadingDegrees(Rider(Player)), 90.0f, 0.5f);
  Arena.Simulate(0.2f);
  // 0.2 s at 5 × 45 degrees per second.
  EXPECT_NEAR(HeadingDegrees(Rider(Player)), 45.0f, 4.0f);
  // 0.42 s in all at 225 degrees per second would cover 94.5 degrees, more than the 90 needed, so
  // the turn has had time to end.
  Arena.Simulate(0.22f);
  EXPECT_NEAR(HeadingDegrees(Rider(Player)), 0.0f, 0.5f) << "snaps on once the rest is under one step's turn";
}

TEST_F(Movement, CoastingKeepsNinetyNinePercentAndCapsTheRise) {
  PlayerController& rider = Rider(Player);
  // One call scales x and z by 0.99: 4 becomes 3.96 and -2 becomes -1.98. The upward 10 is there
  // to run into the limit.
  rider.PlayerRB->SetVelocity({4.0f, 10.0f, -2.0f});
  rider.Deseleration();
  const glm::vec3 v = rider.PlayerRB->Velocity();
  EXPECT_NEAR(v.x, 3.96f, 1e-4f);
  EXPECT_NEAR(v.z, -1.98f, 1e-4f);
  EXPECT_FLOAT_EQ(v.y, rider.VelocityLimit_Y);
  // The cap is one-sided, and the vertical speed is not scaled either: -3 stays -3, not -2.97.
  rider.PlayerRB->SetVelocity({1.0f, -3.0f, 0.0f});
  rider.Deseleration();
  EXPECT_FLOAT_EQ(rider.PlayerRB->Velocity().y, -3.0f) << "falling is not capped";
}

TEST_F(Movement, AirborneRiderFallsStraightDown) {
  PlayerController& rider = Rider(Player);
  // No simulation step runs between this and the move, so nothing else decides whether the rider
  // is grounded.
  PlayerControllerTestAccess::SetGrounded(rider, false);
  rider.PlayerMoveForward();
  const glm::vec3 v = rider.PlayerRB->Velocity();
  EXPECT_EQ(Horizontal(v), glm::vec2(0.0f));
  EXPECT_FLOAT_EQ(v.y, -Arena.GamePlay().ExtraDownForce);
}

TEST_F(Movement, BotSpeedFactors) {
  struct Case {
    bool SlowedDown;
    float Rate;
    bool SlowsWhenHit;
    // A bot drives at 0.75 of the player's speed, times the rate when it is slowed and the setting
    // allows it: 0.75 × 0.5 = 0.375. With the setting off the rate is ignored and 0.75 remains.
    float Expected;  // of the player's drive
  } cases[] = {{false, 1.0f, true, 0.75f}, {true, 0.5f, true, 0.375f}, {true, 0.5f, false, 0.75f}};
  PlayerController& player = Rider(Player);
  PlayerControllerTestAccess::SetGrounded(player, true);
  player.PlayerMoveForward();
  // The player's speed is the divisor for every case, so the test holds for any drive tuning; the
  // assertion after it rules out a division by zero.
  const float playerSpeed = glm::length(Horizontal(player.PlayerRB->Velocity()));
  ASSERT_GT(playerSpeed, 0.0f);
  for (const Case& c : cases) {
    PlayerController& bot = Rider(Bot);
    Arena.GamePlay().BotSlowsDownWhenHitByPlayer = c.SlowsWhenHit;
    PlayerControllerTestAccess::SetGrounded(bot, true);
    // This test does not clear the slow-down flag again, so the unslowed case has to come before
    // the slowed ones.
    if (c.SlowedDown) PlayerControllerTestAccess::SlowDownRunning(bot, c.Rate);
    bot.PlayerMoveForward();
    EXPECT_NEAR(glm::length(Horizontal(bot.PlayerRB->Velocity())) / playerSpeed, c.Expected, 1e-4f);
  }
}

// The angle grows 5 degrees per unit of size from 60 at size 1: size 3 gives 60 + 2 × 5 = 70. Size
// 7 would give 90 but is held at 80.
TEST(CameraZoom, FieldOfViewFollowsSize) {
  ArenaWorld arena;  // a configuration of defaults
  for (auto [size, fov] : {std::pair{1.0f, 60.0f}, {3.0f, 70.0f}, {5.0f, 80.0f}, {7.0f, 80.0f}})
    EXPECT_FLOAT_EQ(CameraBehaviour::FieldOfViewForSize(size), fov) << size;
}

struct Touch : ::testing::Test {
  ArenaWorld Arena;
  // The object is created with a RectTransform as its transform, which is what makes the downcast
  // valid.
  engine::RectTransform* Make(const char* i_Name, engine::Transform* i_Parent) {
    return static_cast<engine::RectTransform*>(
        &engine::GameObject::CreateWith<engine::RectTransform>(i_Name, i_Parent)->GetTransform());
  }
  // Press and MoveTo each begin an input frame after their event, so that a press and a move do
  // not fall into the same frame.
  void Press(glm::vec2 i_At) {
    engine::Input::State().PointerDown(0, i_At);
    engine::Input::State().BeginFrame();
  }
  void MoveTo(glm::vec2 i_At) {
    engine::Input::State().PointerMove(0, i_At);
    engine::Input::State().BeginFrame();
  }
  // Input and screen state are static and outlive the fixture; a finger left down or a changed
  // size would carry over into the next test.
  void TearDown() override {
    engine::Input::State().Clear();
    engine::Screen::Reset();
  }
};

TEST_F(Touch, JoystickGeometryOnA1080PixelScreen) {
  engine::Screen::SetSize(1080, 1920, 320.0f);
  InputManager& input = *InputManager::Instance();
  input.Joystick = Make("Joystick", nullptr);
  input.JoystickBg = Make("Ring", input.Joystick.Get());
  input.JoystickNipple = Make("Knob", input.Joystick.Get());
  input.ResetInput();
  // The ring is 0.33 of the screen width: 0.33 × 1080 = 356.4, and its radius below is half of
  // that, 178.2.
  EXPECT_NEAR(input.Joystick->SizeDelta().x, 356.4f, 1e-3f);
  EXPECT_FALSE(input.Joystick->GetGameObject().ActiveSelf());

  Press({300, 500});
  input.PointerDown();
  EXPECT_NEAR(input.JoystickRadius(), 178.2f, 1e-3f);
  EXPECT_TRUE(input.Joystick->GetGameObject().ActiveSelf());
  input.Update();
  EXPECT_EQ(input.DragDirection, glm::vec2(0.0f)) << "a resting finger drives straight on";

  // The finger goes 300 pixels right, well outside the ring. The direction is normalized and the
  // distance stays the full 300; only the knob is held back, at 0.6 × 178.2 = 106.92.
  MoveTo({300 + 300, 500});
  input.Update();
  EXPECT_EQ(input.DragDirection, glm::vec2(1.0f, 0.0f));
  EXPECT_FLOAT_EQ(input.DragDistance, 300.0f);
  const glm::vec3 knob = input.JoystickNipple->Position();
  EXPECT_NEAR(knob.x - 300.0f, 106.92f, 1e-2f) << "the knob stops at 60% of the ring's radius";
  EXPECT_NEAR(knob.y, 500.0f, 1e-3f);

  input.PointerUp();
  EXPECT_FALSE(input.IsPointerDown);
  EXPECT_FALSE(input.Joystick->GetGameObject().ActiveSelf());
}

TEST_F(Touch, DragThresholdDecidesTheNotification) {
  engine::Screen::SetSize(1000, 1800, 320.0f);
  Arena.Config().Input.InputMethod = eInputMethod::Drag;
  // On a screen 1000 pixels wide this comes to 10 pixels, so the first step of 9 raises nothing
  // and the second, of 10, does.
  Arena.Config().Input.DragTheshold = 0.01f;
  InputManager& input = *InputManager::Instance();
  int drags = 0;
  // OnDrag is static while the lambda refers to a local counter, so the connection must end with
  // this scope.
  engine::ScopedConnection counting(InputManager::OnDrag, [&] { ++drags; });
  Press({100, 100});
  input.PointerDown();
  MoveTo({109, 100});
  input.Drag();
  EXPECT_EQ(drags, 0);
  EXPECT_EQ(input.DragDirection, glm::vec2(1.0f, 0.0f)) << "the direction follows even a small step";
  // The direction comes from the latest step, (0, 10), and not from the (9, 10) covered since the
  // press.
  MoveTo({109, 110});
  input.Drag();
  EXPECT_EQ(drags, 1);
  EXPECT_EQ(input.DragDirection, glm::vec2(0.0f, 1.0f));
}

TEST_F(Touch, LoadingALevelReleasesTheFinger) {
  InputManager& input = *InputManager::Instance();
  input.IsPointerDown = true;
  // Raising the event alone is enough: the release hangs on the notification, not on a level
  // really being built.
  ZandorSDKSlim::GameManagerBase::OnLevelLoaded.Raise();
  EXPECT_FALSE(input.IsPointerDown);
}

}  // namespace
