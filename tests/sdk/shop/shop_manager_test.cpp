/*
 * Drives ShopManager through its coin balance, the opening and closing of its screens, and the
 * path from the catalogue to a granted item. Balance and selection are checked through
 * PlayerPrefs, which runs on an in-memory store, while screens are real objects in a test world.
 * The manager's events are static, so tests count them through connections that end with the
 * enclosing scope. The asset root, the loaded configuration and the store are global as well, and
 * the fixture resets them after each test.
 */
#include "sdk/shop/shop_manager.h"

#include "sdk/shop/shop_data.h"

#include "sdk/core/game_config.h"
#include "sdk/core/singleton.h"

#include "tests/engine/core/test_world.h"

#include "services/analytics/app_metrica.h"
#include "services/analytics/event_log.h"

#include "engine/core/game_object.h"
#include "engine/platform/player_prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <string>

namespace {

using namespace ZandorSDKSlim::Shop;
using ZandorSDKSlim::AssetResources;
using ZandorSDKSlim::GameConfig;
using engine::PlayerPrefs;

// Needed only by the test that loads the catalogue from its file; the others build their data in
// code or run without any.
std::filesystem::path ContentRoot() {
  const char* root = std::getenv("SA_TEST_CONTENT");
  return root ? std::filesystem::path(root) : std::filesystem::path("content");
}

// Counts raises of the three shop-wide events.
struct EventCounts {
  int Selection = 0;
  int OpenedOrClosed = 0;
  int Coins = 0;
  // The counters are declared before the connections, so they exist before a handler can run and
  // outlive the last one. The handlers capture this, so an instance must stay where it was
  // created. Create it after any preparation whose events should not be counted.
  engine::ScopedConnection A{ShopManager::SelectionChanged, [this] { ++Selection; }};
  engine::ScopedConnection B{ShopManager::ShopOpendOrClosed, [this] { ++OpenedOrClosed; }};
  engine::ScopedConnection C{ShopManager::SpentOrEarnedCoins, [this] { ++Coins; }};
};

class ShopManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::SetStore(&m_Store);
    m_SavedRoot = AssetResources::Root();
  }
  void TearDown() override {
    // The root goes back to the saved value because some tests point it elsewhere. The store must
    // be detached here, since m_Store is destroyed soon after.
    AssetResources::SetRoot(m_SavedRoot);
    GameConfig::Unload();
    PlayerPrefs::SetStore(nullptr);
  }

  // A manager whose children are the given screens (all inactive), woken after they exist.
  ShopManager* MakeManager(std::initializer_list<eItemType> i_Screens) {
    engine::GameObject* root = engine::GameObject::Create("Shops");
    root->SetActive(false);
    for (eItemType type : i_Screens) {
      engine::GameObject* child =
          engine::GameObject::Create(std::string(ToString(type)) + "Shop", &root->GetTransform());
      // Screens stay inactive when the root is switched on, so the manager has to find inactive
      // children too. m_Screens keeps them in argument order, duplicates included.
      child->SetActive(false);
      child->AddComponent<ShopScreenBase>()->ShopType = type;
      m_Screens.push_back(child);
    }
    ShopManager* manager = root->AddComponent<ShopManager>();
    // Activation comes last. An active root would let the manager look for its screens before they
    // were there.
    root->SetActive(true);
    return manager;
  }

  // A configuration whose catalogue holds i_Count skins and weapons.
  std::shared_ptr<ShopData> InstallCatalogue(int i_Count) {
    // Putting the data straight into the configuration means that no file is read. The returned
    // pointer shares the catalogue with the manager, so a test can inspect the very items it works
    // on. Index equals position, and other fields keep their defaults.
    auto config = std::make_shared<GameConfig>();
    auto data = std::make_shared<ShopData>();
    for (int i = 0; i < i_Count; ++i) {
      Skin skin;
      skin.Index = i;
      skin.Name = "S" + std::to_string(i);
      data->ShopItems.SkinList.push_back(skin);
      Weapon weapon;
      weapon.Index = i;
      weapon.Name = "W" + std::to_string(i);
      data->ShopItems.WeaponList.push_back(weapon);
    }
    config->Shop.Data = data;
    GameConfig::AddLoaded(config);
    return data;
  }

  engine::MemoryKeyValueStore m_Store;
  std::filesystem::path m_SavedRoot;
  engine::testing::TestWorld m_World;
  std::vector<engine::GameObject*> m_Screens;
};

// ---- Coin balance ----

TEST_F(ShopManagerTest, BalanceIsTheStoredMoneyAndNeverNegative) {
  EXPECT_EQ(ShopManager::PlayerMoney(), 0);
  PlayerPrefs::SetInt("Money", 321);
  EXPECT_EQ(ShopManager::PlayerMoney(), 321);
  ShopManager::SetPlayerMoney(50);
  EXPECT_EQ(PlayerPrefs::GetInt("Money", 0), 50);
  ShopManager::SetPlayerMoney(-1);
  // The fallback of -7 differs from the expected 0, so this passes only if a zero was really
  // written and not if the key is missing.
  EXPECT_EQ(PlayerPrefs::GetInt("Money", -7), 0);
}

TEST_F(ShopManagerTest, SpendingNeedsTheWholePriceAndRaisesTheCoinEventOnce) {
  ShopManager* manager = MakeManager({});
  // A purchase needs at least the full price: 600 of 600 leaves 0, while 599 of 600 is refused and
  // keeps all 599. A price of 0 counts as a purchase and raises the event although the balance
  // stays the same.
  const struct {
    int Money;
    int Price;
    bool Spent;
    int After;
  } cases[] = {
      {600, 600, true, 0},   // the Common random price with exactly enough
      {599, 600, false, 599},
      {1500, 1500, true, 0},
      {2000, 1500, true, 500},
      {100, 0, true, 100},
      {100, -5, false, 100},  // a negative price would add coins
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Money << " coins, price " << c.Price);
    ShopManager::SetPlayerMoney(c.Money);
    // Made anew for each case and after the balance is set, so it counts only what TrySpendMoney
    // raises.
    EventCounts events;
    EXPECT_EQ(manager->TrySpendMoney(c.Price), c.Spent);
    EXPECT_EQ(ShopManager::PlayerMoney(), c.After);
    EXPECT_EQ(events.Coins, c.Spent ? 1 : 0);
  }
}

TEST_F(ShopManagerTest, EarningAddsSaturatingAndRaisesTheCoinEvent) {
  ShopManager* manager = MakeManager({});
  EventCounts events;
  manager->EarnMoney(200);
  EXPECT_EQ(ShopManager::PlayerMoney(), 200);
  EXPECT_EQ(events.Coins, 1);
  // A negative amount must not take coins away, so the balance stays at 200.
  manager->EarnMoney(-50);
  EXPECT_EQ(ShopManager::PlayerMoney(), 200);
  // Ten below the largest int, adding 200 would overflow. The balance stops at the maximum
  // instead.
  ShopManager::SetPlayerMoney(std::numeric_limits<int>::max() - 10);
  manager->EarnMoney(200);
  EXPECT_EQ(ShopManager::PlayerMoney(), std::numeric_limits<int>::max());
  EXPECT_EQ(events.Coins, 3);
  EXPECT_EQ(events.Selection + events.OpenedOrClosed, 0);
}

// ---- Screens ----

TEST_F(ShopManagerTest, RegistersOneScreenPerTypeAndOpensAndClosesIt) {
  ShopManager* manager = MakeManager({eItemType::Skin, eItemType::Weapon, eItemType::Skin});
  // Three screens but two types, so the map holds two entries. The test is fatal because the
  // entries are dereferenced next.
  ASSERT_EQ(manager->ShopList.size(), 2u);
  EXPECT_EQ(&manager->ShopList[eItemType::Skin]->GetGameObject(), m_Screens[0]) << "the first one wins";
  EXPECT_EQ(&manager->ShopList[eItemType::Weapon]->GetGameObject(), m_Screens[1]);

  EventCounts events;
  manager->Open(eItemType::Weapon);
  EXPECT_TRUE(m_Screens[1]->ActiveSelf());
  EXPECT_FALSE(m_Screens[0]->ActiveSelf());
  EXPECT_EQ(events.OpenedOrClosed, 1);
  // The int overload reaches the same screen as the enum one. Opening does not close the other
  // screen: Weapon is still active after Skin has been opened and closed.
  manager->Open(static_cast<int>(eItemType::Skin));
  EXPECT_TRUE(m_Screens[0]->ActiveSelf());
  EXPECT_FALSE(m_Screens[2]->ActiveSelf()) << "the ignored duplicate stays shut";
  EXPECT_EQ(events.OpenedOrClosed, 2);
  manager->Close(eItemType::Skin);
  EXPECT_FALSE(m_Screens[0]->ActiveSelf());
  EXPECT_TRUE(m_Screens[1]->ActiveSelf());
  EXPECT_EQ(events.OpenedOrClosed, 3);
  EXPECT_EQ(events.Coins + events.Selection, 0);

  // Unlike ShopList, this list is not reduced to one screen per type, so the duplicate is counted.
  manager->SetScreensList();
  EXPECT_EQ(manager->ScreensList.size(), 3u) << "inactive screens too";
}

// The "store" events the analytics services received while recording, as one text.
std::string RecordedStoreEvents() {
  std::string text;
  for (const auto& line : services::AppMetrica::Log().Recorded()) {
    // The quotes are part of the search text, so a longer word that merely contains store does not
    // match. Without a match the result is an empty string.
    if (line.dump().find("\"store\"") != std::string::npos) text += line.dump() + "\n";
  }
  return text;
}

TEST_F(ShopManagerTest, OnlyARegisteredScreenOpeningIsReportedButEveryCallRaisesTheEvent) {
  ShopManager* manager = MakeManager({eItemType::Skin});
  services::AnalyticsLogs::StartRecording();
  EventCounts events;
  manager->Open(eItemType::Weapon);
  manager->Close(eItemType::Weapon);
  // No Weapon screen exists, yet both calls raise the event. A listener therefore cannot conclude
  // from it that a screen changed.
  EXPECT_EQ(events.OpenedOrClosed, 2);
  EXPECT_FALSE(m_Screens[0]->ActiveSelf());
  EXPECT_EQ(RecordedStoreEvents(), "") << "nothing opened, nothing reported";

  manager->Open(eItemType::Skin);
  // The text is copied out before the recording is cleared below.
  const std::string reported = RecordedStoreEvents();
  services::AnalyticsLogs::StopRecording();
  services::AnalyticsLogs::ClearRecorded();
  EXPECT_NE(reported.find("\"Skin\""), std::string::npos) << reported;
}

// ---- Catalogue and grant path ----

TEST_F(ShopManagerTest, WithoutConfigurationThereIsNoCatalogueAndNothingToGrant) {
  // With a root that does not exist, no configuration can be loaded from disk, and each accessor
  // must answer null rather than fail.
  AssetResources::SetRoot("no-such-content-folder");
  EXPECT_EQ(ShopManager::ShopsData(), nullptr);
  EXPECT_EQ(ShopManager::ColorSettings(), nullptr);
  EXPECT_EQ(ShopManager::GetPrizeItem(eItemType::Skin), nullptr);
}

TEST_F(ShopManagerTest, TheConfiguredCatalogueIsLoadedOnceFromItsFile) {
  // This configuration has no Data set, so the first ShopsData call has to read the file. Getting
  // the same pointer from the second call shows that the result is kept. The colour settings are a
  // part of that object and live as long as it does.
  GameConfig::AddLoaded(std::make_shared<GameConfig>());
  AssetResources::SetRoot(ContentRoot());
  ShopData* data = ShopManager::ShopsData();
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->ShopItems.SkinList.empty());
  EXPECT_EQ(ShopManager::ShopsData(), data);
  EXPECT_EQ(ShopManager::ColorSettings(), &data->ColorSettings);
}

TEST_F(ShopManagerTest, PrizeItemsAreUnownedWhileAnyIsLeftAndAGrantOwnsAndSelectsThem) {
  const std::shared_ptr<ShopData> data = InstallCatalogue(3);
  std::set<int> drawn;
  // Two skins are left to draw, so 200 draws are far more than enough to see both, even though the
  // generator is not seeded here.
  for (int i = 0; i < 200; ++i) drawn.insert(ShopManager::GetPrizeItem(eItemType::Skin)->Index);
  EXPECT_EQ(drawn, (std::set<int>{1, 2})) << "item 0 is owned from the start";

  EventCounts events;
  // A const reference is enough, because ownership and selection are written to the store and not
  // into the item.
  const ItemData& prize = data->ShopItems.SkinList[2];
  ShopManager::GrantItem(prize);
  EXPECT_TRUE(prize.IsOwned());
  EXPECT_TRUE(prize.IsSelected());
  EXPECT_EQ(PlayerPrefs::GetInt("Skin", -1), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("Weapon", -1), -1) << "the other type's selection is untouched";
  EXPECT_EQ(events.Selection, 1);

  // Item 2 is now owned, so item 1 is the only candidate and the result is certain. Granting it on
  // the next line leaves no unowned skin.
  EXPECT_EQ(ShopManager::GetPrizeItem(eItemType::Skin)->Index, 1);
  ShopManager::GrantItem(*ShopManager::GetPrizeItem(eItemType::Skin));
  // Everything owned: any item of the type.
  drawn.clear();
  for (int i = 0; i < 200; ++i) drawn.insert(ShopManager::GetPrizeItem(eItemType::Skin)->Index);
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));

  // Skin grants do not count for weapons: two of the three are still unowned, so the prize must be
  // one of those.
  const ItemData* weapon = ShopManager::GetPrizeItem(eItemType::Weapon);
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->ItemType, eItemType::Weapon);
  EXPECT_FALSE(weapon->IsOwned());
}

}  // namespace
