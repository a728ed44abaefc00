/*
 * Looks up the popup and its button afresh on each call, so no pointer to either is kept between
 * frames. o_Point is written only when the result is true.
 */
#include "game/headless/rate_us_answer.h"

#include "sdk/ui/interaction_manager.h"
#include "sdk/ui/rate_us_popup.h"

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

bool RateUsLaterPoint(glm::vec2& o_Point) {
  const ZandorSDKSlim::RateUsPopUp* popup = ZandorSDKSlim::InteractionManager::FindRateUsPopup();
  if (!popup || !popup->IsShown()) return false;
  engine::Button* later = popup->ButtonLater.Get();
  auto* rect = later ? dynamic_cast<engine::RectTransform*>(&later->GetTransform()) : nullptr;
  if (!rect || !later->IsActiveAndEnabled()) return false;
  o_Point = rect->WorldRect().Center();
  return true;
}
