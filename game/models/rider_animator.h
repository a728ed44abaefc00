#pragma once
// The animator of a skin model: the engine's stick-figure animator, reachable by the item
// selectors through the parameter interface they set "Index", "Taunt" and "Driving" by.
//
// While it drives the figure the ragdoll's limbs have nothing to do, so their bodies, colliders
// and joints stay out of the physics world (a level of riders would otherwise move a hundred
// kinematic limbs every step and every ray would test them). The ragdoll switches the animator
// off when it takes over, and that brings the limbs in.
#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "sdk/shop/item_selector.h"

#include <vector>

class RiderAnimator : public engine::Animator, public ZandorSDKSlim::Shop::IItemAnimatorParameters {
 public:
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
