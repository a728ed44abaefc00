/*
 * Colours a rarity tab by whether it is the shop's selected one and lights its badge for newly
 * unlocked items. OnEnable takes the colour set and subscribes to the shop's tab changes; each
 * change runs Refresh, which updates the badge and then the colours. The badge compares the
 * player's level with a level stored per item type and rarity, and that stored level moves up only
 * while the tab is open.
 */
#include "sdk/shop/rarity_tab.h"

#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/shop/shop_screen.h"

#include "sdk/core/storage_manager.h"
#include "sdk/core/stored_settings.h"

#include "engine/platform/player_prefs.h"
#include "engine/tween/tween.h"

namespace ZandorSDKSlim::Shop {

namespace {
int HighScoreLevel() {
  StorageManager* storage = StorageManager::Instance();
  return storage ? storage->HighScoreLevel() : 0;
}
}  // namespace

int RarityTab::LastLevelTabOpen() const {
  const ZandorSDKSlim::Shop::Shop* shop = Shop.Get();
  const eItemType type = shop ? shop->ShopType : eItemType::Skin;
  // The key must be built exactly as in RefreshBadge, which writes it. A tab not yet visited reads
  // 0, so items from level 1 up count as new.
  return engine::PlayerPrefs::GetInt(std::string(ToString(type)) + std::string(ToString(TabRarity)) + "_Visited", 0);
}

bool RarityTab::IsOpen() const {
  const ZandorSDKSlim::Shop::Shop* shop = Shop.Get();
  return shop && shop->SelectedRarity == TabRarity;
}

void RarityTab::OnEnable() {
  if (const ShopData* data = ShopManager::ShopsData()) m_Colors = data->GetColorSet(TabRarity);
  if (engine::Text* label = m_RarityText.Get()) label->SetText(std::string(ToString(TabRarity)));
  if (ZandorSDKSlim::Shop::Shop* shop = Shop.Get()) {
    Refresh();
    engine::Ref<RarityTab> self(this);
    m_TabChangedHandler = shop->ShopTabChanged.Add([self] {
      if (RarityTab* tab = self.Get()) tab->Refresh();
    });
    // Remembered apart from Shop, which is a public field: OnDisable must unsubscribe from the
    // screen that holds the handler, even if Shop was changed meanwhile.
    m_SubscribedTo = shop;
  }
}

void RarityTab::OnDisable() {
  if (ZandorSDKSlim::Shop::Shop* shop = m_SubscribedTo.Get()) shop->ShopTabChanged.Remove(m_TabChangedHandler);
  m_TabChangedHandler = 0;
  m_SubscribedTo = nullptr;
}

void RarityTab::Refresh() {
  RefreshBadge();
  const bool open = IsOpen();
  const glm::vec4 background = open ? m_Colors.TabTextColor : m_Colors.TabBackgroundColor;
  const glm::vec4 text = open ? m_Colors.TabBackgroundColor : m_Colors.TabTextColor;
  const ColorTweenSettings& s = m_ColorTweenSettings;
  if (engine::Image* image = m_RarityBackground.Get()) {
    // A colour change still running is dropped first, or two tweens would write the same colour.
    engine::Tween::Kill(image, false);
    engine::Tween::Color(*image, background, s.Durration).SetEase(s.EaseType);
  }
  if (engine::Text* label = m_RarityText.Get()) {
    engine::Tween::Kill(label, false);
    engine::Tween::Color(*label, text, s.Durration).SetEase(s.EaseType);
  }
}

void RarityTab::RefreshBadge() {
  ZandorSDKSlim::Shop::Shop* shop = Shop.Get();
  if (!shop) return;
  const int level = HighScoreLevel();
  const std::string key = std::string(ToString(shop->ShopType)) + std::string(ToString(TabRarity)) + "_Visited";
  // Stored before the range is read, so an open tab clears its own badge. With 4 stored and level
  // 7, items requiring 5 to 7 light it; once 7 is stored, the range above 7 up to 7 is empty.
  if (IsOpen()) StoredSettings::SetIntWhenChanged(key, level);
  bool fresh = false;
  if (ShopData* data = ShopManager::ShopsData()) {
    fresh = !data->GetItemByLevelBetween(shop->ShopType, TabRarity, LastLevelTabOpen(), level).empty();
  }
  if (engine::GameObject* badge = m_NotificationIcon.Get()) badge->SetActive(fresh);
}

void RarityTab::SelectThisTab() {
  // Runs while the previous tab may still be selected; in that case IsOpen is false and no visit
  // is stored yet.
  RefreshBadge();
  if (ZandorSDKSlim::Shop::Shop* shop = Shop.Get()) shop->SelectTab(TabRarity, false);
}

}  // namespace ZandorSDKSlim::Shop
