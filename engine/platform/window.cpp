/*
 * Opens an SDL window with an OpenGL 3.3 core context, turns its events into input and pause
 * changes, and presents the rendered image. The constructor starts SDL, picks a size, creates the
 * context and installs the rumble and link functions, which the destructor takes back. RefreshSize
 * keeps the pixel and point sizes that HandleEvent needs to convert positions, so it runs after
 * creation, on resizes and on fullscreen changes. AttachWindow connects a window to a world
 * through its systems.
 */
#include "engine/platform/window.h"

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/gpu_context.h"
#include "engine/platform/haptics.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/screenshot.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

// Relies on both enums numbering letters, digits and function keys in unbroken runs, so SDLK_c
// becomes A + 2. Keys without a match give None, which HandleEvent ignores.
eKeyCode MapKey(SDL_Keycode i_Key) {
  if (i_Key >= SDLK_a && i_Key <= SDLK_z)
    return static_cast<eKeyCode>(static_cast<int>(eKeyCode::A) + (i_Key - SDLK_a));
  if (i_Key >= SDLK_0 && i_Key <= SDLK_9)
    return static_cast<eKeyCode>(static_cast<int>(eKeyCode::Alpha0) + (i_Key - SDLK_0));
  if (i_Key >= SDLK_F1 && i_Key <= SDLK_F12)
    return static_cast<eKeyCode>(static_cast<int>(eKeyCode::F1) + (i_Key - SDLK_F1));
  switch (i_Key) {
    case SDLK_SPACE: return eKeyCode::Space;
    case SDLK_ESCAPE: return eKeyCode::Escape;
    case SDLK_RETURN: return eKeyCode::Return;
    case SDLK_BACKSPACE: return eKeyCode::Backspace;
    case SDLK_TAB: return eKeyCode::Tab;
    case SDLK_LEFT: return eKeyCode::Left;
    case SDLK_RIGHT: return eKeyCode::Right;
    case SDLK_UP: return eKeyCode::Up;
    case SDLK_DOWN: return eKeyCode::Down;
    case SDLK_LSHIFT: return eKeyCode::LeftShift;
    case SDLK_LCTRL: return eKeyCode::LeftControl;
    default: return eKeyCode::None;
  }
}

// SDL is shared by the window and the game controllers; the first window brings it up.
int s_SdlUsers = 0;
// The controller held open for rumble; null while there is none.
SDL_GameController* s_Controller = nullptr;

// Does nothing while a controller is held, so it can run on each device-added event. Joysticks SDL
// has no controller mapping for are skipped, and one that fails to open gives way to the next.
void OpenFirstController() {
  if (s_Controller) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    s_Controller = SDL_GameControllerOpen(i);
    if (s_Controller) {
      Log::Info("Game controller '{}' connected (haptics rumble through it)", SDL_GameControllerName(s_Controller));
      return;
    }
  }
}

bool RumbleController(const HapticPattern& i_Pattern) {
  if (!s_Controller) return false;
  // Maps 0..1 to SDL's 16-bit motor strength: 0.5 gives 32767. Clamping first keeps the cast in
  // range.
  auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
  return SDL_GameControllerRumble(s_Controller, strength(i_Pattern.LowFrequency), strength(i_Pattern.HighFrequency),
                                  i_Pattern.DurationMs) == 0;
}

bool OpenWithSystem(const std::string& i_Url) {
  // SDL hands the link to the desktop's handler directly; no shell ever sees it.
  if (SDL_OpenURL(i_Url.c_str()) != 0) {
    Log::Warning("OpenURL: {}", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace

// Reads just the environment, so it works before SDL starts. A variable set to an empty string
// counts as unset.
bool Window::DisplayAvailable() {
  auto set = [](const char* i_Name) {
    const char* v = std::getenv(i_Name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

Window::Window(const WindowOptions& i_Options) {
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse is finger 0 already
  if (s_SdlUsers == 0 && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    // Game controllers are optional; try video alone before giving up.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw WindowError(fmt::format("cannot start the video system: {}", SDL_GetError()));
  }
  // Counted once SDL is up, so the throw above leaves the count unchanged.
  ++s_SdlUsers;
  const char* driver = SDL_GetCurrentVideoDriver();
  m_Offscreen = driver && std::string_view(driver) == "offscreen";

  int width = i_Options.Width;
  int height = i_Options.Height;
  // One missing dimension is enough to replace both.
  if (width <= 0 || height <= 0) {
    if (m_Offscreen) {
      width = Screen::k_DefaultWidth;
      height = Screen::k_DefaultHeight;
    } else {
      // Portrait 9:16 taking most of the desktop's usable height.
      SDL_Rect usable{0, 0, 1280, 720};
      // If both queries fail, the 1280×720 set above stands.
      if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
      // A usable area of 1920×1080 gives height 972 and width 546. A narrow one of 400×1000 first
      // gives 506×900, which is wider than 360, so the width becomes 360 and the height 640.
      height = static_cast<int>(usable.h * 0.9f);
      width = height * 9 / 16;
      if (width > usable.w * 0.9f) {
        width = static_cast<int>(usable.w * 0.9f);
        height = width * 16 / 9;
      }
    }
  }

  // These must be set before SDL_CreateWindow, because SDL picks the window's pixel format from
  // them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (i_Options.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (m_Offscreen) flags |= SDL_WINDOW_HIDDEN;
  // MSAA first; a driver that refuses it still gets a window.
  for (int samples : {std::max(0, i_Options.MsaaSamples), 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
    m_Window = SDL_CreateWindow(i_Options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                flags);
    if (m_Window) m_Context = SDL_GL_CreateContext(m_Window);
    if (m_Context) break;
    // The window goes too, since its pixel format was chosen with the refused sample count; the
    // next pass needs a new one.
    if (m_Window) SDL_DestroyWindow(m_Window);
    m_Window = nullptr;
    // With MsaaSamples at 0 or below both passes are the same, so the first failure ends the loop.
    if (samples == 0) break;
  }
  if (!m_Context) {
    // Copied before SDL_Quit, as SDL_GetError points into SDL's own buffer.
    std::string error = SDL_GetError();
    // The destructor does not run when a constructor throws, so the SDL count is given back here.
    if (--s_SdlUsers == 0) SDL_Quit();
    throw WindowError(fmt::format("cannot create an OpenGL 3.3 core context ({} driver): {}",
                                  driver ? driver : "no", error));
  }
  SDL_GL_MakeCurrent(m_Window, m_Context);
  GpuContext::Created();
  // -1 asks for adaptive sync, where a late frame is swapped at once instead of waiting for the
  // next refresh. Drivers that refuse it get plain vsync.
  if (SDL_GL_SetSwapInterval(i_Options.VSync ? -1 : 0) != 0 && i_Options.VSync) SDL_GL_SetSwapInterval(1);
  GLint samples = 0;
  // Asks what the driver granted, which can differ from the count requested.
  glGetIntegerv(GL_SAMPLES, &samples);
  m_Samples = samples;
#ifndef SA_GLES
  if (samples > 1) glEnable(GL_MULTISAMPLE);  // on by default in GLES, and no such switch there
#endif
  m_Fullscreen = i_Options.Fullscreen;
  // Also fills the sizes that the log line below prints.
  RefreshSize();
  Log::Info("Window {}×{} px ({} driver), {} | {}, MSAA {}×", m_DrawableWidth, m_DrawableHeight, driver ? driver : "?",
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
            reinterpret_cast<const char*>(glGetString(GL_VERSION)), m_Samples);

  OpenFirstController();
  HapticsService::SetBackend(RumbleController);
  Application::SetUrlOpener(OpenWithSystem);
}

Window::~Window() {
  // Both functions call into SDL, so they are taken back before the controller closes and SDL may
  // quit.
  HapticsService::SetBackend({});
  Application::SetUrlOpener({});
  if (s_Controller) {
    SDL_GameControllerClose(s_Controller);
    s_Controller = nullptr;
  }
  // Told while the context still exists; the context then goes before the window it was created
  // for.
  GpuContext::Destroyed();
  if (m_Context) SDL_GL_DeleteContext(m_Context);
  if (m_Window) SDL_DestroyWindow(m_Window);
  if (--s_SdlUsers == 0) SDL_Quit();
}

namespace {
// The band at the top a notch or status bar covers, in drawable pixels. SDL 2.26 offers no
// safe-area query on any platform (one came with SDL 3.2), and a desktop window has no notch, so
// this build reports none; a phone build reads the native view's top inset here (UIKit's
// safeAreaInsets through the window's SDL_SysWMinfo, Android's display cutout through the
// activity) and scales it to drawable pixels.
int PlatformSafeAreaTop(SDL_Window*) { return 0; }
}  // namespace

void Window::RefreshSize() {
  SDL_GL_GetDrawableSize(m_Window, &m_DrawableWidth, &m_DrawableHeight);
  SDL_GetWindowSize(m_Window, &m_WindowWidth, &m_WindowHeight);
  // Pixels per window point: 1600 pixels across 800 points gives 2. A zero width falls back to 1
  // instead of dividing by zero.
  float scale = m_WindowWidth > 0 ? static_cast<float>(m_DrawableWidth) / static_cast<float>(m_WindowWidth) : 1.0f;
  float ddpi = 0.0f;
  // SDL returns a negative index on failure; display 0 is used then.
  int display = std::max(0, SDL_GetWindowDisplayIndex(m_Window));
  // The reported density is scaled to drawable pixels. When SDL knows none, 96 per point is
  // assumed, so 192 at scale 2; offscreen uses a fixed default.
  if (!m_Offscreen && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f)
    m_Dpi = ddpi * scale;
  else
    m_Dpi = m_Offscreen ? Screen::k_DefaultDpi : 96.0f * scale;
  Screen::SetSize(m_DrawableWidth, m_DrawableHeight, m_Dpi);
  Screen::SetSafeAreaTop(PlatformSafeAreaTop(m_Window));
}

void Window::SetFullscreen(bool i_Fullscreen) {
  // m_Fullscreen changes just on success, so the next F11 toggles from the window's real state.
  if (SDL_SetWindowFullscreen(m_Window, i_Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    m_Fullscreen = i_Fullscreen;
  RefreshSize();
}

// Maps SDL's arbitrary finger ids to small ones that stay fixed while the finger is down. With the
// mouse held, two fingers get 1 and 2; if the first lifts, the next finger takes 1 again. Returns
// -1 for an unknown finger when i_Create is false.
int Window::TouchSlot(long long i_SdlFinger, bool i_Create) {
  for (const FingerSlot& slot : m_Fingers)
    if (slot.SdlFinger == i_SdlFinger) return slot.Id;
  if (!i_Create) return -1;
  // The lowest free id; 0 stays with the mouse while its button is held.
  int id = m_MouseHeld ? 1 : 0;
  while (std::any_of(m_Fingers.begin(), m_Fingers.end(), [&](const FingerSlot& s) { return s.Id == id; })) ++id;
  m_Fingers.push_back({i_SdlFinger, id});
  return id;
}

void Window::PumpEvents(World& i_World) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // A hook that returns true consumes the event, so HandleEvent does not see it, not even a
    // quit.
    if (EventHook && EventHook(event)) continue;
    HandleEvent(event, i_World);
  }
}

void Window::HandleEvent(const SDL_Event& i_Event, World& i_World) {
  InputState& input = Input::State();
  // Window points to drawable pixels, origin moved to the bottom left.
  auto toPixels = [this](float i_X, float i_Y) {
    float sx = m_WindowWidth > 0 ? static_cast<float>(m_DrawableWidth) / static_cast<float>(m_WindowWidth) : 1.0f;
    float sy = m_WindowHeight > 0 ? static_cast<float>(m_DrawableHeight) / static_cast<float>(m_WindowHeight) : 1.0f;
    // SDL counts y downwards from the top. With 800×600 points on 1600×1200 pixels, point (100,
    // 50) becomes (200, 1100).
    return glm::vec2(i_X * sx, static_cast<float>(m_DrawableHeight) - i_Y * sy);
  };
  auto fingerPixels = [this](float i_X, float i_Y) {
    // SDL gives finger positions as fractions of the window, so no point scale is needed: (0.25,
    // 0.25) on 1600×1200 becomes (400, 900).
    return glm::vec2(i_X * static_cast<float>(m_DrawableWidth), (1.0f - i_Y) * static_cast<float>(m_DrawableHeight));
  };
  switch (i_Event.type) {
    case SDL_QUIT: m_QuitRequested = true; break;
    case SDL_WINDOWEVENT:
      switch (i_Event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: RefreshSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A release may go to another window once focus is lost, so held input is dropped here.
          // A later move or lift of a forgotten finger finds no slot and is ignored.
          input.CancelAll();
          m_MouseHeld = false;
          m_Fingers.clear();
          i_World.SetApplicationPaused(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: i_World.SetApplicationPaused(false); break;
        case SDL_WINDOWEVENT_CLOSE: m_QuitRequested = true; break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (i_Event.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as fingers
      // Renumbers the buttons as left 0, right 1, middle 2, where SDL puts middle before right.
      // Other buttons give -1 and are ignored.
      int button = i_Event.button.button == SDL_BUTTON_LEFT    ? 0
                   : i_Event.button.button == SDL_BUTTON_RIGHT ? 1
                   : i_Event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
      if (button < 0) break;
      glm::vec2 p = toPixels(static_cast<float>(i_Event.button.x), static_cast<float>(i_Event.button.y));
      bool down = i_Event.type == SDL_MOUSEBUTTONDOWN;
      // While this is true, TouchSlot keeps id 0 from new fingers.
      if (button == 0) m_MouseHeld = down;
      if (down) input.MouseButtonDown(button, p);
      else input.MouseButtonUp(button, p);
      break;
    }
    case SDL_MOUSEMOTION:
      if (i_Event.motion.which == SDL_TOUCH_MOUSEID) break;
      input.MouseMove(toPixels(static_cast<float>(i_Event.motion.x), static_cast<float>(i_Event.motion.y)));
      break;
    case SDL_FINGERDOWN: {
      int id = TouchSlot(static_cast<long long>(i_Event.tfinger.fingerId), true);
      input.PointerDown(id, fingerPixels(i_Event.tfinger.x, i_Event.tfinger.y));
      break;
    }
    case SDL_FINGERMOTION: {
      int id = TouchSlot(static_cast<long long>(i_Event.tfinger.fingerId), false);
      if (id >= 0) input.PointerMove(id, fingerPixels(i_Event.tfinger.x, i_Event.tfinger.y));
      break;
    }
    case SDL_FINGERUP: {
      int id = TouchSlot(static_cast<long long>(i_Event.tfinger.fingerId), false);
      if (id < 0) break;
      input.PointerUp(id, fingerPixels(i_Event.tfinger.x, i_Event.tfinger.y));
      // The slot is freed after PointerUp has used its id, which a later finger may then take.
      std::erase_if(m_Fingers, [&](const FingerSlot& s) { return s.Id == id; });
      break;
    }
    case SDL_KEYDOWN:
      // Repeats are skipped so that holding F11 does not flip the mode over and over. The key
      // still goes on to the input state below.
      if (i_Event.key.keysym.sym == SDLK_F11 && !i_Event.key.repeat) SetFullscreen(!m_Fullscreen);
      if (eKeyCode key = MapKey(i_Event.key.keysym.sym); key != eKeyCode::None) input.KeyDown(key);
      break;
    case SDL_KEYUP:
      if (eKeyCode key = MapKey(i_Event.key.keysym.sym); key != eKeyCode::None) input.KeyUp(key);
      break;
    case SDL_CONTROLLERDEVICEADDED: OpenFirstController(); break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // The event may concern another device, so the held controller is closed just when it is the
      // one gone; any other that is connected then takes its place.
      if (s_Controller && !SDL_GameControllerGetAttached(s_Controller)) {
        SDL_GameControllerClose(s_Controller);
        s_Controller = nullptr;
        OpenFirstController();
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND: i_World.SetApplicationPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: i_World.SetApplicationPaused(false); break;
    default: break;
  }
}

void Window::Swap() { SDL_GL_SwapWindow(m_Window); }

bool Window::SaveScreenshot(const std::string& i_Path) const {
  // The picture is meant to come from the window itself, so the default framebuffer is bound in
  // place of any render target left bound.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return WriteFramebufferPng(i_Path, m_DrawableWidth, m_DrawableHeight);
}

// The screenshot comes before the swap, after which the back buffer's contents are undefined. The
// path is cleared even on failure, so each request gets one try, and m_LastScreenshotOk keeps its
// result until the next.
void PresentSystem::Render(World&) {
  if (!m_ScreenshotPath.empty()) {
    m_LastScreenshotOk = m_Window.SaveScreenshot(m_ScreenshotPath);
    if (m_LastScreenshotOk) Log::Info("Screenshot written to {}", m_ScreenshotPath);
    m_ScreenshotPath.clear();
  }
  m_Window.Swap();
}

PresentSystem& AttachWindow(World& i_World, Window& i_Window) {
  // Added when absent, so a world that already has an InputSystem keeps it.
  if (!i_World.GetSystem<InputSystem>()) i_World.AddSystem<InputSystem>();
  i_World.AddSystem<WindowEventSystem>(i_Window);
  return i_World.AddSystem<PresentSystem>(i_Window);
}

}  // namespace engine
