#pragma once
// The animator of a skin model: the engine's animator on the rider's controller (idle, driving,
// the dances and taunts, victory, dead), reachable by the item selectors through the parameter
// interface they set "Index", "Taunt" and "Driving" by.
//
// While it drives the figure the ragdoll's limbs have nothing to do, so their bodies, colliders
// and joints stay out of the physics world (a level of riders would otherwise move a hundred
// kinematic limbs every step and every ray would test them). The ragdoll switches the animator
// off when it takes over, and that brings the limbs in.
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/object.h"
#include "sdk/shop/item_selector.h"

#include <memory>
#include <vector>

class RiderAnimator : public engine::Animator, public ZandorSDKSlim::Shop::IItemAnimatorParameters {
 public:
  // The rider controller's parameters and states.
  static constexpr const char* k_Driving = "Driving";  // bool: seated on the vehicle
  static constexpr const char* k_Taunt = "Taunt";      // bool: dance / taunt (wins over Driving)
  static constexpr const char* k_Index = "Index";      // int: which dance or taunt
  static constexpr const char* k_Victory = "Victory";  // trigger: a short celebration
  static constexpr const char* k_Dead = "Dead";        // bool: slumped, limp
  static constexpr const char* k_IdleState = "Idle";
  static constexpr const char* k_DrivingState = "Driving";
  static constexpr const char* k_TauntState = "Taunt";
  static constexpr const char* k_VictoryState = "Victory";
  static constexpr const char* k_DeadState = "Dead";
  static constexpr float k_VictoryLength = 2.0f;  // s before Victory hands back

  // Idle, Driving, Taunt (variants by "Index": three dances, then two taunts), Victory, Dead,
  // with the parameters above. Shared: built once.
  static std::shared_ptr<const engine::AnimatorController> Controller();

  RiderAnimator() : engine::Animator(Controller()) {}

  // The limbs' bodies, colliders and joints.
  std::vector<engine::Ref<engine::Component>> LimbPhysics;

  void SetInteger(std::string_view i_Name, int i_Value) override { engine::Animator::SetInteger(i_Name, i_Value); }
  void SetBool(std::string_view i_Name, bool i_Value) override { engine::Animator::SetBool(i_Name, i_Value); }

  void OnEnable() override { SetLimbPhysics(false); }
  void OnDisable() override { SetLimbPhysics(true); }

 private:
  void SetLimbPhysics(bool i_Enabled) {
    for (const auto& part : LimbPhysics)
      if (engine::Component* c = part.Get()) c->SetEnabled(i_Enabled);
  }
};
