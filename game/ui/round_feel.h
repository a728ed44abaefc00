#pragma once
// What makes the moments of a round land: a kill by the player freezes the action for a blink
// (hit-stop), shakes the view by the victim's size, lights the cut faces of its vehicle white and
// sends a "+50" from the victim to the coin counter; the player's own death slows time while the camera follows the thrown body and says
// what happened ("SLICED!" or "OUT!"); a result plays its haptic (win or lose, from the
// configuration) and hides the riders' floating health bars before the card opens.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

#include <glm/vec3.hpp>

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
class PlayerController;
class CameraBehaviour;

class RoundFeel : public engine::Component {
 public:
  static constexpr float k_HitStopSeconds = 0.07f;  // unscaled
  static constexpr float k_DeathSlowMoScale = 0.3f;
  static constexpr float k_DeathSlowMoSeconds = 1.2f;  // unscaled

  engine::Ref<engine::Text> DeathBanner;          // "SLICED!" / "OUT!"
  engine::Ref<engine::RectTransform> PopupLayer;  // where "+50" labels are made
  engine::Ref<engine::RectTransform> CoinTarget;  // the coin counter they fly to

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  bool HitStopRunning() const { return m_HitStopLeft > 0.0f; }
  float ShakeLeft() const { return m_ShakeLeft; }

 private:
  void RiderDied(PlayerController* i_Rider);
  void PlayerKilled(PlayerController* i_Player);
  // The part of a kill that needs its victim: the killer counts the kill just before the victim
  // dies, so the two events of one kill meet here within the frame.
  void KillLanded(PlayerController& i_Victim);
  void PlayerOut(PlayerController& i_Player);
  void Result(bool i_Won);
  void Reset();
  void HitStop(float i_Seconds);
  void PopScore(const PlayerController& i_Victim);

  engine::ScopedConnection m_Died, m_Kills, m_Won, m_Lost, m_Loaded;
  engine::Ref<PlayerController> m_UnclaimedVictim;  // a bot died this frame, no kill counted yet
  bool m_KillAwaitingVictim = false;                  // a kill counted this frame, no death yet
  int m_LastKills = 0;
  float m_HitStopLeft = 0.0f;  // unscaled seconds
  float m_ScaleBeforeStop = 1.0f;
  float m_SlowMoLeft = 0.0f;   // unscaled seconds
  float m_ShakeLeft = 0.0f;    // unscaled seconds
  float m_ShakeStrength = 0.0f;  // unit: m
  glm::vec3 m_CameraRest{0.0f};
  bool m_HasCameraRest = false;
};

// The layer of the round's moments, above the HUD and below the result cards.
engine::GameObject* BuildRoundFeelLayer(engine::Transform* i_Parent);
