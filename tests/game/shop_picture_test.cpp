// Offscreen pictures of both shop screens on a tall and a 16:9 phone, in the real "Main" scene:
// the Common tab whose slots show the items' models, a locked Epic item selected with its price,
// and a random pick mid-flip. The PNGs go to SA_PICTURE_DIR when set (for a look by eye), else
// to the test's temporary folder; regions are checked by colour with tolerance.
#include "game/scene/game_setup.h"
#include "game/scene/main_scene.h"
#include "game/ui/ui_manager.h"

#include "sdk/core/storage_manager.h"
#include "sdk/shop/item_thumbnail.h"
#include "sdk/shop/item_thumbnail_camera.h"
#include "sdk/shop/rarity_tab.h"
#include "sdk/shop/shop_buttons.h"
#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/shop/shop_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include "tests/support/picture_support.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using picture::ColorAt;
using picture::ContentFolder;
using picture::ScreenRect;

namespace Shop = ZandorSDKSlim::Shop;
using ZandorSDKSlim::StorageManager;

// Share of the pixels inside the middle of i_Rect that are far from i_Background: a model drawn
// into a slot covers a good part of it, an empty slot none.
float CoverageOtherThan(const engine::PixelImage& i_Image, const engine::UiRect& i_Rect, glm::vec3 i_Background) {
  // Samples a grid with a 4 pixel step, leaving out a fifth of the slot on each side so that its
  // border and neighbours do not count. A 200 by 200 slot is read from 40 up to 160, which is 30
  // samples a side and 900 in total.
  int differing = 0, total = 0;
  const glm::vec2 size = i_Rect.Max - i_Rect.Min;
  for (float y = i_Rect.Min.y + size.y * 0.2f; y < i_Rect.Max.y - size.y * 0.2f; y += 4.f) {
    for (float x = i_Rect.Min.x + size.x * 0.2f; x < i_Rect.Max.x - size.x * 0.2f; x += 4.f) {
      ++total;
      // The distance is taken over the three channels together: 0.1 off in each gives about 0.17
      // and still counts as background, 0.12 in each gives about 0.21 and counts as model.
      if (glm::length(ColorAt(i_Image, {x, y}) - i_Background) > 0.2f) ++differing;
    }
  }
  // A rectangle too small for a single sample gives 0, which reads as an empty slot, instead of a
  // division by zero.
  return total ? static_cast<float>(differing) / static_cast<float>(total) : 0.f;
}

// Share of a drawn texture's pixels that are not see-through (what a camera drew over its
// transparent clear).
float OpaqueShare(const engine::Texture& i_Texture) {
  // Needs the GL context to be current. A texture that has no GL name yet counts as fully
  // see-through.
  const GLuint name = engine::gl::TextureName(i_Texture);
  if (name == 0) return 0.f;
  // Four bytes per pixel make each row a multiple of four bytes, so GL's default pack alignment
  // adds no padding and the buffer fits exactly.
  std::vector<uint8_t> pixels(static_cast<size_t>(i_Texture.Width()) * static_cast<size_t>(i_Texture.Height()) * 4);
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  size_t opaque = 0;
  // Starts at byte 3, the first pixel's alpha, and steps from alpha to alpha. More than half
  // opaque counts, so faint edges are left out.
  for (size_t i = 3; i < pixels.size(); i += 4) opaque += pixels[i] > 128 ? 1 : 0;
  return static_cast<float>(opaque) / static_cast<float>(pixels.size() / 4);
}

// Drops the alpha and applies no colour curve: the three channels are compared with ColorAt as
// they are stored.
glm::vec3 Linear(const glm::vec4& i_Color) { return glm::vec3(i_Color); }

class ShopPictureTest : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    const glm::ivec2 size = GetParam();
    std::string error;
    // The window comes first because the GL render backend made below needs its context. On a
    // machine without one the test is skipped, the other members stay empty, and TearDown, which
    // still runs, copes with that.
    m_Window = picture::OpenWindow("shop", size, error);
    if (!m_Window) GTEST_SKIP() << "no GL context: " << error;
    std::string pattern = (std::filesystem::temp_directory_path() / "sa_shop_pictures_XXXXXX").string();
    // mkdtemp writes the real name over the six X in place, so it needs a writable string, and the
    // pattern holds the folder's path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_DataFolder = pattern;
    m_Setup = std::make_unique<GameSetup>(GameSetupOptions{ContentFolder(), m_DataFolder, false});
    // A fixed seed, set before the world is built, makes each run draw the same sequence, so the
    // random pick can be repeated.
    engine::Random::InitState(3);
    m_World = std::make_unique<engine::World>(engine::WorldOptions{false, 1.0f / 60.0f});
    GameSetup::AddSystems(*m_World);
    m_World->AddSystem<engine::RenderSystem>(engine::gl::MakeGlRenderBackend());
    RegisterMainScene(*m_World);
    m_World->Scenes().LoadScene(k_MainSceneName);
    Frames(3);
  }

  void TearDown() override {
    // Taken down in the reverse of the order in SetUp: the world holds the GL renderer, so it goes
    // while the window's context is still there.
    m_World.reset();
    m_Setup.reset();
    m_Window.reset();
    // The screen state is shared by the whole process and would otherwise carry this phone's size
    // into the next test.
    engine::Screen::Reset();
    std::error_code ignored;
    // An empty path means SetUp stopped before it made the folder. The error code overload keeps a
    // failed removal from throwing out of the teardown.
    if (!m_DataFolder.empty()) std::filesystem::remove_all(m_DataFolder, ignored);
  }

  engine::PixelImage Frames(int i_Count) { return picture::RunFrames(*m_World, *m_Window, i_Count); }
  engine::PixelImage Shoot(const std::string& i_Name, int i_Frames) {
    engine::PixelImage image = Frames(i_Frames);
    picture::SavePicture(image, "shop_screens", i_Name, GetParam());
    return image;
  }

  Shop::Shop* Screen(Shop::eItemType i_Type) const {
    // at() throws for a type that has no shop. The list holds a more general type and the downcast
    // is unchecked, so this is for types whose screen really is a Shop.
    auto& screen = Shop::ShopManager::Instance()->ShopList.at(i_Type);
    return static_cast<Shop::Shop*>(screen.Get());
  }

  std::filesystem::path m_DataFolder;
  std::unique_ptr<engine::Window> m_Window;
  std::unique_ptr<GameSetup> m_Setup;
  std::unique_ptr<engine::World> m_World;
};

TEST_P(ShopPictureTest, BothShopsShowRealModelsPricesAndTheRandomPick) {
  StorageManager::Instance()->SetHighScoreLevel(16);
  // 1200 coins are enough for one random pick, which costs 600, but too few for the Epic item,
  // whose unlock button is expected to be disabled.
  Shop::ShopManager::SetPlayerMoney(1200);
  engine::PixelImage start = Shoot("shop_0_start_buttons", 8);
  for (const char* name : {"SkinShopButton", "BikeShopButton"}) {
    SCOPED_TRACE(name);
    engine::GameObject* button = m_World->FindByName(name);
    ASSERT_NE(button, nullptr);
    const engine::UiRect rect = static_cast<engine::RectTransform&>(button->GetTransform()).WorldRect();
    EXPECT_GE(rect.Min.x, 0.f);
    EXPECT_LE(rect.Max.x, static_cast<float>(GetParam().x));
    const glm::vec3 face = ColorAt(start, rect.Center() + glm::vec2(0.f, -30.f));
    // Red has to exceed blue by 0.3, which a white, grey or blue face does not manage.
    EXPECT_GT(face.r, face.b + 0.3f) << "an orange button";
  }

  Shop::ShopData* data = Shop::ShopManager::ShopsData();
  ASSERT_NE(data, nullptr);
  // Both shops are shown in the same world, so each pass must end with its shop closed before the
  // next one opens.
  for (const Shop::eItemType type : {Shop::eItemType::Skin, Shop::eItemType::Weapon}) {
    const std::string prefix = std::string("shop_") + (type == Shop::eItemType::Skin ? "skins" : "saws");
    SCOPED_TRACE(prefix);
    Shop::ShopManager::Instance()->Open(type);
    Shop::Shop* shop = Screen(type);
    ASSERT_TRUE(shop->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(engine::Camera::Main()->CullingMask, 0u) << "the arena is not drawn under the shop";

    // The Common tab: each shown slot's picture is its item's model, drawn once.
    engine::PixelImage common = Shoot(prefix + "_1_common", 45);
    EXPECT_EQ(shop->SelectedRarity, Shop::eItemRarity::Common);
    // The slot's own background is the reference: what differs from it in the picture is taken for
    // the model.
    const glm::vec3 tile = Linear(data->GetColorSet(Shop::eItemRarity::Common).ItemBackgroundColor);
    int withModels = 0;
    for (const auto& slot : shop->m_ItemHolders) {
      if (!slot->GetGameObject().ActiveSelf() || slot->IsHidden()) continue;
      // Later slots of the entry wave may still be growing.
      if (slot->GetTransform().LocalScale() != glm::vec3(1.f)) continue;
      const auto* texture = Shop::ItemThumbnailCamera::Instance()->TextureOf(*slot->m_Item);
      ASSERT_NE(texture, nullptr);
      // Many frames have run since the shop opened, so a studio that redraws the item each frame
      // would show a much higher count here.
      EXPECT_EQ((*texture)->RenderedFrames, 1u) << slot->m_Item->Name << ": drawn once, not every frame";
      const float coverage = CoverageOtherThan(common, ScreenRect(*slot), tile);
      EXPECT_GT(coverage, 0.12f) << slot->m_Item->Name << " shows its model";
      ++withModels;
    }
    // Keeps the loop honest: if it had skipped the slots as hidden or still growing, the checks
    // inside would have proved nothing.
    EXPECT_GE(withModels, 2);
    EXPECT_EQ(Shop::ItemThumbnailCamera::Instance()->PendingShots(), 0u) << "the studio is cleared once drawn";

    // A locked Epic item selected: its price on the unlock button (too dear for 1200 coins).
    shop->m_Tabs[2]->SelectThisTab();
    // The loop does not stop at a match, so the last active slot sold for money is taken.
    // ActiveSelf is tested first, so the item of an unused slot is not touched.
    Shop::ItemThumbnail* locked = nullptr;
    for (const auto& slot : shop->m_ItemHolders)
      if (slot->GetGameObject().ActiveSelf() && slot->m_Item->UnlockMethod == Shop::eItemUnlockMethod::Money) locked = slot.Get();
    ASSERT_NE(locked, nullptr);
    locked->SelectItem();
    engine::PixelImage epic = Shoot(prefix + "_2_epic_locked", 30);
    Shop::ShopButtons* row = shop->m_ShopButtons.Get();
    ASSERT_TRUE(row->m_Money_Unlock_Button->GetGameObject().ActiveInHierarchy());
    // The label is the bare number, with no separator or currency sign.
    EXPECT_EQ(row->m_Money_UnlockPrice->GetText(), std::to_string(locked->m_Item->RequiredMoney));
    EXPECT_FALSE(row->m_Money_Unlock_Button->Interactable());
    {
      // The point lies 40 pixels along and 4 pixels in from the rectangle's Min corner, on the
      // thin frame and not on the item's picture.
      const glm::vec3 frame = ColorAt(epic, ScreenRect(*locked->m_ItemSelectedImage).Min + glm::vec2(40.f, 4.f));
      EXPECT_LT(glm::length(frame - Linear(data->GetColorSet(Shop::eItemRarity::Epic).ItemSelectSquareNotOwnedColor)), 0.25f)
          << "the selection frame in the not-owned colour";
      engine::Transform* standPicture = shop->GetTransform().FindDeepChild("Stand");
      ASSERT_NE(standPicture, nullptr);
      const auto* image = standPicture->GetGameObject().GetComponent<engine::Image>();
      // Checked from left to right, because the next check goes through the sprite to its source
      // texture.
      ASSERT_TRUE(image && image->GetSprite() && image->GetSprite()->Source);
      // Where the camera drew nothing the texture keeps its transparent clear and the share is 0,
      // so 8 percent already means that something stands there.
      EXPECT_GT(OpaqueShare(*image->GetSprite()->Source), 0.08f) << "the item stands on the podium";
    }

    // The random pick mid-flip, in the Common tab.
    Shop::ShopManager::SetPlayerMoney(1200);
    shop->m_Tabs[0]->SelectThisTab();
    Frames(20);
    row->On_Money_Random();
    // The pick must be running before the picture is taken, or the shot would show a shop at rest.
    ASSERT_TRUE(shop->IsBusy());
    Shoot(prefix + "_3_random_flip", 20);
    EXPECT_TRUE(shop->IsRandomPickRunning());
    ASSERT_NE(shop->SelectedItem, nullptr);
    // The price is taken when the pick starts, not when it ends: 1200 - 600 = 600 while the cards
    // are still flipping.
    EXPECT_EQ(Shop::ShopManager::PlayerMoney(), 600);
    // Closing mid-pick is refused; the pick's grant is checked without pictures elsewhere.
    shop->CloseShop();
    EXPECT_TRUE(shop->GetGameObject().ActiveInHierarchy());
    // The manager's Close goes through where the screen's own CloseShop was refused. It also gives
    // the main camera its culling mask back, which the next pass expects to see set to 0 again by
    // Open.
    Shop::ShopManager::Instance()->Close(type);
    EXPECT_NE(engine::Camera::Main()->CullingMask, 0u) << "closed, the arena is drawn again";
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, ShopPictureTest, ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(1080, 2340)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& i_Info) {
                           // The text becomes part of the test's name, where googletest takes
                           // letters, digits and underscores; hence "1080x1920" with a plain x.
                           return std::to_string(i_Info.param.x) + "x" + std::to_string(i_Info.param.y);
                         });

}  // namespace
