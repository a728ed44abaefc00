// The round's moments on a bare headless world: the hit-stop of a kill, the slow motion and the
// banner of the player's death, and the floating health bars hidden when a result comes.
#include "game/ui/round_feel.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/play/player_controller.h"
#include "sdk/core/game_manager_base.h"
#include "tests/engine/core/test_world.h"

#include <gtest/gtest.h>

namespace {

class RoundFeelTest : public ::testing::Test {
 protected:
  RoundFeelTest() {
    Feel = BuildRoundFeelLayer(nullptr)->GetComponent<RoundFeel>();
    Player = Rider(false, 1.0f);
    Bot = Rider(true, 2.0f);
    World.Frames(1);  // the riders' first frame (which resets the time scale) is behind us
  }
  ~RoundFeelTest() override { engine::Time::SetTimeScale(1.0f); }

  PlayerController* Rider(bool i_IsBot, float i_Size) {
    auto* rider = engine::GameObject::Create(i_IsBot ? "Bot" : "Player")->AddComponent<PlayerController>();
    rider->IsBot = i_IsBot;
    rider->Size = i_Size;
    return rider;
  }

  engine::testing::TestWorld World{0.02f};
  RoundFeel* Feel = nullptr;
  PlayerController* Player = nullptr;
  PlayerController* Bot = nullptr;
};

TEST_F(RoundFeelTest, AKillByThePlayerStopsTheActionForABlinkAndShakesByTheVictimsSize) {
  Bot->IsDead = true;
  PlayerController::OnDied.Raise(Bot);
  Player->NumKills = 1;
  PlayerController::OnKillsCounted.Raise(Player);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(Feel->HitStopRunning());
  EXPECT_GT(Feel->ShakeLeft(), 0.0f);
  World.Frames(2);  // 40 ms of real time
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f) << "still within the 60-80 ms stop";
  World.Frames(3);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Feel->HitStopRunning());

  // A won level recounts the same kills: no second stop.
  PlayerController::OnKillsCounted.Raise(Player);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(RoundFeelTest, ThePlayersDeathSaysWhatHappenedInSlowMotion) {
  struct Case {
    eDeathCause Cause;
    const char* Words;
  };
  for (const Case c : {Case{eDeathCause::Sliced, "SLICED!"}, Case{eDeathCause::Out, "OUT!"}}) {
    ZandorSDKSlim::GameManagerBase::OnLevelLoaded.Raise();
    EXPECT_FALSE(Feel->DeathBanner->GetGameObject().ActiveSelf());
    Player->IsDead = true;
    Player->DeathCause = c.Cause;
    PlayerController::OnDied.Raise(Player);
    EXPECT_TRUE(Feel->DeathBanner->GetGameObject().ActiveSelf());
    EXPECT_EQ(Feel->DeathBanner->GetText(), c.Words);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), RoundFeel::k_DeathSlowMoScale);
    World.Frames(static_cast<int>(RoundFeel::k_DeathSlowMoSeconds / 0.02f) + 2);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "time runs on before the card";
  }
}

}  // namespace
