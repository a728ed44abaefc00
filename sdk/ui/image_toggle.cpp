/*
 * Stores the state, then switches the two pictures' game objects in opposition, skipping a picture
 * that is unset.
 */
#include "sdk/ui/image_toggle.h"

#include "engine/core/game_object.h"

namespace ZandorSDKSlim::UI {

void ImageToggle::Set(bool i_State) {
  m_State = i_State;
  if (engine::Image* off = OffImage.Get()) off->GetGameObject().SetActive(!i_State);
  if (engine::Image* on = OnImage.Get()) on->GetGameObject().SetActive(i_State);
}

}  // namespace ZandorSDKSlim::UI
