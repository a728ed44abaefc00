// The combat half of a rider: taking and dealing saw damage, death, and the killer's reward.
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/play/bike.h"
#include "game/play/player_controller.h"
#include "game/play/ragdoll_controller.h"
#include "game/play/sliceable_object.h"
#include "sdk/core/game_config.h"
#include "sdk/shop/item_selector.h"

#include <algorithm>

using ZandorSDKSlim::GameConfig;

namespace {

// Raises a request only; whoever listens to the event decides whether the device plays it.
void PlayHaptic(engine::eHapticType i_Type) { PlayerController::OnHapticWanted.Raise(i_Type); }

}  // namespace

void PlayerController::RecievingDamage(PlayerController* i_FromPlayer) {
  if (IsDead || !i_FromPlayer || i_FromPlayer->IsDead) return;
  const auto& gp = GameConfig::Instance()->GamePlay;
  // Each hit restarts the timer, so repeated hits prolong the slow-down without adding up.
  m_SlowDownTime = gp.SlowDownTimePerHit;
  // Bigger attackers slow more. With a config rate of 0.2, size 1 leaves 0.6 of the drive; size 4
  // would leave 0 and is held at 0.2.
  m_SlowDownRate = std::clamp(1.0f - gp.SlowDownRate * (1.0f + i_FromPlayer->Size), 0.2f, 1.0f);
  if (!IsBot) PlayHaptic(GameConfig::Instance()->Haptics.OnPlayerRecievingDamage);
}

void PlayerController::InflictingDamage(PlayerController* i_ToPlayer) {
  if (!i_ToPlayer || i_ToPlayer->IsDead) return;
  if (IsBot) {
    if (i_ToPlayer->IsBot) return;
    // A bot sawing the player nearly stops, and its chase runs out sooner.
    const auto& gp = GameConfig::Instance()->GamePlay;
    m_SlowDownTime = gp.SlowDownTimePerHit;
    // Here the config rate is the remaining share itself, not a reduction: 0.1 leaves a tenth of
    // the drive.
    m_SlowDownRate = gp.SlowDownRate;
    // Comes on top of the time BotBehaviourA adds per step.
    m_ChasingTarget += StepSeconds();
    return;
  }
  PlayHaptic(GameConfig::Instance()->Haptics.OnPlayerInflictingDamage);
}

void PlayerController::InflictingDamageToObject() {
  if (IsBot) return;
  PlayHaptic(GameConfig::Instance()->Haptics.OnPlayerInflictingDamage);
}

void PlayerController::GotCut() {
  Bike* bike = SelectedBike.Get();
  if (!IsDead) {
    // Set before OnDied is raised, and it makes the death steps run once however often GotCut is
    // called.
    IsDead = true;
    if (DeathCause == eDeathCause::None) DeathCause = eDeathCause::Sliced;
    if (ZandorSDKSlim::Shop::ItemSelector* skin = SelectedSkin.Get()) {
      auto* ragdoll = dynamic_cast<RagdollController*>(skin->Ragdoll.Get());
      // Falls back to a ragdoll on the selected skin item when the selector's own reference isn't
      // one.
      if (!ragdoll) ragdoll = skin->GetSelectedItems<RagdollController>();
      if (ragdoll) ragdoll->RagdollAndEject(true, GameConfig::Instance()->GamePlay.EjectionForce);
    }
    if (engine::Rigidbody* body = PlayerRB.Get()) body->SetIsKinematic(true);
    if (engine::CapsuleCollider* collider = MainCollider.Get()) collider->SetEnabled(false);
    if (bike && bike->Wheels) bike->Wheels->SetActive(false);
    OnDied.Raise(this);
  }
  if (bike && bike->CanvasHolder) bike->CanvasHolder->SetActive(false);
}

void PlayerController::CutPlayer(PlayerController* i_Player) {
  if (!i_Player) return;
  const auto& gp = GameConfig::Instance()->GamePlay;
  // Must run before Size grows below, since it compares the sizes as they were at the kill.
  if (!IsBot && (!gp.SlowMoOnlyWhenEnemyBigger || Size < i_Player->Size)) m_SlowMoTime = gp.SlowMoTime;
  // A victim above size 1 passes on its surplus: with an increment of 0.2, a killer of 1.0 cutting
  // a 1.5 rider becomes 1.7.
  Size += gp.SizeIncrementPerKill + (i_Player->Size - 1.0f);
  m_MaxHealth = Size * gp.SizeToHPRatio;
  if (Bike* bike = SelectedBike.Get()) {
    // A kill also heals fully, to the new maximum.
    if (SliceableObject* core = bike->VehiculeCore.Get()) core->CurrentHealthPoints = m_MaxHealth;
  }
  engine::Transform& t = GetTransform();
  // Stops a growth tween still running from an earlier kill, so two don't write the same scale.
  engine::Tween::Kill(&t);
  engine::Tween::Scale(t, glm::vec3(Size), GameConfig::Instance()->Tweens.PlayerScaleUpTime)
      .SetEase(engine::eEase::InOutElastic);
  ++NumKills;
  // Follows the increment so that listeners read the new count.
  if (!IsBot) UpdatePlayerKills();
}

void PlayerController::UpdatePlayerKills() {
  PlayHaptic(GameConfig::Instance()->Haptics.OnPlayerKills);
  OnKillsCounted.Raise(this);
}
