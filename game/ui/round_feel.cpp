/*
 * Turns rider deaths, kill counts and level results into short effects on time, camera and
 * interface. The event handlers mostly set flags and timers; LateUpdate counts the timers down in
 * unscaled seconds and puts the time scale and camera position back. A kill arrives as two
 * separate events, the count and the death, which are paired through m_KillAwaitingVictim and
 * m_UnclaimedVictim whichever comes first, but only within one frame. The hit-stop and the slow
 * motion both write the global time scale, so a change to one has to respect the other.
 */
#include "game/ui/round_feel.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/camera/camera_behaviour.h"
#include "game/core/match.h"
#include "game/flow/game_manager.h"
#include "game/play/bike.h"
#include "game/play/cut_flash.h"
#include "game/play/player_controller.h"
#include "game/play/ragdoll_controller.h"
#include "game/play/sliceable_object.h"
#include "game/ui/player_tag.h"
#include "game/ui/ui_kit.h"
#include "sdk/core/game_config.h"
#include "sdk/core/game_manager_base.h"
#include "sdk/shop/item_selector.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using ZandorSDKSlim::GameConfig;
using ZandorSDKSlim::GameManagerBase;

namespace {

// Searches the world on each call, and LateUpdate calls it every frame. The result can be null, so
// callers check it.
CameraBehaviour* Rig() { return engine::World::Current().FindObjectOfType<CameraBehaviour>(); }

void PlayHaptic(engine::eHapticType i_Type) {
  if (auto* game = ZandorSDKSlim::GameManager::Instance()) game->Haptic(i_Type, false, true);
}

}  // namespace

void RoundFeel::OnEnable() {
  m_Died = engine::ScopedConnection(PlayerController::OnDied, [this](PlayerController* i_Rider) { RiderDied(i_Rider); });
  m_Kills = engine::ScopedConnection(PlayerController::OnKillsCounted,
                                     [this](PlayerController* i_Player) { PlayerKilled(i_Player); });
  m_Won = engine::ScopedConnection(GameManagerBase::OnLevelCompleted, [this] { Result(true); });
  m_Lost = engine::ScopedConnection(GameManagerBase::OnLevelFailedNoContinue, [this] { Result(false); });
  m_Loaded = engine::ScopedConnection(GameManagerBase::OnLevelLoaded, [this] { Reset(); });
  Reset();
}

void RoundFeel::OnDisable() {
  m_Died = {};
  m_Kills = {};
  m_Won = {};
  m_Lost = {};
  m_Loaded = {};
}

// Runs on enable and on each level load. The time scale is put back only if a stop or slow motion
// of this component was running, so a scale set elsewhere is left alone. The kill count returns to
// 0, or the next level's first kills would not exceed the old total.
void RoundFeel::Reset() {
  m_LastKills = 0;
  m_UnclaimedVictim = {};
  m_KillAwaitingVictim = false;
  if (m_HitStopLeft > 0.0f || m_SlowMoLeft > 0.0f) engine::Time::SetTimeScale(1.0f);
  m_HitStopLeft = m_SlowMoLeft = m_ShakeLeft = 0.0f;
  if (DeathBanner) DeathBanner->GetGameObject().SetActive(false);
}

void RoundFeel::HitStop(float i_Seconds) {
  // Saved only when no stop is running: a second kill during the freeze would otherwise save 0 as
  // the scale to return to.
  if (m_HitStopLeft <= 0.0f) m_ScaleBeforeStop = engine::Time::TimeScale();
  // Stops do not add up. With 0.03 s left, a new 0.07 s stop leaves 0.07 s, not 0.10 s.
  m_HitStopLeft = std::max(m_HitStopLeft, i_Seconds);
  engine::Time::SetTimeScale(0.0f);
}

void RoundFeel::RiderDied(PlayerController* i_Rider) {
  if (!i_Rider) return;
  if (!i_Rider->IsBot) {
    PlayerOut(*i_Rider);
    return;
  }
  // The count came first, so this death completes the kill at once and nothing is left for
  // LateUpdate.
  if (m_KillAwaitingVictim) {
    m_KillAwaitingVictim = false;
    m_UnclaimedVictim = {};
    KillLanded(*i_Rider);
  } else if (i_Rider->DeathCause != eDeathCause::Out) {
    // Kept for a count that may follow in this frame. A bot whose cause is Out is not kept, so a
    // later count cannot claim it.
    m_UnclaimedVictim = i_Rider;
  }
}

void RoundFeel::PlayerKilled(PlayerController* i_Player) {
  // Also raised when a won level recounts the kills: only a new kill is a moment.
  if (!i_Player || i_Player->NumKills <= m_LastKills) return;
  // A rise of several kills in one event still makes one stop and waits for one victim.
  m_LastKills = i_Player->NumKills;
  HitStop(k_HitStopSeconds);
  // Its victim dies next; a bot that died before the count may have been someone else's.
  m_KillAwaitingVictim = true;
}

void RoundFeel::KillLanded(PlayerController& i_Victim) {
  // Size 1 shakes by 0.18 and size 2 by 0.36; from about 3.3 upwards the cap of 0.6 holds.
  m_ShakeStrength = std::min(0.6f, 0.18f * i_Victim.Size);
  m_ShakeLeft = 0.3f;
  PopScore(i_Victim);
  // The vehicle's core was cut in two this frame (the original stays readable until the frame
  // ends): its pieces' fresh faces flash.
  Bike* bike = i_Victim.SelectedBike.Get();
  SliceableObject* core = bike ? bike->VehiculeCore.Get() : nullptr;
  // Shake and score are already under way here, so a victim without a bike or core loses only the
  // flash.
  if (!core) return;
  const auto [negative, positive] = core->GetNewObjects();
  for (engine::GameObject* piece : {negative, positive})
    if (piece) CutFlash::Light(*piece, core->CutMaterial);
}

// Clears any running hit-stop before starting the slow motion; its countdown would otherwise end
// by restoring the earlier scale and cut the slow motion short.
void RoundFeel::PlayerOut(PlayerController& i_Player) {
  if (DeathBanner) {
    DeathBanner->SetText(i_Player.DeathCause == eDeathCause::Out ? "OUT!" : "SLICED!");
    DeathBanner->GetGameObject().SetActive(true);
    engine::Transform& t = DeathBanner->GetTransform();
    t.SetLocalScale(glm::vec3(0.4f));
    engine::Tween::Scale(t, glm::vec3(1.0f), 0.35f).SetEase(engine::eEase::OutBack).SetUpdate(true);
  }
  // Slow motion while the camera follows the thrown body; the card comes as usual.
  m_HitStopLeft = 0.0f;
  m_SlowMoLeft = k_DeathSlowMoSeconds;
  // At a scale of 0.3, the 1.2 unscaled seconds pass as about 0.36 s of game time.
  engine::Time::SetTimeScale(k_DeathSlowMoScale);
  m_ShakeStrength = 0.35f;
  m_ShakeLeft = 0.35f;
  if (CameraBehaviour* rig = Rig()) {
    if (auto* skin = i_Player.SelectedSkin.Get()) {
      auto* ragdoll = dynamic_cast<RagdollController*>(skin->Ragdoll.Get());
      // Without a ragdoll or hips the rig keeps its current target, but the arena framing below
      // still applies.
      if (ragdoll && ragdoll->Hips) rig->Target = &ragdoll->Hips->GetTransform();
    }
    rig->FrameArena = true;
  }
}

void RoundFeel::Result(bool i_Won) {
  const auto& haptics = GameConfig::Instance()->Haptics;
  PlayHaptic(i_Won ? haptics.OnWinHaptic : haptics.OnLoseHaptic);
  // The riders' floating bars would show through the card.
  for (const auto& rider : Match::Current().Riders()) {
    if (!rider) continue;
    if (Bike* bike = rider->SelectedBike.Get(); bike && bike->CanvasHolder) bike->CanvasHolder->SetActive(false);
  }
}

void RoundFeel::PopScore(const PlayerController& i_Victim) {
  engine::RectTransform* layer = PopupLayer.Get();
  engine::Camera* camera = engine::Camera::Main();
  if (!layer || !camera) return;
  const glm::vec3 screen = camera->WorldToScreenPoint(i_Victim.GetTransform().Position() + glm::vec3(0.0f, 1.5f, 0.0f));
  // A point behind the camera has no useful screen position, so no label is made.
  if (screen.z <= 0.0f) return;
  engine::RectTransform* rect = ui_kit::Centered("Score", layer, {0.0f, 0.0f}, {320.0f, 120.0f});
  // Outlined in ink, as the interface's other labels: gold alone is lost on a yellow vehicle.
  ui_kit::Label(rect, fmt::format("+{}", GameConfig::Instance()->GamePlay.EarningPerKill), 96.0f, ui_kit::Palette::Gold,
                engine::eTextAnchor::MiddleCenter, 7.0f);
  rect->SetPosition({screen.x, screen.y, 0.0f});
  rect->SetLocalScale(glm::vec3(0.5f));
  engine::Tween::Scale(*rect, glm::vec3(1.0f), 0.25f).SetEase(engine::eEase::OutBack).SetUpdate(true);
  // The callback needs the object itself, since the label removes itself once its flight ends, 0.9
  // s after it appears.
  engine::GameObject* object = &rect->GetGameObject();
  const engine::RectTransform* target = CoinTarget.Get();
  // With no coin counter set, the label rises 300 units instead.
  const glm::vec3 end = target ? target->Position() : rect->Position() + glm::vec3(0.0f, 300.0f, 0.0f);
  engine::Tween::Move(*rect, end, 0.55f)
      .SetDelay(0.35f)
      .SetEase(engine::eEase::InQuad)
      .SetUpdate(true)
      .OnComplete([object] { engine::GameObject::Destroy(object); });
  // Starts at 0.35 s, after the 0.25 s pop has finished, so the two scale tweens do not overlap;
  // it ends together with the move.
  engine::Tween::Scale(*rect, glm::vec3(0.45f), 0.55f).SetDelay(0.35f).SetUpdate(true);
}

void RoundFeel::LateUpdate() {
  const float dt = engine::Time::UnscaledDeltaTime();
  // A kill counted with no death after it: its victim is the bot that died just before, if one
  // did this frame; otherwise it still shakes a little.
  if (m_KillAwaitingVictim) {
    m_KillAwaitingVictim = false;
    if (PlayerController* victim = m_UnclaimedVictim.Get()) {
      KillLanded(*victim);
    } else {
      m_ShakeStrength = 0.18f;
      m_ShakeLeft = 0.3f;
    }
  }
  // Dropped every frame, so a count in a later frame cannot claim an old death.
  m_UnclaimedVictim = {};
  if (m_HitStopLeft > 0.0f) {
    // Needs the unscaled delta: at time scale 0 the scaled one is zero and the freeze would never
    // end.
    m_HitStopLeft -= dt;
    if (m_HitStopLeft <= 0.0f) engine::Time::SetTimeScale(m_ScaleBeforeStop > 0.0f ? m_ScaleBeforeStop : 1.0f);
  }
  if (m_SlowMoLeft > 0.0f) {
    m_SlowMoLeft -= dt;
    if (m_SlowMoLeft <= 0.0f) engine::Time::SetTimeScale(1.0f);
  }
  CameraBehaviour* rig = Rig();
  engine::Camera* camera = rig ? rig->MainCamera.Get() : nullptr;
  if (!camera) return;
  engine::Transform& t = camera->GetTransform();
  // Taken once, before this component adds any offset, so the shake always moves around the true
  // rest position and does not drift.
  if (!m_HasCameraRest) {
    m_CameraRest = t.LocalPosition();
    m_HasCameraRest = true;
  }
  if (m_ShakeLeft > 0.0f) {
    m_ShakeLeft = std::max(0.0f, m_ShakeLeft - dt);
    // A quick decaying wobble: fast, small and over in a third of a second.
    const float fade = m_ShakeLeft / 0.35f;
    const float phase = static_cast<float>(engine::Time::UnscaledTime()) * 60.0f;
    // Different speeds and phases keep the axes from moving in step, with sideways motion
    // strongest. A player's death with 0.175 s left has a fade of 0.5, so x swings by at most
    // 0.175 m.
    const glm::vec3 offset{std::sin(phase * 1.3f), std::sin(phase * 1.7f + 1.0f) * 0.6f, std::sin(phase + 2.0f) * 0.3f};
    t.SetLocalPosition(m_CameraRest + offset * m_ShakeStrength * fade);
  } else if (t.LocalPosition() != m_CameraRest) {
    // Outside a shake this puts the camera back each frame, so other code that changes its local
    // position is overwritten; movement belongs on the rig.
    t.SetLocalPosition(m_CameraRest);
  }
}

engine::GameObject* BuildRoundFeelLayer(engine::Transform* i_Parent) {
  engine::GameObject* canvas = ui_kit::MakeCanvas("RoundFeelCanvas", i_Parent, 15);
  auto* feel = canvas->AddComponent<RoundFeel>();
  engine::Transform* layer = &canvas->GetTransform();
  engine::RectTransform* popups = ui_kit::Fill("Popups", layer);
  // Set after the component is added, as DeathBanner is, so the code using them checks for null.
  // CoinTarget is not set in this function.
  feel->PopupLayer = popups;
  engine::RectTransform* banner = ui_kit::Centered("DeathBanner", layer, {0.0f, 260.0f}, {1000.0f, 220.0f});
  engine::Text* words =
      ui_kit::Label(banner, "SLICED!", 170.0f, ui_kit::Palette::RedTop, engine::eTextAnchor::MiddleCenter, 9.0f);
  feel->DeathBanner = words;
  banner->GetGameObject().SetActive(false);
  BuildPlayerTag(*layer);
  return canvas;
}
