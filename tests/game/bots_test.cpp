// Bots choosing where to go and whom to chase, and the moves a slice or a kill gives a rider:
// the turbo, the dash and slow motion.
#include "engine/core/time.h"
#include "engine/physics/physics_system.h"
#include "game/core/level.h"
#include "tests/game/arena_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Runs riders in a small arena and checks how bots pick a point or a rival, and how the turbo,
// dash and slow motion change a rider over time. A test adds its riders, sets the gameplay values,
// loads the level, and starts it where the match has to run; then it advances in physics steps and
// reads the controller. The accessor reads the wander point and can put a rider straight into a
// chase or slow motion, without waiting for the event that would cause it.
struct PlayerControllerTestAccess {
  static bool HasDestination(const PlayerController& i_Rider) { return i_Rider.m_HasDistination; }
  static glm::vec3 Destination(const PlayerController& i_Rider) { return i_Rider.m_TargetPosition; }
  // Sets the target and the flag together, as a target without the flag is no chase, and clears
  // the delay left before a pick.
  static void Chase(PlayerController& i_Rider, PlayerController& i_Target) {
    i_Rider.m_TargetController = &i_Target;
    i_Rider.m_HasTarget = true;
    i_Rider.m_FindTargetDelay = 0.0f;
  }
  static void SlowMotionFor(PlayerController& i_Rider, float i_Seconds) { i_Rider.m_SlowMoTime = i_Seconds; }
};

namespace {

using game_testing::ArenaWorld;
using Access = PlayerControllerTestAccess;

struct Bots : ::testing::Test {
  ArenaWorld Arena;
  PlayerController& Rider(size_t i) { return *Arena.Rider(i).Controller; }
  Level& TheLevel() { return *Arena.LevelRoot()->GetComponent<Level>(); }
};

TEST_F(Bots, ABotWandersThenChasesForItsLimitThenWandersForTheDelay) {
  const size_t player = Arena.AddRider({"Player", false, {-8.0f, 0.0f, -8.0f}, 0.0f});
  const size_t bot = Arena.AddRider({"Bot", true, {8.0f, 0.0f, 8.0f}, 0.0f});
  Arena.GamePlay().FindTargetDelay = 1.0f;
  Arena.GamePlay().ChaseTargetMax = 2.0f;
  Arena.LoadLevel();
  // The level lists only the player for the bot to pick, so every pick is a rival.
  TheLevel().PlayersList = {Arena.Rider(player).Controller};
  Arena.StartLevel();
  PlayerController& b = Rider(bot);

  struct Checkpoint {
    float At;  // s of the level
    bool Chasing;
  };
  // A first wander of 10 s, then a chase of 2 s, a wander of 1 s, and the next chase.
  const Checkpoint timeline[] = {{0.5f, false}, {9.8f, false}, {10.3f, true}, {11.8f, true},
                                 {12.4f, false}, {12.9f, false}, {13.4f, true}};
  double start = Arena.Now();
  for (const Checkpoint& c : timeline) {
    // Simulates the gap to the next checkpoint by the arena's own clock, so rounding to whole
    // steps does not add up. The switches fall at 10, 12 and 13 s, and the checkpoints stay at
    // least 0.1 s clear of them.
    Arena.Simulate(c.At - static_cast<float>(Arena.Now() - start));
    SCOPED_TRACE(testing::Message() << "at " << c.At << " s");
    EXPECT_EQ(b.HasTarget(), c.Chasing);
    if (c.Chasing) {
      EXPECT_EQ(b.TargetController(), &Rider(player));
      EXPECT_TRUE(b.IsMoving);
    }
  }
  // At 13.4 s the second chase is about 0.4 s old. Had the chase clock not restarted, it would
  // read about 2.4 s and fail here.
  EXPECT_LE(b.ChasingTarget(), 2.0f);
}

TEST_F(Bots, ABotThatPicksItselfHasNoTargetAndWaitsTheDelayToPickAgain) {
  Arena.AddRider({"Player", false, {-8.0f, 0.0f, -8.0f}, 0.0f});
  const size_t bot = Arena.AddRider({"Bot", true, {8.0f, 0.0f, 8.0f}, 0.0f});
  Arena.GamePlay().FindTargetDelay = 3.0f;
  Arena.LoadLevel();
  TheLevel().PlayersList = {Arena.Rider(bot).Controller};
  PlayerController& b = Rider(bot);
  b.FindTarget();
  EXPECT_FALSE(b.HasTarget());
  // The pointer is set even though the bot has no target, so a caller must ask HasTarget before it
  // relies on TargetController.
  EXPECT_EQ(b.TargetController(), &b) << "it did pick itself";
  EXPECT_FLOAT_EQ(b.FindTargetDelay(), 3.0f);
}

TEST_F(Bots, AChaseEndsWhenItsTargetDies) {
  Arena.AddRider({"Player", false, {-8.0f, 0.0f, -8.0f}, 0.0f});
  const size_t hunter = Arena.AddRider({"Hunter", true, {8.0f, 0.0f, 8.0f}, 0.0f});
  // A third rider keeps the level running after the prey dies, so the chase ends because of the
  // death and not because the match is over.
  const size_t prey = Arena.AddRider({"Prey", true, {8.0f, 0.0f, -8.0f}, 0.0f});
  Arena.LoadLevel();
  Arena.StartLevel();
  PlayerController& h = Rider(hunter);
  Access::Chase(h, Rider(prey));
  Arena.Steps(5);
  ASSERT_TRUE(h.HasTarget());
  Rider(prey).GotCut();
  ASSERT_TRUE(Arena.Game().IsGameStarted()) << "two riders still live";
  Arena.Steps(1);
  EXPECT_FALSE(h.HasTarget());
}

// A bot's wander point: rays from above the arena that find a hole or the border are dropped.
TEST(BotDestinations, OnlyAPointAboveTheGroundBecomesADestination) {
  struct Case {
    const char* Below;  // the tag of what lies under the arena; null: nothing (a hole)
    bool Kept;
  };
  for (const Case c : {Case{"Ground", true}, Case{"Out", false}, Case{nullptr, false}}) {
    SCOPED_TRACE(c.Below ? c.Below : "a hole");
    engine::testing::TestWorld world(ArenaWorld::k_Step);
    world->AddSystem<engine::PhysicsSystem>();
    if (c.Below) {
      engine::GameObject* floor = engine::GameObject::Create("Below");
      floor->SetTag(c.Below);
      floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
      // The box is 1 m high and centred at -0.5, so its top lies at y = 0. It reaches 20 m each
      // way, past the 12 m allowed for a wander point.
      floor->AddComponent<engine::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    }
    auto* bot = engine::GameObject::Create("Bot")->AddComponent<PlayerController>();
    bot->IsBot = true;
    world.Frames(1);
    // One call may fail to find a point, so up to five are made and the first success ends the
    // loop. For the border and the hole all five must fail.
    for (int attempt = 0; attempt < 5 && !Access::HasDestination(*bot); ++attempt) bot->RandomDestination();
    EXPECT_EQ(Access::HasDestination(*bot), c.Kept);
    if (c.Kept) {
      const glm::vec3 goal = Access::Destination(*bot);
      EXPECT_NEAR(goal.y, 0.0f, 1e-3f) << "on the floor's top";
      EXPECT_LE(std::abs(goal.x), 12.0f);
      EXPECT_LE(std::abs(goal.z), 12.0f);
    }
  }
}

// ---- Turbo, dash and slow motion -----------------------------------------------------------

TEST_F(Bots, ASliceGivesATurboThatRampsUpHoldsAndFadesAway) {
  const size_t player = Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f});
  Arena.AddRider({"Bot", true, {8.0f, 0.0f, 8.0f}, 0.0f});
  auto& gp = Arena.GamePlay();
  gp.EnableTurboBoost = true;
  gp.TurboTime = 1.0f;
  gp.TurboSpeedBoost = 100.0f;
  // At 500 per second the boost of 100 is reached in 0.2 s, and at 250 per second it fades in 0.4
  // s. The checks fall at about 0.02, 0.52, 1.12 and 1.62 s: rising, held, fading and gone.
  gp.TurboSpeedAcceleration = 500.0f;
  gp.TurboSpeedDecelaration = 250.0f;
  Arena.LoadLevel();
  PlayerController& p = Rider(player);
  p.NitroFx = engine::GameObject::Create("Nitro", &p.GetTransform());
  p.NitroFx->SetActive(false);
  Arena.StartLevel();
  p.ObjectSliced();
  EXPECT_FLOAT_EQ(p.TurboTime, 1.0f);
  Arena.Steps(1);
  EXPECT_NEAR(p.TurboSpeed, 500.0f * 0.02f, 1e-3f) << "up by the acceleration × step";
  EXPECT_TRUE(p.NitroFx->ActiveSelf());
  Arena.Simulate(0.5f);
  EXPECT_FLOAT_EQ(p.TurboSpeed, 100.0f) << "held at the boost";
  Arena.Simulate(0.6f);  // the turbo time is over
  EXPECT_FALSE(p.NitroFx->ActiveSelf());
  EXPECT_LT(p.TurboSpeed, 100.0f);
  Arena.Simulate(0.5f);
  EXPECT_FLOAT_EQ(p.TurboSpeed, 0.0f) << "faded out, never below zero";
}

TEST_F(Bots, ASliceDashesTheRiderAheadAndLevelsItsNose) {
  const size_t player = Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 90.0f});
  Arena.AddRider({"Bot", true, {8.0f, 0.0f, 8.0f}, 0.0f});
  auto& gp = Arena.GamePlay();
  gp.EnableDash = true;
  // Given in the rider's own frame: ahead is +Z, which the heading of 90° turns into +X in the
  // world.
  gp.DashDirection = {0.0f, 0.0f, 1.0f};
  gp.DashDistance = 1.5f;
  Arena.LoadLevel();
  PlayerController& p = Rider(player);
  const glm::vec3 before = p.PlayerRB->Position();
  p.Dash();
  Arena.Steps(1);
  const glm::vec3 moved = p.PlayerRB->Position() - before;
  EXPECT_NEAR(moved.x, 1.5f, 0.05f) << "1.5 m along its heading (+X)";
  EXPECT_NEAR(moved.z, 0.0f, 0.05f);

  // Pitched nose-down, the dash first levels the rider so it never digs into the floor.
  p.GetTransform().SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
  p.Dash();
  // Read without a step in between, so Dash itself must level the rider; left at a 20° pitch, this
  // value would be about 0.34 in size.
  EXPECT_NEAR(p.GetTransform().Forward().y, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(p.PlayerRB->Velocity().y, 0.0f);
}

TEST(SlowMotion, ItDipsAndReturnsWhileEveryLivingBotPullsTheTimeScaleBackUp) {
  // The lowest time scale seen with 0, 1 and 3 living bots.
  std::vector<float> lowest;
  for (int bots : {0, 1, 3}) {
    SCOPED_TRACE(testing::Message() << bots << " living bots");
    ArenaWorld arena;
    const size_t player = arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f});
    for (int i = 0; i < bots; ++i) arena.AddRider({"Bot " + std::to_string(i), true, {8.0f, 0.0f, 8.0f - 4.0f * i}, 0.0f});
    arena.GamePlay().EnableSlowMo = true;
    arena.GamePlay().SlowMoTimeScale = 0.5f;
    arena.GamePlay().SlowMoTransitionSpeed = 10.0f;
    arena.LoadLevel();
    arena.StartLevel();
    PlayerController& p = *arena.Rider(player).Controller;
    Access::SlowMotionFor(p, 1.5f);
    float least = 1.0f;
    // At scale 0.5 a step is still 0.01 s, so 400 steps cover at least 4 s, enough for the 1.5 s
    // of slow motion and the return.
    for (int step = 0; step < 400; ++step) {
      arena.Steps(1);
      least = std::min(least, engine::Time::TimeScale());
      // At scale 0.5 the step becomes 0.01 s. Shrinking it with the scale keeps 50 physics steps
      // to each real second, so slow motion stays smooth.
      ASSERT_NEAR(engine::Time::FixedDeltaTime(), 0.02f * engine::Time::TimeScale(), 1e-6f) << "the step follows";
    }
    lowest.push_back(least);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "back to normal speed";
    EXPECT_LE(p.SlowMoTime(), 0.0f);
  }
  EXPECT_FLOAT_EQ(lowest[0], 0.5f) << "alone, the player's rider reaches the slow-motion scale";
  EXPECT_GT(lowest[1], lowest[0] + 0.05f) << "each bot's own step raises the scale again";
  EXPECT_GT(lowest[2], lowest[1]);
}

}  // namespace
