#pragma once
// One rarity tab of a shop screen: its label and background in the rarity's colours (inverted
// while it is the open tab) and a badge for items of its rarity the player's level has unlocked
// since the tab was last opened.
#include "sdk/shop/color_settings.h"
#include "sdk/shop/item_enums.h"

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ZandorSDKSlim::Shop {

class Shop;

struct ColorTweenSettings {
  float Durration = 0.1f;  // unit: s
  engine::eEase EaseType = engine::eEase::OutQuad;
};

class RarityTab : public engine::Component {
 public:
  engine::Ref<ZandorSDKSlim::Shop::Shop> Shop;
  eItemRarity TabRarity = eItemRarity::Common;
  engine::Ref<engine::Text> m_RarityText;
  engine::Ref<engine::Image> m_RarityBackground;
  engine::Ref<engine::GameObject> m_NotificationIcon;
  RarityColorSet m_Colors;
  ColorTweenSettings m_ColorTweenSettings;

  // Stored "<type><rarity>_Visited": the HighScoreLevel when the tab was last open.
  int LastLevelTabOpen() const;

  void OnEnable() override;
  void OnDisable() override;

  // Badge, then colours.
  void Refresh();
  void RefreshBadge();
  // Bound to the tab's button.
  void SelectThisTab();

  bool IsOpen() const;

 private:
  engine::EventHandlerId m_TabChangedHandler = 0;
  engine::Ref<ZandorSDKSlim::Shop::Shop> m_SubscribedTo;
};

}  // namespace ZandorSDKSlim::Shop
