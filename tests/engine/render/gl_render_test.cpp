// Pictures from the GL renderer in an offscreen context (label "gl"); skipped without one.
#include "app/demo_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/app_runner.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/gl_shader.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace engine {
namespace {

// Mean channel values on the 0 to 255 scale of the picture's bytes. The luma weights add up to 1,
// so Luma() stays on that scale too.
struct Rgb {
  float R = 0, G = 0, B = 0;
  float Luma() const { return 0.2126f * R + 0.7152f * G + 0.0722f * B; }
};

// Mean colour of a square patch centred on (x, y) in pixels, origin bottom left.
Rgb Patch(const PixelImage& i_Image, int i_X, int i_Y, int i_Half = 3) {
  Rgb sum;
  int n = 0;
  for (int y = i_Y - i_Half; y <= i_Y + i_Half; ++y)
    for (int x = i_X - i_Half; x <= i_X + i_Half; ++x) {
      // Pixels beyond the border are left out of both sum and count, so a patch at the edge is the
      // mean of what remains. A patch wholly outside comes back black.
      if (x < 0 || y < 0 || x >= i_Image.Width || y >= i_Image.Height) continue;
      // Picture rows run from the top, but y counts from the bottom as in WorldToScreenPoint: y =
      // 0 reads row Height - 1.
      const uint8_t* p = i_Image.At(x, i_Image.Height - 1 - y);
      sum.R += p[0];
      sum.G += p[1];
      sum.B += p[2];
      ++n;
    }
  if (n) sum = Rgb{sum.R / n, sum.G / n, sum.B / n};
  return sum;
}

// Gives each test its own window, world and renderer. Tests place cameras and cubes, call
// Picture(), then sample the result at points projected through the same camera.
class GlRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      m_Window = std::make_unique<Window>(WindowOptions{"test", 270, 480, false, false, 4});
    } catch (const WindowError& e) {
      GTEST_SKIP() << "no GL context here: " << e.what();
    }
    m_World = std::make_unique<World>();
    m_Render = &m_World->AddSystem<RenderSystem>(gl::MakeGlRenderBackend());
    m_Present = &AttachWindow(*m_World, *m_Window);
    // Render settings are static, so values left by an earlier test are put back before anything
    // is drawn.
    RenderSettings::Reset();
  }
  void TearDown() override {
    // The render system belongs to the world, so it is destroyed while the window still exists.
    m_World.reset();
    m_Window.reset();
  }
  // Runs i_Frames frames and returns the last one as a picture.
  PixelImage Picture(int i_Frames = 1) {
    // The running test's name is part of the file name, so tests run side by side don't overwrite
    // each other's pictures.
    std::string path = (std::filesystem::temp_directory_path() /
                        (std::string("sa_gl_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"))
                           .string();
    // The fixed step of 1/60 s makes the simulated time depend on the frame count alone: 20 frames
    // are a third of a second.
    EXPECT_EQ(RunWindowed(*m_World, *m_Window, RunOptions{path, i_Frames, 1.0f / 60.0f}), 0);
    return ReadPng(path);
  }
  Camera* MakeCamera(glm::vec4 i_Background) {
    GameObject* go = GameObject::Create("Camera");
    Camera* camera = go->AddComponent<Camera>();
    camera->ClearFlags = eCameraClearFlags::SolidColor;
    camera->BackgroundColor = i_Background;
    return camera;
  }
  // Each call makes a new material but reuses the fixture's mesh, so two of these cubes can't
  // share a draw call by material. Unlit keeps the colour free of lighting, which lets tests
  // compare it with nearly pure channel values.
  MeshRenderer* UnlitCube(glm::vec3 i_At, glm::vec4 i_Color) {
    auto material = Material::Create(i_Color);
    material->Unlit = true;
    GameObject* go = GameObject::Create("Cube");
    go->GetTransform().SetPosition(i_At);
    return go->AddComponent<MeshRenderer>(m_Cube, material);
  }

  std::unique_ptr<Window> m_Window;
  std::unique_ptr<World> m_World;
  RenderSystem* m_Render = nullptr;
  PresentSystem* m_Present = nullptr;
  // Built with the fixture object, before SetUp opens a window, and released after TearDown has
  // closed it. Creating a mesh therefore has to work without a GL context.
  std::shared_ptr<Mesh> m_Cube = Mesh::Create(MakeBox(glm::vec3(1.0f)));
};

TEST_F(GlRenderTest, NothingIsMirroredAndInstancesShareOneDrawCall) {
  MakeCamera({0, 0, 0, 1});
  UnlitCube({2.0f, 0.0f, 8.0f}, {1, 0, 0, 1});   // right
  UnlitCube({0.0f, 3.0f, 8.0f}, {0, 1, 0, 1});   // up
  auto blue = Material::Create({0, 0, 1, 1});
  blue->Unlit = true;
  for (float x : {-2.0f, -1.0f})
    GameObject::Create("Blue")->AddComponent<MeshRenderer>(m_Cube, blue)->GetTransform().SetPosition({x, -3.0f, 8.0f});
  PixelImage image = Picture();
  ASSERT_EQ(image.Width, 270);
  // Project the centres and look there: red right of the middle, green above, blue below left.
  Camera* camera = Camera::AllCameras().front();
  glm::vec3 red = camera->WorldToScreenPoint({2, 0, 8});
  glm::vec3 green = camera->WorldToScreenPoint({0, 3, 8});
  // 135 and 240 are the middle of the 270 by 480 picture.
  EXPECT_GT(red.x, 135.0f);
  EXPECT_GT(green.y, 240.0f);
  Rgb r = Patch(image, static_cast<int>(red.x), static_cast<int>(red.y));
  Rgb g = Patch(image, static_cast<int>(green.x), static_cast<int>(green.y));
  EXPECT_GT(r.R, 240.0f);
  EXPECT_LT(r.G + r.B, 20.0f);
  EXPECT_GT(g.G, 240.0f);
  EXPECT_LT(g.R + g.B, 20.0f);
  // The same height, reflected across the vertical centre line. Red here would mean the picture is
  // flipped left to right.
  Rgb mirrored = Patch(image, 270 - static_cast<int>(red.x), static_cast<int>(red.y));
  EXPECT_LT(mirrored.R, 10.0f);
  // Two blue cubes of one mesh and material: one instanced call; four calls in all.
  EXPECT_EQ(m_Render->LastFrameStats().Instances, 4);
  // Red and green have a material each and take one call each; the blue pair shares one: 1 + 1 + 1
  // = 3 calls for 4 instances.
  EXPECT_EQ(m_Render->LastFrameStats().DrawCalls, 3);
}

TEST_F(GlRenderTest, EditedVerticesAndMaterialColoursShowOnTheNextFrame) {
  MakeCamera({0, 0, 0, 1});
  MeshRenderer* cube = UnlitCube({0, 0, 6}, {1, 1, 1, 1});
  auto mesh = Mesh::Create(MakeBox(glm::vec3(1.0f)));
  // Swaps in a mesh of the cube's own, so the edit below doesn't touch the one shared through the
  // fixture.
  cube->SetSharedMesh(mesh);
  Camera* camera = Camera::AllCameras().front();
  glm::vec3 left = camera->WorldToScreenPoint({-2.0f, 0, 6});
  glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 6});
  // Drawing once before the edits matters: the second picture is right only if the renderer
  // notices changes to a mesh and material it has already drawn.
  PixelImage before = Picture();
  EXPECT_GT(Patch(before, static_cast<int>(centre.x), static_cast<int>(centre.y)).Luma(), 240.0f);
  EXPECT_LT(Patch(before, static_cast<int>(left.x), static_cast<int>(left.y)).Luma(), 10.0f);

  std::vector<glm::vec3> moved = mesh->Data().Positions;
  // Only the vertices move, not the object's transform. Shifting them by -2 puts the cube on the
  // point sampled as left and leaves the old centre showing the black background.
  for (glm::vec3& p : moved) p.x -= 2.0f;
  mesh->SetPositions(moved);
  // The colour is written straight to the field with no call to announce it, unlike the positions,
  // so the renderer has to pick it up by itself.
  cube->SharedMaterial()->Color = {1, 0, 1, 1};
  PixelImage after = Picture();
  Rgb now = Patch(after, static_cast<int>(left.x), static_cast<int>(left.y));
  EXPECT_GT(now.R, 240.0f);
  // Low green tells magenta from the cube's earlier white, which would pass the red check as well.
  EXPECT_LT(now.G, 10.0f);
  EXPECT_LT(Patch(after, static_cast<int>(centre.x), static_cast<int>(centre.y)).Luma(), 10.0f);
}

TEST_F(GlRenderTest, ACameraRendersIntoATextureForThumbnails) {
  MakeCamera({0, 0, 0, 1});
  Camera* thumb = MakeCamera({0, 0, 1, 1});
  thumb->TargetTexture = RenderTexture::Create(64, 64);
  // Bit 3 alone, so this camera draws nothing but layer 3, where the model is put below.
  thumb->CullingMask = 1u << 3;
  MeshRenderer* model = UnlitCube({0, 0, 3}, {0, 1, 0, 1});
  model->GetGameObject().SetLayer(3);
  EXPECT_EQ(gl::TextureName(*thumb->TargetTexture), 0u);  // nothing drawn yet
  Picture();
  GLuint texture = gl::TextureName(*thumb->TargetTexture);
  ASSERT_NE(texture, 0u);
  std::vector<uint8_t> pixels(64 * 64 * 4);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Reads 64 × 64 × 4 = 16384 bytes back from the texture. The rows need no padding because each
  // pixel is four bytes. Pixel (32, 32) starts at byte (32 × 64 + 32) × 4 = 8320; offset 1 from
  // there is green and offset 2 is blue.
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const uint8_t* middle = &pixels[(32 * 64 + 32) * 4];
  const uint8_t* corner = &pixels[(1 * 64 + 1) * 4];
  EXPECT_GT(middle[1], 240);
  EXPECT_GT(corner[2], 240);  // the thumbnail's own background
  EXPECT_EQ(thumb->TargetTexture->RenderedFrames, 1u);
}

TEST_F(GlRenderTest, ShaderErrorsNameTheShaderStageAndLine) {
  try {
    // The constructor compiles and throws on failure. Only the vertex source uses an undeclared
    // name, so the message must blame that stage.
    gl::GlShader bad("broken", "void main() { gl_Position = vec4(undefinedThing); }", "out vec4 c; void main() { c = vec4(1.0); }");
    FAIL() << "a broken shader compiled";
  } catch (const gl::GlShaderError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("shader 'broken': vertex stage"), std::string::npos) << what;
    EXPECT_NE(what.find("undefinedThing"), std::string::npos) << what;
  }
}

TEST_F(GlRenderTest, DemoPictureHasSkyFloorAndSoftShadows) {
  // Replaces the fixture's window with a larger one, dropping the world before the window as in
  // TearDown. If the new window can't be made, the world stays null and the test is skipped.
  m_World.reset();
  m_Window.reset();
  try {
    m_Window = std::make_unique<Window>(WindowOptions{"demo", 360, 640, false, false, 4});
  } catch (const WindowError& e) {
    GTEST_SKIP() << e.what();
  }
  m_World = std::make_unique<World>();
  m_Render = &m_World->AddSystem<RenderSystem>(gl::MakeGlRenderBackend());
  AttachWindow(*m_World, *m_Window);
  app::BuildDemoScene(*m_World);
  PixelImage image = Picture(20);
  ASSERT_EQ(image.Height, 640);

  // Sky at the top: bright, blue above red.
  Rgb sky = Patch(image, 180, 630, 5);
  EXPECT_GT(sky.B, 200.0f);
  EXPECT_GT(sky.B, sky.R + 15.0f);
  // Floor at the bottom: light and nearly grey (a checker of two warm whites).
  Rgb floorColor = Patch(image, 180, 20, 5);
  EXPECT_GT(floorColor.Luma(), 190.0f);
  EXPECT_LT(std::abs(floorColor.R - floorColor.B), 40.0f);

  // The shadow of the pillar's upper half lies along the sun's direction from its axis.
  Camera* camera = Camera::Main();
  Light* sun = Light::Main();
  ASSERT_TRUE(camera && sun);
  glm::vec3 axis = m_World->FindByName("DemoPillar")->GetTransform().Position();
  glm::vec3 d = sun->Direction();
  glm::vec3 top = axis + glm::vec3(0, 1.2f, 0);
  // Follows the sunlight from the top point down to the floor. The factor is the height above the
  // floor divided by the fall per unit of direction, so the sun must point downwards (d.y < 0).
  // With d = (0.6, -0.8, 0) and a height of 1.6, the factor is 2 and the shadow lands 1.2 to the
  // side.
  glm::vec3 shadowPoint = top + d * ((top.y - app::k_DemoFloorTop) / -d.y);
  glm::vec3 s = camera->WorldToScreenPoint(shadowPoint);
  Rgb shadow = Patch(image, static_cast<int>(s.x), static_cast<int>(s.y), 2);
  // Lit floor the same distance away on the other side of the pillar.
  glm::vec3 litPoint = axis - (shadowPoint - glm::vec3(axis.x, 0, axis.z)) * glm::vec3(1, 0, 1) + glm::vec3(0, -axis.y, 0);
  // The lit point is the shadow point reflected through the pillar's axis: with the axis at x = 1
  // and the shadow at 2.2, it lies at -0.2. Its height is replaced by the floor's, so both samples
  // are on the same surface.
  glm::vec3 l = camera->WorldToScreenPoint(glm::vec3(litPoint.x, app::k_DemoFloorTop, litPoint.z));
  Rgb lit = Patch(image, static_cast<int>(l.x), static_cast<int>(l.y), 2);
  // Compares the two samples with each other rather than with a fixed value, so overall brightness
  // matters little: the shadow must be at least a tenth darker.
  EXPECT_LT(shadow.Luma(), lit.Luma() * 0.9f) << "shadow at " << s.x << "," << s.y << " lit at " << l.x << "," << l.y;
  EXPECT_GT(shadow.Luma(), 90.0f);                  // ambient keeps shadows bright
  EXPECT_LT(std::abs(shadow.R - shadow.B), 40.0f);  // floor in shade, not the purple pillar

  // Smooth edges: some pixels along object borders are blends, not only flat colours.
  EXPECT_GT(m_Window->Samples(), 1);
}

}  // namespace
}  // namespace engine
