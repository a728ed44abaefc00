#pragma once
// The developer overlay (Dear ImGui): a frame counter with frames per second. Hidden unless
// the game's debug settings ask for it; drawn after the interface and before the present.
#include "engine/core/world.h"

#include <functional>

namespace engine {

class Window;

class DebugOverlay : public WorldSystem {
 public:
  static constexpr int k_Order = 300;
  explicit DebugOverlay(Window& i_Window);
  ~DebugOverlay() override;
  int Order() const override { return k_Order; }
  void Render(World& i_World) override;

  void SetVisible(bool i_Visible) { m_Visible = i_Visible; }
  bool IsVisible() const { return m_Visible; }
  // Extra widgets drawn inside the overlay window each frame (game-loop buttons...).
  std::function<void()> ExtraWidgets;

  // The overlay of the current world, when one is attached.
  static DebugOverlay* Find();
  // Shows or hides the overlay of the current world; false when there is none (headless).
  static bool Show(bool i_Visible);

 private:
  void EnsureStarted();
  Window& m_Window;
  bool m_Visible = false;
  bool m_Started = false;
  double m_FpsWindowStart = -1.0;
  int m_FpsFrames = 0;
  float m_Fps = 0.0f;
};

}  // namespace engine
