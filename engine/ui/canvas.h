#pragma once
// A screen-space overlay canvas: the root of an interface tree, drawn over the 3D scene, and
// its scaler, which turns the screen size into a scale factor from a reference resolution.
//
// The canvas drives its own RectTransform: size = screen / scale factor (canvas units), placed
// at the screen centre with the scale factor as local scale, so every rectangle below has its
// world position in screen pixels (origin bottom left). Canvases draw in ascending sorting
// order (ties: creation order); inside a canvas, depth first in sibling order.
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class Canvas : public Component {
 public:
  Canvas();
  int SortingOrder() const { return m_SortingOrder; }
  void SetSortingOrder(int i_Order);
  // Pixels per canvas unit.
  float ScaleFactor() const { return m_ScaleFactor; }
  // The screen size the canvas was last laid out for. Unit: pixels.
  glm::vec2 ScreenSize() const { return m_ScreenSize; }
  RectTransform& GetRectTransform() const;

  // Lays the root out for a screen of i_Pixels (the interface system calls it every frame with
  // the current screen; it does nothing when neither the screen nor the scale changed).
  void ApplyScreenSize(glm::vec2 i_Pixels);
  // Re-lays out with the last screen size (the scaler calls it when its settings change).
  void Refresh();

  // Anything drawn by this canvas changed; its vertices are rebuilt before the next draw.
  void SetDirty() { m_Dirty = true; }
  bool IsDirty() const { return m_Dirty; }
  void ClearDirty() { m_Dirty = false; }
  uint64_t CreationSequence() const { return m_Sequence; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int m_SortingOrder = 0;
  float m_ScaleFactor = 1.0f;
  glm::vec2 m_ScreenSize{0.0f};
  bool m_Dirty = true;
  uint64_t m_Sequence = 0;
};

// Scales the canvas on its object with the screen. With ScaleWithScreenSize the scale is
//   2 ^ lerp(log2(width / reference width), log2(height / reference height), match)
// so match 0 follows the width, 1 the height, and values between blend them evenly in
// logarithmic space (a screen twice as tall and equally wide scales by √2 at 0.5).
class CanvasScaler : public Component {
 public:
  enum class eScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  static constexpr glm::vec2 k_DefaultReferenceResolution{1080.0f, 1920.0f};

  eScaleMode UiScaleMode() const { return m_Mode; }
  void SetUiScaleMode(eScaleMode i_Mode);
  // Unit: pixels.
  glm::vec2 ReferenceResolution() const { return m_ReferenceResolution; }
  void SetReferenceResolution(glm::vec2 i_Resolution);
  // 0 matches the width, 1 the height.
  float MatchWidthOrHeight() const { return m_Match; }
  void SetMatchWidthOrHeight(float i_Match);
  // The scale in ConstantPixelSize mode.
  float ConstantScaleFactor() const { return m_ConstantScale; }
  void SetConstantScaleFactor(float i_Scale);

  float ComputeScaleFactor(glm::vec2 i_ScreenPixels) const;
  static float ScaleForScreen(glm::vec2 i_ScreenPixels, glm::vec2 i_Reference, float i_Match);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Notify();

  eScaleMode m_Mode = eScaleMode::ScaleWithScreenSize;
  glm::vec2 m_ReferenceResolution = k_DefaultReferenceResolution;
  float m_Match = 0.0f;
  float m_ConstantScale = 1.0f;
};

}  // namespace engine
