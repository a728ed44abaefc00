#pragma once
// The saw on a vehicle: a trigger that wears down whatever rider or prop it touches, every
// physics step while the level runs, and has the slicer cut it once its health is gone (or, with
// slicing off, kills it outright). Errors inside one contact are caught, logged and reported to
// analytics; the saw keeps working on the next step.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {
class Collider;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine

class Bike;
class PlayerController;
class SliceableObject;
struct SliceResult;

class SlicingSaw : public engine::Component {
 public:
  // For sound and effects: a saw starts biting something, and a cut of its target went through.
  static inline engine::Event<const SlicingSaw&> OnBiteStarted;
  static inline engine::Event<const SlicingSaw&> OnCut;

  // What one cut request was made for; the slicer's answer is judged against it, whatever the
  // saw touches by the time the answer comes.
  struct CutRequest {
    engine::Ref<SliceableObject> Target;
    engine::Ref<PlayerController> Victim;  // the rider whose vehicle core it is; empty for a prop
    bool IsRider = false;
    engine::Ref<engine::Transform> Parent;  // where the pieces appear
    int MaxSlices = 2;
  };

  float SlicingCD = 2.0f;         // not read
  float ExplosionForce = 100.0f;  // not read
  float ExplosionRadius = 0.0f;   // not read
  float SlicerComboStrength = 0.0f;
  engine::Ref<engine::GameObject> ContactFx;  // sparks shown while cutting
  engine::Ref<engine::ParticleSystem> SliceSparkFx;  // not read
  glm::vec3 SliceSizePos{0.0f}, SliceSizeNeg{0.0f};  // not read
  float SliceAreaPos = 0.0f, SliceAreaNeg = 0.0f;    // not read

  // The vehicle carrying the saw (found among the ancestors when unset); its rider owns the saw.
  void SetBike(Bike* i_Bike);
  Bike* GetBike() const;
  PlayerController* Player() const;
  // The configured car-slice strength; nothing reads it.
  float ImpulseStrength() const;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerStay(engine::Collider& i_Other) override;
  void DealDamageThenDestroy(engine::Collider& i_Other);
  void DealingDamageThenSlice(engine::Collider& i_Other);
  // The slicer's answer to i_Request.
  void CallBackMethod(const SliceResult& i_Result, const CutRequest& i_Request);
  void BeginSliceFx();
  void EndSliceFx();

  // Read by tests and the interface.
  SliceableObject* Slicebale() const { return m_Slicebale.Get(); }
  float SlicingTime() const { return m_SlicingTime; }
  const std::string& ExtraLogs() const { return m_ExtraLogs; }
  const glm::vec3& ContactPoint() const { return m_ContactPoint; }

 private:
  // One step of damage; true when the target's health was already gone (the kill or cut step
  // runs instead).
  bool DamageStep(PlayerController& i_Attacker, SliceableObject& i_Target, PlayerController* i_Victim,
                  bool i_SlicingMode);
  // Requests the cut of i_Target along the saw's plane through i_Other.
  void RequestCut(engine::Collider& i_Other, SliceableObject& i_Target, PlayerController* i_Victim);
  void Credit(const CutRequest& i_Request);
  void ReportError(const std::string& i_Message);

  engine::Ref<Bike> m_Bike;
  glm::vec3 m_ContactPoint{0.0f};
  engine::Ref<SliceableObject> m_Slicebale;
  engine::Ref<engine::ParticleSystem> m_ContactParticleFx;
  float m_SlicingTime = 0.0f;
  std::string m_ExtraLogs;
  engine::Ref<engine::GameObject> m_ResultObjRBPos, m_ResultObjRBNeg;
  engine::Ref<engine::Rigidbody> m_ResultObjRBPosRB, m_ResultObjRBNegRB;
  std::vector<engine::Ref<engine::Rigidbody>> m_DummyRB;
};
