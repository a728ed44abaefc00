#pragma once
// What a won round is worth on the win card: one star for the win itself, a second and a third
// for cutting down a share of the rivals with health to spare. The thresholds are content (the
// HUD group's WinStars).
#include "engine/content/content_reader.h"

namespace ZandorSDKSlim {

// The round as the stars judge it.
struct RoundScore {
  int Kills = 0;           // rivals the player cut down
  int Rivals = 0;          // rivals the level started with
  float HealthLeft = 0.f;  // the player's health at the end, as a fraction of full (0..1)

  // Kills ÷ Rivals; a level with no rival counts as all of them cut.
  float KillShare() const;
};

// A star's price: at least this share of the rivals cut and this much health left.
struct StarThreshold {
  float KillShare = 0.f;
  float HealthLeft = 0.f;

  bool MetBy(const RoundScore& i_Round) const;
  void Read(engine::ContentReader& i_Reader);
};

struct WinStarRules {
  static constexpr int k_MaxStars = 3;

  StarThreshold TwoStars{0.33f, 0.f};
  StarThreshold ThreeStars{0.66f, 0.5f};

  // 1 for a win, 2 when TwoStars is met, 3 when ThreeStars is met too.
  int Stars(const RoundScore& i_Round) const;
  // Each value in [0, 1]; ThreeStars never asks less than TwoStars in either.
  void Read(engine::ContentReader& i_Reader);
};

}  // namespace ZandorSDKSlim
