#pragma once
// The model stand of a shop screen: an item selector showing the selected item dancing, in a
// small lit studio of its own (stand, camera drawing into the texture the screen shows). The
// studio is live only while the screen is open; the stand's renderers are kept on the stand's
// render layer, so only the stand's camera sees them.
#include "sdk/shop/item_data.h"
#include "sdk/shop/item_selector.h"

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ZandorSDKSlim::Shop {

class DisplayItem3D : public engine::Component {
 public:
  engine::Ref<ItemSelector> m_ItemSelector;
  // The studio around the stand (its camera, light and floor); shown with the screen. May be
  // the selector's own object, or unset.
  engine::Ref<engine::GameObject> m_Studio;

  void OnEnable() override;
  void OnDisable() override;

  // SelectItem(item, dance) on the selector; with no item, the model at position 0.
  void UpdateSelectedItem(const ItemData* i_Item);

 private:
  void MoveRenderersToStandLayer();
};

}  // namespace ZandorSDKSlim::Shop
