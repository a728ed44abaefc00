// Offscreen pictures of the widgets, checked by regions and colours with tolerance.
// SA_PICTURE_DIR keeps the PNGs (full frame and close-ups) for a look by eye.
#include "engine/platform/screen.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/gl_texture.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Where close-ups go when asked for; the full frame always goes to the test's temporary folder.
std::string PictureDir() {
  const char* dir = std::getenv("SA_PICTURE_DIR");
  // An unset and an empty variable both give an empty string, so callers have one case to test.
  return dir && *dir ? std::string(dir) : std::string();
}

// Copies a rectangle whose corner (i_X, i_Y) counts from the top left, unlike ColorAt. The
// rectangle must lie wholly inside the picture.
PixelImage Crop(const PixelImage& i_Image, int i_X, int i_Y, int i_W, int i_H) {
  PixelImage out;
  out.Width = i_W;
  out.Height = i_H;
  // The cast comes first so that the whole product is computed in size_t.
  out.Pixels.resize(static_cast<size_t>(i_W) * i_H * 4);
  for (int y = 0; y < i_H; ++y)
    for (int x = 0; x < i_W; ++x)
      for (int c = 0; c < 4; ++c) out.Pixels[(static_cast<size_t>(y) * i_W + x) * 4 + c] = i_Image.At(i_X + x, i_Y + y)[c];
  return out;
}

// Pixel at screen coordinates (origin bottom left) of a top-down picture.
glm::vec3 ColorAt(const PixelImage& i_Image, int i_X, int i_Y) {
  // Rows are stored from the top, so the height is turned over: in a picture 1920 high, y = 10
  // reads row 1909.
  const uint8_t* p = i_Image.At(i_X, i_Image.Height - 1 - i_Y);
  return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

// Compares channel by channel on a 0 to 1 scale. The default tolerance of 0.06 is about 15 of 255
// steps, which leaves room for blending and rounding.
void ExpectColor(const PixelImage& i_Image, glm::ivec2 i_At, glm::vec3 i_Expected, const char* i_What, float i_Tolerance = 0.06f) {
  const glm::vec3 c = ColorAt(i_Image, i_At.x, i_At.y);
  EXPECT_NEAR(c.r, i_Expected.r, i_Tolerance) << i_What;
  EXPECT_NEAR(c.g, i_Expected.g, i_Tolerance) << i_What;
  EXPECT_NEAR(c.b, i_Expected.b, i_Tolerance) << i_What;
}

// Pins both anchors to one point, so i_Size is the real size and i_Position an offset from that
// point. The object must have been created with a RectTransform, as the cast is unchecked.
RectTransform* Place(GameObject* i_Object, glm::vec2 i_Anchor, glm::vec2 i_Position, glm::vec2 i_Size) {
  auto& rect = static_cast<RectTransform&>(i_Object->GetTransform());
  rect.SetAnchors(i_Anchor, i_Anchor);
  rect.SetSizeDelta(i_Size);
  rect.SetAnchoredPosition(i_Position);
  return &rect;
}

// Positions count from the parent's centre with y upwards: directly under the canvas, {0, 420} is
// screen pixel (540, 1380). Without a sprite the image is a plain rectangle in its colour.
Image* AddImage(Transform& i_Parent, const char* i_Name, glm::vec2 i_Position, glm::vec2 i_Size, glm::vec4 i_Color,
                SpritePtr i_Sprite = nullptr) {
  GameObject* go = GameObject::CreateWith<RectTransform>(i_Name, &i_Parent);
  Place(go, {0.5f, 0.5f}, i_Position, i_Size);
  auto* image = go->AddComponent<Image>();
  image->SetColor(i_Color);
  image->SetSprite(std::move(i_Sprite));
  return image;
}

// The text is centred in its box, so checks can probe a button's ends without hitting its label.
Text* AddText(Transform& i_Parent, const char* i_Name, const std::string& i_Value, glm::vec2 i_Position, glm::vec2 i_Size,
              float i_FontSize, glm::vec4 i_Color = {1, 1, 1, 1}) {
  GameObject* go = GameObject::CreateWith<RectTransform>(i_Name, &i_Parent);
  Place(go, {0.5f, 0.5f}, i_Position, i_Size);
  auto* text = go->AddComponent<Text>();
  text->SetText(i_Value);
  text->SetFontSize(i_FontSize);
  text->SetColor(i_Color);
  text->SetAlignment(eTextAnchor::MiddleCenter);
  return text;
}

// Runs the interface in a real window and reads the pixels back. The world exists as soon as the
// fixture does, but the GL context only after SetUp, so GL objects such as m_Texture have to be
// made in the test body.
class UiPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      m_Window = std::make_unique<Window>(WindowOptions{"ui picture", 1080, 1920, false, false, 4});
    } catch (const std::exception& e) {
      // On a machine without a display the test is skipped instead of failed. TearDown still runs
      // then, and resetting the null window does nothing.
      GTEST_SKIP() << "no GL context: " << e.what();
    }
  }
  void TearDown() override {
    // The texture and the world go before the window, because freeing GL objects needs the context
    // that the window owns.
    m_Texture.reset();
    m_World.reset();
    m_Window.reset();
    Screen::Reset();
  }
  PixelImage Frame() {
    // Binds the window's own framebuffer again, since drawing into a render texture may have left
    // another one bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_Window->DrawableWidth(), m_Window->DrawableHeight());
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // One step of the world updates and draws everything; the picture is then copied from the
    // framebuffer just drawn to.
    m_World->RunFrame(1.0f / 60.0f);
    return ReadFramebuffer(m_Window->DrawableWidth(), m_Window->DrawableHeight());
  }

  std::unique_ptr<Window> m_Window;
  std::unique_ptr<World> m_World = std::make_unique<World>(WorldOptions{false, 1.0f / 60.0f});
  // Owned here because the sprite is given only the texture's id, so the texture has to outlive
  // the frame that draws it.
  std::unique_ptr<gl::GlTexture2D> m_Texture;
};

TEST_F(UiPictureTest, WidgetsDrawCrispAndInPlace) {
  // The probe positions below are fixed pixels for a 1080 by 1920 screen, so another width would
  // make them meaningless.
  ASSERT_EQ(Screen::Width(), 1080);
  GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
  root->AddComponent<Canvas>();
  root->AddComponent<CanvasScaler>();
  Transform& canvas = root->GetTransform();

  // Background: a vertical gradient over the whole screen.
  auto backdrop = Sprite::RoundedRect(0);
  backdrop->HasGradient = true;
  backdrop->GradientTop = {0.20f, 0.35f, 0.75f, 1};
  backdrop->GradientBottom = {0.05f, 0.10f, 0.30f, 1};
  Image* background = AddImage(canvas, "background", {0, 0}, {0, 0}, {1, 1, 1, 1}, backdrop);
  // Stretch makes the image follow its parent's size, which is why it could be created with size
  // zero.
  static_cast<RectTransform&>(background->GetTransform()).Stretch();

  Text* title = AddText(canvas, "title", "SAW ARENA", {0, 700}, {1000, 200}, 130);
  title->SetBold(true);
  title->SetOutlineColor({0.1f, 0.05f, 0.2f, 1});
  title->SetOutlineWidth(6);
  title->SetShadow(true, {0, 0, 0, 0.45f}, {6, -8});

  auto pill = Sprite::RoundedRect(60);
  pill->HasGradient = true;
  pill->GradientTop = {1.0f, 0.85f, 0.35f, 1};
  pill->GradientBottom = {0.95f, 0.55f, 0.10f, 1};
  pill->HasShadow = true;
  pill->ShadowOffset = {0, -12};
  pill->ShadowSoftness = 18;
  Image* play = AddImage(canvas, "play", {0, 420}, {600, 160}, {1, 1, 1, 1}, pill);
  play->GetGameObject().AddComponent<Button>();
  // As a child of the button, the label is drawn after it and so lies on top.
  AddText(play->GetTransform(), "label", "PLAY", {0, 0}, {600, 160}, 80)->SetBold(true);

  Image* disabled = AddImage(canvas, "disabled", {0, 220}, {600, 140}, {0.3f, 0.8f, 0.4f, 1}, Sprite::RoundedRect(40));
  disabled->GetGameObject().AddComponent<Button>()->SetInteractable(false);
  AddText(disabled->GetTransform(), "label", "<color=#FFE066>500</color> coins", {0, 0}, {600, 140}, 56);

  // A row of shapes.
  const glm::vec4 white{1, 1, 1, 1};
  AddImage(canvas, "circle", {-400, 20}, {150, 150}, {0.95f, 0.3f, 0.35f, 1}, Sprite::Circle());
  AddImage(canvas, "ring", {-200, 20}, {150, 150}, white, Sprite::Ring(16));
  AddImage(canvas, "star", {0, 20}, {170, 170}, {1.0f, 0.85f, 0.2f, 1}, Sprite::Star(5, 0.45f));
  AddImage(canvas, "arrow", {200, 20}, {150, 120}, white, Sprite::Arrow(Sprite::eDirection::Right));
  AddImage(canvas, "chevron", {400, 20}, {100, 150}, white, Sprite::Chevron(Sprite::eDirection::Left, 0.25f));

  // Fills: a radial timer and a bar.
  Image* timer = AddImage(canvas, "timer", {-300, -220}, {200, 200}, {0.3f, 0.9f, 0.6f, 1}, Sprite::Circle());
  timer->SetType(Image::eType::Filled);
  timer->SetFillMethod(Image::eFillMethod::Radial360);
  timer->SetFillOrigin(Image::k_Origin360Top);
  // Filling 0.7 of the circle covers 252 degrees clockwise from the top and leaves the last 108
  // degrees, up to the top again, empty.
  timer->SetFillAmount(0.7f);
  AddImage(canvas, "bar back", {150, -220}, {500, 60}, {0, 0, 0, 0.4f}, Sprite::RoundedRect(30));
  // Lies exactly over its darker back. At 0.4 of 500 units, 200 are filled: screen x from 440 to
  // 640.
  Image* bar = AddImage(canvas, "bar", {150, -220}, {500, 60}, {0.3f, 0.9f, 0.6f, 1}, Sprite::RoundedRect(30));
  bar->SetType(Image::eType::Filled);
  bar->SetFillMethod(Image::eFillMethod::Horizontal);
  bar->SetFillAmount(0.4f);

  // A texture (a checkerboard standing in for a model thumbnail), with rounded corners.
  std::vector<uint8_t> checker(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Squares of 8 texels, so 8 by 8 of them, starting with a light one in the corner.
      const bool on = ((x / 8) + (y / 8)) % 2 == 0;
      uint8_t* p = &checker[(static_cast<size_t>(y) * 64 + x) * 4];
      p[0] = on ? 240 : 40, p[1] = on ? 240 : 40, p[2] = on ? 240 : 200, p[3] = 255;
    }
  m_Texture = std::make_unique<gl::GlTexture2D>(gl::GlTextureDesc{64, 64, gl::eTextureFormat::RGBA8, gl::eTextureFilter::Nearest},
                                                checker.data());
  // CornerRadius is set on a texture sprite too: rounding is not limited to plain shapes.
  auto thumb = Sprite::FromTexture(m_Texture->Id(), {64, 64});
  thumb->CornerRadius = 30;
  AddImage(canvas, "thumbnail", {-300, -520}, {256, 256}, white, thumb);

  Text* big = AddText(canvas, "big", "1234", {160, -520}, {640, 300}, 220, {1, 1, 1, 1});
  big->SetBold(true);
  AddText(canvas, "small", "Tap to start. Small print must stay readable at this size.", {0, -800}, {900, 140}, 34,
          {0.9f, 0.9f, 0.95f, 1});

  const PixelImage frame = Frame();
  UiSystem* ui = m_World->GetSystem<UiSystem>();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->Renderer(), nullptr) << "the GL renderer started";
  // Shapes and text share a batch until the thumbnail's texture splits the run, and the text after
  // it starts another: three batches, within the limit of four.
  EXPECT_LE(ui->LastFrameStats().DrawCalls, 4) << "one canvas: text, shapes and one texture";
  EXPECT_TRUE(WritePng(::testing::TempDir() + "/ui_widgets.png", frame));
  if (const std::string dir = PictureDir(); !dir.empty()) {
    WritePng(dir + "/ui_widgets.png", frame);
    // Crop counts rows from the top. The title's centre, 700 above the middle, is row 1920 - 960 -
    // 700 = 260, so starting 130 higher with a height of 260 centres it.
    WritePng(dir + "/ui_title.png", Crop(frame, 40, 1920 - 960 - 700 - 130, 1000, 260));
    // Rows 460 to 840 take in both buttons, whose centres are at rows 540 and 740.
    WritePng(dir + "/ui_buttons.png", Crop(frame, 200, 1920 - 960 - 500, 680, 380));
    WritePng(dir + "/ui_shapes.png", Crop(frame, 60, 1920 - 960 - 120, 960, 480));
    WritePng(dir + "/ui_thumb_big.png", Crop(frame, 80, 1920 - 960 + 360, 960, 340));
    WritePng(dir + "/ui_small.png", Crop(frame, 60, 1920 - 960 + 730, 960, 140));
  }

  // Regions and colours (screen pixels, origin bottom left; the canvas centre is (540, 960)).
  ExpectColor(frame, {20, 10}, {0.05f, 0.10f, 0.30f}, "background bottom", 0.04f);
  ExpectColor(frame, {20, 1910}, {0.20f, 0.35f, 0.75f}, "background top", 0.04f);
  // The middle of the gradient is the mean of its two ends, for example (0.85 + 0.55) / 2 = 0.70
  // for green. The probe sits 230 left of the centre to miss the label.
  ExpectColor(frame, {540 - 230, 960 + 420}, {0.975f, 0.70f, 0.225f}, "play button middle", 0.08f);
  ExpectColor(frame, {540 - 400, 960 + 20}, {0.95f, 0.3f, 0.35f}, "circle centre");
  // The point is 70 off in both directions, about 99 from the centre and so beyond the radius of
  // 75. The backdrop changes only with height, so a pixel near the left edge in the same row gives
  // the expected colour.
  ExpectColor(frame, {540 - 400 + 70, 960 + 20 + 70}, ColorAt(frame, 25, 960 + 90), "outside the circle's edge: background");
  ExpectColor(frame, {540 - 200, 960 + 20}, ColorAt(frame, 25, 960 + 20), "the ring is hollow");
  // The outer radius is 75 and the band 16 wide, so it runs from 59 to 75, and 67 is its middle.
  ExpectColor(frame, {540 - 200 + 67, 960 + 20}, {1, 1, 1}, "the ring's band");
  ExpectColor(frame, {540, 960 + 20}, {1.0f, 0.85f, 0.2f}, "star centre");
  const glm::vec3 disabledBody = ColorAt(frame, 540 - 250, 960 + 220);
  // The image's green is 0.8, so the limit is 0.8 * 0.78 + 0.05 = 0.674. A button drawn at full
  // strength would exceed it.
  EXPECT_LT(disabledBody.g, 0.8f * 0.78f + 0.05f) << "the disabled button is tinted darker and see-through";
  // 70 % clockwise from the top: the upper right is filled, the upper left still empty.
  ExpectColor(frame, {540 - 300 + 60, 960 - 220 + 40}, {0.3f, 0.9f, 0.6f}, "radial timer filled at top right");
  // This point lies about 304 degrees clockwise from the top, past the 252 that are filled. Its
  // mirror image on the right is at about 56.
  ExpectColor(frame, {540 - 300 - 60, 960 - 220 + 40}, ColorAt(frame, 25, 960 - 180), "radial timer empty at top left",
              0.05f);
  ExpectColor(frame, {540 + 150 - 200, 960 - 220}, {0.3f, 0.9f, 0.6f}, "bar filled at its left");
  // Only the back is left here: black at alpha 0.4 lets 0.6 of the backdrop through.
  ExpectColor(frame, {540 + 150 + 200, 960 - 220}, glm::vec3(0.6f) * ColorAt(frame, 25, 960 - 220), "bar empty at its right",
              0.05f);

  // The title is drawn: many bright pixels in its box, and an outline around them.
  int bright = 0, dark = 0;
  // Looks at a band of 100 rows by 880 columns through the middle of the title, so the exact
  // letter shapes don't matter.
  for (int y = 960 + 650; y < 960 + 750; ++y)
    for (int x = 100; x < 980; ++x) {
      const glm::vec3 c = ColorAt(frame, x, y);
      if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++bright;
      // Matches the dark outline. The backdrop's blue is at least 0.30, so bare background never
      // counts as dark.
      if (c.r < 0.15f && c.b < 0.25f) ++dark;
    }
  EXPECT_GT(bright, 15000);
  EXPECT_GT(dark, 3000);
}

TEST_F(UiPictureTest, AnUnchangedCanvasIsNotRebuilt) {
  GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
  root->AddComponent<Canvas>();
  AddImage(root->GetTransform(), "square", {0, 0}, {100, 100}, {1, 0, 0, 1});
  Frame();
  UiSystem* ui = m_World->GetSystem<UiSystem>();
  // The statistics describe the latest frame only, so they are read after each of the two.
  EXPECT_EQ(ui->LastFrameStats().Rebuilt, 1);
  const PixelImage second = Frame();
  EXPECT_EQ(ui->LastFrameStats().Rebuilt, 0);
  ExpectColor(second, {540, 960}, {1, 0, 0}, "still drawn from the kept buffer");
}

TEST_F(UiPictureTest, ACameraRenderTextureShowsAsAThumbnail) {
  // A model drawn by its own camera into a texture, the way shop thumbnails are made.
  m_World->AddSystem<RenderSystem>(gl::MakeGlRenderBackend());
  auto target = RenderTexture::Create(256, 256);
  GameObject* cameraObject = GameObject::Create("ThumbnailCamera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->TargetTexture = target;
  camera->ClearFlags = eCameraClearFlags::SolidColor;
  // Clearing to alpha zero keeps the texture see-through around the model, which the last check
  // relies on.
  camera->BackgroundColor = {0, 0, 0, 0};
  cameraObject->GetTransform().SetPosition({0, 0, -3});
  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>();
  sun->GetTransform().SetEulerAngles({50, 30, 0});
  GameObject* model = GameObject::Create("Model");
  model->AddComponent<MeshRenderer>(Mesh::Create(MakeBox({1.2f, 1.2f, 1.2f})), Material::Create({0.9f, 0.2f, 0.2f, 1}));
  model->GetTransform().SetEulerAngles({20, 35, 0});

  GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
  root->AddComponent<Canvas>();
  // Added first, so it lies behind the thumbnail. It is 520 wide against 512 and shows a white rim
  // of 4 units on each side.
  AddImage(root->GetTransform(), "frame", {0, 0}, {520, 520}, {1, 1, 1, 1}, Sprite::RoundedRect(40));
  Image* thumbnail = AddImage(root->GetTransform(), "thumbnail", {0, 0}, {512, 512}, {1, 1, 1, 1}, Sprite::FromTexture(target));

  // Only one frame is run, so the camera's texture has to be filled before the canvas that shows
  // it is drawn.
  const PixelImage frame = Frame();
  EXPECT_TRUE(WritePng(::testing::TempDir() + "/ui_thumbnail.png", frame));
  if (const std::string dir = PictureDir(); !dir.empty()) WritePng(dir + "/ui_thumbnail.png", Crop(frame, 270, 650, 540, 620));
  ASSERT_NE(thumbnail->GetSprite()->Source, nullptr);
  const glm::vec3 centre = ColorAt(frame, 540, 960);
  EXPECT_GT(centre.r, 0.3f) << "the model shows in the middle";
  // The material is far redder than green (0.9 against 0.2), while the white frame would give
  // equal channels. This tells the model from a merely bright pixel.
  EXPECT_LT(centre.g, centre.r * 0.6f);
  // This point is 16 units inside the thumbnail's edges and still within the frame's rounded
  // corner, so white can come only from the frame showing through.
  ExpectColor(frame, {540 - 240, 960 + 240}, {1, 1, 1}, "transparent corners show the white frame behind");
}

}  // namespace
}  // namespace engine
