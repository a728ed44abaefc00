// The win card in the real "Main" scene, headless: its stars follow the round just won (the
// level's kills against its rivals, and the health left on the player's vehicle).
#include "game/core/match.h"
#include "game/flow/game_manager.h"
#include "game/play/bike.h"
#include "game/play/player_controller.h"
#include "game/play/sliceable_object.h"
#include "game/ui/ui_manager.h"
#include "game/ui/win_stars_view.h"

#include "sdk/core/game_config.h"

#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

#include "tests/game/main_scene_fixture.h"

#include <gtest/gtest.h>

namespace {

using ZandorSDKSlim::GameConfig;
using ZandorSDKSlim::GameManager;

PlayerController* Player() {
  for (const auto& rider : Match::Current().Riders())
    if (rider && !rider->IsBot) return rider.Get();
  return nullptr;
}

TEST(WinCard, LightsAsManyStarsAsTheRoundEarned) {
  const auto data = main_scene::FreshDataFolder("win_card");
  {
    main_scene::Launch launch(data);
    UIManager& ui = *UIManager::Instance();
    GameManager& game = *GameManager::Instance();
    PlayerController* player = Player();
    ASSERT_NE(player, nullptr);
    SliceableObject* core = player->SelectedBike->VehiculeCore.Get();
    ASSERT_NE(core, nullptr);
    ASSERT_GT(player->MaxHealth(), 0.f);
    // Thresholds a designer might set for a level of four rivals.
    auto& stars = GameConfig::Instance()->HUD.WinStars;
    stars.TwoStars = {0.5f, 0.f};
    stars.ThreeStars = {1.f, 0.6f};
    game.NumPlayers = 5;
    struct Case {
      int Kills;
      float Health;
      int Stars;
    };
    for (const Case c : {Case{0, 1.f, 1}, Case{1, 1.f, 1}, Case{2, 0.1f, 2}, Case{4, 0.5f, 2}, Case{4, 0.8f, 3}}) {
      SCOPED_TRACE(testing::Message() << c.Kills << " kills, health " << c.Health);
      game.PlayerKills = c.Kills;
      core->CurrentHealthPoints = c.Health * player->MaxHealth();
      ui.LevelCompletedUI();
      launch.Frames(1);
      auto* view = ui.LevelCompletedCanvas->GetComponentInChildren<WinStarsView>();
      ASSERT_NE(view, nullptr);
      EXPECT_EQ(view->Earned(), c.Stars);
      // Lit from the left: the earned ones gold, the rest a flat dark shape.
      for (int i = 0; i < static_cast<int>(view->Stars.size()); ++i)
        EXPECT_EQ(view->Stars[i].Fill->GetSprite()->HasGradient, i < c.Stars) << "star " << i;
      ui.StartScreenUI();
    }
  }
  std::filesystem::remove_all(data);
}

}  // namespace
