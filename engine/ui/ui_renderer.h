#pragma once
// Where the interface's quads go. The interface system builds each canvas's quads when it
// changed and hands them over; without a renderer (headless) nothing is built or drawn, while
// layout, hit testing and pointer events work the same.
#include "engine/ui/ui_mesh.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class UiRenderer {
 public:
  virtual ~UiRenderer() = default;
  virtual void BeginFrame(glm::ivec2 i_ScreenPixels) = 0;
  // i_Key names a canvas across frames; i_Changed says the quads differ from last time.
  virtual void DrawCanvas(uint64_t i_Key, const UiMeshBuilder& i_Mesh, bool i_Changed) = 0;
  virtual void EndFrame() = 0;
  // The canvas is gone: free what was kept for it.
  virtual void ForgetCanvas(uint64_t i_Key) = 0;
  // Draw calls issued since BeginFrame.
  virtual int DrawCalls() const = 0;
};

}  // namespace engine
