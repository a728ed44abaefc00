#pragma once
// The game's managers root; adds nothing.
#include "sdk/core/managers_base.h"

namespace ZandorSDKSlim {

class Managers : public ManagersBase {};

}  // namespace ZandorSDKSlim
