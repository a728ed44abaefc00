#pragma once
// The application window: an SDL2 window with an OpenGL 3.3 core context (MSAA, vsync), and
// the event pump that turns platform events into input, screen size and pause / resume.
// With SDL_VIDEODRIVER=offscreen it renders without any display server (EGL).
#include "engine/core/world.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine {

class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  std::string Title;  // the application names its window
  // 0 × 0: portrait 9:16 scaled to fit the desktop (or 1080 × 1920 offscreen). unit: pixels.
  int Width = 0;
  int Height = 0;
  bool Fullscreen = false;
  bool VSync = true;
  int MsaaSamples = 4;
};

class Window {
 public:
  // Throws WindowError saying what failed (no display, no GL 3.3 context...).
  explicit Window(const WindowOptions& i_Options = {});
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // True when some video driver can be used: a display, Wayland, or an explicit SDL_VIDEODRIVER.
  static bool DisplayAvailable();
  bool IsOffscreen() const { return m_Offscreen; }

  SDL_Window* Native() const { return m_Window; }
  void* GlContext() const { return m_Context; }
  int DrawableWidth() const { return m_DrawableWidth; }
  int DrawableHeight() const { return m_DrawableHeight; }
  int Samples() const { return m_Samples; }
  float Dpi() const { return m_Dpi; }

  void SetFullscreen(bool i_Fullscreen);
  bool IsFullscreen() const { return m_Fullscreen; }
  bool QuitRequested() const { return m_QuitRequested; }
  void RequestQuit() { m_QuitRequested = true; }

  // Drains the platform's events: pointers and keys into Input::State(), resizes into Screen,
  // focus into i_World's application pause, the close button into QuitRequested().
  void PumpEvents(World& i_World);
  // Sees every event before the pump does (the debug overlay); true swallows it.
  std::function<bool(const SDL_Event&)> EventHook;

  void Swap();
  // Reads back the default framebuffer (the finished frame before Swap) as a PNG.
  bool SaveScreenshot(const std::string& i_Path) const;

 private:
  void RefreshSize();
  void HandleEvent(const SDL_Event& i_Event, World& i_World);
  int TouchSlot(long long i_SdlFinger, bool i_Create);

  SDL_Window* m_Window = nullptr;
  void* m_Context = nullptr;
  int m_DrawableWidth = 0;
  int m_DrawableHeight = 0;
  int m_WindowWidth = 0;
  int m_WindowHeight = 0;
  int m_Samples = 0;
  float m_Dpi = 96.0f;
  bool m_Offscreen = false;
  bool m_Fullscreen = false;
  bool m_QuitRequested = false;
  bool m_MouseHeld = false;
  struct FingerSlot {
    long long SdlFinger = 0;
    int Id = -1;
  };
  std::vector<FingerSlot> m_Fingers;
};

// Pumps the window's events at the very start of the frame, before the input system ages them.
class WindowEventSystem : public WorldSystem {
 public:
  static constexpr int k_Order = -1000;
  explicit WindowEventSystem(Window& i_Window) : m_Window(i_Window) {}
  int Order() const override { return k_Order; }
  void PollEvents(World& i_World) override { m_Window.PumpEvents(i_World); }

 private:
  Window& m_Window;
};

// Presents the frame last, after the 3D scene (100), the interface (200) and the debug
// overlay (300); a requested screenshot is read back just before the swap.
class PresentSystem : public WorldSystem {
 public:
  static constexpr int k_Order = 1000;
  explicit PresentSystem(Window& i_Window) : m_Window(i_Window) {}
  int Order() const override { return k_Order; }
  void Render(World& i_World) override;

  void RequestScreenshot(std::string i_Path) { m_ScreenshotPath = std::move(i_Path); }
  bool ScreenshotPending() const { return !m_ScreenshotPath.empty(); }
  bool LastScreenshotOk() const { return m_LastScreenshotOk; }
  Window& GetWindow() const { return m_Window; }

 private:
  Window& m_Window;
  std::string m_ScreenshotPath;
  bool m_LastScreenshotOk = false;
};

// Adds the input system (when missing), the event pump and the present step for i_Window.
PresentSystem& AttachWindow(World& i_World, Window& i_Window);

}  // namespace engine
