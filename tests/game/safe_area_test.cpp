// The top safe-area band in the real "Main" scene, headless, on a tall phone: with a notch set in
// content or reported by the platform, no widget of any screen's top row reaches into the band,
// and the top bar moves down by exactly its height.
#include "game/ui/safe_area.h"
#include "game/ui/ui_manager.h"

#include "sdk/core/game_config.h"
#include "sdk/shop/shop_manager.h"

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

#include "tests/game/main_scene_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using ZandorSDKSlim::GameConfig;

constexpr int k_Width = 1080;
constexpr int k_Height = 2340;
constexpr float k_TopRows = 420.f;  // unit: pixels from the top; where the rows below a notch sit

class SafeAreaTest : public ::testing::Test {
 protected:
  void SetUp() override { m_Game = std::make_unique<main_scene::Launch>(m_Data, glm::ivec2{k_Width, k_Height}); }
  void TearDown() override {
    m_Game.reset();
    std::filesystem::remove_all(m_Data);
  }
  void Frames(int i_Count) { m_Game->Frames(i_Count); }
  void SetBand(int i_Content, int i_Platform) {
    GameConfig::Instance()->HUD.SafeAreaTop = i_Content;
    engine::Screen::SetSafeAreaTop(i_Platform);
    Frames(2);
  }

  // Every drawn widget on screen; whole-width washes, dims and backdrops (which are meant to run
  // under a notch), invisible hit areas and what others place aside.
  static std::map<engine::Graphic*, engine::UiRect> Widgets() {
    std::map<engine::Graphic*, engine::UiRect> found;
    for (engine::Graphic* graphic : engine::World::Current().FindObjectsOfType<engine::Graphic>()) {
      const engine::RectTransform* rect = graphic->GetRectTransform();
      if (!rect || !graphic->IsActiveAndEnabled() || graphic->DrawColor().a <= 0.f) continue;
      if (PlacedByOthers(*graphic)) continue;
      const engine::UiRect r = rect->WorldRect();
      if (r.Width() >= 0.98f * k_Width) continue;
      found[graphic] = r;
    }
    return found;
  }
  // The edge arrows follow riders, and a reel's strip scrolls under its window's mask.
  static bool PlacedByOthers(const engine::Graphic& i_Graphic) {
    for (const engine::Transform* t = &i_Graphic.GetTransform(); t; t = t->Parent())
      if (t->GetGameObject().Name() == "PlayerIndicatorsHolder" || t->GetGameObject().GetComponent<engine::RectMask>())
        return true;
    return false;
  }
  static std::vector<std::string> InBand(float i_Band) {
    std::vector<std::string> found;
    for (const auto& [graphic, r] : Widgets())
      if (r.Max.y > k_Height - i_Band) found.push_back(graphic->GetGameObject().Name());
    return found;
  }

  std::filesystem::path m_Data = main_scene::FreshDataFolder("safe_area");
  std::unique_ptr<main_scene::Launch> m_Game;
};

std::string Names(const std::vector<std::string>& i_Names) {
  std::string all;
  for (const std::string& name : i_Names) all += name + " ";
  return all;
}

TEST_F(SafeAreaTest, NoTopRowWidgetOfAnyScreenReachesIntoTheBand) {
  UIManager& ui = *UIManager::Instance();
  auto* shops = ZandorSDKSlim::Shop::ShopManager::Instance();
  using ZandorSDKSlim::Shop::eItemType;
  struct Screen {
    const char* Name;
    std::function<void()> Show;
  };
  const Screen screens[] = {
      {"start", [&] { ui.StartScreenUI(); }},
      {"fight", [&] { ui.TapToStart(); }},
      {"win card", [&] { ui.LevelCompletedUI(); }},
      {"lose card", [&] { ui.LevelFailedUI(); }},
      {"skin shop", [&] { ui.OpenSkinStore(); }},
      {"saw shop", [&] { shops->Close(eItemType::Skin); ui.OpenBikeStore(); }},
      {"slot machine", [&] { shops->Close(eItemType::Weapon); ui.OpenSlotMachine(); }},
  };
  struct Source {
    const char* Name;
    int Content;
    int Platform;
  };
  // The larger of the two wins, whichever it comes from.
  const Source sources[] = {{"content", 150, 40}, {"platform", 0, 210}};
  for (const Screen& screen : screens) {
    for (const Source& source : sources) {
      SCOPED_TRACE(std::string(screen.Name) + ", band from " + source.Name);
      const float band = static_cast<float>(std::max(source.Content, source.Platform));
      SetBand(0, 0);
      screen.Show();
      Frames(50);  // entrances and pulses settle
      ASSERT_FALSE(InBand(band).empty()) << "without a band the top row sits where the notch would be";
      const auto rest = Widgets();
      SetBand(source.Content, source.Platform);
      EXPECT_EQ(SafeAreaTopPixels(), static_cast<int>(band));
      // The rows under the band move down with it, so they keep their order and spacing.
      for (const auto& [graphic, r] : Widgets()) {
        const auto before = rest.find(graphic);
        if (before == rest.end() || before->second.Max.y < k_Height - k_TopRows) continue;
        // A stretched picture gives up its top edge; a spinning blade keeps its centre.
        const bool moved = std::abs(r.Max.y - (before->second.Max.y - band)) < 1.f ||
                           std::abs(r.Center().y - (before->second.Center().y - band)) < 1.f;
        EXPECT_TRUE(moved) << graphic->GetGameObject().Name() << " from " << before->second.Max.y << " to " << r.Max.y;
      }
      const std::vector<std::string> inside = InBand(band);
      EXPECT_TRUE(inside.empty()) << Names(inside);
    }
  }
}

TEST_F(SafeAreaTest, TheTopBarMovesDownByTheBandAndBackWhenItGoes) {
  UIManager& ui = *UIManager::Instance();
  ui.StartScreenUI();
  SetBand(0, 0);
  auto top = [&] { return static_cast<engine::RectTransform&>(ui.TopBar->GetTransform()).WorldRect().Max.y; };
  const float rest = top();
  SetBand(180, 0);
  EXPECT_NEAR(top(), rest - 180.f, 0.5f);
  // A band larger than half the screen is refused as a layout: the row stays on screen.
  SetBand(0, k_Height);
  EXPECT_NEAR(top(), rest - k_Height / 2.f, 0.5f);
  SetBand(0, 0);
  EXPECT_NEAR(top(), rest, 0.5f);
}

}  // namespace
