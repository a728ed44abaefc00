/*
 * Derives each rectangle's size and local position from its parent's size and pivot and its own
 * anchors, pivot, size delta and anchored position. Setters store their input and call
 * ApplyLayout, which moves the transform and descends into child rectangles after a resize.
 * OnTransformChanged works the other way, turning a position written from outside into an anchored
 * position; m_Applying and m_AppliedLocal keep the two directions apart. A global version number
 * tells when a cached root canvas is stale.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

#include <algorithm>

namespace engine {

namespace {
// Shared by all rectangles: one bump makes every cached root canvas stale, including those of a
// moved object's descendants.
uint64_t g_HierarchyVersion = 1;

const RectTransform* AsRect(const Transform* i_Transform) { return dynamic_cast<const RectTransform*>(i_Transform); }
}  // namespace

uint64_t RectTransform::HierarchyVersion() { return g_HierarchyVersion; }
void RectTransform::BumpHierarchyVersion() { ++g_HierarchyVersion; }

RectTransform::RectTransform() { SetName("RectTransform"); }

// The point the anchored position counts from, relative to the parent's pivot. Anchors 0 to 1 with
// own pivot 0.5 give 0.5, so a parent 400 wide with pivot 0 yields 200. Without a rectangle as
// parent it is the origin.
glm::vec2 RectTransform::AnchorReference() const {
  const RectTransform* parent = AsRect(Parent());
  if (!parent) return glm::vec2(0.0f);
  const glm::vec2 anchor = m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot;
  return parent->m_Size * (anchor - parent->m_Pivot);
}

void RectTransform::ApplyLayout() {
  const RectTransform* parent = AsRect(Parent());
  const glm::vec2 parentSize = parent ? parent->m_Size : glm::vec2(0.0f);
  // A parent 400 wide, anchors 0 to 1 and delta -20 give 380. Without a parent rectangle the delta
  // is the size.
  const glm::vec2 size = parentSize * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
  // An uninitialised rectangle counts as resized, which lets SetPivot force a pass over the
  // children at unchanged size.
  const bool sizeChanged = size != m_Size || !m_Initialised;
  m_Size = size;
  m_Initialised = true;
  m_LayoutParent = Parent();

  const glm::vec2 local = AnchorReference() + m_AnchoredPosition;
  // Remembered so that OnTransformChanged can recognise a later write from outside.
  m_AppliedLocal = local;
  if (glm::vec2(LocalPosition()) != local) {
    // While the flag is set, OnTransformChanged only marks the canvas and does not read this write
    // back as a new anchored position.
    m_Applying = true;
    SetLocalPosition({local, LocalPosition().z});
    m_Applying = false;
  } else {
    MarkCanvasDirty();
  }
  // Children depend on this size and pivot, not on the position, so a mere move stops here.
  if (sizeChanged) {
    for (Transform* child : Children())
      if (auto* rect = dynamic_cast<RectTransform*>(child)) rect->ApplyLayout();
  }
}

void RectTransform::OnTransformChanged() {
  if (m_Applying) {
    MarkCanvasDirty();
    return;
  }
  if (!m_Initialised || Parent() != m_LayoutParent) {
    const bool reparented = m_Initialised;
    if (reparented) {
      // The canvas it leaves must drop it too.
      if (Canvas* previous = m_CanvasCache.Get()) previous->SetDirty();
      // Must follow the lookup of the old canvas, which reads the cache; from here on RootCanvas
      // searches again under the new parent.
      BumpHierarchyVersion();
      // A move that kept the world pose wrote a new local position: take it as the new
      // anchored position under the new parent. Otherwise the anchored position stays.
      if (glm::vec2(LocalPosition()) != m_AppliedLocal) {
        m_LayoutParent = Parent();
        const RectTransform* parent = AsRect(Parent());
        const glm::vec2 parentSize = parent ? parent->m_Size : glm::vec2(0.0f);
        m_Size = parentSize * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
        // Reverses the sum in ApplyLayout, so the call below arrives at the same place: local 250
        // with reference 200 gives 50.
        m_AnchoredPosition = glm::vec2(LocalPosition()) - AnchorReference();
      }
    }
    ApplyLayout();
    return;
  }
  if (glm::vec2(LocalPosition()) != m_AppliedLocal) {
    // The local or world position was written directly.
    m_AnchoredPosition = glm::vec2(LocalPosition()) - AnchorReference();
    m_AppliedLocal = LocalPosition();
  }
  MarkCanvasDirty();
}

void RectTransform::MarkCanvasDirty() const {
  if (Canvas* canvas = RootCanvas()) canvas->SetDirty();
}

Canvas* RectTransform::RootCanvas() const {
  // A null result is cached too and stands until the next bump.
  if (m_CanvasCacheVersion == g_HierarchyVersion) return m_CanvasCache.Get();
  Canvas* found = nullptr;
  // The outermost canvas above (or on) this object draws it.
  for (const Transform* t = this; t; t = t->Parent())
    if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) found = c;
  m_CanvasCache = found;
  m_CanvasCacheVersion = g_HierarchyVersion;
  return found;
}

void RectTransform::SetAnchorMin(glm::vec2 i_Anchor) {
  m_AnchorMin = i_Anchor;
  ApplyLayout();
}
void RectTransform::SetAnchorMax(glm::vec2 i_Anchor) {
  m_AnchorMax = i_Anchor;
  ApplyLayout();
}
void RectTransform::SetAnchors(glm::vec2 i_Min, glm::vec2 i_Max) {
  m_AnchorMin = i_Min;
  m_AnchorMax = i_Max;
  ApplyLayout();
}
void RectTransform::SetPivot(glm::vec2 i_Pivot) {
  m_Pivot = i_Pivot;
  // Children are placed relative to this pivot, so they move too.
  m_Initialised = false;
  ApplyLayout();
}
void RectTransform::SetAnchoredPosition(glm::vec2 i_Position) {
  m_AnchoredPosition = i_Position;
  ApplyLayout();
}
glm::vec3 RectTransform::AnchoredPosition3D() const { return {m_AnchoredPosition, LocalPosition().z}; }
void RectTransform::SetAnchoredPosition3D(const glm::vec3& i_Position) {
  m_AnchoredPosition = glm::vec2(i_Position);
  // ApplyLayout keeps the current z, so depth is written separately, under the flag that stops it
  // being read back.
  if (LocalPosition().z != i_Position.z) {
    m_Applying = true;
    SetLocalPosition({glm::vec2(LocalPosition()), i_Position.z});
    m_Applying = false;
  }
  ApplyLayout();
}
void RectTransform::SetSizeDelta(glm::vec2 i_SizeDelta) {
  m_SizeDelta = i_SizeDelta;
  ApplyLayout();
}

// The offsets are the distances of the lower left and upper right corners from their anchors.
// Position 10, delta -20 and pivot 0.5 give 20 and 0.
glm::vec2 RectTransform::OffsetMin() const { return m_AnchoredPosition - m_SizeDelta * m_Pivot; }
glm::vec2 RectTransform::OffsetMax() const {
  return m_AnchoredPosition + m_SizeDelta * (glm::vec2(1.0f) - m_Pivot);
}
void RectTransform::SetOffsetMin(glm::vec2 i_Offset) {
  // The opposite offset is read before the delta changes, so that edge stays put: moving the
  // minimum from 20 to 30 with maximum 0 gives delta -30 and, at pivot 0.5, position 15.
  const glm::vec2 offsetMax = OffsetMax();
  m_SizeDelta = offsetMax - i_Offset;
  m_AnchoredPosition = i_Offset + m_SizeDelta * m_Pivot;
  ApplyLayout();
}
void RectTransform::SetOffsetMax(glm::vec2 i_Offset) {
  const glm::vec2 offsetMin = OffsetMin();
  m_SizeDelta = i_Offset - offsetMin;
  m_AnchoredPosition = offsetMin + m_SizeDelta * m_Pivot;
  ApplyLayout();
}
void RectTransform::Stretch() {
  m_AnchorMin = glm::vec2(0.0f);
  m_AnchorMax = glm::vec2(1.0f);
  m_SizeDelta = glm::vec2(0.0f);
  m_AnchoredPosition = glm::vec2(0.0f);
  ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(eRectAxis i_Axis, float i_Size) {
  const int axis = static_cast<int>(i_Axis);
  const RectTransform* parent = AsRect(Parent());
  const float parentSize = parent ? parent->m_Size[axis] : 0.0f;
  // Solves the size formula for the delta: 300 wanted in a parent of 400 with anchors 0 to 1 gives
  // -100.
  m_SizeDelta[axis] = i_Size - parentSize * (m_AnchorMax[axis] - m_AnchorMin[axis]);
  ApplyLayout();
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
  const UiRect r = Rect();
  // Order is bottom left, top left, top right, bottom right in local space.
  return {TransformPoint({r.Min.x, r.Min.y, 0.0f}), TransformPoint({r.Min.x, r.Max.y, 0.0f}),
          TransformPoint({r.Max.x, r.Max.y, 0.0f}), TransformPoint({r.Max.x, r.Min.y, 0.0f})};
}

UiRect RectTransform::WorldRect() const {
  const auto corners = WorldCorners();
  UiRect bounds{glm::vec2(corners[0]), glm::vec2(corners[0])};
  for (const glm::vec3& c : corners) {
    bounds.Min = glm::min(bounds.Min, glm::vec2(c));
    bounds.Max = glm::max(bounds.Max, glm::vec2(c));
  }
  return bounds;
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 i_Point) const {
  // The interface is flat: intersect the screen ray (along z) with the rectangle's plane.
  const glm::mat4 inverse = WorldToLocalMatrix();
  const glm::vec3 origin = glm::vec3(inverse * glm::vec4(i_Point, 0.0f, 1.0f));
  const glm::vec3 dir = glm::vec3(inverse * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
  // Seen edge-on, the plane is parallel to the ray and the division would blow up, so the
  // untravelled origin is returned.
  if (std::abs(dir.z) < 1e-8f) return glm::vec2(origin);
  const float t = -origin.z / dir.z;
  return glm::vec2(origin + dir * t);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 i_Point) const { return Rect().Contains(ScreenToLocal(i_Point)); }

}  // namespace engine
