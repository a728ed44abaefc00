// The start screen's two shop buttons.
#include "game/ui/shop_screens.h"

#include "game/ui/ui_kit.h"
#include "game/ui/ui_manager.h"

#include "sdk/shop/having_new_item.h"
#include "sdk/ui/extended_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace {
using namespace ui_kit;
namespace Shop = ZandorSDKSlim::Shop;

// Bottom corners, clear of the centre of the row.
constexpr glm::vec2 k_Size{330.f, 150.f};
// Measured to the button's centre: with a height of 150 its lower edge is 55 above the screen's.
constexpr float k_RowY = 130.f;  // from the bottom

// Any type other than Skin gets the saw button, on the right.
void BuildEntryButton(UIManager& i_Ui, engine::Transform* i_Screen, Shop::eItemType i_Type) {
  const bool skins = i_Type == Shop::eItemType::Skin;
  const float side = skins ? -1.f : 1.f;
  // The corner anchors to its own side of the screen and its centre moves inwards by the margin
  // plus half the width. Skins go right by k_SideMargin + 165 from the left edge and saws go left
  // by as much from the right edge, so both outer edges keep the margin.
  engine::RectTransform* corner = Rect(skins ? "SkinShopCorner" : "BikeShopCorner", i_Screen, {skins ? 0.f : 1.f, 0.f},
                                       {skins ? 0.f : 1.f, 0.f}, {0.5f, 0.5f},
                                       {-side * (k_SideMargin + k_Size.x * 0.5f), k_RowY}, k_Size);
  auto icon = [skins](engine::RectTransform* i_Icon) {
    if (skins) RiderIcon(Fill("Rider", i_Icon), Palette::Rider);
    else SawIcon(Fill("Saw", i_Icon), Palette::Saw);
  };
  ZandorSDKSlim::UI::ExtendedButton* button =
      MakeButton(skins ? "SkinShopButton" : "BikeShopButton", corner, {0.f, 0.f}, k_Size, skins ? "SKINS" : "SAWS",
                 {Palette::OrangeTop, Palette::OrangeBottom, 56.f}, icon);
  // The handler copies the flag and a checked reference, so it needs nothing from this call once
  // it has returned.
  engine::Ref<UIManager> ui(&i_Ui);
  button->OnClick.Add([ui, skins] {
    if (UIManager* m = ui.Get()) skins ? m->OpenSkinStore() : m->OpenBikeStore();
  });

  engine::RectTransform* badge = Rect("NewItem", &button->GetTransform(), {1.f, 1.f}, {1.f, 1.f}, {0.5f, 0.5f},
                                      {-14.f, -10.f}, {58.f, 58.f});
  auto dot = Disc(Palette::RedTop, Palette::RedBottom, true);
  dot->BorderWidth = 4.f;
  dot->FillInside = true;
  dot->BorderColor = Palette::White;
  Paint(badge, dot);
  Label(Fill("Mark", badge, 6.f), "!", 42.f);
  Breathe(*badge, 1.15f, 0.45f);
  // The component sits on the button and not on the badge it controls, so it stays active when the
  // badge is switched off.
  auto* newItem = button->GetGameObject().AddComponent<Shop::HavingNewItem>();
  newItem->ShopType = i_Type;
  newItem->m_NotificationIcon = &badge->GetGameObject();
}
}  // namespace

void BuildShopEntryButtons(UIManager& i_Ui, engine::Transform* i_StartScreen) {
  BuildEntryButton(i_Ui, i_StartScreen, Shop::eItemType::Skin);
  BuildEntryButton(i_Ui, i_StartScreen, Shop::eItemType::Weapon);
}
