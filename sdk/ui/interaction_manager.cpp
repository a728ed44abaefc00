/*
 * Forwards show and close to the referenced popup, doing nothing when it is unset, and offers a
 * static lookup of that popup. Showing it this way skips the level rules that
 * TryShowRateUsOnSpecificLevel checks.
 */
#include "sdk/ui/interaction_manager.h"

#include "sdk/core/managers.h"
#include "sdk/ui/rate_us_popup.h"

#include "engine/core/world.h"

namespace ZandorSDKSlim {

void InteractionManager::ShowRateUsPopup() {
  if (RateUsPopUp* popup = RateUsPopup.Get()) popup->ShowRateUs();
}

void InteractionManager::CloseRateUsPopup() {
  if (RateUsPopUp* popup = RateUsPopup.Get()) popup->CloseRateUs();
}

RateUsPopUp* InteractionManager::FindRateUsPopup() {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  InteractionManager* holder = nullptr;
  if (!Managers::IsInstanceNull()) holder = Managers::Instance()->InteractionManager.Get();
  // Reached only without a holder on the managers root; a holder whose popup is unset still ends
  // the search and gives null.
  if (!holder) holder = world->FindObjectOfType<InteractionManager>(true);
  return holder ? holder->RateUsPopup.Get() : nullptr;
}

}  // namespace ZandorSDKSlim
