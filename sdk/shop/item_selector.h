#pragma once
// Shows the selected item's model on a rider or on the shop's display stand: one ItemModel per
// item of the selector's type, in item Index order, of which at most one is shown.
#include "sdk/shop/item_data.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

#include <string_view>
#include <vector>

namespace ZandorSDKSlim::Shop {

// What a selector sets on a model's animation controller. The animator component of a skin
// model implements it; a model whose animator does not is shown without parameters.
class IItemAnimatorParameters {
 public:
  virtual ~IItemAnimatorParameters() = default;
  virtual void SetInteger(std::string_view i_Name, int i_Value) = 0;
  virtual void SetBool(std::string_view i_Name, bool i_Value) = 0;
};

// One item model in the scene, a component on the model's root object.
class ItemModel : public engine::Component {
 public:
  int ID = 0;
  // Shown and hidden together with the model (a stand, a shadow...); may be unset.
  engine::Ref<engine::GameObject> ItemHolder;
  // The model's animation controller and ragdoll controller; either may be unset.
  engine::Ref<engine::Component> ItemAnimator;
  engine::Ref<engine::Component> ItemRagdoll;
};

class ItemSelector : public engine::Component {
 public:
  // Taken from the shown model; unset while nothing is shown.
  engine::Ref<engine::Component> SelectedItemAnimator;
  engine::Ref<engine::Component> Ragdoll;

  // Scene set-up.
  void SetItemType(eItemType i_Type) { m_ItemType = i_Type; }
  eItemType ItemType() const { return m_ItemType; }
  void SetItemList(std::vector<engine::Ref<ItemModel>> i_Models) { m_ItemList = std::move(i_Models); }
  const std::vector<engine::Ref<ItemModel>>& ItemList() const { return m_ItemList; }
  int SelectedItemIndex() const { return m_SelectedItemIndex; }

  // By the item's Index (0 when no item is given).
  void SelectItem(const ItemData* i_Item);
  void SelectItem(const ItemData* i_Item, bool i_Dance);
  // Hides every model and holder; an index outside the list shows nothing.
  void SelectItem(int i_Index);
  // As SelectItem(index); a skin selector also sets the model's "Index" to 0 or 1 at random and
  // its "Taunt" to i_Dance.
  void SelectItem(int i_Index, bool i_Dance);
  // A model drawn uniformly; bots take their skin and weapon this way.
  void SelectRandom();

  // The T component on the shown model (or below it); null while nothing is shown.
  template <class T>
  T* GetSelectedItems() const {
    ItemModel* model = ShownModel();
    if (!model) return nullptr;
    if (T* found = model->GetComponent<T>()) return found;
    return model->GetComponentInChildren<T>(true);
  }

 private:
  void HideAll();
  ItemModel* ShownModel() const;

  eItemType m_ItemType = eItemType::Skin;
  std::vector<engine::Ref<ItemModel>> m_ItemList;
  int m_SelectedItemIndex = 0;
  bool m_IsShowing = false;
};

}  // namespace ZandorSDKSlim::Shop
