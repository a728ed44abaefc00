#include "engine/platform/debug_overlay.h"

#include "engine/platform/window.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

// Debian's Dear ImGui library leaves stb_truetype and stb_rect_pack to the program. They are
// compiled here, beside the one user of ImGui, so the linker has them whenever ImGui is pulled
// in (the interface's text keeps its own static copy of stb_truetype).
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine {

DebugOverlay::DebugOverlay(Window& i_Window) : m_Window(i_Window) {}

DebugOverlay::~DebugOverlay() {
  if (!m_Started) return;
  m_Window.EventHook = nullptr;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void DebugOverlay::EnsureStarted() {
  if (m_Started) return;
  m_Started = true;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written next to the game
  ImGui::StyleColorsDark();
  const float scale = std::max(1.0f, m_Window.Dpi() / 160.0f);
  ImGui::GetStyle().ScaleAllSizes(scale);
  io.FontGlobalScale = scale;
  ImGui_ImplSDL2_InitForOpenGL(m_Window.Native(), m_Window.GlContext());
  ImGui_ImplOpenGL3_Init("#version 330 core");
  m_Window.EventHook = [this](const SDL_Event& i_Event) {
    ImGui_ImplSDL2_ProcessEvent(&i_Event);
    // While visible, the overlay keeps the pointer it is over.
    if (!m_Visible) return false;
    const ImGuiIO& imgui = ImGui::GetIO();
    bool pointer = i_Event.type == SDL_MOUSEBUTTONDOWN || i_Event.type == SDL_MOUSEWHEEL;
    return pointer && imgui.WantCaptureMouse;
  };
}

void DebugOverlay::Render(World& i_World) {
  // The counter runs whether shown or not, so it reads right the moment it appears.
  double now = i_World.GetTime().UnscaledTime;
  if (m_FpsWindowStart < 0.0) m_FpsWindowStart = now;
  ++m_FpsFrames;
  if (now - m_FpsWindowStart >= 0.5) {
    m_Fps = static_cast<float>(m_FpsFrames / (now - m_FpsWindowStart));
    m_FpsFrames = 0;
    m_FpsWindowStart = now;
  }
  if (!m_Visible) return;
  EnsureStarted();
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::Begin("Debug", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
  ImGui::Text("FPS %.1f", static_cast<double>(m_Fps));
  ImGui::Text("Frame %llu", static_cast<unsigned long long>(i_World.GetTime().FrameCount));
  ImGui::Text("dt %.2f ms", static_cast<double>(i_World.GetTime().UnscaledDeltaTime * 1000.0f));
  if (ExtraWidgets) ExtraWidgets();
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

DebugOverlay* DebugOverlay::Find() {
  World* world = World::CurrentOrNull();
  return world ? world->GetSystem<DebugOverlay>() : nullptr;
}

bool DebugOverlay::Show(bool i_Visible) {
  DebugOverlay* overlay = Find();
  if (!overlay) return false;
  overlay->SetVisible(i_Visible);
  return true;
}

}  // namespace engine
