/*
 * Works out in each late update how high the element must sit and applies just the change since
 * the last one. Without a banner manager or a root canvas the target is 0, which puts the element
 * back.
 */
#include "sdk/ads/keep_above_banner.h"

#include "sdk/ads/banner_help_manager.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace ZandorSDKSlim {

void KeepAboveBanner::LateUpdate() {
  float target = 0.0f;
  auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
  if (!rect) return;
  if (!BannerHelpManager::IsInstanceNull()) {
    if (const engine::Canvas* canvas = rect->RootCanvas())
      target = BannerHelpManager::Instance()->GetBannerSize(canvas->GetRectTransform());
  }
  Lift(target);
}

void KeepAboveBanner::OnDisable() { Lift(0.0f); }

void KeepAboveBanner::Lift(float i_Target) {
  if (i_Target == m_Applied) return;
  auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
  if (!rect) return;
  // From 0, a target of 100 adds 100, then 120 adds 20, then 0 takes off 120.
  const float delta = i_Target - m_Applied;
  m_Applied = i_Target;
  // Anchors apart in y mean a stretched rectangle: its bottom edge moves and its top stays.
  if (rect->AnchorMin().y != rect->AnchorMax().y) {
    glm::vec2 offset = rect->OffsetMin();
    offset.y += delta;
    rect->SetOffsetMin(offset);
  } else {
    glm::vec2 position = rect->AnchoredPosition();
    position.y += delta;
    rect->SetAnchoredPosition(position);
  }
}

}  // namespace ZandorSDKSlim
