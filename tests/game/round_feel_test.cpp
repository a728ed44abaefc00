// The round's moments on a bare headless world: the hit-stop of a kill, the slow motion and the
// banner of the player's death, and the floating health bars hidden when a result comes; then in
// a small arena, a real cut: the flash of its faces and the "+50" at the victim, and the "YOU"
// tag over the player when the fight starts.
#include "game/ui/round_feel.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/play/cut_flash.h"
#include "game/ui/player_tag.h"
#include "tests/game/arena_fixture.h"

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
  // As a saw kills: the killer counts the kill, then the victim dies.
  Player->NumKills = 1;
  PlayerController::OnKillsCounted.Raise(Player);
  Bot->IsDead = true;
  PlayerController::OnDied.Raise(Bot);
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

// ---- In a small arena ------------------------------------------------------------------------

class RoundFeelArenaTest : public ::testing::Test {
 protected:
  RoundFeelArenaTest() {
    Feel = BuildRoundFeelLayer(nullptr)->GetComponent<RoundFeel>();
    Tag = Feel->GetComponent<PlayerTag>();
    // Behind and above the origin, looking down at the riders as the game's rig does.
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    Camera = eye->AddComponent<engine::Camera>();
    eye->GetTransform().SetPosition({0.0f, 14.0f, -10.0f});
    eye->GetTransform().SetEulerAngles({55.0f, 0.0f, 0.0f});
  }
  ~RoundFeelArenaTest() override { engine::Time::SetTimeScale(1.0f); }

  glm::vec2 OnScreen(const PlayerController& i_Rider) const {
    return glm::vec2(Camera->WorldToScreenPoint(i_Rider.GetTransform().Position()));
  }

  game_testing::ArenaWorld Arena;
  RoundFeel* Feel = nullptr;
  PlayerTag* Tag = nullptr;
  engine::Camera* Camera = nullptr;
};

TEST_F(RoundFeelArenaTest, ThePlayersCutFlashesTheVictimsFacesAndPaysAtTheVictim) {
  Arena.GamePlay().IsSlicingEnabled = true;
  const size_t player = Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  const size_t bot = Arena.AddRider({"Bot", true, {0.0f, 0.0f, 1.6f}, 0.0f, 1.0f});
  // A far bot keeps the level running after the kill.
  Arena.AddRider({"Far", true, {8.0f, 0.0f, 8.0f}, 0.0f, 100.0f});
  Arena.LoadLevel();
  auto cut = engine::Material::Create({0.9f, 0.5f, 0.3f, 1.0f}, "Cut");
  Arena.Rider(bot).Core->CutMaterial = cut;
  Arena.Simulate(2.0f);  // past the cool-down of freshly enabled cores
  Arena.ArmSawsOnly();
  std::vector<engine::Ref<CutFlash>> flashes;
  for (int step = 0; step < 50 && flashes.empty(); ++step) {
    Arena.Steps(1);
    for (CutFlash* flash : Arena.World().FindObjectsOfType<CutFlash>()) flashes.emplace_back(flash);
  }
  ASSERT_TRUE(Arena.Rider(bot).Controller->IsDead);
  ASSERT_EQ(flashes.size(), 2u) << "both pieces of the cut vehicle";
  EXPECT_TRUE(Feel->HitStopRunning()) << "the same moment stops the action";
  for (const auto& flash : flashes) {
    ASSERT_TRUE(flash);
    EXPECT_GT(flash->Glow(), 0.9f);
    EXPECT_NE(flash->FlashMaterial(), cut);
    EXPECT_GT(flash->FlashMaterial()->EmissionColor.r, 0.9f) << "white";
  }
  EXPECT_EQ(cut->Color, glm::vec4(0.9f, 0.5f, 0.3f, 1.0f)) << "the shared cut material is left alone";
  // The "+50" rises from the victim, not from wherever the last one fell.
  engine::Transform* score = Feel->PopupLayer->GetTransform().FindDeepChild("Score");
  ASSERT_NE(score, nullptr);
  const glm::vec2 victim = OnScreen(*Arena.Rider(bot).Controller);
  EXPECT_LT(std::abs(score->Position().x - victim.x), 60.0f);
  EXPECT_GT(score->Position().y, victim.y);

  // A quarter of a second on, frozen or not, the faces are back to their own colour.
  Arena.Simulate(0.4f);
  EXPECT_TRUE(Arena.World().FindObjectsOfType<CutFlash>().empty());
  EXPECT_EQ(Arena.Rider(player).Controller->NumKills, 1);
}

struct TagCase {
  const char* Name;
  bool PlayerFirst;  // levels list the player first; the tag must not rely on it
  bool PlayerDead;
};

void PrintTo(const TagCase& i_Case, std::ostream* o_Stream) { *o_Stream << i_Case.Name; }

class PlayerTagTest : public RoundFeelArenaTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(PlayerTagTest, YouIsOverThePlayerWhenTheFightStartsAndNeverOverABot) {
  const TagCase& c = GetParam();
  const glm::vec3 spots[] = {{-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}};
  const size_t player = c.PlayerFirst ? 0 : 2;
  for (size_t i = 0; i < 3; ++i)
    Arena.AddRider({i == player ? "Player" : "Bot", i != player, spots[i], 0.0f, 100.0f});
  Arena.LoadLevel();
  EXPECT_FALSE(Tag->Showing()) << "not on the start screen";
  PlayerController& rider = *Arena.Rider(player).Controller;
  rider.IsDead = c.PlayerDead;
  Arena.StartLevel();
  Arena.Steps(1);
  if (c.PlayerDead) {
    EXPECT_FALSE(Tag->Showing());
    return;
  }
  ASSERT_TRUE(Tag->Showing());
  EXPECT_EQ(Tag->Target(), &rider);
  // Its pointer stands over the player, above the rider on screen, and nearer to it than to any bot.
  const glm::vec3 over = rider.GetTransform().Position() + glm::vec3(0.0f, PlayerTag::k_Height, 0.0f);
  const glm::vec2 pointer = Tag->PointerOnScreen();
  EXPECT_LT(glm::distance(pointer, glm::vec2(Camera->WorldToScreenPoint(over))), 2.0f);
  const glm::vec2 feet = OnScreen(rider);
  EXPECT_GT(pointer.y, feet.y + 40.0f);
  for (size_t i = 0; i < 3; ++i) {
    if (i == player) continue;
    EXPECT_GT(glm::distance(pointer, OnScreen(*Arena.Rider(i).Controller)), glm::distance(pointer, feet)) << "bot " << i;
  }
  // It stays a moment, then fades out.
  Arena.Simulate(PlayerTag::k_HoldSeconds * 0.5f);
  EXPECT_TRUE(Tag->Showing());
  EXPECT_FLOAT_EQ(Tag->Fade->Alpha(), 1.0f);
  Arena.Simulate(PlayerTag::k_HoldSeconds * 0.5f + PlayerTag::k_FadeSeconds * 0.5f);
  EXPECT_TRUE(Tag->Showing());
  EXPECT_LT(Tag->Fade->Alpha(), 0.9f);
  Arena.Simulate(PlayerTag::k_FadeSeconds);
  EXPECT_FALSE(Tag->Showing());
}

INSTANTIATE_TEST_SUITE_P(Riders, PlayerTagTest,
                         ::testing::Values(TagCase{"PlayerListedFirst", true, false}, TagCase{"BotsListedFirst", false, false},
                                           TagCase{"NoLivingPlayer", true, true}),
                         [](const ::testing::TestParamInfo<TagCase>& i_Info) { return std::string(i_Info.param.Name); });

}  // namespace
