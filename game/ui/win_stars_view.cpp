/*
 * Lights the stars of the win card from the outcome of the current match. On enable, the local
 * player's kills, rivals and remaining health are gathered into a round score, the configured
 * rules turn that into a count, and Show paints the stars to match.
 */
#include "game/ui/win_stars_view.h"

#include "game/core/match.h"
#include "game/flow/game_manager.h"
#include "game/play/bike.h"
#include "game/play/player_controller.h"
#include "game/play/sliceable_object.h"
#include "game/ui/ui_kit.h"
#include "sdk/core/game_config.h"

#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

#include <algorithm>

namespace {

std::shared_ptr<engine::Sprite> StarShape() { return engine::Sprite::Star(5, 0.5f); }

}  // namespace

ZandorSDKSlim::RoundScore WinStarsView::PlayersRound() {
  ZandorSDKSlim::RoundScore round;
  // Without a game manager, kills and rivals keep the defaults of RoundScore.
  if (const auto* game = ZandorSDKSlim::GameManager::Instance()) {
    round.Kills = game->PlayerKills;
    // The player is not their own rival: 4 players give 3 rivals, and a count of 0 gives 0 instead
    // of -1.
    round.Rivals = std::max(0, game->NumPlayers - 1);
  }
  for (const auto& rider : Match::Current().Riders()) {
    const PlayerController* player = rider.Get();
    if (!player || player->IsBot) continue;
    const Bike* bike = player->SelectedBike.Get();
    const SliceableObject* core = bike ? bike->VehiculeCore.Get() : nullptr;
    // A positive maximum is required before dividing; 30 points of 120 give 0.25.
    if (core && player->MaxHealth() > 0.f)
      round.HealthLeft = std::clamp(core->CurrentHealthPoints / player->MaxHealth(), 0.f, 1.f);
    // Only the first non-bot rider is judged, even if that rider has no vehicle.
    break;
  }
  return round;
}

void WinStarsView::OnEnable() {
  const auto* config = ZandorSDKSlim::GameConfig::Instance();
  // With no configuration loaded, one star is lit.
  Show(config ? config->HUD.WinStars.Stars(PlayersRound()) : 1);
}

void WinStarsView::Show(int i_Earned) {
  m_Earned = std::clamp(i_Earned, 0, static_cast<int>(Stars.size()));
  // Sprites are cheap records; a lit star is the gold gradient, a dark one a flat slate shape.
  auto lit = StarShape();
  lit->HasGradient = true;
  lit->GradientTop = ui_kit::Palette::GoldTop;
  lit->GradientBottom = ui_kit::Palette::GoldBottom;
  auto dark = StarShape();
  for (int i = 0; i < static_cast<int>(Stars.size()); ++i) {
    const bool on = i < m_Earned;
    if (engine::Image* fill = Stars[i].Fill.Get()) {
      fill->SetSprite(on ? lit : dark);
      fill->SetColor(on ? ui_kit::Palette::White : glm::vec4{0.26f, 0.29f, 0.46f, 1.f});
    }
    if (engine::Image* edge = Stars[i].Edge.Get())
      edge->SetColor(on ? ui_kit::Palette::GoldEdge : glm::vec4{0.12f, 0.13f, 0.26f, 1.f});
  }
}
