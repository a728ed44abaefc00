#pragma once
// One rider in the arena, the player's or a bot's: a skin mounted on a vehicle, on a physics
// body. Movement runs in the fixed step (0.02 s at normal speed); bots steer themselves, the
// player's rider follows touch input. Damage, kills and death live in player_controller_combat.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/physics/collision.h"
#include "engine/platform/haptics.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class CapsuleCollider;
class Rigidbody;
class TrailRenderer;
}  // namespace engine
namespace ZandorSDKSlim::Shop {
class ItemSelector;
}

class Bike;

// How a rider went out: cut down by a saw, or over the border (a wall, a pit).
enum class eDeathCause { None, Sliced, Out };

class PlayerController : public engine::Component {
 public:
  // What a rider tells the level flow above it; raising one with no listener is safe.
  // A rider was cut (the rider is already dead when it fires).
  static inline engine::Event<PlayerController*> OnDied;
  // The player's rider counted its kills anew (after a kill and when the level is won).
  static inline engine::Event<PlayerController*> OnKillsCounted;
  // A rider's moment wants a haptic (the level flow applies the device's haptics gate).
  static inline engine::Event<engine::eHapticType> OnHapticWanted;

  bool IsBot = false;
  int NumKills = 0;
  engine::Ref<engine::Rigidbody> PlayerRB;
  engine::Ref<engine::CapsuleCollider> MainCollider;
  engine::Ref<engine::Transform> RaycastPoint;
  float TurboTime = 0.0f;
  float TurboSpeed = 0.0f;
  engine::Ref<engine::GameObject> NitroFx;
  float VelocityLimit_Y = 2.5f;
  engine::Ref<engine::TrailRenderer> TrailFx;
  bool IsMoving = false;
  bool IsDead = false;
  eDeathCause DeathCause = eDeathCause::None;  // set once, with IsDead
  float Size = 1.0f;
  engine::Ref<ZandorSDKSlim::Shop::ItemSelector> SelectedSkin;
  engine::Ref<ZandorSDKSlim::Shop::ItemSelector> BikeSelector;
  engine::Ref<Bike> SelectedBike;
  // Full health the rider's vehicle starts with (the level's); 0 keeps the vehicle's own.
  float StartHealth = 0.0f;

  // Movement.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void UpdateSkin();
  bool CompareVehiculeCore(engine::GameObject* i_CompareObject);
  void PlayerMoveForward();
  void RotateTowards(const glm::vec3& i_Direction);
  void Deseleration();
  void CalculateTurboBoost();
  void SlowMotion();
  void SlowDown();
  void UpdateHealth();
  void Dash();
  void ObjectSliced();
  void OnCollisionEnter(const engine::Collision& i_Collision) override;
  void OnCollisionExit(const engine::Collision& i_Collision) override;

  // Bot behaviour.
  void BotBehaviourA();
  void FindTarget();
  void RandomDestination();
  void FakeEyesApproche();

  // Combat.
  void RecievingDamage(PlayerController* i_FromPlayer);
  void InflictingDamage(PlayerController* i_ToPlayer);
  void InflictingDamageToObject();
  void CutPlayer(PlayerController* i_Player);
  void GotCut();
  void UpdatePlayerKills();

  // Read by the combat, the camera and tests.
  float CurrentSpeed() const { return m_CurrentSpeed; }
  float SlowMoTime() const { return m_SlowMoTime; }
  bool IsGrounded() const { return m_IsGrounded; }
  bool DoSlowDown() const { return m_DoSlowDown; }
  float SlowDownRate() const { return m_SlowDownRate; }
  float SlowDownTime() const { return m_SlowDownTime; }
  float MaxHealth() const { return m_MaxHealth; }
  bool HasTarget() const { return m_HasTarget; }
  PlayerController* TargetController() const { return m_TargetController.Get(); }
  float FindTargetDelay() const { return m_FindTargetDelay; }
  float ChasingTarget() const { return m_ChasingTarget; }
  float DummyAngle() const { return m_DummyAngle; }

 private:
  friend struct PlayerControllerTestAccess;
  float StepSeconds() const;

  float m_CurrentSpeed = 0.0f;
  float m_SlowMoTime = 0.0f;
  float m_InitialTimeScale = 0.0f;
  bool m_DoSlowDown = false;
  float m_SlowDownTime = 0.0f;
  float m_SlowDownRate = 1.0f;
  bool m_IsGrounded = false;
  int m_GroundContacts = 0;  // several ground tiles can touch at once
  float m_MaxHealth = 0.0f;
  bool m_HasTarget = false;
  bool m_HasDistination = false;
  glm::vec3 m_TargetPosition{0.0f};
  engine::Ref<PlayerController> m_TargetController;
  float m_FindTargetDelay = 10.0f;
  engine::RaycastHit m_Hit;
  float m_ChasingTarget = 0.0f;
  float m_ArenaSize = 12.0f;
  glm::vec3 m_DummyForce{0.0f};
  float m_DummyAngle = 0.0f;
  glm::quat m_DummyTargetRot{1.0f, 0.0f, 0.0f, 0.0f};
  float m_DummyT = 0.0f;
  engine::EventHandlerId m_SelectionChangedHandler = 0;
  engine::EventHandlerId m_LevelCompletedHandler = 0;
};
