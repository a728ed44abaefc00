/*
 * Keeps at most one model of the list active. Each selection runs HideAll first, which deactivates
 * the models and drops the animator and ragdoll references, then activates the chosen model and
 * takes both references from it. The overloads with i_Dance build on the plain ones and work
 * through the animator just taken.
 */
#include "sdk/shop/item_selector.h"

#include "engine/core/random.h"

namespace ZandorSDKSlim::Shop {

void ItemSelector::SelectItem(const ItemData* i_Item) { SelectItem(i_Item ? i_Item->Index : 0); }

void ItemSelector::SelectItem(const ItemData* i_Item, bool i_Dance) {
  SelectItem(i_Item ? i_Item->Index : 0, i_Dance);
}

void ItemSelector::HideAll() {
  m_IsShowing = false;
  SelectedItemAnimator.Reset();
  Ragdoll.Reset();
  for (const engine::Ref<ItemModel>& model : m_ItemList) {
    if (!model) continue;
    model->GetGameObject().SetActive(false);
    if (model->ItemHolder) model->ItemHolder->SetActive(false);
  }
}

void ItemSelector::SelectItem(int i_Index) {
  HideAll();
  if (i_Index < 0 || i_Index >= static_cast<int>(m_ItemList.size())) return;
  ItemModel* model = m_ItemList[static_cast<std::size_t>(i_Index)].Get();
  if (!model) return;
  // Written after both checks, so a failed selection keeps the index of the last shown model;
  // m_IsShowing tells the two cases apart.
  m_SelectedItemIndex = i_Index;
  m_IsShowing = true;
  model->GetGameObject().SetActive(true);
  if (model->ItemHolder) model->ItemHolder->SetActive(true);
  SelectedItemAnimator = model->ItemAnimator;
  Ragdoll = model->ItemRagdoll;
}

void ItemSelector::SelectItem(int i_Index, bool i_Dance) {
  SelectItem(i_Index);
  if (m_ItemType != eItemType::Skin || !m_IsShowing) return;
  // The cast gives null for an unset animator too, so that case also skips the parameters.
  if (auto* parameters = dynamic_cast<IItemAnimatorParameters*>(SelectedItemAnimator.Get())) {
    parameters->SetInteger("Index", engine::Random::Range(0, 2));
    parameters->SetBool("Taunt", i_Dance);
  }
}

void ItemSelector::SelectRandom() {
  // With an empty list the range check in SelectItem fails and nothing is shown.
  SelectItem(engine::Random::Range(0, static_cast<int>(m_ItemList.size())));
}

ItemModel* ItemSelector::ShownModel() const {
  if (!m_IsShowing) return nullptr;
  return m_ItemList[static_cast<std::size_t>(m_SelectedItemIndex)].Get();
}

}  // namespace ZandorSDKSlim::Shop
