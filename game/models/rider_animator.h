#pragma once
// The animator of a skin model: the engine's stick-figure animator, reachable by the item
// selectors through the parameter interface they set "Index", "Taunt" and "Driving" by.
#include "engine/anim/animator.h"
#include "sdk/shop/item_selector.h"

class RiderAnimator : public engine::Animator, public ZandorSDKSlim::Shop::IItemAnimatorParameters {
 public:
  void SetInteger(std::string_view i_Name, int i_Value) override { engine::Animator::SetInteger(i_Name, i_Value); }
  void SetBool(std::string_view i_Name, bool i_Value) override { engine::Animator::SetBool(i_Name, i_Value); }
};
