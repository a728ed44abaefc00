/*
 * Keeps a world's canvases, turns pointer input into handler calls and hands canvas quads to the
 * renderer. Drawing and hit testing share CollectItems, which flattens a canvas into a
 * back-to-front list with inherited alpha, clip and blocking; drawing reads it forwards and
 * raycasts read it backwards. Each pointer id has a lasting PointerState that links press, move
 * and release, so the calls for one id must arrive in that order. Meshes are cached by canvas and
 * rebuilt only when the canvas is dirty or has no built mesh yet.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/gl/gl_context.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/gl_ui_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {

constexpr UiRect k_NoClip{{-1e9f, -1e9f}, {1e9f, 1e9f}};

// The nearest object, from i_From up through its parents, with an enabled component that
// handles the event type I.
template <class I>
GameObject* FindHandler(GameObject* i_From) {
  for (GameObject* go = i_From; go; go = go->ParentObject()) {
    if (go->IsDestroying()) continue;
    // The whole object is tested before its parent, and a disabled handler does not stop the
    // search from going further up.
    for (const auto& c : go->Components())
      if (!c->IsDestroying() && dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled()) return go;
  }
  return nullptr;
}

// Sends an event to every enabled handler of type I on one object. A handler's error is logged
// and the others still run.
template <class I, class F>
void Execute(GameObject* i_Target, const char* i_Hook, F&& i_Call) {
  if (!i_Target || i_Target->IsDestroying() || !i_Target->ActiveInHierarchy()) return;
  // Handlers are gathered as references first, since a call may add, remove or destroy components
  // while the list is being walked. Each one is checked again just before its turn.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : i_Target->Components())
    if (dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.Get();
    if (!c || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
    try {
      i_Call(*dynamic_cast<I*>(c));
    } catch (const std::exception& e) {
      Log::Error("{}.{} Error: {}", c->Name(), i_Hook, e.what());
    } catch (...) {
      Log::Error("{}.{} Error: unknown exception", c->Name(), i_Hook);
    }
  }
}

}  // namespace

UiSystem& UiSystem::Of(World& i_World) {
  if (UiSystem* system = i_World.GetSystem<UiSystem>()) return *system;
  return i_World.AddSystem<UiSystem>();
}

void UiSystem::SetRenderer(std::unique_ptr<UiRenderer> i_Renderer) {
  m_Renderer = std::move(i_Renderer);
  // Set even for a null renderer, so Render does not replace a deliberate choice of no drawing
  // with the GL renderer.
  m_RendererChosen = true;
  // Dropping the cached meshes makes the next Render build every canvas and report it as changed,
  // which a new renderer needs because it has received nothing yet.
  m_Meshes.clear();
}

void UiSystem::RegisterCanvas(Canvas& i_Canvas) {
  for (const Ref<Canvas>& c : m_Canvases)
    if (c.Get() == &i_Canvas) return;
  m_Canvases.emplace_back(&i_Canvas);
}

void UiSystem::UnregisterCanvas(Canvas& i_Canvas) {
  // References whose canvas is already gone are swept out in the same pass.
  std::erase_if(m_Canvases, [&](const Ref<Canvas>& c) { return !c || c.Get() == &i_Canvas; });
  const uint64_t key = i_Canvas.CreationSequence();
  // erase returns 0 for a canvas that was never rendered, so the renderer is told to forget only
  // keys that have a cached mesh.
  if (m_Meshes.erase(key) && m_Renderer) m_Renderer->ForgetCanvas(key);
}

std::vector<Canvas*> UiSystem::SortedCanvases() const {
  std::vector<Canvas*> result;
  for (const Ref<Canvas>& ref : m_Canvases) {
    Canvas* c = ref.Get();
    if (!c || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
    // A canvas inside another is drawn as part of it.
    if (c->GetRectTransform().RootCanvas() != c) continue;
    result.push_back(c);
  }
  // Lower sorting orders come first and are drawn underneath. Equal orders fall back to creation
  // order, so the later canvas lies on top whatever the order of registration.
  std::stable_sort(result.begin(), result.end(), [](const Canvas* a, const Canvas* b) {
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
    return a->CreationSequence() < b->CreationSequence();
  });
  return result;
}

// Walks the hierarchy depth first, adding a parent's graphics before its children's, so later
// items lie on top. Alpha, clip and blocking are passed by value: a change made on one node
// reaches its subtree but not its siblings.
void UiSystem::CollectItems(const Canvas& i_Canvas, std::vector<DrawItem>& o_Items) const {
  struct Walker {
    std::vector<DrawItem>& Items;
    void Visit(const Transform& i_Node, float i_Alpha, UiRect i_Clip, bool i_Blocks) {
      const GameObject& go = i_Node.GetGameObject();
      if (!go.ActiveInHierarchy() || go.IsDestroying()) return;
      const auto& components = go.Components();
      // Groups and masks are applied in a pass of their own, so they also affect graphics on the
      // same object, whatever the component order.
      for (const auto& c : components) {
        if (c->IsDestroying() || !c->Enabled()) continue;
        if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
          if (group->IgnoreParentGroups()) {
            // A group that ignores its parents replaces the inherited values instead of combining
            // with them. Two nested groups at 0.5 give 0.25, but 0.5 if the inner one ignores its
            // parents.
            i_Alpha = group->Alpha();
            i_Blocks = group->BlocksRaycasts();
          } else {
            i_Alpha *= group->Alpha();
            i_Blocks = i_Blocks && group->BlocksRaycasts();
          }
        } else if (dynamic_cast<const RectMask*>(c.get())) {
          // Nested masks can only shrink the clip, because each one intersects with what it
          // inherited.
          if (const auto* rect = dynamic_cast<const RectTransform*>(&i_Node)) i_Clip = i_Clip.Intersect(rect->WorldRect());
        }
      }
      for (const auto& c : components)
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && !c->IsDestroying() && c->IsActiveAndEnabled())
          Items.push_back({graphic, i_Alpha, i_Clip, i_Blocks});
      for (const Transform* child : i_Node.Children()) Visit(*child, i_Alpha, i_Clip, i_Blocks);
    }
  };
  Walker{o_Items}.Visit(i_Canvas.GetTransform(), 1.0f, k_NoClip, true);
}

void UiSystem::BuildCanvas(Canvas& i_Canvas, UiMeshBuilder& o_Mesh) const {
  std::vector<DrawItem> items;
  CollectItems(i_Canvas, items);
  o_Mesh.Clear();
  for (const DrawItem& item : items) {
    // Only the mesh skips invisible items. Raycasts do not test alpha, so a fully transparent
    // element is still offered the hit test.
    if (item.Alpha <= 0.0f || item.Clip.Width() <= 0.0f || item.Clip.Height() <= 0.0f) continue;
    const RectTransform* rect = item.Element->GetRectTransform();
    if (!rect) continue;
    o_Mesh.Matrix = rect->LocalToWorldMatrix();
    o_Mesh.Alpha = item.Alpha;
    o_Mesh.Clip = item.Clip;
    item.Element->PopulateMesh(o_Mesh);
  }
}

void UiSystem::RaycastAll(glm::vec2 i_ScreenPoint, std::vector<Graphic*>& o_Hits) const {
  o_Hits.clear();
  std::vector<Canvas*> canvases = SortedCanvases();
  std::vector<DrawItem> items;
  // Both loops run backwards, as the last canvas and the last item drawn are the topmost.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    items.clear();
    CollectItems(**it, items);
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
      if (!item->Blocks || !item->Element->RaycastTarget() || !item->Clip.Contains(i_ScreenPoint)) continue;
      if (item->Element->Raycast(i_ScreenPoint)) o_Hits.push_back(item->Element);
    }
  }
}

// Applies the same tests in the same order as RaycastAll but stops at the first hit; a change to
// the hit rules belongs in both.
Graphic* UiSystem::Raycast(glm::vec2 i_ScreenPoint) const {
  std::vector<Canvas*> canvases = SortedCanvases();
  std::vector<DrawItem> items;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    items.clear();
    CollectItems(**it, items);
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
      if (!item->Blocks || !item->Element->RaycastTarget() || !item->Clip.Contains(i_ScreenPoint)) continue;
      if (item->Element->Raycast(i_ScreenPoint)) return item->Element;
    }
  }
  return nullptr;
}

bool UiSystem::IsPointerOverUi(int i_PointerId) const {
  for (const PointerState& p : m_Pointers)
    if ((i_PointerId < 0 || p.Id == i_PointerId) && p.Hovered) return true;
  return false;
}

// Finds the pointer's state or appends a fresh one. States are not removed on release, so a
// reference held by a caller stays valid while handlers run.
UiSystem::PointerState& UiSystem::StateFor(int i_Id) {
  for (PointerState& p : m_Pointers)
    if (p.Id == i_Id) return p;
  PointerState& p = m_Pointers.emplace_back();
  p.Id = i_Id;
  return p;
}

// Copies the state as it is now, so callers update Position, Hovered and Dragging before asking
// for an event.
PointerEventData UiSystem::MakeEvent(const PointerState& i_State, glm::vec2 i_Delta) const {
  PointerEventData e;
  e.PointerId = i_State.Id;
  e.Position = i_State.Position;
  e.Delta = i_Delta;
  e.PressPosition = i_State.PressPosition;
  e.Dragging = i_State.Dragging;
  e.CurrentRaycast = i_State.Hovered.Get();
  return e;
}

void UiSystem::UpdateHover(PointerState& io_State, GameObject* i_Hit) {
  io_State.Hovered = i_Hit;
  GameObject* enter = FindHandler<IPointerEnterHandler>(i_Hit);
  GameObject* previous = io_State.EnterTarget.Get();
  // Hovered has changed by now, but moving between two children of the same enter handler sends
  // neither exit nor enter.
  if (enter == previous) return;
  const PointerEventData e = MakeEvent(io_State, glm::vec2(0.0f));
  // Stored before the handlers run, so a handler that feeds pointer input back in sees the new
  // target and does not repeat this change.
  io_State.EnterTarget = enter;
  Execute<IPointerExitHandler>(previous, "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
  Execute<IPointerEnterHandler>(enter, "OnPointerEnter", [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

static GameObject* HitObject(const Graphic* i_Graphic) { return i_Graphic ? &i_Graphic->GetGameObject() : nullptr; }

void UiSystem::PointerHover(int i_Id, glm::vec2 i_Position) {
  PointerState& s = StateFor(i_Id);
  // While pressed, hovering is tracked by PointerMove, which also handles drags.
  if (s.Pressed) return;
  s.Position = i_Position;
  UpdateHover(s, HitObject(Raycast(i_Position)));
}

void UiSystem::PointerPress(int i_Id, glm::vec2 i_Position) {
  PointerState& s = StateFor(i_Id);
  // A second press without a release first cancels the old one at its last position, so its target
  // gets the up event and no click.
  if (s.Pressed) PointerRelease(i_Id, s.Position, true);
  s.Pressed = true;
  s.Dragging = false;
  s.EligibleForClick = true;
  s.Position = s.PressPosition = i_Position;
  GameObject* hit = HitObject(Raycast(i_Position));
  UpdateHover(s, hit);
  // Up and click go to the object that took the down, or that handles clicks if none did.
  GameObject* press = FindHandler<IPointerDownHandler>(hit);
  if (!press) press = FindHandler<IPointerClickHandler>(hit);
  s.PressTarget = press;
  // The drag target is looked up separately from the press target, so a button inside a draggable
  // list can take the press while the list takes the drag.
  s.DragTarget = FindHandler<IDragHandler>(hit);
  const PointerEventData e = MakeEvent(s, glm::vec2(0.0f));
  Execute<IPointerDownHandler>(press, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void UiSystem::PointerMove(int i_Id, glm::vec2 i_Position) {
  PointerState& s = StateFor(i_Id);
  if (!s.Pressed) {
    PointerHover(i_Id, i_Position);
    return;
  }
  // The delta is measured from the last position, the drag threshold from the press position. With
  // a threshold of 10, two moves of 6 pixels to the right start the drag on the second (12 in
  // total), and both begin drag and drag then report a delta of 6.
  const glm::vec2 delta = i_Position - s.Position;
  if (delta == glm::vec2(0.0f) && s.Dragging) return;
  s.Position = i_Position;
  UpdateHover(s, HitObject(Raycast(i_Position)));
  // Read after UpdateHover, whose enter and exit handlers may have destroyed the target.
  GameObject* drag = s.DragTarget.Get();
  if (!s.Dragging && drag && glm::length(i_Position - s.PressPosition) >= m_DragThreshold) {
    s.Dragging = true;
    const PointerEventData begin = MakeEvent(s, delta);
    Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
    // A drag taken by another handler (a list around a button) ends the press without a click.
    if (GameObject* press = s.PressTarget.Get(); press && press != drag) {
      const PointerEventData up = MakeEvent(s, delta);
      Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
      s.PressTarget.Reset();
      s.EligibleForClick = false;
    }
  }
  if (s.Dragging && delta != glm::vec2(0.0f)) {
    const PointerEventData e = MakeEvent(s, delta);
    // The target is fetched again because the begin drag handler may have removed it.
    Execute<IDragHandler>(s.DragTarget.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
  }
}

void UiSystem::PointerRelease(int i_Id, glm::vec2 i_Position, bool i_Canceled) {
  PointerState& s = StateFor(i_Id);
  if (!s.Pressed) return;
  // If the release comes at a new position, the missing movement is played as a move first, so a
  // drag can start or receive its last delta before it ends. A canceled release skips this.
  if (i_Position != s.Position && !i_Canceled) PointerMove(i_Id, i_Position);
  s.Position = i_Position;
  GameObject* hit = i_Canceled ? nullptr : HitObject(Raycast(i_Position));
  // Set directly rather than through UpdateHover, so the events below carry the object under the
  // release without sending enter or exit yet.
  s.Hovered = hit;
  // Built before the flags are cleared, so the end drag, up and click handlers can still see from
  // Dragging whether the pointer was dragging.
  const PointerEventData e = MakeEvent(s, glm::vec2(0.0f));
  if (s.Dragging)
    Execute<IEndDragHandler>(s.DragTarget.Get(), "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  GameObject* press = s.PressTarget.Get();
  Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  // A click needs the click handler found from the release point to be the very object that took
  // the press. Releasing on another child of the same button still counts; releasing outside it
  // does not.
  if (press && s.EligibleForClick && !i_Canceled && FindHandler<IPointerClickHandler>(hit) == press)
    Execute<IPointerClickHandler>(press, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  s.Pressed = false;
  s.Dragging = false;
  s.EligibleForClick = false;
  s.PressTarget.Reset();
  s.DragTarget.Reset();
  // A lifted finger hovers nothing; the mouse keeps hovering where it is.
  UpdateHover(s, nullptr);
}

void UiSystem::PollEvents(World&) {
  const glm::ivec2 screen{Screen::Width(), Screen::Height()};
  // Canvases receive the screen size before any pointer is handled, so this frame's hit tests
  // follow the current screen.
  for (const Ref<Canvas>& ref : m_Canvases)
    if (Canvas* c = ref.Get(); c && c->IsActiveAndEnabled()) c->ApplyScreenSize(glm::vec2(screen));
  m_LastScreen = screen;

  const InputState& input = Input::State();
  for (const Touch& t : input.Touches()) {
    switch (t.Phase) {
      case eTouchPhase::Began: PointerPress(t.FingerId, t.Position); break;
      case eTouchPhase::Moved: PointerMove(t.FingerId, t.Position); break;
      case eTouchPhase::Stationary: break;
      case eTouchPhase::Ended: PointerRelease(t.FingerId, t.Position, false); break;
      case eTouchPhase::Canceled: PointerRelease(t.FingerId, t.Position, true); break;
    }
  }
  if (input.Touches().empty()) {
    // The mouse hovers as finger 0 when no button is down; only a move re-tests.
    static constexpr int k_MousePointer = 0;
    const glm::vec2 mouse = input.MousePosition();
    PointerState& s = StateFor(k_MousePointer);
    if (!s.Pressed && mouse != s.Position) PointerHover(k_MousePointer, mouse);
  }
}

void UiSystem::Render(World& i_World) {
  m_Stats = {};
  if (!m_RendererChosen && !i_World.Options().Headless && gl::HasContext()) {
    // Set before the attempt, so a renderer that fails to start is logged once and not retried
    // every frame. Without a GL context the flag stays clear and a later frame tries again.
    m_RendererChosen = true;
    try {
      m_Renderer = std::make_unique<GlUiRenderer>();
    } catch (const std::exception& e) {
      Log::Error("UiSystem: the interface renderer did not start, nothing is drawn: {}", e.what());
    }
  }
  if (!m_Renderer) return;
  const std::vector<Canvas*> canvases = SortedCanvases();
  m_Renderer->BeginFrame(glm::ivec2(Screen::Width(), Screen::Height()));
  for (Canvas* canvas : canvases) {
    CanvasMesh& entry = m_Meshes[canvas->CreationSequence()];
    // A canvas seen for the first time has an entry with Built false, so it is built even if it is
    // not marked dirty.
    const bool changed = canvas->IsDirty() || !entry.Built;
    if (changed) {
      BuildCanvas(*canvas, entry.Mesh);
      canvas->ClearDirty();
      entry.Built = true;
      ++m_Stats.Rebuilt;
    }
    // Called for unchanged canvases too, since each frame is drawn anew; the flag tells the
    // renderer whether the quads it was last given still hold.
    m_Renderer->DrawCanvas(canvas->CreationSequence(), entry.Mesh, changed);
    m_Stats.Quads += static_cast<int>(entry.Mesh.QuadCount());
  }
  m_Renderer->EndFrame();
  m_Stats.Canvases = static_cast<int>(canvases.size());
  m_Stats.DrawCalls = m_Renderer->DrawCalls();
}

}  // namespace engine
