/*
 * Drives one grid slot from its item's stored state and the shop's current selection. SetItem
 * stores the item, then SetUp fills in the picture, level text and rarity colours, and UpdateState
 * switches the overlays and may start the entry wave. While enabled, the slot repeats both steps,
 * without the wave, when the shop raises SelectionChanged. The entry, selection and owned
 * animations share the slot's own scale, so each kills the running one before it starts.
 */
#include "sdk/shop/item_thumbnail.h"

#include "sdk/shop/item_thumbnail_camera.h"
#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/shop/shop_screen.h"

#include "sdk/core/storage_manager.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

#include <string>

namespace ZandorSDKSlim::Shop {

namespace {
// Without a storage manager the level is 0, so an item with RequiredLevel 1 or more counts as
// locked.
int HighScoreLevel() {
  StorageManager* storage = StorageManager::Instance();
  return storage ? storage->HighScoreLevel() : 0;
}

void Show(const engine::Ref<engine::GameObject>& i_Object, bool i_Visible) {
  if (engine::GameObject* object = i_Object.Get()) object->SetActive(i_Visible);
}
template <class T>
void Show(const engine::Ref<T>& i_Part, bool i_Visible) {
  if (T* part = i_Part.Get()) part->GetGameObject().SetActive(i_Visible);
}
}  // namespace

void ItemThumbnail::OnEnable() {
  if (ZandorSDKSlim::Shop::Shop* shop = Shop.Get()) {
    // The handler holds a Ref and tests it on each call instead of using this directly.
    engine::Ref<ItemThumbnail> self(this);
    m_SelectionHandler = shop->SelectionChanged.Add([self] {
      if (ItemThumbnail* slot = self.Get()) {
        slot->UpdateState(false);
        slot->SetUp();
      }
    });
    m_SubscribedTo = shop;
  }
}

void ItemThumbnail::OnDisable() {
  // Removes the handler from the shop it was added to, which may no longer be the one in the
  // public Shop field.
  if (ZandorSDKSlim::Shop::Shop* shop = m_SubscribedTo.Get()) shop->SelectionChanged.Remove(m_SelectionHandler);
  m_SelectionHandler = 0;
  m_SubscribedTo = nullptr;
}

bool ItemThumbnail::IsLevelLocked() const { return m_Item && HighScoreLevel() < m_Item->RequiredLevel; }

// With 3 required ads, 2 watched still counts as progress and 3 does not. A level-locked item
// reports no progress, whatever its count.
bool ItemThumbnail::IsAdProgress() const {
  return m_Item && !IsLevelLocked() && m_Item->UnlockMethod == eItemUnlockMethod::WatchAD &&
         m_Item->WatchedAds() < m_Item->RequiredAdsToWatch && !m_Item->IsOwned();
}

// A level lock hides even an owned item. An unowned WatchAD or Money item whose level is reached
// stays visible, so its slot can be selected.
bool ItemThumbnail::IsHidden() const {
  return m_Item && (IsLevelLocked() || (m_Item->UnlockMethod == eItemUnlockMethod::Random && !m_Item->IsOwned()));
}

bool ItemThumbnail::IsSelected() const {
  if (!m_Item) return false;
  const ZandorSDKSlim::Shop::Shop* shop = Shop.Get();
  // The shop's current item and the stored selection can differ; both slots then carry the frame.
  return (shop && shop->SelectedItem == m_Item) || m_Item->IsSelected();
}

glm::vec4 ItemThumbnail::FrameColor() const {
  return m_Item && m_Item->IsOwned() ? m_ColorSet.ItemSelectSquareColor : m_ColorSet.ItemSelectSquareNotOwnedColor;
}

void ItemThumbnail::SetItem(ItemData* i_Item) {
  m_Item = i_Item;
  SetUp();
  UpdateState(true);
}

void ItemThumbnail::SetUp() {
  if (!m_Item) return;
  // Loaded before the parts below are tinted from it; without shop data the slot keeps the colour
  // set it had.
  if (const ShopData* data = ShopManager::ShopsData()) m_ColorSet = data->GetColorSet(m_Item->ItemRarity);
  if (engine::Image* picture = m_ItemSprite.Get()) {
    // Asking again on each set-up also lets the camera redraw a picture whose materials were
    // recoloured.
    engine::SpritePtr sprite = ItemThumbnailCamera::IsInstanceNull() ? nullptr
                                                                     : ItemThumbnailCamera::Instance()->SpriteFor(*m_Item);
    if (picture->GetSprite() != sprite) picture->SetSprite(sprite);
    // No picture yet (nothing is drawn headless): the background alone.
    picture->SetColor(sprite ? glm::vec4(1.f) : glm::vec4(1.f, 1.f, 1.f, 0.f));
  }
  if (engine::Text* level = m_RequiredLevelText.Get()) level->SetText("LVL " + std::to_string(m_Item->RequiredLevel));
  if (engine::Image* background = m_BackgroundImage.Get()) background->SetColor(m_ColorSet.ItemBackgroundColor);
  if (engine::Image* notOwned = m_ItemNotOwnedImage.Get()) notOwned->SetColor(m_ColorSet.ItemNotOwnedColor);
  if (engine::Image* frame = m_ItemSelectedImage.Get()) frame->SetColor(FrameColor());
  if (engine::Image* locked = m_ItemLockedImage.Get()) locked->SetColor(m_ColorSet.ItemLockedColor);
}

void ItemThumbnail::UpdateState(bool i_EntryTween) {
  if (!m_Item) return;
  const bool adProgress = IsAdProgress();
  Show(m_ItemAdWatched, adProgress);
  Show(m_ItemNotOwnedImage, adProgress);
  Show(m_ItemLockedLevel, IsLevelLocked());
  Show(m_ItemLockedImage, IsHidden());
  Show(m_ItemSelectedImage, IsSelected());
  if (engine::Text* watched = m_WatchedAdsText.Get())
    watched->SetText(std::to_string(m_Item->WatchedAds()) + "/" + std::to_string(m_Item->RequiredAdsToWatch));
  if (engine::Image* frame = m_ItemSelectedImage.Get()) frame->SetColor(FrameColor());
  if (!i_EntryTween) return;
  // The grid fills in a wave: later slots start later and grow slower.
  const ThumbnailTweenSettings& s = m_TweenSettingsOnTab;
  // With the default settings slot 0 starts at once and grows for 0.25 * 1.1 * 1 = 0.275 s; slot 3
  // waits 0.1 * 3 = 0.3 s and grows for 0.25 * 1.1 * 4 = 1.1 s.
  const float i = static_cast<float>(GetTransform().SiblingIndex());
  engine::Tween::Kill(&GetTransform(), false);
  // Applied before the delay runs, so a later slot waits at its start scale instead of showing at
  // full size first.
  GetTransform().SetLocalScale(s.StartScale);
  engine::Tween::Scale(GetTransform(), glm::vec3(1.f), s.Durration * s.WaveDurrationFactor * (i + 1.f))
      .SetEase(s.EaseType)
      .SetDelay(s.WaveDelayFactor * i);
}

void ItemThumbnail::SelectItem() {
  if (!m_Item || IsHidden()) return;
  if (ZandorSDKSlim::Shop::Shop* shop = Shop.Get()) shop->UpdateSelection(m_Item, false, false);
}

void ItemThumbnail::PlaySelectTween() {
  const ThumbnailTweenSettings& s = m_TweenSettingsOnSelect;
  engine::Tween::Kill(&GetTransform(), false);
  GetTransform().SetLocalScale(s.StartScale);
  engine::Tween::Scale(GetTransform(), glm::vec3(1.f), s.Durration).SetEase(s.EaseType);
}

void ItemThumbnail::PlayNowOwned() {
  if (engine::Image* frame = m_ItemSelectedImage.Get()) {
    // FrameColor reads ownership, so the item must already be marked as owned when this is called.
    // A frame that has the colour needs no tween.
    const glm::vec4 owned = FrameColor();
    if (frame->Color() != owned) {
      engine::Tween::Kill(frame, false);
      engine::Tween::Color(*frame, owned, 0.1f);
    }
  }
  const PulseTweenSettings& s = m_TweenSettingsOnOwned;
  engine::Tween::Kill(&GetTransform(), false);
  // A punch swings about the scale it starts from: from full size, not from a cut-short spring.
  GetTransform().SetLocalScale(glm::vec3(1.f));
  engine::Tween::PunchScale(GetTransform(), glm::vec3(1.f) * s.PulseStrength, s.PulseDurration, s.PulseVibro,
                            s.PulseElasticity)
      .SetEase(s.EaseType);
}

}  // namespace ZandorSDKSlim::Shop
