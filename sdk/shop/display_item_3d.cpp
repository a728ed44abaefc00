/*
 * Switches the studio on and off with this component and passes the selected item to the selector.
 * Enabling and selecting both end by putting the model renderers on the selector's layer.
 */
#include "sdk/shop/display_item_3d.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

#include <vector>

namespace ZandorSDKSlim::Shop {

void DisplayItem3D::OnEnable() {
  if (engine::GameObject* studio = m_Studio.Get()) studio->SetActive(true);
  MoveRenderersToStandLayer();
}

void DisplayItem3D::OnDisable() {
  if (engine::GameObject* studio = m_Studio.Get()) studio->SetActive(false);
}

void DisplayItem3D::UpdateSelectedItem(const ItemData* i_Item) {
  ItemSelector* selector = m_ItemSelector.Get();
  if (!selector) return;
  selector->SelectItem(i_Item, true);
  // A model built the first time it shows takes the stand's layer too.
  MoveRenderersToStandLayer();
}

void DisplayItem3D::MoveRenderersToStandLayer() {
  ItemSelector* selector = m_ItemSelector.Get();
  if (!selector) return;
  // The layer is read from the selector's own object on each call, so a changed layer is picked up
  // at the next selection or enabling.
  const int layer = selector->GetGameObject().Layer();
  std::vector<engine::MeshRenderer*> renderers;
  selector->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
  for (engine::MeshRenderer* renderer : renderers) renderer->GetGameObject().SetLayer(layer);
}

}  // namespace ZandorSDKSlim::Shop
