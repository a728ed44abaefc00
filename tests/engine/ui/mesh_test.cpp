/*
 * Checks the geometry that the interface builder produces, read straight from the mesh with no
 * drawing. Most tests place elements under the fixture's one canvas, set them up, build a mesh and
 * then look at its quads, batches or packed colours. Each mesh is a snapshot, so a change made
 * afterwards shows only in a new build. Quads hold four vertices each, so quad q starts at vertex
 * q * 4. The dirty-flag test builds nothing and looks only at the canvas's own state.
 */
#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
namespace {

class MeshTest : public UiTest {
 protected:
  // The base fixture is constructed first, so the world and the screen size exist before this
  // canvas is made.
  MeshTest() : m_Canvas(MakeCanvas()) {}
  UiMeshBuilder Build() {
    UiMeshBuilder mesh;
    Ui().BuildCanvas(*m_Canvas, mesh);
    return mesh;
  }
  // Expected colours go through the builder's own packing, so tests compare exact integers instead
  // of floats.
  static uint32_t Packed(glm::vec4 i_Color) { return UiMeshBuilder::PackPremultiplied(i_Color); }
  Canvas* m_Canvas;
};

TEST_F(MeshTest, ElementsAreDrawnDepthFirstInSiblingOrder) {
  Image* a = MakeImage("a", m_Canvas->GetTransform(), {0, 0}, 300);
  Image* a1 = MakeImage("a1", a->GetTransform(), {0, 0}, 100);
  Image* b = MakeImage("b", m_Canvas->GetTransform(), {0, 0}, 200);
  a->SetColor({1, 0, 0, 1});
  a1->SetColor({0, 1, 0, 1});
  b->SetColor({0, 0, 1, 1});
  auto order = [&] {
    std::vector<uint32_t> colors;
    UiMeshBuilder mesh = Build();
    // These images are flat coloured, so the first vertex of a quad is enough to tell which image
    // it belongs to.
    for (size_t q = 0; q < mesh.QuadCount(); ++q) colors.push_back(mesh.Vertices()[q * 4].Color);
    return colors;
  };
  EXPECT_EQ(order(), (std::vector<uint32_t>{Packed({1, 0, 0, 1}), Packed({0, 1, 0, 1}), Packed({0, 0, 1, 1})}));
  // Moving b to the front turns a, a1, b into b, a, a1: the child a1 travels with its parent.
  b->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(order(), (std::vector<uint32_t>{Packed({0, 0, 1, 1}), Packed({1, 0, 0, 1}), Packed({0, 1, 0, 1})}));
  a->GetGameObject().SetActive(false);
  EXPECT_EQ(order(), (std::vector<uint32_t>{Packed({0, 0, 1, 1})})) << "an inactive parent hides its subtree";
}

TEST_F(MeshTest, ShapesJoinAnyBatchAndOnlyTextureChangesSplitThem) {
  Transform& root = m_Canvas->GetTransform();
  MakeImage("panel", root, {0, 0}, 500)->SetSprite(Sprite::RoundedRect(20));
  GameObject* label = GameObject::CreateWith<RectTransform>("label", &root);
  label->AddComponent<Text>()->SetText("Hi");
  MakeImage("star", root, {0, 0}, 50)->SetSprite(Sprite::Star());
  MakeImage("thumbnail", root, {0, 0}, 100)->SetSprite(Sprite::FromTexture(7, {64, 64}));
  // The ring needs no texture of its own, so it joins the batch that the thumbnail opened with
  // texture 7. The text after it needs the font atlas again, which forces the third batch.
  MakeImage("ring", root, {0, 0}, 50)->SetSprite(Sprite::Ring(4));
  GameObject* price = GameObject::CreateWith<RectTransform>("price", &root);
  price->AddComponent<Text>()->SetText("50");
  const UiMeshBuilder mesh = Build();
  // Stops here on a wrong count, since the lines below index batches 0 to 2.
  ASSERT_EQ(mesh.Batches().size(), 3u);
  EXPECT_EQ(mesh.Batches()[0].Texture.Kind, UiTexture::eKind::FontAtlas);
  EXPECT_EQ(mesh.Batches()[0].QuadCount, 4u);  // panel, H, i, star
  EXPECT_EQ(mesh.Batches()[1].Texture, (UiTexture{UiTexture::eKind::External, 7}));
  EXPECT_EQ(mesh.Batches()[1].QuadCount, 2u);  // thumbnail, ring
  EXPECT_EQ(mesh.Batches()[2].Texture.Kind, UiTexture::eKind::FontAtlas);
}

TEST_F(MeshTest, GroupAlphaTintsAndFillsReachTheVertices) {
  GameObject* screen = GameObject::CreateWith<RectTransform>("screen", &m_Canvas->GetTransform());
  screen->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Image* bar = MakeImage("bar", screen->GetTransform(), {0, 0}, 100);
  bar->SetColor({1, 1, 1, 0.8f});
  bar->SetTintColor({0.5f, 0.5f, 0.5f, 1});
  bar->SetType(Image::eType::Filled);
  bar->SetFillMethod(Image::eFillMethod::Horizontal);
  bar->SetFillOrigin(Image::k_OriginRight);
  bar->SetFillAmount(0.25f);
  const UiMeshBuilder mesh = Build();
  ASSERT_EQ(mesh.QuadCount(), 1u);
  const UiVertex& v = mesh.Vertices()[0];
  // White times the 0.5 tint gives 0.5 per channel, and the image's alpha 0.8 times the group's
  // 0.5 gives 0.4.
  EXPECT_EQ(v.Color, Packed({0.5f, 0.5f, 0.5f, 0.4f}));
  EXPECT_EQ(v.Fill, glm::vec4(1, 0.25f, 1, 1));

  bar->SetFillAmount(0.0f);
  EXPECT_EQ(Build().QuadCount(), 0u) << "an empty fill draws nothing";
  // An amount above one is held at one, as the value read back shows.
  bar->SetFillAmount(1.5f);
  EXPECT_EQ(bar->FillAmount(), 1.0f);
}

TEST_F(MeshTest, GradientsAndShadowsAddToTheShape) {
  auto sprite = Sprite::RoundedRect(24);
  sprite->HasGradient = true;
  sprite->GradientTop = {1, 1, 1, 1};
  sprite->GradientBottom = {0.5f, 0.5f, 0.5f, 1};
  sprite->HasShadow = true;
  Image* button = MakeImage("button", m_Canvas->GetTransform(), {0, 0}, 200);
  button->SetSprite(sprite);
  const UiMeshBuilder mesh = Build();
  ASSERT_EQ(mesh.QuadCount(), 2u) << "shadow first, then the shape";
  const auto& v = mesh.Vertices();
  EXPECT_GT(v[0].Style.w, 0.0f) << "shadow is soft";
  // The shadow takes vertices 0 to 3, so the button itself starts at vertex 4, a bottom corner,
  // followed by a top one.
  EXPECT_NE(v[4].Color, v[5].Color) << "bottom and top corners differ";
  // The sprite's corner radius arrives in Shape.z unchanged.
  EXPECT_EQ(v[4].Shape.z, 24.0f);
}

TEST_F(MeshTest, ACanvasIsDirtyOnlyAfterSomethingItDrawsChanged) {
  Image* image = MakeImage("image", m_Canvas->GetTransform(), {0, 0}, 100);
  // Creating the image may have marked the canvas, so the flag is cleared to leave the next call
  // as the only possible cause.
  m_Canvas->ClearDirty();
  image->SetColor(image->Color());
  EXPECT_FALSE(m_Canvas->IsDirty()) << "same colour";
  image->SetColor({1, 0, 0, 1});
  EXPECT_TRUE(m_Canvas->IsDirty());
  m_Canvas->ClearDirty();
  static_cast<RectTransform&>(image->GetTransform()).SetAnchoredPosition({5, 5});
  EXPECT_TRUE(m_Canvas->IsDirty());
  m_Canvas->ClearDirty();
  image->GetGameObject().SetActive(false);
  EXPECT_TRUE(m_Canvas->IsDirty());

  // Moving an element to another canvas marks both.
  Canvas* other = MakeCanvas("Other");
  // The image is shown again before both flags are cleared, so that only the change of parent can
  // set them.
  image->GetGameObject().SetActive(true);
  m_Canvas->ClearDirty();
  other->ClearDirty();
  image->GetTransform().SetParent(&other->GetTransform(), false);
  EXPECT_TRUE(m_Canvas->IsDirty());
  EXPECT_TRUE(other->IsDirty());
}

TEST_F(MeshTest, ArrowsTurnToTheirDirection) {
  Image* arrow = MakeImage("arrow", m_Canvas->GetTransform(), {0, 0}, 100);
  static_cast<RectTransform&>(arrow->GetTransform()).SetSizeDelta({60, 100});
  arrow->SetSprite(Sprite::Arrow(Sprite::eDirection::Up));
  const UiMeshBuilder mesh = Build();
  ASSERT_EQ(mesh.QuadCount(), 1u);
  const UiVertex& topLeft = mesh.Vertices()[1];
  // Shape space points +x; for an upward arrow the screen top maps to +x.
  EXPECT_GT(topLeft.Local.x, 49.0f);
  // The arrow is 60 wide and 100 high, so its half sizes are 30 and 50. Turned upwards, its length
  // runs along shape x, which gives 50 for x and 30 for y.
  EXPECT_EQ(topLeft.Shape.x, 50.0f) << "half sizes swap with the turn";
  EXPECT_EQ(topLeft.Shape.y, 30.0f);
}

}  // namespace
}  // namespace engine::testing
