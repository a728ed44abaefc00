/*
 * Turns an image's settings into quads for the shader. The setters store a value and mark the
 * canvas dirty; PopulateMesh reads them all later, prepares one template quad, adds a shadow copy
 * of it first when the sprite has one, then adds nine slices or a single quad. Everything is in
 * local canvas units; the builder's matrix serves only to size the margin for edge smoothing.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace engine {

void Image::SetSprite(SpritePtr i_Sprite) {
  m_Sprite = std::move(i_Sprite);
  SetDirty();
}
void Image::SetType(eType i_Type) {
  m_Type = i_Type;
  SetDirty();
}
void Image::SetFillMethod(eFillMethod i_Method) {
  m_FillMethod = i_Method;
  SetDirty();
}
void Image::SetFillOrigin(int i_Origin) {
  m_FillOrigin = i_Origin;
  SetDirty();
}
void Image::SetFillClockwise(bool i_Clockwise) {
  m_FillClockwise = i_Clockwise;
  SetDirty();
}
// Clamped before the compare, so a bar pushed from 1.2 to 1.5 stays at 1 and causes no rebuild.
void Image::SetFillAmount(float i_Amount) {
  const float amount = std::clamp(i_Amount, 0.0f, 1.0f);
  if (amount == m_FillAmount) return;
  m_FillAmount = amount;
  SetDirty();
}
void Image::SetPreserveAspect(bool i_Preserve) {
  m_PreserveAspect = i_Preserve;
  SetDirty();
}

void Image::SetNativeSize() {
  RectTransform* rect = GetRectTransform();
  if (!rect || !m_Sprite) return;
  // The rectangle's size is parent size times anchor span plus size delta. Collapsing the span to
  // zero first makes the delta the whole size.
  rect->SetAnchorMax(rect->AnchorMin());
  rect->SetSizeDelta(m_Sprite->NativeSize);
}

namespace {

int QuarterTurns(Sprite::eDirection i_Direction) {
  // Shape space always points +x; the vertex Local is turned so that screen "up" maps to it.
  switch (i_Direction) {
    case Sprite::eDirection::Up: return 1;
    case Sprite::eDirection::Left: return 2;
    case Sprite::eDirection::Down: return 3;
    default: return 0;
  }
}

}  // namespace

void Image::PopulateMesh(UiMeshBuilder& io_Builder) const {
  const RectTransform* rectTransform = GetRectTransform();
  if (!rectTransform) return;
  UiRect rect = rectTransform->Rect();
  if (rect.Width() <= 0.0f || rect.Height() <= 0.0f) return;
  // An empty fill adds no shadow either.
  if (m_Type == eType::Filled && m_FillAmount <= 0.0f) return;

  const Sprite* sprite = m_Sprite.get();
  // A null sprite always ends up as RoundedRect, which is why the other shape cases can
  // dereference it without a check.
  const Sprite::eShape shape = sprite ? sprite->Shape : Sprite::eShape::RoundedRect;

  if (sprite && shape == Sprite::eShape::Texture && m_PreserveAspect && sprite->NativeSize.x > 0 &&
      sprite->NativeSize.y > 0) {
    const float aspect = sprite->NativeSize.x / sprite->NativeSize.y;
    glm::vec2 size = rect.Size();
    // The longer side shrinks and the centre stays: a square texture in a 200 by 100 rectangle is
    // drawn 100 by 100 in the middle.
    if (size.x / size.y > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
    const glm::vec2 c = rect.Center();
    rect = {c - size * 0.5f, c + size * 0.5f};
  }

  const glm::vec4 color = DrawColor();
  glm::vec4 bottom = color, top = color;
  if (sprite && sprite->HasGradient) {
    bottom *= sprite->GradientBottom;
    top *= sprite->GradientTop;
  }
  const glm::vec2 half = rect.Size() * 0.5f;
  const glm::vec2 center = rect.Center();
  // The length of the matrix's x column is pixels per canvas unit, even when rotated; at scale 2
  // the margin below is 0.75 units. The floor avoids dividing by zero at zero scale.
  const float pixelScale = std::max(1e-4f, glm::length(glm::vec2(io_Builder.Matrix[0])));
  const float aa = 1.5f / pixelScale;  // room for the edge smoothing, in canvas units

  UiQuad q;
  q.ShapeCenter = center;
  q.ColorBottom = bottom;
  q.ColorTop = top;
  q.Shape = {half, 0.0f, 0.0f};
  if (m_Type == eType::Filled) {
    const float method = m_FillMethod == eFillMethod::Horizontal ? 1.0f : m_FillMethod == eFillMethod::Vertical ? 2.0f : 3.0f;
    q.Fill = {method, m_FillAmount, static_cast<float>(m_FillOrigin), m_FillClockwise ? 1.0f : 0.0f};
  }

  switch (shape) {
    case Sprite::eShape::RoundedRect:
    case Sprite::eShape::Circle:
    case Sprite::eShape::Ring: {
      const float minHalf = std::min(half.x, half.y);
      float radius = sprite ? sprite->CornerRadius : 0.0f;
      if (shape != Sprite::eShape::RoundedRect) radius = minHalf;
      float border = sprite ? std::min(sprite->BorderWidth, minHalf) : 0.0f;
      // A ring with a border is hollow whatever FillInside says; with border 0 it is a solid disc.
      // A border above 0 also implies a sprite, so the dereference is guarded.
      const bool hollow = border > 0.0f && (shape == Sprite::eShape::Ring || !sprite->FillInside);
      q.Kind = eUiShapeKind::Box;
      q.Shape = {half, std::clamp(radius, 0.0f, minHalf), border};
      q.StyleB = hollow ? 1.0f : 0.0f;
      if (border > 0.0f && !hollow) q.Color2 = sprite->BorderColor * TintColor() * glm::vec4(1, 1, 1, color.a);
      break;
    }
    case Sprite::eShape::Star:
      q.Kind = eUiShapeKind::Star;
      q.StyleA = static_cast<float>(std::max(2, sprite->StarPoints));
      q.StyleB = std::clamp(sprite->StarInnerRatio, 0.05f, 1.0f);
      break;
    case Sprite::eShape::Arrow:
    case Sprite::eShape::Chevron: {
      q.Kind = shape == Sprite::eShape::Arrow ? eUiShapeKind::Arrow : eUiShapeKind::Chevron;
      q.ShapeRotation = QuarterTurns(sprite->Direction);
      // An odd quarter turn swaps the axes: a 40 by 100 image pointing up has half size 20, 50 on
      // screen but 50, 20 in shape space.
      if (q.ShapeRotation % 2 == 1) q.Shape = {half.y, half.x, 0.0f, 0.0f};
      q.StyleA = std::clamp(sprite->Thickness, 0.02f, 1.0f);
      break;
    }
    case Sprite::eShape::Texture:
      q.Kind = eUiShapeKind::Texture;
      q.Shape.z = std::clamp(sprite->CornerRadius, 0.0f, std::min(half.x, half.y));
      // StyleB depends on the kind: hollow for Box, inner ratio for Star, and here 1 when the
      // texture's alpha is not premultiplied.
      q.StyleB = sprite->PremultipliedTexture ? 0.0f : 1.0f;
      q.Texture = sprite->Source ? UiTexture{UiTexture::eKind::Engine, 0, sprite->Source.get()}
                                 : UiTexture{UiTexture::eKind::External, sprite->TextureId, nullptr};
      break;
  }

  if (sprite && sprite->HasShadow) {
    // Copying the finished quad keeps its Fill, so a half-filled bar casts half a shadow. It is
    // added before the image to lie beneath it.
    UiQuad s = q;
    s.Texture = {};
    if (s.Kind == eUiShapeKind::Texture) s.Kind = eUiShapeKind::Box;
    if (s.Kind == eUiShapeKind::Box) {
      s.StyleB = 0.0f;  // a ring's shadow is a ring too only through its shape: keep it solid
      s.Shape.w = 0.0f;
      if (shape == Sprite::eShape::Ring) {
        s.StyleB = 1.0f;
        s.Shape.w = q.Shape.w;
      }
    }
    s.ColorBottom = s.ColorTop = sprite->ShadowColor * glm::vec4(1, 1, 1, color.a);
    s.Color2 = glm::vec4(0.0f);
    s.Softness = std::max(0.0f, sprite->ShadowSoftness);
    s.ShapeCenter = center + sprite->ShadowOffset;
    // Only the quad grows, not the shape: softness 6 and a margin of 1.5 leave 7.5 units on each
    // side for the blur.
    const float grow = s.Softness + aa;
    s.Min = rect.Min + sprite->ShadowOffset - glm::vec2(grow);
    s.Max = rect.Max + sprite->ShadowOffset + glm::vec2(grow);
    io_Builder.AddQuad(s);
  }

  if (shape == Sprite::eShape::Texture && m_Type == eType::Sliced && sprite->SliceBorder != glm::vec4(0.0f) &&
      sprite->NativeSize.x > 0 && sprite->NativeSize.y > 0) {
    // Nine quads: corners keep their size, edges and centre stretch.
    const glm::vec4 b = sprite->SliceBorder;  // left, bottom, right, top in texture pixels
    const glm::vec4 uv = sprite->UvRect;
    // Borders in texture pixels become UV steps inside UvRect. A texture 100 wide with UVs 0 to 1
    // and borders of 20 cuts at 0.2 and 0.8; on a rectangle from 0 to 300 the cuts lie at 20 and
    // 280.
    const glm::vec2 uvPerPixel = glm::vec2(uv.z - uv.x, uv.w - uv.y) / sprite->NativeSize;
    const float xs[4] = {rect.Min.x, rect.Min.x + b.x, rect.Max.x - b.z, rect.Max.x};
    const float ys[4] = {rect.Min.y, rect.Min.y + b.y, rect.Max.y - b.w, rect.Max.y};
    const float us[4] = {uv.x, uv.x + b.x * uvPerPixel.x, uv.z - b.z * uvPerPixel.x, uv.z};
    const float vs[4] = {uv.y, uv.y + b.y * uvPerPixel.y, uv.w - b.w * uvPerPixel.y, uv.w};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // A zero border gives an empty band, and a rectangle narrower than its two borders a
        // negative middle one; both are skipped.
        if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
        UiQuad part = q;
        part.Shape.z = 0.0f;
        part.Min = {xs[i], ys[j]};
        part.Max = {xs[i + 1], ys[j + 1]};
        part.UvMin = {us[i], vs[j]};
        part.UvMax = {us[i + 1], vs[j + 1]};
        // The gradient spans the whole rectangle, so each row takes its share: with height 100 and
        // a bottom border of 20, the lowest row runs from 0 to 0.2.
        const float t0 = (ys[j] - rect.Min.y) / rect.Height(), t1 = (ys[j + 1] - rect.Min.y) / rect.Height();
        part.ColorBottom = glm::mix(bottom, top, t0);
        part.ColorTop = glm::mix(bottom, top, t1);
        io_Builder.AddQuad(part);
      }
    return;
  }

  if (shape == Sprite::eShape::Texture) {
    // Textures get no margin, because a larger quad with the same UVs would stretch the picture.
    q.Min = rect.Min;
    q.Max = rect.Max;
    q.UvMin = {sprite->UvRect.x, sprite->UvRect.y};
    q.UvMax = {sprite->UvRect.z, sprite->UvRect.w};
  } else {
    // Shapes get a margin for their smoothed edge; the shader evaluates the shape per pixel.
    q.Min = rect.Min - glm::vec2(aa);
    q.Max = rect.Max + glm::vec2(aa);
    // Extrapolates the gradient over the margin so the true edges keep their exact colours: height
    // 100 and margin 1.5 give -0.015 and 1.015.
    const float tBottom = -aa / rect.Height(), tTop = 1.0f + aa / rect.Height();
    q.ColorBottom = glm::mix(bottom, top, tBottom);
    q.ColorTop = glm::mix(bottom, top, tTop);
  }
  io_Builder.AddQuad(q);
}

}  // namespace engine
