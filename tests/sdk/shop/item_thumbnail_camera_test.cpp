/*
 * Checks that item pictures are drawn again only when needed, without drawing any pixels. The
 * fixture installs a backend that counts frames per texture and a model builder that counts models
 * per item, then changes material colours and asks for sprites. Comparing both counters with the
 * studio's own pending and taken shots shows which pictures were redrawn and how often.
 */
#include "sdk/shop/item_thumbnail_camera.h"

#include "tests/sdk/core/sdk_fixture.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"

#include <map>
#include <memory>
#include <vector>

namespace ZandorSDKSlim::Shop::testing {
namespace {

// Draws nothing, but counts a frame on every texture a camera was asked to fill.
class CountingBackend : public engine::RenderBackend {
 public:
  void DrawCamera(const engine::RenderQueue& i_Queue, engine::RenderStats&) override {
    // A camera without a target texture is passed over, so only cameras that fill a texture are
    // counted.
    if (engine::RenderTexture* target = i_Queue.View->TargetTexture.get()) ++target->RenderedFrames;
  }
};

// Three skins: the free one wears a material the theme recolours, the others their own.
class ThumbnailStudioTest : public ZandorSDKSlim::testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    (**World).AddSystem<engine::RenderSystem>(std::make_unique<CountingBackend>());
    for (int i = 0; i < 3; ++i) {
      Skin skin;
      skin.Index = i;
      skin.Name = "Skin" + std::to_string(i);
      m_Skins.push_back(skin);
      m_Materials.push_back(engine::Material::Create({0.2f * static_cast<float>(i), 0.5f, 0.5f, 1.f}));
    }
    Studio = engine::GameObject::Create("Studio")->AddComponent<ItemThumbnailCamera>();
    Studio->m_ModelBuilder = [this](const ItemData& i_Item, engine::Transform* i_Parent) {
      ++Built[i_Item.Index];
      engine::GameObject* model = engine::GameObject::Create("Model", i_Parent);
      // The item's Index picks its material, so indexes must match positions in m_Materials.
      model->AddComponent<engine::MeshRenderer>(m_Box, m_Materials[static_cast<size_t>(i_Item.Index)]);
      return model;
    };
    // The pointers are taken in a second loop, once m_Skins is complete. Taken during the first,
    // they could dangle when a later push_back moved the elements.
    for (const Skin& skin : m_Skins) Items.push_back(&skin);
  }

  engine::Material& Theme() { return *m_Materials[0]; }
  // The lookup is dereferenced without a check, so this is for items that already have a picture.
  uint64_t Drawn(int i_Index) const { return (*Studio->TextureOf(m_Skins[static_cast<size_t>(i_Index)]))->RenderedFrames; }
  void ShowAll() {
    // Asking for the sprite is what requests a redraw of an outdated picture; the frames that
    // follow let the shot be taken.
    for (const ItemData* item : Items) Studio->SpriteFor(*item);
    World->Frames(2);
  }

  ItemThumbnailCamera* Studio = nullptr;
  std::map<int, int> Built;  // models built, by Index
  std::vector<const ItemData*> Items;

 private:
  std::shared_ptr<engine::Mesh> m_Box = engine::Mesh::Create(engine::MakeBox());
  std::vector<Skin> m_Skins;
  std::vector<std::shared_ptr<engine::Material>> m_Materials;
};

TEST_F(ThumbnailStudioTest, OnlyPicturesOfRecolouredMaterialsAreDrawnAgain) {
  Studio->Prepare(Items);
  World->Frames(2);
  EXPECT_EQ(Built, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
  EXPECT_EQ(Studio->PendingShots(), 0u) << "models and cameras go once drawn";

  // The same theme again: nothing changed, nothing drawn.
  Theme().Color = Theme().Color;
  // The colour was assigned again with an equal value, and no new model is built: what counts is a
  // different colour, not the write.
  ShowAll();
  EXPECT_EQ(Built, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));

  // A new theme colour: only the free skin's picture is out of date, and drawn once more.
  Theme().Color = {0.9f, 0.1f, 0.1f, 1.f};
  // The picture is out of date as soon as the colour differs, before a sprite is requested or a
  // frame passes.
  EXPECT_TRUE(Studio->IsStale(*Items[0]));
  EXPECT_FALSE(Studio->IsStale(*Items[1]));
  ShowAll();
  // The second round shows that the redraw settles: skin 0 stays at two models instead of being
  // rebuilt on each request.
  ShowAll();
  EXPECT_EQ(Built, (std::map<int, int>{{0, 2}, {1, 1}, {2, 1}}));
  EXPECT_FALSE(Studio->IsStale(*Items[0]));
  EXPECT_EQ(Drawn(0), 2u);
  EXPECT_EQ(Drawn(1), 1u);
  // Three first pictures and one redraw make four.
  EXPECT_EQ(Studio->ShotsTaken(), 4);
}

TEST_F(ThumbnailStudioTest, ARedrawAskedTwiceBeforeTheNextFrameDrawsOnce) {
  Studio->Prepare(Items);
  World->Frames(2);
  Studio->Redraw(*Items[1]);
  // No material has changed here, so Redraw forces the shot. The second request joins the one
  // already pending, which leaves one shot waiting and brings the texture to two frames in total.
  Studio->Redraw(*Items[1]);
  EXPECT_EQ(Studio->PendingShots(), 1u);
  World->Frames(2);
  EXPECT_EQ(Drawn(1), 2u);
  EXPECT_EQ(Studio->PendingShots(), 0u);
}

}  // namespace
}  // namespace ZandorSDKSlim::Shop::testing
