#pragma once
// A picture of the interface: a plain or rounded rectangle, a circle, ring, star, arrow or
// chevron drawn by the shader, or a texture; optionally filled part-way (bars, radial timers).
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class eType { Simple, Sliced, Filled };
  enum class eFillMethod { Horizontal, Vertical, Radial360 };
  // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  static constexpr int k_OriginLeft = 0, k_OriginRight = 1;
  static constexpr int k_OriginBottom = 0, k_OriginTop = 1;
  static constexpr int k_Origin360Bottom = 0, k_Origin360Right = 1, k_Origin360Top = 2, k_Origin360Left = 3;

  // Null: a plain rectangle in the image colour.
  const SpritePtr& GetSprite() const { return m_Sprite; }
  void SetSprite(SpritePtr i_Sprite);
  eType Type() const { return m_Type; }
  void SetType(eType i_Type);
  eFillMethod FillMethod() const { return m_FillMethod; }
  void SetFillMethod(eFillMethod i_Method);
  int FillOrigin() const { return m_FillOrigin; }
  void SetFillOrigin(int i_Origin);
  bool FillClockwise() const { return m_FillClockwise; }
  void SetFillClockwise(bool i_Clockwise);
  // 0..1; only Filled images use it.
  float FillAmount() const { return m_FillAmount; }
  void SetFillAmount(float i_Amount);
  // Textures keep their native aspect inside the rectangle.
  bool PreserveAspect() const { return m_PreserveAspect; }
  void SetPreserveAspect(bool i_Preserve);
  // Sizes the rectangle to the sprite's native size.
  void SetNativeSize();

  void PopulateMesh(UiMeshBuilder& io_Builder) const override;

 private:
  SpritePtr m_Sprite;
  eType m_Type = eType::Simple;
  eFillMethod m_FillMethod = eFillMethod::Radial360;
  int m_FillOrigin = 0;
  bool m_FillClockwise = true;
  float m_FillAmount = 1.0f;
  bool m_PreserveAspect = false;
};

}  // namespace engine
