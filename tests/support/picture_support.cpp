/*
 * Draws a world into the window's default framebuffer, reads the pixels back as an image, writes
 * images out as PNGs and measures their colours. A test opens a window, builds its scene, calls
 * RunFrames and hands the returned image to SavePicture or to the colour probes. Probe points
 * count y upwards from the bottom while image rows count from the top, so ColorAt and Patch flip y
 * before they read, and Difference gets the same flip through ColorAt.
 */
#include "tests/support/picture_support.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>

namespace picture {

std::filesystem::path PictureDir(std::string_view i_Subfolder) {
  const char* dir = std::getenv("SA_PICTURE_DIR");
  // i_Subfolder is added to the temporary folder only, and an empty SA_PICTURE_DIR counts as
  // unset. With the variable set, pictures of equal name from different subfolders share one path.
  std::filesystem::path path =
      dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(::testing::TempDir()) / i_Subfolder;
  std::filesystem::create_directories(path);
  return path;
}

std::filesystem::path ContentFolder() {
  const char* content = std::getenv("SA_TEST_CONTENT");
  return content ? std::filesystem::path(content) : std::filesystem::path("content");
}

std::unique_ptr<engine::Window> OpenWindow(std::string_view i_Title, glm::ivec2 i_Size, std::string& o_Error) {
  // Any standard exception from opening the window becomes a null result, so a test can skip
  // instead of failing. o_Error is written only in that case.
  try {
    return std::make_unique<engine::Window>(
        engine::WindowOptions{std::string(i_Title), i_Size.x, i_Size.y, false, false, 4});
  } catch (const std::exception& e) {
    o_Error = e.what();
    return nullptr;
  }
}

engine::PixelImage RunFrames(engine::World& i_World, const engine::Window& i_Window, int i_Count, float i_Step) {
  for (int i = 0; i < i_Count; ++i) {
    // Binding, viewport and clear colour are context-wide GL state that drawing can change, so
    // each frame sets them again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, i_Window.DrawableWidth(), i_Window.DrawableHeight());
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    i_World.RunFrame(i_Step);
  }
  // With i_Count at 0 nothing is cleared or drawn, and this reads whatever the framebuffer already
  // held.
  return engine::ReadFramebuffer(i_Window.DrawableWidth(), i_Window.DrawableHeight());
}

void SavePicture(const engine::PixelImage& i_Image, std::string_view i_Subfolder, const std::string& i_Name,
                 glm::ivec2 i_Size) {
  // Only the width decides whether a size is added: "menu" at {288, 512} gives menu_288x512.png.
  const std::string file =
      i_Size.x > 0 ? i_Name + "_" + std::to_string(i_Size.x) + "x" + std::to_string(i_Size.y) + ".png" : i_Name + ".png";
  const std::filesystem::path path = PictureDir(i_Subfolder) / file;
  EXPECT_TRUE(engine::WritePng(path.string(), i_Image)) << path;
}

glm::vec3 ColorAt(const engine::PixelImage& i_Image, glm::vec2 i_At) {
  // In a picture 512 high, y = 0 reads row 511 and y = 511 reads row 0. Nothing is clipped here,
  // so the point must lie inside the picture.
  const uint8_t* p = i_Image.At(static_cast<int>(i_At.x), i_Image.Height - 1 - static_cast<int>(i_At.y));
  return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

glm::vec3 Patch(const engine::PixelImage& i_Image, glm::vec2 i_At, int i_Half) {
  glm::vec3 sum(0.0f);
  int n = 0;
  for (int y = static_cast<int>(i_At.y) - i_Half; y <= static_cast<int>(i_At.y) + i_Half; ++y) {
    for (int x = static_cast<int>(i_At.x) - i_Half; x <= static_cast<int>(i_At.x) + i_Half; ++x) {
      // Pixels outside are left out of the count as well as the sum, so edges do not darken the
      // mean: at (0, 0) with i_Half 2, 9 of the 25 pixels count.
      if (x < 0 || y < 0 || x >= i_Image.Width || y >= i_Image.Height) continue;
      const uint8_t* p = i_Image.At(x, i_Image.Height - 1 - y);
      sum += glm::vec3(p[0], p[1], p[2]) / 255.0f;
      ++n;
    }
  }
  return n ? sum / static_cast<float>(n) : sum;
}

float Difference(const engine::PixelImage& i_A, const engine::PixelImage& i_B, const engine::UiRect& i_Rect) {
  float sum = 0.f;
  int count = 0;
  // A side from 0 to 32 is sampled at 4, 12 and 20. A side of 8 or less yields no sample, and the
  // result is then 0, the same as for equal pictures.
  for (float y = i_Rect.Min.y + 4.f; y < i_Rect.Max.y - 4.f; y += 8.f)
    for (float x = i_Rect.Min.x + 4.f; x < i_Rect.Max.x - 4.f; x += 8.f) {
      const glm::vec3 d = glm::abs(ColorAt(i_A, {x, y}) - ColorAt(i_B, {x, y}));
      // The channels are added, not averaged, so black against white gives 3.
      sum += d.r + d.g + d.b;
      ++count;
    }
  return count ? sum / static_cast<float>(count) : 0.f;
}

engine::UiRect ScreenRect(const engine::Component& i_Component) {
  // The cast is unchecked: the object must have been made with a RectTransform.
  return static_cast<const engine::RectTransform&>(i_Component.GetTransform()).WorldRect();
}

engine::UiRect ScreenRect(const engine::GameObject& i_Object) {
  return static_cast<const engine::RectTransform&>(i_Object.GetTransform()).WorldRect();
}

glm::vec2 Centre(const engine::Component& i_Component) { return ScreenRect(i_Component).Center(); }

void BuildBackdrop(bool i_Checkered) {
  engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("Backdrop");
  go->AddComponent<engine::Canvas>()->SetSortingOrder(-100);
  go->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080.f, 1920.f});
  auto sky = engine::Sprite::RoundedRect(0.f);
  sky->HasGradient = true;
  sky->GradientTop = {0.50f, 0.80f, 0.98f, 1.f};
  sky->GradientBottom = {0.36f, 0.72f, 0.56f, 1.f};
  engine::GameObject* fill = engine::GameObject::CreateWith<engine::RectTransform>("Sky", &go->GetTransform());
  static_cast<engine::RectTransform&>(fill->GetTransform()).Stretch();
  fill->AddComponent<engine::Image>()->SetSprite(sky);
  if (!i_Checkered) return;
  for (int row = 0; row < 14; ++row) {
    for (int col = 0; col < 6; ++col) {
      // Keeps the tiles whose row and column add up to an even number, 42 of the 84 places.
      if ((row + col) % 2 != 0) continue;
      engine::GameObject* tile = engine::GameObject::CreateWith<engine::RectTransform>("Tile", &go->GetTransform());
      auto& rect = static_cast<engine::RectTransform&>(tile->GetTransform());
      // With anchors and pivot at the parent's corner, the position below is the tile's own
      // corner: row 1, column 1 lands at (180, 180). Six columns fill the reference width of 1080,
      // and 14 rows reach 2520, beyond its height of 1920.
      rect.SetAnchors({0.f, 0.f}, {0.f, 0.f});
      rect.SetPivot({0.f, 0.f});
      rect.SetSizeDelta({180.f, 180.f});
      rect.SetAnchoredPosition({col * 180.f, row * 180.f});
      auto* image = tile->AddComponent<engine::Image>();
      image->SetColor({1.f, 1.f, 1.f, 0.10f});
      image->SetRaycastTarget(false);
    }
  }
}

}  // namespace picture
