#pragma once
// One slot of a shop screen's grid: the item's picture (its 3D model drawn into a texture) on
// its rarity's background, with the overlays of its state: level-locked ("LVL n"), ad progress
// ("1/3"), hidden (random-only and not owned, or level-locked), the selection frame. Slots fill
// in a wave as a tab opens, spring when selected and pulse when the item becomes owned.
#include "sdk/shop/color_settings.h"
#include "sdk/shop/item_data.h"

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace ZandorSDKSlim::Shop {

class Shop;

struct ThumbnailTweenSettings {
  float Durration = 0.25f;  // unit: s
  engine::eEase EaseType = engine::eEase::InOutElastic;
  glm::vec3 StartScale{0.f};
  float WaveDelayFactor = 0.1f;
  float WaveDurrationFactor = 1.1f;
};

struct PulseTweenSettings {
  engine::eEase EaseType = engine::eEase::InOutCirc;
  float PulseStrength = 0.5f;
  float PulseDurration = 0.5f;  // unit: s
  int PulseVibro = 1;
  float PulseElasticity = 0.1f;
};

class ItemThumbnail : public engine::Component {
 public:
  engine::Ref<ZandorSDKSlim::Shop::Shop> Shop;
  ItemData* m_Item = nullptr;
  engine::Ref<engine::Image> m_ItemSprite;
  engine::Ref<engine::Image> m_BackgroundImage;
  engine::Ref<engine::Image> m_ItemNotOwnedImage;
  engine::Ref<engine::Image> m_ItemSelectedImage;  // the selection frame
  engine::Ref<engine::Image> m_ItemLockedImage;
  engine::Ref<engine::Text> m_RequiredLevelText;
  engine::Ref<engine::Text> m_WatchedAdsText;
  engine::Ref<engine::GameObject> m_ItemAdWatched;
  engine::Ref<engine::GameObject> m_ItemLockedLevel;
  RarityColorSet m_ColorSet;
  ThumbnailTweenSettings m_TweenSettingsOnTab;
  ThumbnailTweenSettings m_TweenSettingsOnSelect;
  PulseTweenSettings m_TweenSettingsOnOwned;
  glm::vec4 m_DummyColor{1.f};

  void OnEnable() override;
  void OnDisable() override;

  // Remember the item, set up, update (with the entry wave).
  void SetItem(ItemData* i_Item);
  // Bound to the slot's button: hidden items cannot be selected.
  void SelectItem();
  void PlaySelectTween();
  void PlayNowOwned();

  // States of the item shown.
  bool IsLevelLocked() const;
  bool IsAdProgress() const;
  bool IsHidden() const;
  bool IsSelected() const;

 private:
  void SetUp();
  void UpdateState(bool i_EntryTween);
  glm::vec4 FrameColor() const;

  engine::EventHandlerId m_SelectionHandler = 0;
  engine::Ref<ZandorSDKSlim::Shop::Shop> m_SubscribedTo;
};

}  // namespace ZandorSDKSlim::Shop
