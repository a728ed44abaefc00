#pragma once
// A coin pickup with several looks: its children are the alternatives, and one of them, chosen
// at random at its first frame, is shown.
#include "engine/core/component.h"

namespace ZandorSDKSlim::Shop {

class CoinEarn3D : public engine::Component {
 public:
  void Start() override;
};

}  // namespace ZandorSDKSlim::Shop
