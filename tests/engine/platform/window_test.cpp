// The window's event pump in an offscreen context (label "gl"); skipped where none can be made.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/platform/app_runner.h"
#include "engine/platform/debug_overlay.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace engine {
namespace {

// Clears the frame to one colour so pictures show what the overlay adds.
class ClearSystem : public WorldSystem {
 public:
  int Order() const override { return 100; }
  void Render(World&) override {
    // Half green is stored as 127 or 128 in an 8-bit channel, which is why the overlay test
    // accepts green values from 121 to 134.
    glClearColor(0.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
};

// Keeps each pause callback in order of arrival, so a test can check both the values and that
// there were no repeats.
class PauseProbe : public Component {
 public:
  std::vector<bool> Calls;
  void OnApplicationPause(bool i_Paused) override { Calls.push_back(i_Paused); }
};

class WindowTest : public ::testing::Test {
 protected:
  // The input state is static and outlives a test, so it is emptied before and after each one. A
  // skip here leaves both pointers null and the test body unrun; TearDown still runs, and
  // resetting null pointers does nothing.
  void SetUp() override {
    Input::State().Clear();
    try {
      m_Window = std::make_unique<Window>(WindowOptions{"pump", 200, 400, false, false, 4});
    } catch (const WindowError& e) {
      GTEST_SKIP() << "no GL context here: " << e.what();
    }
    m_World = std::make_unique<World>();
    m_World->AddSystem<ClearSystem>();
    AttachWindow(*m_World, *m_Window);
  }
  void TearDown() override {
    // The world goes first because its systems were attached to the window by reference.
    m_World.reset();
    m_Window.reset();
    Input::State().Clear();
    Screen::Reset();
  }
  // Takes a copy so the timestamp can be set without touching the caller's event. SDL returns 1
  // only when the event was queued; a filtered event gives 0 and fails here. The event has no
  // effect until the next Frame().
  void Push(SDL_Event i_Event) {
    i_Event.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&i_Event), 1) << SDL_GetError();
  }
  void Frame() { m_World->RunFrame(1.0f / 60.0f); }

  std::unique_ptr<Window> m_Window;
  std::unique_ptr<World> m_World;
};

TEST_F(WindowTest, MouseEventsBecomeFingerZeroWithTheOriginBottomLeft) {
  EXPECT_EQ(Screen::Width(), m_Window->DrawableWidth());
  EXPECT_EQ(Screen::Height(), m_Window->DrawableHeight());
  // Drawable pixels per window unit. Mouse events arrive in window units, while touches are in
  // drawable pixels. At scale 1 the click at (30, 100) from the top left becomes (30, 300) in a
  // 400-pixel-high screen; at scale 2 it becomes (60, 600) of 800.
  const float scale = static_cast<float>(m_Window->DrawableWidth()) / 200.0f;
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.state = SDL_PRESSED;
  down.button.x = 30;
  down.button.y = 100;
  Push(down);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  Touch touch = Input::GetTouch(0);
  EXPECT_EQ(touch.FingerId, 0);
  EXPECT_EQ(touch.Phase, eTouchPhase::Began);
  EXPECT_FLOAT_EQ(touch.Position.x, 30.0f * scale);
  EXPECT_FLOAT_EQ(touch.Position.y, static_cast<float>(Screen::Height()) - 100.0f * scale);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  Push(key);
  // Copies the press so that the release has the same button and position. The key and the release
  // are queued together, so one frame must handle both.
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  up.button.state = SDL_RELEASED;
  Push(up);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).Phase, eTouchPhase::Ended);
  EXPECT_TRUE(Input::GetKeyDown(eKeyCode::Space));
}

TEST_F(WindowTest, FocusLossPausesAndCancelsTouchesAndTheCloseButtonQuits) {
  PauseProbe* probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 77;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  Push(finger);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).FingerId, 0);  // the first finger stands in for the mouse
  // SDL gives finger positions as fractions of the window, measured from the top: 0.25 down is
  // 0.75 up from the bottom.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).Position.y, static_cast<float>(Screen::Height()) * 0.75f);

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.windowID = SDL_GetWindowID(m_Window->Native());
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  Frame();
  EXPECT_TRUE(m_World->IsApplicationPaused());
  // A cancelled touch stays readable during the frame that cancels it, as an ended one does.
  EXPECT_EQ(Input::GetTouch(0).Phase, eTouchPhase::Canceled);
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(focus);
  Frame();
  EXPECT_FALSE(m_World->IsApplicationPaused());
  EXPECT_EQ(probe->Calls, (std::vector<bool>{true, false}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Frame();
  EXPECT_TRUE(m_Window->QuitRequested());
}

TEST_F(WindowTest, TheDebugOverlayDrawsOnlyWhenShown) {
  DebugOverlay& overlay = m_World->AddSystem<DebugOverlay>(*m_Window);
  const std::string path = (std::filesystem::temp_directory_path() / "sa_overlay.png").string();
  // Runs two frames, saves the last as a picture and returns the share of clear-colour pixels in
  // its top-left part, half the width by a quarter of the height. For a 200 by 400 picture that is
  // 100 by 100 pixels.
  auto greenShare = [&] {
    EXPECT_EQ(RunWindowed(*m_World, *m_Window, RunOptions{path, 2, 1.0f / 60.0f}), 0);
    PixelImage image = ReadPng(path);
    int green = 0, total = 0;
    for (int y = 0; y < image.Height / 4; ++y)
      for (int x = 0; x < image.Width / 2; ++x, ++total) {
        const uint8_t* p = image.At(x, y);
        green += (p[0] < 5 && p[1] > 120 && p[1] < 135 && p[2] < 5) ? 1 : 0;
      }
    return static_cast<float>(green) / static_cast<float>(total);
  };
  EXPECT_GT(greenShare(), 0.99f);
  EXPECT_TRUE(DebugOverlay::Show(true));
  EXPECT_TRUE(overlay.IsVisible());
  EXPECT_LT(greenShare(), 0.8f);  // the frame counter's window covers the top-left corner
}

}  // namespace
}  // namespace engine
