/*
 * Turns the width to height ratio of the view into the scaler's match value, recomputing only when
 * the pixel size changes.
 */
#include "sdk/ui/canvas_scale_updater.h"

#include "engine/platform/screen.h"

#include <algorithm>

namespace ZandorSDKSlim::UI {

namespace {
// Where i_Value lies between i_From and i_To, clamped to 0…1; an empty range is a step.
float Position(float i_Value, float i_From, float i_To) {
  // Also keeps the division below from dividing by zero: with both ends at 0.75, a value of 0.8
  // gives 1 and 0.7 gives 0.
  if (!(i_To > i_From)) return i_Value >= i_To ? 1.f : 0.f;
  return std::clamp((i_Value - i_From) / (i_To - i_From), 0.f, 1.f);
}
}  // namespace

float AspectCanvasScalerBase::MatchForAspect(float i_Aspect, float i_Min, float i_Max, float i_MaxIpad) {
  // With CanvasScaleUpdater's limits, an aspect of 0.5 gives about 0.19, and 0.65 gives about
  // 0.73.
  if (i_Aspect > i_Max) return 0.5f + 0.5f * Position(i_Aspect, i_Max, i_MaxIpad);
  return 0.5f * Position(i_Aspect, i_Min, i_Max);
}

bool AspectCanvasScalerBase::UpdateMatch() {
  const engine::Camera* camera = m_Camera.Get();
  const int width = camera ? camera->PixelWidth() : engine::Screen::Width();
  const int height = camera ? camera->PixelHeight() : engine::Screen::Height();
  if (width == m_LastWidth && height == m_LastHeight) return false;
  m_LastWidth = width;
  m_LastHeight = height;
  // The size is already stored, so a zero height is skipped quietly until the size changes again.
  if (height <= 0) return false;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  if (engine::CanvasScaler* scaler = m_CanvasScaler.Get())
    scaler->SetMatchWidthOrHeight(MatchForAspect(aspect, m_MinAspect, m_MaxAspect, m_MaxAspectIpad));
  return true;
}

void DynamicCanvasScaler::Update() {
  // Fetched every frame so that a change of main camera is followed.
  m_Camera = engine::Camera::Main();
  UpdateMatch();
}

void CanvasScaleUpdater::Start() {
  if (!m_Camera) m_Camera = engine::Camera::Main();
  if (!m_CanvasScaler) m_CanvasScaler = GetComponent<engine::CanvasScaler>();
  UpdateMatch();
}

}  // namespace ZandorSDKSlim::UI
