#pragma once
// The game's analytics hub: the base hub plus the shop and slot-machine events.
#include "sdk/analytics/analytics_manager_base.h"

namespace ZandorSDKSlim {

class AnalyticsManager : public AnalyticsManagerBase {};

}  // namespace ZandorSDKSlim
