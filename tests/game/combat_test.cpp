// Saw contact, damage, kills and deaths in a small arena: two riders (or a rider and a prop)
// face to face, so that a saw bites the other's vehicle core every physics step.
#include "game/core/match.h"
#include "tests/game/arena_fixture.h"

#include "engine/core/log.h"
#include "engine/platform/haptics.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "game/play/debris_destroy.h"
#include "game/play/fx_manager.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/managers.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/ui/haptic_manager.h"
#include "services/analytics/event_log.h"
#include "services/analytics/game_analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace game_testing {
namespace {

// Placed in front of a rider at the origin facing +Z, a rider facing back (heading 180) or a
// prop is inside its saw; a rider facing away (heading 0) is sawn without sawing back.
constexpr glm::vec3 k_InFront{0.0f, 0.0f, 1.6f};

// Gives each test a fresh arena. Riders and props are added first, then the level is loaded, then
// the saws are armed or the level is started, and contacts follow from the physics steps. The
// indexes returned by AddRider and AddProp lead back to the parts.
class CombatTest : public ::testing::Test {
 protected:
  ArenaWorld Arena;
};

// ---- Damage ----------------------------------------------------------------------------------

struct DamageCase {
  // Becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* Name;
  bool AttackerIsBot;
  bool TargetIsProp;
  float PerSecond;  // health lost by the target per second of contact at size 1
};

// Googletest finds this by the argument's type, so it has to stay in the same namespace; without
// it a failing case would be shown as raw bytes.
void PrintTo(const DamageCase& i_Case, std::ostream* o_Stream) { *o_Stream << i_Case.Name; }

class DamageRateTest : public CombatTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageRateTest, HealthRunsDownAtTheRateOfTheHit) {
  const DamageCase& c = GetParam();
  // With 1000 HP the target outlasts the whole run: the fastest rate, 100.2 per second over 55
  // steps of 0.02 s, takes about 110.
  const size_t attacker = Arena.AddRider({"Attacker", c.AttackerIsBot, {0.0f, 0.0f, 0.0f}, 0.0f, 1000.0f});
  size_t target = 0;
  if (c.TargetIsProp)
    target = Arena.AddProp({"Crate", k_InFront, glm::vec3(1.0f), 1000.0f});
  else
    target = Arena.AddRider({"Target", !c.AttackerIsBot, k_InFront, 0.0f, 1000.0f});
  Arena.LoadLevel();
  Arena.ArmSawsOnly();
  SliceableObject* health = c.TargetIsProp ? Arena.Prop(target) : Arena.Rider(target).Core.Get();
  Arena.Steps(5);  // contact established
  const float before = health->CurrentHealthPoints;
  ASSERT_LT(before, 1000.0f) << "the saw bites from the first steps";
  Arena.Steps(50);  // one second of physics steps
  // One second is 50 contacts, so 40.4 per second is 0.808 a step and 20.2 is 0.404. The tolerance
  // is far smaller than one step's damage, so a missed or doubled contact fails.
  EXPECT_NEAR(before - health->CurrentHealthPoints, c.PerSecond, 0.01f);
  EXPECT_FLOAT_EQ(Arena.Rider(attacker).Core->CurrentHealthPoints, 1000.0f) << "nothing saws the attacker";
}

// Who saws matters for riders, where a bot takes 100.2 per second from the player and the player
// 40.4 from a bot; a prop loses 20.2 either way.
INSTANTIATE_TEST_SUITE_P(Hits, DamageRateTest,
                         ::testing::Values(DamageCase{"PlayerSawsRider", false, false, 40.4f},
                                           DamageCase{"BotSawsRider", true, false, 100.2f},
                                           DamageCase{"PlayerSawsProp", false, true, 20.2f},
                                           DamageCase{"BotSawsProp", true, true, 20.2f}),
                         [](const auto& i_Info) { return std::string(i_Info.param.Name); });

TEST_F(CombatTest, ABotSawingThePlayerNearlyStopsAndItsChaseRunsOut) {
  const size_t bot = Arena.AddRider({"Bot", true, {0.0f, 0.0f, 0.0f}, 0.0f, 1000.0f});
  const size_t player = Arena.AddRider({"Player", false, k_InFront, 0.0f, 1000.0f});
  Arena.LoadLevel();
  Arena.ArmSawsOnly();
  // Ten steps are 0.2 s. Both slow-down times still read the full 0.25 s after that, so new
  // contacts renew them instead of letting the first one run out.
  Arena.Steps(10);
  PlayerController& b = *Arena.Rider(bot).Controller;
  PlayerController& p = *Arena.Rider(player).Controller;
  EXPECT_FLOAT_EQ(b.SlowDownRate(), 0.1f) << "the hitter's own slow-down";
  EXPECT_FLOAT_EQ(b.SlowDownTime(), 0.25f);
  EXPECT_GT(b.ChasingTarget(), 0.1f) << "the chase clock runs while sawing the player";
  EXPECT_FLOAT_EQ(p.SlowDownRate(), 0.8f) << "the victim's slow-down: 1 - 0.1 × (1 + 1)";
  EXPECT_FLOAT_EQ(p.SlowDownTime(), 0.25f);
}

TEST_F(CombatTest, BotsSawingEachOtherHurtButNeitherSlowsItself) {
  const size_t a = Arena.AddRider({"BotA", true, {0.0f, 0.0f, 0.0f}, 0.0f, 1000.0f});
  // Turned 180° to face the other, so both saws bite and each bot is hitter and victim at once.
  const size_t b = Arena.AddRider({"BotB", true, k_InFront, 180.0f, 1000.0f});
  Arena.LoadLevel();
  Arena.ArmSawsOnly();
  Arena.Steps(10);
  for (size_t i : {a, b}) {
    const RiderParts& rider = Arena.Rider(i);
    EXPECT_LT(rider.Core->CurrentHealthPoints, 1000.0f) << i;
    EXPECT_FLOAT_EQ(rider.Controller->SlowDownRate(), 0.8f) << "only the victim's slow-down, " << i;
    EXPECT_FLOAT_EQ(rider.Controller->ChasingTarget(), 0.0f) << i;
  }
}

TEST_F(CombatTest, TheSawWaitsForTheLevelAndLeavesItsOwnVehicleAlone) {
  const size_t rider = Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  // Stands 5 m to the side, out of the saw's reach, so the contact passed by hand below is what
  // hurts it.
  const size_t other = Arena.AddRider({"Bot", true, {5.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  const size_t prop = Arena.AddProp({"Crate", k_InFront, glm::vec3(1.0f), 100.0f});
  Arena.LoadLevel();
  // The crate is already inside the saw for this second, so a saw that ignored the level's start
  // would have taken about 20 HP by now.
  Arena.Steps(50);
  EXPECT_FLOAT_EQ(Arena.Prop(prop)->CurrentHealthPoints, 100.0f) << "before the level starts";

  Arena.ArmSawsOnly();
  SlicingSaw& saw = *Arena.Rider(rider).Saw;
  auto* ownCore = Arena.Rider(rider).Core->GetGameObject().GetComponent<engine::Collider>();
  auto* otherCore = Arena.Rider(other).Core->GetGameObject().GetComponent<engine::Collider>();
  // Ten contacts with the rider's own core change nothing, while a single one with another rider's
  // core does damage, so what counts is whose core it is.
  for (int i = 0; i < 10; ++i) saw.OnTriggerStay(*ownCore);
  EXPECT_FLOAT_EQ(Arena.Rider(rider).Core->CurrentHealthPoints, 100.0f) << "its own core";
  saw.OnTriggerStay(*otherCore);
  EXPECT_LT(Arena.Rider(other).Core->CurrentHealthPoints, 100.0f) << "another rider's core, the same way";
  Arena.Steps(5);
  const float running = Arena.Prop(prop)->CurrentHealthPoints;
  EXPECT_LT(running, 100.0f) << "once the level runs";
  // Clears the flag alone and leaves the saw and crate in contact, so the damage has to stop
  // because of the flag.
  Match::Current().IsStarted = false;
  Arena.Steps(20);
  EXPECT_FLOAT_EQ(Arena.Prop(prop)->CurrentHealthPoints, running) << "and no more once it has ended";
}

// The player's own hits, being hit and kills play the configured haptics; fights between bots
// play none.
TEST_F(CombatTest, OnlyThePlayersFightsPlayHaptics) {
  auto& haptics = Arena.Config().Haptics;
  haptics.OnPlayerInflictingDamage = engine::eHapticType::LightImpact;
  haptics.OnPlayerRecievingDamage = engine::eHapticType::HeavyImpact;
  // Three different types, so that a request can be traced to the event that played it.
  haptics.OnPlayerKills = engine::eHapticType::Success;
  const size_t player = Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 1000.0f});
  Arena.AddRider({"Bot", true, k_InFront, 180.0f, 1.0f});
  Arena.AddRider({"BotA", true, {6.0f, 0.0f, 0.0f}, 0.0f, 1000.0f});
  // The same 1.6 m apart and face to face as the player's pair, but 6 m aside, so both fights run
  // in the same steps.
  Arena.AddRider({"BotB", true, {6.0f, 0.0f, 1.6f}, 180.0f, 1000.0f});
  Arena.LoadLevel();
  ZandorSDKSlim::Managers* managers = ZandorSDKSlim::Managers::Instance();
  managers->HapticManager = managers->GetGameObject().AddComponent<ZandorSDKSlim::HapticManager>();
  // The request list is shared by the process, so what earlier code left in it is removed before
  // the fight.
  engine::HapticsService::ClearRequests();
  Arena.ArmSawsOnly();
  // One step takes 0.808 of the bot's 1 HP, so it lives through this check and the kill's own
  // haptic cannot be among the requests yet.
  Arena.Steps(1);
  std::vector<engine::eHapticType> played;
  for (const auto& request : engine::HapticsService::Requests()) {
    played.push_back(request.Type);
    EXPECT_FALSE(request.DefaultToRegularVibrate);
    EXPECT_TRUE(request.AllowVibrationOnLegacyDevices);
  }
  EXPECT_THAT(played, ::testing::UnorderedElementsAre(engine::eHapticType::LightImpact,
                                                      engine::eHapticType::HeavyImpact))
      << "one hit each way, and nothing from the bots' own fight";
  Arena.Steps(5);
  EXPECT_EQ(Arena.Rider(player).Controller->NumKills, 1);
  const auto& requests = engine::HapticsService::Requests();
  // The requests were not cleared after the first step, so this counts over the whole fight: one
  // kill, one Success.
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [](const engine::HapticRequest& r) { return r.Type == engine::eHapticType::Success; }),
            1)
      << "the kill";
}

// ---- Kills -----------------------------------------------------------------------------------

TEST_F(CombatTest, AKillGrowsAndHealsTheKillerAndStartsSlowMotionForABiggerVictim) {
  const size_t player = Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  const size_t bot = Arena.AddRider({"Bot", true, k_InFront, 0.0f, 1.0f});
  Arena.LoadLevel();
  PlayerController& p = *Arena.Rider(player).Controller;
  PlayerController& b = *Arena.Rider(bot).Controller;
  b.Size = 2.0f;
  Arena.ArmSawsOnly();
  Arena.Steps(10);  // 1 HP goes in two steps; the kill comes the step after

  ASSERT_TRUE(b.IsDead);
  EXPECT_FLOAT_EQ(p.Size, 2.5f) << "1 + 0.5 + (2 - 1)";
  EXPECT_FLOAT_EQ(p.MaxHealth(), 250.0f);
  EXPECT_FLOAT_EQ(Arena.Rider(player).Core->CurrentHealthPoints, 250.0f) << "healed in full at the new size";
  EXPECT_GT(p.SlowMoTime(), 0.0f) << "the victim was bigger";
  EXPECT_EQ(p.NumKills, 1);
  EXPECT_EQ(Arena.Game().PlayerKills, 1);
  EXPECT_EQ(Arena.Rider(bot).Core->Tag(), "Debris");
  EXPECT_TRUE(b.PlayerRB->IsKinematic()) << "a dead rider's body";
  EXPECT_FALSE(b.MainCollider->Enabled());
  EXPECT_FALSE(Arena.Rider(bot).Vehicle->Wheels->ActiveSelf());
  EXPECT_FALSE(Arena.Game().IsGameStarted()) << "the last bot's death completed the level";

  // Size jumps at the kill, but the visible scale catches up over time, so it is checked after a
  // pause.
  Arena.Simulate(0.6f);
  EXPECT_NEAR(p.GetTransform().LocalScale().x, 2.5f, 1e-3f) << "grown over PlayerScaleUpTime";
}

TEST_F(CombatTest, TheKillThatWinsTheLevelIsPaidWithTheWin) {
  Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  Arena.AddRider({"Bot", true, k_InFront, 0.0f, 1.0f});
  Arena.GamePlay().EarningPerKill = 30;
  Arena.LoadLevel();
  int wins = 0;
  // -1 means no payment was seen, -2 a payment while the win count was not 1; any other value is
  // the amount paid at the win.
  int paidAtTheWin = -1;
  // The signals outlive the test and the handlers hold references to its locals. The scoped
  // connections are declared after those locals, so they are cut before the locals go.
  engine::ScopedConnection won(ZandorSDKSlim::GameManagerBase::OnLevelCompleted, [&] { ++wins; });
  engine::ScopedConnection credited(ZandorSDKSlim::Shop::ShopManager::OnCoinsEarnedOrSpent,
                                    [&](int i_Amount) { paidAtTheWin = wins == 1 ? i_Amount : -2; });
  Arena.ArmSawsOnly();
  Arena.Steps(10);
  ASSERT_EQ(wins, 1);
  EXPECT_EQ(Arena.Game().PlayerKills, 1) << "counted before the death ended the level";
  EXPECT_EQ(paidAtTheWin, 30);
  EXPECT_EQ(Arena.Game().LevelReward(), 30);
  EXPECT_EQ(ZandorSDKSlim::Shop::ShopManager::PlayerMoney(), 30) << "in the store before any screen";
}

TEST_F(CombatTest, ASmallerVictimGivesNoSlowMotion) {
  const size_t player = Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  Arena.AddRider({"Bot", true, k_InFront, 0.0f, 1.0f});
  // Keeps a second bot alive, so the kill does not complete the level.
  Arena.AddRider({"Far", true, {8.0f, 0.0f, 8.0f}, 0.0f, 100.0f});
  Arena.LoadLevel();
  PlayerController& p = *Arena.Rider(player).Controller;
  p.Size = 2.0f;
  Arena.ArmSawsOnly();
  Arena.Steps(10);
  EXPECT_EQ(p.NumKills, 1);
  // A smaller victim adds nothing beyond the 0.5, but takes nothing away either: with the plain
  // difference 1 - 2 the size would be 1.5.
  EXPECT_FLOAT_EQ(p.Size, 2.5f) << "2 + 0.5 + (1 - 1)";
  EXPECT_FLOAT_EQ(p.SlowMoTime(), 0.0f);
  EXPECT_TRUE(Arena.Game().IsGameStarted()) << "two riders still live";
  EXPECT_EQ(Arena.Game().PlayersAlive, 2);
}

TEST_F(CombatTest, ADeadRiderDiesOnceAndItsRagdollFreezesSevenSecondsLater) {
  const size_t player = Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  const size_t bot = Arena.AddRider({"Bot", true, {4.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  Arena.AddRider({"Far", true, {-6.0f, 0.0f, 6.0f}, 0.0f, 100.0f});
  Arena.LoadLevel();
  Arena.StartLevel();
  RiderParts& victim = Arena.Rider(bot);
  victim.Controller->GotCut();
  // A second cut on a dead rider must change nothing; counted again, it would leave one rider
  // alive instead of two.
  victim.Controller->GotCut();
  EXPECT_EQ(Arena.Game().PlayersAlive, 2) << "counted once";
  EXPECT_FALSE(victim.Ragdoll->Animator->Enabled());
  for (auto& limb : victim.Limbs) EXPECT_FALSE(limb->IsKinematic());

  Arena.Simulate(0.3f);
  EXPECT_GT(victim.Limbs[0]->GetTransform().Position().y, 1.2f) << "thrown upward";
  Arena.Simulate(6.6f);
  for (auto& limb : victim.Limbs) EXPECT_FALSE(limb->IsKinematic()) << "still simulated at 6.9 s";
  // Brings the time since the cut to 0.3 + 6.6 + 0.2 = 7.1 s, just past the 7 s limit and 0.2 s
  // after the last check.
  Arena.Simulate(0.2f);
  std::vector<glm::vec3> resting;
  for (auto& limb : victim.Limbs) {
    EXPECT_TRUE(limb->IsKinematic()) << "frozen after 7 s";
    resting.push_back(limb->GetTransform().Position());
  }
  Arena.Simulate(1.0f);
  for (size_t i = 0; i < victim.Limbs.size(); ++i)
    EXPECT_EQ(victim.Limbs[i]->GetTransform().Position(), resting[i]) << "limb " << i << " stays where it lies";
  EXPECT_FALSE(victim.Ragdoll->Animator->Enabled()) << "the animator stays off";
  EXPECT_FALSE(Arena.Rider(player).Controller->IsDead);
}

TEST_F(CombatTest, TheBorderKillsOnlyOnceTheLevelHasStarted) {
  Arena.SetBorder(3.0f);
  const size_t player = Arena.AddRider({"Player", false, {2.0f, 0.0f, 0.0f}, 90.0f, 100.0f});
  Arena.AddRider({"Bot", true, {-2.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  Arena.LoadLevel();
  PlayerController& p = *Arena.Rider(player).Controller;
  // At 4 m/s half a second is worth 2 m of travel, twice the 1 m left to the border.
  p.PlayerRB->SetVelocity({4.0f, 0.0f, 0.0f});
  Arena.Simulate(0.5f);
  EXPECT_FALSE(p.IsDead) << "pressed against the border before the start";

  // Moved back inside, so that the border is met afresh after the start and not through a contact
  // that began before it.
  p.GetTransform().SetPosition({1.5f, 0.0f, 0.0f});
  Arena.StartLevel();
  p.PlayerRB->SetVelocity({4.0f, 0.0f, 0.0f});
  Arena.Simulate(0.5f);
  EXPECT_TRUE(p.IsDead);
  EXPECT_EQ(Arena.Game().GameState, ZandorSDKSlim::eGameState::GameOver) << "the player's death fails the level";
}

// ---- Debris ----------------------------------------------------------------------------------

TEST_F(CombatTest, WithSlicingOffAWornDownPropBecomesDebrisAndVanishesWithAPuff) {
  Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  const size_t prop = Arena.AddProp({"Crate", k_InFront, glm::vec3(1.0f), 5.0f});
  Arena.LoadLevel();
  FXManager& fx = *FXManager::Instance();
  auto* puffObject = engine::GameObject::Create("Puff");
  fx.DestroyEffect = {puffObject->AddComponent<engine::ParticleSystem>()};
  Arena.ArmSawsOnly();
  SliceableObject& crate = *Arena.Prop(prop);
  // Each step takes 0.404 HP, so 5 HP last 13 steps. The cap of 50 ends the loop if the tag does
  // not change, and the assertion after it reports that.
  for (int i = 0; i < 50 && crate.Tag() != "Debris"; ++i) Arena.Steps(1);  // 5 HP at 20.2 per second
  ASSERT_EQ(crate.Tag(), "Debris");
  EXPECT_FLOAT_EQ(crate.CurrentHealthPoints, 5.0f) << "restored as it turns to debris";
  EXPECT_NE(crate.GetGameObject().GetComponent<DebrisDestroy>(), nullptr);
  const glm::vec3 where = crate.GetTransform().Position();
  // The checks at 0.9 s and 1.1 s after the change stand on either side of the delay.
  Arena.Simulate(0.9f);
  EXPECT_TRUE(crate.GetGameObject().ActiveSelf()) << "still there before DestroyDelay";
  Arena.Simulate(0.2f);
  EXPECT_FALSE(crate.GetGameObject().ActiveSelf()) << "gone after DestroyDelay";
  EXPECT_EQ(puffObject->GetTransform().Position(), where) << "the puff plays where it was";
  EXPECT_TRUE(fx.DestroyEffect[0]->IsPlaying());
}

TEST_F(CombatTest, PuffsAreReusedInTurn) {
  Arena.LoadLevel();
  FXManager& fx = *FXManager::Instance();
  fx.DestroyFx({1.0f, 0.0f, 0.0f});  // nothing to play yet
  std::vector<engine::GameObject*> puffs;
  for (int i = 0; i < 3; ++i) {
    puffs.push_back(engine::GameObject::Create("Puff" + std::to_string(i)));
    fx.DestroyEffect.emplace_back(puffs.back()->AddComponent<engine::ParticleSystem>());
  }
  // Calls 1 to 3 place puffs 0 to 2, and call 4 wraps to puff 0, which leaves the index at 1. The
  // earlier call on the empty list must not have moved the index, or the order would shift.
  for (int i = 1; i <= 4; ++i) fx.DestroyFx({static_cast<float>(i), 0.0f, 0.0f});
  EXPECT_EQ(puffs[0]->GetTransform().Position(), glm::vec3(4.0f, 0.0f, 0.0f)) << "the fourth reuses the first";
  EXPECT_EQ(puffs[1]->GetTransform().Position(), glm::vec3(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(puffs[2]->GetTransform().Position(), glm::vec3(3.0f, 0.0f, 0.0f));
  EXPECT_EQ(fx.DestroyEffectIndex, 1);
}

// ---- Errors ----------------------------------------------------------------------------------

TEST_F(CombatTest, AnErrorInOneContactIsLoggedReportedAndTheSawGoesOn) {
  const size_t rider = Arena.AddRider({"Player", false, {0.0f, 0.0f, 0.0f}, 0.0f, 100.0f});
  // Stands far from the rider, so its contacts are those passed by hand.
  const size_t prop = Arena.AddProp({"Crate", {6.0f, 0.0f, 6.0f}, glm::vec3(1.0f), 100.0f});
  Arena.LoadLevel();
  Arena.ArmSawsOnly();
  // Tagged as a prop but authored without its health: a content fault the saw must survive.
  engine::GameObject* broken = engine::GameObject::Create("Broken");
  broken->SetTag("Sliceable");
  auto* brokenCollider = broken->AddComponent<engine::BoxCollider>();
  auto* crateCollider = Arena.Prop(prop)->GetGameObject().GetComponent<engine::Collider>();

  services::AnalyticsLogs::StartRecording();
  std::vector<std::string> errors;
  // Catches the error lines in a local list. The sink refers to that list, so it has to be removed
  // before the test ends, which happens right after the two contacts.
  engine::Log::SetSink([&](engine::eLogLevel i_Level, std::string_view i_Line) {
    if (i_Level == engine::eLogLevel::Error) errors.emplace_back(i_Line);
  });
  SlicingSaw& saw = *Arena.Rider(rider).Saw;
  saw.OnTriggerStay(*crateCollider);
  // The good contact comes first and the broken one after it, so the error strikes a saw that has
  // already done its work once.
  saw.OnTriggerStay(*brokenCollider);
  engine::Log::SetSink({});

  ASSERT_EQ(errors.size(), 1u);
  // rfind with position 0 asks whether the line starts with this text; the stack that follows is
  // left unchecked.
  EXPECT_EQ(errors[0].rfind("OnTriggerStay Error: DealDamageThenDestroy: Broken has no SliceableObject Stack: ", 0), 0u)
      << errors[0];
  EXPECT_EQ(saw.ExtraLogs(), "AfterSlicableVerification");
  std::vector<std::string> reports;
  // value() falls back to an empty string for a missing key, so other recorded calls are passed
  // over without an error.
  for (const auto& line : services::GameAnalytics::Log().Recorded())
    if (line.value("call", "") == "NewErrorEvent") reports.push_back(line.value("message", ""));
  services::AnalyticsLogs::StopRecording();
  EXPECT_EQ(reports,
            std::vector<std::string>{"OnTriggerStay Error: m_ExtraLogs=AfterSlicableVerification m_Slicebale=null "
                                     "Exception=DealDamageThenDestroy: Broken has no SliceableObject"});
  saw.OnTriggerStay(*crateCollider);
  EXPECT_LT(Arena.Prop(prop)->CurrentHealthPoints, 99.7f) << "the next contact works again";
}

}  // namespace
}  // namespace game_testing
