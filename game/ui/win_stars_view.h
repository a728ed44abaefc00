#pragma once
// The win card's three stars: as many lit, from the left, as the round just won earned by the
// HUD group's WinStars; the rest stay dark.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "sdk/core/win_stars.h"

#include <array>

namespace engine {
class Image;
}

class WinStarsView : public engine::Component {
 public:
  struct Star {
    engine::Ref<engine::Image> Edge;
    engine::Ref<engine::Image> Fill;
  };
  std::array<Star, ZandorSDKSlim::WinStarRules::k_MaxStars> Stars;

  // The card opens: judges the round just won and lights its stars.
  void OnEnable() override;
  void Show(int i_Earned);
  int Earned() const { return m_Earned; }

  // The player's round as the stars judge it: the level's kills and rivals, and the health left
  // on the player's vehicle.
  static ZandorSDKSlim::RoundScore PlayersRound();

 private:
  int m_Earned = 0;
};
