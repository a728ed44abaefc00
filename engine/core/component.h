#pragma once
// A behaviour attached to a game object. Hooks, in lifecycle order:
//   Awake (once, when first active) → OnEnable → Start (before the first Update) → Update /
//   FixedUpdate / LateUpdate while active and enabled → OnDisable → OnDestroy.
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scheduler.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& GetGameObject() const { return *m_GameObject; }
  Transform& GetTransform() const { return *m_Transform; }

  bool Enabled() const { return m_Enabled; }
  void SetEnabled(bool i_Enabled);
  bool IsActiveAndEnabled() const;
  int ExecutionOrder() const { return m_ExecutionOrder; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool i_IncludeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::string& Tag() const;
  bool CompareTag(std::string_view i_Tag) const;

  // Routines owned by this component; they end when it is disabled by deactivation or destroyed.
  RoutineHandle StartRoutine(Routine i_Routine);
  void StopAllRoutines();
  // A delayed call that is dropped if this component is gone by then.
  DelayedCall Invoke(float i_Delay, std::function<void()> i_Action, eTimeKind i_Time = eTimeKind::Scaled);

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Left as they are, these report themselves empty on their first call: the world then stops
  // calling them for this component (most components use one of the three, or none).
  virtual void Update() { m_EmptyPhases |= k_UpdatePhase; }
  virtual void FixedUpdate() { m_EmptyPhases |= k_FixedUpdatePhase; }
  virtual void LateUpdate() { m_EmptyPhases |= k_LateUpdatePhase; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*i_Paused*/) {}
  // Contact hooks, delivered by the physics layer to every component on both objects. Like the
  // update hooks, those left as they are report themselves empty and are not called again.
  virtual void OnTriggerEnter(Collider& /*i_Other*/) { m_EmptyContactHooks |= k_TriggerEnterHook; }
  virtual void OnTriggerStay(Collider& /*i_Other*/) { m_EmptyContactHooks |= k_TriggerStayHook; }
  virtual void OnTriggerExit(Collider& /*i_Other*/) { m_EmptyContactHooks |= k_TriggerExitHook; }
  virtual void OnCollisionEnter(const Collision& /*i_Collision*/) { m_EmptyContactHooks |= k_CollisionEnterHook; }
  virtual void OnCollisionExit(const Collision& /*i_Collision*/) { m_EmptyContactHooks |= k_CollisionExitHook; }
  static constexpr uint8_t k_TriggerEnterHook = 1, k_TriggerStayHook = 2, k_TriggerExitHook = 4,
                           k_CollisionEnterHook = 8, k_CollisionExitHook = 16;
  bool LeavesEmpty(uint8_t i_ContactHook) const { return (m_EmptyContactHooks & i_ContactHook) != 0; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* m_GameObject = nullptr;
  Transform* m_Transform = nullptr;  // its object's, kept here: the most read thing of all
  int m_ExecutionOrder = 0;
  bool m_Enabled = true;
  bool m_Awoken = false;
  bool m_Started = false;
  bool m_IsEnabledNow = false;  // OnEnable ran and OnDisable has not
  bool m_InUpdateList = false;  // physically present in the world's update list
  bool m_StartPending = false;
  static constexpr uint8_t k_UpdatePhase = 1, k_FixedUpdatePhase = 2, k_LateUpdatePhase = 4, k_AllPhases = 7;
  uint8_t m_EmptyPhases = 0;  // the update hooks this component's class does not override
  uint8_t m_EmptyContactHooks = 0;  // and the contact hooks
};

}  // namespace engine

// GameObject completes the template members above.
#include "engine/core/game_object.h"
