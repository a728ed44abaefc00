/*
 * Fits a root canvas's rectangle to the screen and works out its scale factor. ApplyScreenSize
 * asks an enabled scaler on the same object for the scale, writes the rectangle, lays out the
 * children and marks the canvas dirty. Scaler setters reach the same path through Notify and
 * Refresh, which defeats the check that skips unchanged sizes.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Incremented before use, so the first canvas gets 1 and later ones get higher numbers.
uint64_t g_CanvasSequence = 0;
}

Canvas::Canvas() : m_Sequence(++g_CanvasSequence) {}

// The static cast relies on the object having a RectTransform; Awake logs an error when it does
// not.
RectTransform& Canvas::GetRectTransform() const { return static_cast<RectTransform&>(GetTransform()); }

void Canvas::SetSortingOrder(int i_Order) {
  m_SortingOrder = i_Order;
  SetDirty();
}

void Canvas::Awake() {
  if (!dynamic_cast<RectTransform*>(&GetTransform()))
    Log::Error("Canvas on '{}': the object needs a RectTransform (GameObject::CreateWith<RectTransform>)",
               GetGameObject().Name());
}

void Canvas::OnEnable() {
  // Cached results keyed to the hierarchy version, such as a button's group check, are recomputed
  // after this.
  RectTransform::BumpHierarchyVersion();
  UiSystem::Of(World::Current()).RegisterCanvas(*this);
  ApplyScreenSize({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
  SetDirty();
}

void Canvas::OnDisable() {
  RectTransform::BumpHierarchyVersion();
  // Find can give null, so a canvas can be disabled in a world that has no interface system.
  if (UiSystem* system = UiSystem::Find(World::Current())) system->UnregisterCanvas(*this);
}

void Canvas::OnDestroy() { RectTransform::BumpHierarchyVersion(); }

void Canvas::ApplyScreenSize(glm::vec2 i_Pixels) {
  auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
  if (!rect) return;
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  float scale = scaler && scaler->Enabled() ? scaler->ComputeScaleFactor(i_Pixels) : 1.0f;
  // Written as a negation so that NaN fails it too; a zero scale would break the divisions below.
  if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
  // The rectangle's size is compared as well, so a size changed from elsewhere is put right on the
  // next call.
  if (i_Pixels == m_ScreenSize && scale == m_ScaleFactor && rect->Size() == i_Pixels / scale) return;
  m_ScreenSize = i_Pixels;
  m_ScaleFactor = scale;
  // A nested canvas is laid out by its parent like any rectangle.
  if (rect->Parent() && rect->Parent()->GetGameObject().GetComponentInParent<Canvas>()) return;
  // For a 1440x2560 screen and a 1080x1920 reference the scale is 1.333, the size 1080x1920 units
  // and the position (720, 1280) pixels.
  rect->m_AnchorMin = rect->m_AnchorMax = glm::vec2(0.0f);
  rect->m_Pivot = glm::vec2(0.5f);
  rect->m_SizeDelta = i_Pixels / scale;
  rect->m_AnchoredPosition = i_Pixels * 0.5f;
  rect->SetLocalScale(glm::vec3(scale, scale, 1.0f));
  rect->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  rect->m_Initialised = false;  // re-lay every child even if only the position moved
  rect->ApplyLayout();
  SetDirty();
}

void Canvas::Refresh() {
  // Before the first layout there is no stored size, so the live screen size is used.
  const glm::vec2 screen = m_ScreenSize.x > 0 ? m_ScreenSize
                                              : glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  // No real screen has a negative size, so the early return in ApplyScreenSize cannot trigger.
  m_ScreenSize = glm::vec2(-1.0f);  // force
  ApplyScreenSize(screen);
}

float CanvasScaler::ScaleForScreen(glm::vec2 i_ScreenPixels, glm::vec2 i_Reference, float i_Match) {
  // Logarithms need positive ratios, so an empty screen or reference yields a neutral scale.
  if (i_Reference.x <= 0.0f || i_Reference.y <= 0.0f || i_ScreenPixels.x <= 0.0f || i_ScreenPixels.y <= 0.0f)
    return 1.0f;
  const float match = std::clamp(i_Match, 0.0f, 1.0f);
  const float logWidth = std::log2(i_ScreenPixels.x / i_Reference.x);
  const float logHeight = std::log2(i_ScreenPixels.y / i_Reference.y);
  // For a 2160x1920 screen, a 1080x1920 reference and match 0.25, the logs are 1 and 0, giving
  // 2^0.75, about 1.68.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float CanvasScaler::ComputeScaleFactor(glm::vec2 i_ScreenPixels) const {
  // Returned unchecked; ApplyScreenSize replaces a value that is not positive and finite with 1.
  if (m_Mode == eScaleMode::ConstantPixelSize) return m_ConstantScale;
  return ScaleForScreen(i_ScreenPixels, m_ReferenceResolution, m_Match);
}

void CanvasScaler::Notify() {
  // An inactive canvas is skipped, since its own OnEnable applies the current settings later.
  if (Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->IsActiveAndEnabled()) canvas->Refresh();
}

void CanvasScaler::SetUiScaleMode(eScaleMode i_Mode) {
  m_Mode = i_Mode;
  Notify();
}
void CanvasScaler::SetReferenceResolution(glm::vec2 i_Resolution) {
  m_ReferenceResolution = i_Resolution;
  Notify();
}
void CanvasScaler::SetMatchWidthOrHeight(float i_Match) {
  m_Match = std::clamp(i_Match, 0.0f, 1.0f);
  Notify();
}
void CanvasScaler::SetConstantScaleFactor(float i_Scale) {
  m_ConstantScale = i_Scale;
  Notify();
}
void CanvasScaler::OnEnable() { Notify(); }
void CanvasScaler::OnDisable() { Notify(); }

}  // namespace engine
