#pragma once
// Base of everything the interface draws (images, texts): a colour, a raycast-target flag and
// the quads it adds to its canvas. Any change marks the canvas for a rebuild.
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

#include <glm/glm.hpp>

namespace engine {

class Graphic : public Component {
 public:
  // Straight (not premultiplied) RGBA, 0..1.
  const glm::vec4& Color() const { return m_Color; }
  void SetColor(const glm::vec4& i_Color);
  // Whether the pointer can hit this element (and so stop at it).
  bool RaycastTarget() const { return m_RaycastTarget; }
  void SetRaycastTarget(bool i_Target);
  // A colour multiplied over Color() when drawing, owned by a selectable's transition (button
  // tints). Color() itself stays the element's own colour.
  const glm::vec4& TintColor() const { return m_Tint; }
  void SetTintColor(const glm::vec4& i_Tint);
  // Color() × TintColor(): what is drawn before group alpha.
  glm::vec4 DrawColor() const { return m_Color * m_Tint; }

  // Null when the object was made with a plain Transform (then nothing is drawn).
  RectTransform* GetRectTransform() const;
  // Marks the canvas that draws this element for a rebuild.
  void SetDirty() const;

  // Adds this element's quads in its local space (canvas units relative to the pivot).
  virtual void PopulateMesh(UiMeshBuilder& io_Builder) const = 0;
  // Whether a screen point (pixels) hits this element; the rectangle by default.
  virtual bool Raycast(glm::vec2 i_ScreenPoint) const;

  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnDestroy() override { SetDirty(); }

 private:
  glm::vec4 m_Color{1.0f};
  glm::vec4 m_Tint{1.0f};
  bool m_RaycastTarget = true;
};

}  // namespace engine
