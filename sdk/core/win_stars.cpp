/*
 * Rates a won round from the share of rivals cut and the health left. WinStarRules tests its two
 * thresholds in turn, and each threshold needs both measures met.
 */
#include "sdk/core/win_stars.h"

#include <fmt/format.h>

#include <algorithm>

namespace ZandorSDKSlim {

float RoundScore::KillShare() const {
  // Avoids dividing by zero.
  if (Rivals <= 0) return 1.f;
  return std::clamp(static_cast<float>(Kills) / static_cast<float>(Rivals), 0.f, 1.f);
}

bool StarThreshold::MetBy(const RoundScore& i_Round) const {
  // A tiny slack so that "a third" written as 0.33 or 0.3333 is met by 1 kill of 3 alike.
  constexpr float k_Slack = 1e-4f;
  return i_Round.KillShare() + k_Slack >= KillShare && i_Round.HealthLeft + k_Slack >= HealthLeft;
}

void StarThreshold::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("KillShare", KillShare, 0.f, 1.f).Field("HealthLeft", HealthLeft, 0.f, 1.f);
}

int WinStarRules::Stars(const RoundScore& i_Round) const {
  // The second star gates the third. With the default thresholds, 2 kills of 3 at 0.4 health meet
  // 0.66 but miss 0.5 health, which gives 2.
  if (!TwoStars.MetBy(i_Round)) return 1;
  return ThreeStars.MetBy(i_Round) ? 3 : 2;
}

void WinStarRules::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("TwoStars", TwoStars).Field("ThreeStars", ThreeStars);
  // Equal thresholds pass; only a lower one is refused.
  if (ThreeStars.KillShare < TwoStars.KillShare || ThreeStars.HealthLeft < TwoStars.HealthLeft) {
    i_Reader.Fail("ThreeStars", fmt::format("a KillShare of at least {} and a HealthLeft of at least {} (TwoStars' own)",
                                            TwoStars.KillShare, TwoStars.HealthLeft));
  }
}

}  // namespace ZandorSDKSlim
