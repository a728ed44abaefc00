/*
 * Base for tests of the whole shop screen. SetUp installs scripted videos, starts recording
 * analytics and loads a small catalogue; a test then calls BuildScreen and Open and presses
 * buttons. A test that wants other skins must install them before BuildScreen, because the stand
 * gets one model per skin present at that moment. Button states and recorded unlock events are
 * turned into short strings, so expectations can be written as plain text.
 */
#pragma once
// A shop screen built the way the game builds one (tabs, a grid of slots, the button row, the
// money display, a model stand), a small catalogue, and an ads stand-in whose videos answer
// as a test tells them to.
#include "sdk/shop/display_item_3d.h"
#include "sdk/shop/item_selector.h"
#include "sdk/shop/item_thumbnail.h"
#include "sdk/shop/money_display.h"
#include "sdk/shop/rarity_tab.h"
#include "sdk/shop/shop_buttons.h"
#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/shop/shop_reward_video.h"
#include "sdk/shop/shop_screen.h"

#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/game_config.h"
#include "sdk/core/storage_manager.h"
#include "sdk/ui/tweenable_money_bill.h"
#include "services/analytics/app_metrica.h"
#include "services/analytics/event_log.h"
#include "tests/sdk/core/sdk_fixture.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZandorSDKSlim::Shop::testing {

// Videos that answer as told: at once with success or failure, or never (held for the test).
class ScriptedVideos : public IShopRewardVideo {
 public:
  enum class eAnswer { Success, Fail, Never };
  bool Loaded = true;
  eAnswer Answer = eAnswer::Success;
  std::vector<std::string> Placements;
  std::function<void()> HeldSuccess, HeldFail;

  bool IsRewardVideoLoaded() override { return Loaded; }
  void ShowRewardVideo(std::function<void()> i_Success, std::function<void()> i_Fail,
                       const std::string& i_Placement) override {
    // The placement is noted before any answer is given, so a callback can already see it.
    Placements.push_back(i_Placement);
    // Success and failure are answered inside this call, so everything the shop does in response
    // has happened by the time ShowRewardVideo returns. Use Never to examine the state while a
    // video is still running.
    if (Answer == eAnswer::Success) i_Success();
    if (Answer == eAnswer::Fail) i_Fail();
    if (Answer == eAnswer::Never) {
      // Both callbacks are kept so that the test can run one of them later. Another held video
      // replaces the pair.
      HeldSuccess = std::move(i_Success);
      HeldFail = std::move(i_Fail);
    }
  }
  // Raising this event tells subscribers about a change but does not touch Loaded, so a test that
  // simulates one should set both.
  engine::Event<bool>& OnRewardVideoAvailabilityChange() override { return Change; }
  engine::Event<bool> Change;
};

// One line of a test catalogue. The defaults mean no price, no videos, no level limit and one
// ticket, so a row names only what matters to it. Its place in the list becomes the Index.
struct ItemRow {
  const char* Name;
  eItemRarity Rarity;
  eItemUnlockMethod Method;
  int Price = 0;
  int Ads = 0;
  int Level = 0;
  int Chance = 1;
};

class ShopScreenTest : public ZandorSDKSlim::testing::SdkTest {
 protected:
  // Skins, in Index order; the weapons list holds only the free one.
  static std::vector<ItemRow> DefaultSkins() {
    using R = eItemRarity;
    using M = eItemUnlockMethod;
    // The order matters, because tests reach skins by number: Free is 0, Ads is 4 and King is 8.
    // There are five Common, one Rare and three Epic skins, so the skins of any one rarity fit in
    // the default six slots. King costs 4000 coins and needs level 5, above the level 1 that SetUp
    // stores.
    return {{"Free", R::Common, M::Random},         {"Coin", R::Common, M::Money, 500},
            {"LuckA", R::Common, M::Random},        {"LuckB", R::Common, M::Random},
            {"Ads", R::Common, M::WatchAD, 0, 3},   {"Knight", R::Rare, M::Money, 1500},
            {"EpicA", R::Epic, M::Random},          {"EpicB", R::Epic, M::Random},
            {"King", R::Epic, M::Money, 4000, 0, 5}};
  }

  void SetUp() override {
    SdkTest::SetUp();
    // The shop receives a plain pointer to a member of this fixture, so TearDown must take it back
    // before the fixture is destroyed.
    ShopRewardVideo::Set(&Videos);
    services::AnalyticsLogs::StartRecording();
    InstallCatalogue(DefaultSkins());
    Storage()->SetHighScoreLevel(1);
    AnalyticsManager::Instance();
  }
  void TearDown() override {
    services::AnalyticsLogs::StopRecording();
    services::AnalyticsLogs::ClearRecorded();
    // Mirrors SetUp in reverse: what this class installed is removed before the base class takes
    // down its own part.
    ShopRewardVideo::Set(nullptr);
    SdkTest::TearDown();
  }

  static StorageManager* Storage() { return StorageManager::Instance(); }

  void InstallCatalogue(const std::vector<ItemRow>& i_Skins) {
    // Dropping the previous configuration lets a test call this again with its own rows. Item
    // pointers taken from the earlier Data must not be used afterwards.
    GameConfig::Unload();
    auto config = std::make_shared<GameConfig>();
    Data = std::make_shared<ShopData>();
    for (size_t i = 0; i < i_Skins.size(); ++i) {
      Skin skin;
      skin.Index = static_cast<int>(i);
      skin.Name = i_Skins[i].Name;
      skin.ItemRarity = i_Skins[i].Rarity;
      skin.UnlockMethod = i_Skins[i].Method;
      skin.RequiredMoney = i_Skins[i].Price;
      skin.RequiredAdsToWatch = i_Skins[i].Ads;
      skin.RequiredLevel = i_Skins[i].Level;
      skin.Chance = i_Skins[i].Chance;
      Data->ShopItems.SkinList.push_back(skin);
    }
    // A default weapon has index 0, so it counts as owned and selected with nothing stored.
    Weapon weapon;
    Data->ShopItems.WeaponList.push_back(weapon);
    AnimationSettings& timing = Data->ShopSettings.RandomAnimationSettings;
    // Fixed values keep animation tests independent of the defaults in the settings. The step
    // increase stays at or above 1, the range the loader accepts for real content.
    timing.RandomAnimationTime = 2.f;
    timing.RandomAnimationStep = 0.1f;
    timing.RandomAnimationStepIncrease = 2.f;
    config->Shop.Data = Data;
    GameConfig::AddLoaded(config);
  }

  // Returns null for an index that no skin has, so check the result when the catalogue is a custom
  // one.
  ItemData* SkinAt(int i_Index) { return Data->GetItemByIndex(eItemType::Skin, i_Index); }

  static engine::RectTransform* MakeRect(const std::string& i_Name, engine::Transform* i_Parent) {
    // CreateWith gives the object a RectTransform as its transform, and that is what makes the
    // static_cast below valid. An object made with plain Create must not be passed through such a
    // cast.
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(i_Name, i_Parent);
    return static_cast<engine::RectTransform*>(&go->GetTransform());
  }
  static engine::Button* MakeButton(const std::string& i_Name, engine::Transform* i_Parent) {
    engine::RectTransform* rect = MakeRect(i_Name, i_Parent);
    // The picture sits on the button's own object; tabs and slots fetch it from there with
    // GetComponent to use as their background.
    rect->GetGameObject().AddComponent<engine::Image>();
    return rect->GetGameObject().AddComponent<engine::Button>();
  }
  static engine::Text* MakeText(const std::string& i_Name, engine::Transform* i_Parent) {
    return MakeRect(i_Name, i_Parent)->GetGameObject().AddComponent<engine::Text>();
  }
  static engine::Image* MakeImage(const std::string& i_Name, engine::Transform* i_Parent) {
    return MakeRect(i_Name, i_Parent)->GetGameObject().AddComponent<engine::Image>();
  }

  // The manager with one skin screen under it, closed; Open() shows it.
  void BuildScreen(int i_Slots = 6) {
    // Activation is held back until EndActivationBatch. Some objects here, such as the stand, are
    // active from the start, and their components would otherwise wake before the fields below are
    // filled in.
    engine::World::Current().BeginActivationBatch();
    engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("Shops");
    root->AddComponent<engine::Canvas>();
    engine::RectTransform* screenRect = MakeRect("SkinShop", &root->GetTransform());
    // Switched off before it gets any content, so the screen starts closed and its parts first
    // become active when the manager opens it.
    screenRect->GetGameObject().SetActive(false);
    Screen = screenRect->GetGameObject().AddComponent<Shop>();
    Screen->ShopType = eItemType::Skin;

    // Tabs are stored in this order, so Tabs[1] is the Rare one.
    for (eItemRarity rarity : {eItemRarity::Common, eItemRarity::Rare, eItemRarity::Epic}) {
      engine::Button* button = MakeButton(std::string(ToString(rarity)) + "Tab", screenRect);
      auto* tab = button->GetGameObject().AddComponent<RarityTab>();
      tab->TabRarity = rarity;
      tab->m_RarityBackground = button->GetGameObject().GetComponent<engine::Image>();
      tab->m_RarityText = MakeText("Label", &button->GetTransform());
      engine::RectTransform* badge = MakeRect("Badge", &button->GetTransform());
      tab->m_NotificationIcon = &badge->GetGameObject();
      Tabs.push_back(tab);
    }
    engine::RectTransform* grid = MakeRect("Grid", screenRect);
    // Slots follow the order of the grid's children. A smaller i_Slots lets a test have more items
    // of a rarity than places to show them.
    for (int i = 0; i < i_Slots; ++i) {
      engine::Button* button = MakeButton("Slot" + std::to_string(i), grid);
      auto* slot = button->GetGameObject().AddComponent<ItemThumbnail>();
      slot->m_BackgroundImage = button->GetGameObject().GetComponent<engine::Image>();
      slot->m_ItemSprite = MakeImage("Picture", &button->GetTransform());
      slot->m_ItemNotOwnedImage = MakeImage("NotOwned", &button->GetTransform());
      slot->m_ItemLockedImage = MakeImage("Locked", &button->GetTransform());
      slot->m_ItemSelectedImage = MakeImage("Frame", &button->GetTransform());
      engine::RectTransform* level = MakeRect("LevelLock", &button->GetTransform());
      slot->m_ItemLockedLevel = &level->GetGameObject();
      slot->m_RequiredLevelText = MakeText("Text", level);
      engine::RectTransform* ads = MakeRect("AdProgress", &button->GetTransform());
      slot->m_ItemAdWatched = &ads->GetGameObject();
      slot->m_WatchedAdsText = MakeText("Text", ads);
      Slots.push_back(slot);
    }
    engine::RectTransform* rowRect = MakeRect("Buttons", screenRect);
    Row = rowRect->GetGameObject().AddComponent<ShopButtons>();
    Row->m_AD_MoneyReward_Button = MakeButton("AdMoney", rowRect);
    Row->m_AD_RandomItem_Button = MakeButton("AdRandom", rowRect);
    Row->m_AD_Unlock_Button = MakeButton("AdUnlock", rowRect);
    Row->m_Money_Random_Button = MakeButton("MoneyRandom", rowRect);
    Row->m_Money_Unlock_Button = MakeButton("MoneyUnlock", rowRect);
    Row->m_AlreadyOwned = &MakeRect("AlreadyOwned", rowRect)->GetGameObject();
    Row->m_AD_RewardAmountText = MakeText("Reward", &Row->m_AD_MoneyReward_Button->GetTransform());
    Row->m_Money_RandomPrice = MakeText("Price", &Row->m_Money_Random_Button->GetTransform());
    Row->m_Money_UnlockPrice = MakeText("Price", &Row->m_Money_Unlock_Button->GetTransform());

    engine::RectTransform* displayRect = MakeRect("MoneyDisplay", screenRect);
    // No field is set to this object; it can be reached only as a child of the display, so it is
    // created before the MoneyDisplay component is added.
    MakeRect("Bills", displayRect);
    Display = displayRect->GetGameObject().AddComponent<MoneyDisplay>();
    Display->m_MoneyIcon = MakeRect("Icon", displayRect);
    Display->m_MoneyText = MakeText("Text", displayRect);
    // The display calls this whenever it needs a bill and chooses the parent itself. Counting here
    // lets a test check how many were made. The lambda captures the fixture, so the display must
    // not call it after the fixture is gone.
    Display->m_MoneyBillTemplate = [this](engine::Transform* i_Parent) {
      ++BillsMade;
      engine::GameObject* bill = engine::GameObject::CreateWith<engine::RectTransform>("Bill", i_Parent);
      bill->AddComponent<UI::TweenableMoneyBill>();
      return bill;
    };

    auto* stand = screenRect->GetGameObject().AddComponent<DisplayItem3D>();
    // The stand is an object of its own outside the canvas, joined to the screen only through
    // m_ItemSelector.
    engine::GameObject* selectorObject = engine::GameObject::Create("Stand");
    Selector = selectorObject->AddComponent<ItemSelector>();
    std::vector<engine::Ref<ItemModel>> models;
    for (size_t i = 0; i < Data->ShopItems.SkinList.size(); ++i) {
      auto* model = engine::GameObject::Create("Model" + std::to_string(i), &selectorObject->GetTransform())
                        ->AddComponent<ItemModel>();
      // The ID equals the Index of the skin, which ties the model on the stand to the item picked
      // in the grid.
      model->ID = static_cast<int>(i);
      models.push_back(model);
    }
    Selector->SetItemList(models);
    stand->m_ItemSelector = Selector;
    Screen->m_DisplayItem3D = stand;

    // Added last, so the screen already hangs under the root when the batch ends and the manager
    // wakes.
    Manager = root->AddComponent<ShopManager>();
    engine::World::Current().EndActivationBatch();
  }

  void Open() { Manager->Open(eItemType::Skin); }

  // Reads the button's own flag and not that of its parents, so a button can count as shown while
  // the screen is closed.
  static bool Shown(const engine::Ref<engine::Button>& i_Button) { return i_Button->GetGameObject().ActiveSelf(); }
  // The buttons the row shows, by name, "*" marking those that cannot be pressed.
  std::string RowShows() const {
    std::string shown;
    // The order of names is fixed by this list and not by layout. With the ad reward available and
    // too few coins for a random item, the text could read "AdMoney MoneyRandom*". If nothing is
    // shown it is empty.
    for (const auto* button : {&Row->m_AD_MoneyReward_Button, &Row->m_AD_RandomItem_Button, &Row->m_AD_Unlock_Button,
                               &Row->m_Money_Random_Button, &Row->m_Money_Unlock_Button}) {
      if (!Shown(*button)) continue;
      if (!shown.empty()) shown += ' ';
      shown += (*button)->GetGameObject().Name();
      if (!(*button)->Interactable()) shown += '*';
    }
    // The space goes in only when a button name comes first, so a lone label has no leading blank.
    if (Row->m_AlreadyOwned->ActiveSelf()) shown += shown.empty() ? "AlreadyOwned" : " AlreadyOwned";
    return shown;
  }

  // Unlock types of the "skin_unlock" events the analytics services received, in order.
  static std::vector<std::string> ItemBuys() {
    std::vector<std::string> types;
    for (const auto& line : services::AppMetrica::Log().Recorded()) {
      const std::string text = line.dump();
      if (text.find("\"skin_unlock\"") == std::string::npos) continue;
      // Types are matched with their quotes and exact case. An unlock event with none of these
      // four adds nothing, so a new type has to be added here before tests can see it.
      for (const char* type : {"specific_ads", "random_ads", "random_currency", "slot_Machine"})
        if (text.find(std::string("\"") + type + "\"") != std::string::npos) types.push_back(type);
    }
    return types;
  }

  ScriptedVideos Videos;
  std::shared_ptr<ShopData> Data;
  // These pointers stay null, and the lists empty, until BuildScreen runs. The objects belong to
  // the world, so nothing is deleted here.
  ShopManager* Manager = nullptr;
  Shop* Screen = nullptr;
  std::vector<RarityTab*> Tabs;
  std::vector<ItemThumbnail*> Slots;
  ShopButtons* Row = nullptr;
  MoneyDisplay* Display = nullptr;
  ItemSelector* Selector = nullptr;
  int BillsMade = 0;
};

}  // namespace ZandorSDKSlim::Shop::testing
