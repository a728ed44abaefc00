#pragma once
// The interface service of a world: lays canvases out for the screen, routes pointer input to
// the elements (the event system) and draws the canvases over the 3D scene (order 200, after
// the 3D renderer at 100 and before the window's present at 1000).
//
// Pointer routing: the topmost raycast-target element under a pointer (canvases by sorting
// order, elements by drawing order; inactive objects, disabled graphics, canvas groups that do
// not block raycasts and clipped-away parts are skipped) receives, through the nearest handler
// on it or above it: down; begin drag once the pointer has moved DragThreshold pixels; drag;
// end drag; up; and click when the pointer goes up over the same handler it went down on
// (a drag taken by another handler cancels the click). Enter and exit follow the element under
// each pointer.
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_renderer.h"

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Canvas;
class Graphic;

class UiSystem : public WorldSystem {
 public:
  static constexpr int k_Order = 200;

  // The world's system, added on first use (canvases ask for it when enabled).
  static UiSystem& Of(World& i_World);
  static UiSystem* Find(World& i_World) { return i_World.GetSystem<UiSystem>(); }

  int Order() const override { return k_Order; }
  void PollEvents(World& i_World) override;
  void Render(World& i_World) override;

  // Null draws nothing. Unless one was set, a world that is not headless gets the GL renderer
  // at its first frame with a current GL context.
  void SetRenderer(std::unique_ptr<UiRenderer> i_Renderer);
  UiRenderer* Renderer() const { return m_Renderer.get(); }

  // Unit: pixels.
  float DragThreshold() const { return m_DragThreshold; }
  void SetDragThreshold(float i_Pixels) { m_DragThreshold = i_Pixels; }

  // The topmost raycast-target graphic under a screen point (pixels), or null.
  Graphic* Raycast(glm::vec2 i_ScreenPoint) const;
  // Every hit, topmost first.
  void RaycastAll(glm::vec2 i_ScreenPoint, std::vector<Graphic*>& o_Hits) const;
  // Whether a pointer (finger id) is over an element that stops it; -1 asks for any pointer.
  bool IsPointerOverUi(int i_PointerId = -1) const;

  // Pointer input in screen pixels. PollEvents feeds these from Input every frame; tests and
  // tools may call them directly.
  void PointerPress(int i_Id, glm::vec2 i_Position);
  void PointerMove(int i_Id, glm::vec2 i_Position);
  void PointerRelease(int i_Id, glm::vec2 i_Position, bool i_Canceled = false);
  void PointerHover(int i_Id, glm::vec2 i_Position);

  // Canvases register themselves while enabled.
  void RegisterCanvas(Canvas& i_Canvas);
  void UnregisterCanvas(Canvas& i_Canvas);
  // Enabled root canvases in drawing order.
  std::vector<Canvas*> SortedCanvases() const;

  // Builds a canvas's quads (the renderer path calls this when the canvas is dirty).
  void BuildCanvas(Canvas& i_Canvas, UiMeshBuilder& o_Mesh) const;

  struct Stats {
    int Canvases = 0;
    int Quads = 0;
    int DrawCalls = 0;
    int Rebuilt = 0;  // canvases whose quads were rebuilt this frame
  };
  const Stats& LastFrameStats() const { return m_Stats; }

 private:
  struct DrawItem {
    Graphic* Element;
    float Alpha;
    UiRect Clip;
    bool Blocks;
  };
  struct PointerState {
    int Id = 0;
    bool Pressed = false;
    bool Dragging = false;
    bool EligibleForClick = false;
    glm::vec2 Position{0.0f};
    glm::vec2 PressPosition{0.0f};
    Ref<GameObject> Hovered;      // the raycast hit
    Ref<GameObject> EnterTarget;  // nearest enter/exit handler object
    Ref<GameObject> PressTarget;
    Ref<GameObject> DragTarget;
  };
  struct CanvasMesh {
    UiMeshBuilder Mesh;
    bool Built = false;
  };

  void CollectItems(const Canvas& i_Canvas, std::vector<DrawItem>& o_Items) const;
  PointerState& StateFor(int i_Id);
  PointerEventData MakeEvent(const PointerState& i_State, glm::vec2 i_Delta) const;
  void UpdateHover(PointerState& io_State, GameObject* i_Hit);

  std::vector<Ref<Canvas>> m_Canvases;
  std::unordered_map<uint64_t, CanvasMesh> m_Meshes;  // by canvas creation sequence
  std::unique_ptr<UiRenderer> m_Renderer;
  bool m_RendererChosen = false;
  std::deque<PointerState> m_Pointers;  // deque: handlers may add pointers while one is held
  float m_DragThreshold = 10.0f;
  glm::ivec2 m_LastScreen{0};
  Stats m_Stats;
};

}  // namespace engine
