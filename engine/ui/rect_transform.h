#pragma once
// The rectangle of an interface element: a Transform whose local position is laid out from
// anchors and a pivot inside the parent's rectangle.
//
// Units: canvas units inside a canvas (reference pixels of the canvas scaler); world space is
// screen pixels with the origin at the bottom left, because the canvas root sits at the screen
// centre scaled by the canvas scale factor. Make one with GameObject::CreateWith<RectTransform>.
//
// The anchored position, size delta, anchors and pivot are the truth; the Transform's local x/y
// follow from them and from the parent's rectangle. Writing the local or world position directly
// (tweens, SetParent keeping the world pose) is read back into the anchored position. A change of
// size re-lays the children at once, so Transform::Position() is never stale.
#include "engine/core/object.h"
#include "engine/core/transform.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>

namespace engine {

class Canvas;

// An axis-aligned rectangle. Unit: whatever space it was taken in.
struct UiRect {
  glm::vec2 Min{0.0f};
  glm::vec2 Max{0.0f};
  glm::vec2 Size() const { return Max - Min; }
  float Width() const { return Max.x - Min.x; }
  float Height() const { return Max.y - Min.y; }
  glm::vec2 Center() const { return (Min + Max) * 0.5f; }
  bool Contains(glm::vec2 i_Point) const {
    return i_Point.x >= Min.x && i_Point.x <= Max.x && i_Point.y >= Min.y && i_Point.y <= Max.y;
  }
  UiRect Intersect(const UiRect& o) const { return {glm::max(Min, o.Min), glm::min(Max, o.Max)}; }
  bool operator==(const UiRect&) const = default;
};

enum class eRectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Transform {
 public:
  RectTransform();

  const glm::vec2& AnchorMin() const { return m_AnchorMin; }
  void SetAnchorMin(glm::vec2 i_Anchor);
  const glm::vec2& AnchorMax() const { return m_AnchorMax; }
  void SetAnchorMax(glm::vec2 i_Anchor);
  void SetAnchors(glm::vec2 i_Min, glm::vec2 i_Max);
  // Pivot: 0..1 inside the own rectangle; the point that the anchored position places and that
  // rotation and scale turn about.
  const glm::vec2& Pivot() const { return m_Pivot; }
  void SetPivot(glm::vec2 i_Pivot);
  // Pivot offset from the anchor reference point. Unit: canvas units.
  const glm::vec2& AnchoredPosition() const { return m_AnchoredPosition; }
  void SetAnchoredPosition(glm::vec2 i_Position);
  // Anchored position with the local z.
  glm::vec3 AnchoredPosition3D() const;
  void SetAnchoredPosition3D(const glm::vec3& i_Position);
  // Size minus the part the anchors give (equals the size when both anchors coincide).
  const glm::vec2& SizeDelta() const { return m_SizeDelta; }
  void SetSizeDelta(glm::vec2 i_SizeDelta);
  // Edge offsets from the anchors (lower-left corner, upper-right corner).
  glm::vec2 OffsetMin() const;
  void SetOffsetMin(glm::vec2 i_Offset);
  glm::vec2 OffsetMax() const;
  void SetOffsetMax(glm::vec2 i_Offset);
  // Anchors 0..1 and zero offsets: fills the parent.
  void Stretch();
  // Makes the size along one axis i_Size, keeping the anchors (sizeDelta adjusts).
  void SetSizeWithCurrentAnchors(eRectAxis i_Axis, float i_Size);

  // The rectangle in own local space (relative to the pivot). Unit: canvas units.
  UiRect Rect() const { return {-m_Pivot * m_Size, (glm::vec2(1.0f) - m_Pivot) * m_Size}; }
  glm::vec2 Size() const { return m_Size; }
  // Corners in world space (screen pixels inside a canvas): bottom-left, top-left, top-right,
  // bottom-right.
  std::array<glm::vec3, 4> WorldCorners() const;
  // Axis-aligned bounds of the world corners. Unit: screen pixels.
  UiRect WorldRect() const;
  // Whether a screen point (pixels) lies inside the rectangle, rotation and scale included.
  bool ContainsScreenPoint(glm::vec2 i_Point) const;
  // Screen point (pixels) to own local space (canvas units relative to the pivot).
  glm::vec2 ScreenToLocal(glm::vec2 i_Point) const;

  // The root canvas this rectangle is drawn by, or null. Cached; transient, do not store.
  Canvas* RootCanvas() const;

  // Bumped on any change of the interface hierarchy that moves elements between canvases,
  // groups or masks (reparenting, canvases and groups coming and going). Caches compare it.
  static uint64_t HierarchyVersion();
  static void BumpHierarchyVersion();

 protected:
  void OnTransformChanged() override;

 private:
  friend class Canvas;
  // Re-derives size and local position from the truth; re-lays children when the size changed.
  void ApplyLayout();
  glm::vec2 AnchorReference() const;  // in parent local space
  void MarkCanvasDirty() const;

  glm::vec2 m_AnchorMin{0.5f};
  glm::vec2 m_AnchorMax{0.5f};
  glm::vec2 m_Pivot{0.5f};
  glm::vec2 m_AnchoredPosition{0.0f};
  glm::vec2 m_SizeDelta{100.0f, 100.0f};
  glm::vec2 m_Size{100.0f, 100.0f};
  glm::vec2 m_AppliedLocal{0.0f};      // the local x/y this rectangle last wrote
  const Transform* m_LayoutParent = nullptr;
  bool m_Applying = false;
  bool m_Initialised = false;
  mutable Ref<Canvas> m_CanvasCache;
  mutable uint64_t m_CanvasCacheVersion = 0;
};

}  // namespace engine
