/*
 * Checks the shop catalogue from three sides: reading it from JSON, the ownership, selection and
 * ad counts that items keep in PlayerPrefs, and the queries and weighted draws over its lists. The
 * JSON tests go through ShopData::LoadAsset, either on the shipped content or on small files
 * written to the temp folder. The other tests mostly build a ShopData in code and run against an
 * in-memory store, so they can assert the exact keys an item reads or writes. Draw tests seed
 * engine::Random first, which makes their counts repeatable.
 */
#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_item_description.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/player_prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

namespace {

using namespace ZandorSDKSlim::Shop;

// Puts an in-memory store behind PlayerPrefs for the length of one test. Each test gets its own
// fixture object, so the store starts empty and no ownership leaks from one test to the next.
// TearDown has to detach the store, because PlayerPrefs holds a plain pointer to a member that
// dies with the fixture.
class StoredSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::PlayerPrefs::SetStore(&m_Store); }
  void TearDown() override { engine::PlayerPrefs::SetStore(nullptr); }
  engine::MemoryKeyValueStore m_Store;
};

// SA_TEST_CONTENT names the content folder. Without it the path is the relative "content", so the
// result then depends on the directory the tests are started from.
std::filesystem::path ContentRoot() {
  const char* root = std::getenv("SA_TEST_CONTENT");
  return root ? std::filesystem::path(root) : std::filesystem::path("content");
}

// Sets just these four fields and leaves the others, such as UnlockMethod, RequiredLevel and
// RequiredAdsToWatch, at the defaults of T. A test that depends on one of those must set it on the
// returned copy. The default chance of 1 gives an item one ticket in a draw.
template <class T>
T MakeItem(int i_Index, const char* i_Name, eItemRarity i_Rarity = eItemRarity::Common,
           int i_Chance = 1) {
  T item;
  item.Index = i_Index;
  item.Name = i_Name;
  item.ItemRarity = i_Rarity;
  item.Chance = i_Chance;
  return item;
}

// ---- The shipped catalogue ----

TEST(ShippedCatalogue, LoadsCleanlyAndCoversEveryRarityAndUnlockMethod) {
  std::vector<std::string> warnings;
  // The sink writes into a local vector by reference, so it is replaced with an empty one right
  // after the load, before that vector can go out of scope. Lines below Warning are let through
  // without failing the test.
  engine::Log::SetSink([&](engine::eLogLevel i_Level, std::string_view i_Line) {
    if (i_Level >= engine::eLogLevel::Warning) warnings.emplace_back(i_Line);
  });
  const auto data = ShopData::LoadAsset(ContentRoot() / ShopData::k_ResourcePath);
  engine::Log::SetSink({});
  EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : warnings.front());

  for (eItemType type : {eItemType::Skin, eItemType::Weapon}) {
    SCOPED_TRACE(std::string(ToString(type)));
    const std::vector<ItemData*> items = data->ShopItems.GetItemList(type);
    // A fatal assertion, because items[0] is read further down and a shorter list would make that
    // access invalid.
    ASSERT_GE(items.size(), 8u);
    std::set<eItemRarity> rarities;
    std::set<eItemUnlockMethod> methods;
    std::set<std::string> names;
    std::map<eItemRarity, int> cheapestMoney;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const ItemData& item = *items[i];
      // The position in the list and the Index field must agree, since selection is stored as an
      // index and looked up again by it.
      EXPECT_EQ(item.Index, static_cast<int>(i));
      EXPECT_EQ(item.ItemType, type);
      EXPECT_TRUE(names.insert(item.Name).second) << "duplicate name " << item.Name;
      rarities.insert(item.ItemRarity);
      methods.insert(item.UnlockMethod);
      EXPECT_GT(item.Chance, 0) << item.Name;
      if (item.UnlockMethod == eItemUnlockMethod::Money) {
        EXPECT_GT(item.RequiredMoney, 0) << item.Name;
        // emplace leaves an existing entry alone and reports fresh as false. The first Money item
        // of a rarity therefore sets the price and later ones can only lower it: 900 followed by
        // 700 ends as 700.
        auto [it, fresh] = cheapestMoney.emplace(item.ItemRarity, item.RequiredMoney);
        if (!fresh) it->second = std::min(it->second, item.RequiredMoney);
      }
      if (item.UnlockMethod == eItemUnlockMethod::WatchAD) {
        EXPECT_GT(item.RequiredAdsToWatch, 0);
      }
    }
    // A set keeps distinct values, so a size of 3 means three different rarities and three
    // different unlock methods each occur at least once in this list.
    EXPECT_EQ(rarities.size(), 3u);
    EXPECT_EQ(methods.size(), 3u);
    // The free default item is reachable from the first level on.
    EXPECT_EQ(items[0]->ItemRarity, eItemRarity::Common);
    EXPECT_EQ(items[0]->RequiredLevel, 0);
    // Dearer rarities cost more.
    EXPECT_LT(cheapestMoney[eItemRarity::Common], cheapestMoney[eItemRarity::Rare]);
    // operator[] gives 0 for a rarity without a Money item. A missing Rare or Epic price therefore
    // fails the comparison that has it on the right instead of going unnoticed.
    EXPECT_LT(cheapestMoney[eItemRarity::Rare], cheapestMoney[eItemRarity::Epic]);
  }
  EXPECT_EQ(data->ShopSettings.GetPriceByRarity(eItemRarity::Common), 600);
  // Values under 1 are outside the accepted range; the bad-content cases below show the loader
  // refusing 0.1.
  EXPECT_GE(data->ShopSettings.RandomAnimationSettings.RandomAnimationStepIncrease, 1.f);
}

// ---- Bad content ----

class BadCatalogueTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side from sharing a file. Within one
  // process each call overwrites the same path, so a case must be loaded before the next is
  // written. The temporary stream closes at the end of its statement, which flushes the text
  // before the path is returned.
  std::filesystem::path Write(const std::string& i_Json) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("shop_data_test_" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << i_Json;
    m_Paths.push_back(path);
    return path;
  }
  void TearDown() override {
    // The same path can be listed many times, seven times after the table test. The first remove
    // deletes the file and the later ones just return false, as removing an absent file is not an
    // error.
    for (const auto& path : m_Paths) std::filesystem::remove(path);
  }
  std::vector<std::filesystem::path> m_Paths;
};

// Loading must fail with an error that points at the exact field, using zero-based list positions.
// In the first case the second skin claims Index 5 while standing at position 1, so the expected
// pointer ends in /1/Index. A new validation rule in the loader can be covered by adding one row.
TEST_F(BadCatalogueTest, NamesTheFieldThatIsWrong) {
  struct Case {
    const char* Json;
    const char* Pointer;
  };
  const Case cases[] = {
      {R"({"ShopItems":{"SkinList":[{"Name":"A"},{"Index":5,"Name":"B"}]}})",
       "/ShopItems/SkinList/1/Index"},
      {R"({"ShopItems":{"WeaponList":[{"Name":"A","ItemType":"Skin"}]}})",
       "/ShopItems/WeaponList/0/ItemType"},
      {R"({"ShopItems":{"SkinList":[{"Name":"A","Chance":-1}]}})", "/ShopItems/SkinList/0/Chance"},
      {R"({"ShopItems":{"SkinList":[{"Name":""}]}})", "/ShopItems/SkinList/0/Name"},
      {R"({"ShopItems":{"SkinList":[{"Name":"A","ItemRarity":"Legendary"}]}})",
       "/ShopItems/SkinList/0/ItemRarity"},
      {R"({"ShopItems":{"SkinList":[{"Name":"A","Look":{"Accessory":"Cape"}}]}})",
       "/ShopItems/SkinList/0/Look/Accessory"},
      {R"({"ShopSettings":{"RandomAnimationSettings":{"RandomAnimationStepIncrease":0.1}}})",
       "/ShopSettings/RandomAnimationSettings/RandomAnimationStepIncrease"},
  };
  for (const Case& c : cases) {
    const auto path = Write(c.Json);
    try {
      ShopData::LoadAsset(path);
      // Reached only if the load did not throw. The failure is non-fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted " << c.Json;
    } catch (const engine::ContentError& e) {
      EXPECT_EQ(e.Pointer, c.Pointer) << e.what();
      EXPECT_EQ(e.File, path.string());
    }
  }
}

// An entry without an Index takes its position, so "B" becomes 1 and its identifier 1_B_Skin. The
// explicit 2 on "C" is accepted because it matches the position it stands at.
TEST_F(BadCatalogueTest, MissingIndexIsTheListPosition) {
  const auto data = ShopData::LoadAsset(
      Write(R"({"ShopItems":{"SkinList":[{"Name":"A"},{"Name":"B"},{"Index":2,"Name":"C"}]}})"));
  ASSERT_EQ(data->ShopItems.SkinList.size(), 3u);
  EXPECT_EQ(data->ShopItems.SkinList[1].Index, 1);
  EXPECT_EQ(data->ShopItems.SkinList[1].Identifier(), "1_B_Skin");
}

// ---- Items and the stored settings ----

TEST_F(StoredSettingsTest, FreshInstallOwnsAndSelectsOnlyTheFirstItemOfEachType) {
  ShopData data;
  data.ShopItems.SkinList = {MakeItem<Skin>(0, "A"), MakeItem<Skin>(1, "B")};
  data.ShopItems.WeaponList = {MakeItem<Weapon>(0, "W"), MakeItem<Weapon>(1, "X")};
  for (eItemType type : {eItemType::Skin, eItemType::Weapon}) {
    const std::vector<ItemData*> items = data.ShopItems.GetItemList(type);
    EXPECT_TRUE(items[0]->IsOwned());
    EXPECT_TRUE(items[0]->IsSelected());
    EXPECT_FALSE(items[1]->IsOwned());
    EXPECT_FALSE(items[1]->IsSelected());
    EXPECT_EQ(items[1]->WatchedAds(), 0);
    // With nothing stored the selection reads as index 0. Comparing pointers shows that the caller
    // receives the element in the list itself, not a copy.
    EXPECT_EQ(data.GetSelectedItem(type), items[0]);
  }
  // Reading wrote the default item's ownership, and nothing else.
  EXPECT_EQ(m_Store.GetInt("IsOwned0_A_Skin"), 1);
  EXPECT_EQ(m_Store.GetInt("IsOwned0_W_Weapon"), 1);
  // Two keys, one for each type's first item. The reads of the second items, of the selection and
  // of the ad counter fell back to defaults without storing them.
  EXPECT_EQ(m_Store.Count(), 2u);
}

// Keys are a prefix followed by index, name and type, as in IsOwned3_UNAMED_Skin. The spelling
// UNAMED is part of what is stored, so changing it would cut existing saves off from their values.
TEST_F(StoredSettingsTest, IdentifierAndKeys) {
  Skin unnamed;
  EXPECT_EQ(unnamed.Identifier(), "0_UNAMED_Skin");
  Skin third = MakeItem<Skin>(3, "UNAMED");
  m_Store.SetInt("IsOwned3_UNAMED_Skin", 1);
  EXPECT_TRUE(third.IsOwned());
  m_Store.SetInt("IsOwned3_UNAMED_Skin", 2);
  EXPECT_FALSE(third.IsOwned()) << "only a stored 1 reads as owned";
  third.SetWatchedAds(2);
  EXPECT_EQ(m_Store.GetInt("WatchedAds3_UNAMED_Skin"), 2);
}

TEST_F(StoredSettingsTest, SelectItemStoresTheIndexUnderTheTypeNameAndReportsIt) {
  Weapon weapon = MakeItem<Weapon>(4, "Saw");
  std::vector<std::string> reported;
  // OnItemSelected is shared by all items, and this listener refers to a local vector. It must be
  // removed before the test returns, or a later selection would write to a vector that is gone.
  const auto id = ItemData::OnItemSelected.Add(
      [&](const ItemData& i_Item) { reported.push_back(i_Item.Identifier()); });
  weapon.SelectItem();
  ItemData::OnItemSelected.Remove(id);
  // The key is the bare type name, so there is one selection per type and choosing a weapon leaves
  // the skin selection alone.
  EXPECT_EQ(m_Store.GetInt("Weapon"), 4);
  EXPECT_FALSE(m_Store.HasKey("Skin"));
  EXPECT_TRUE(weapon.IsSelected());
  EXPECT_EQ(reported, (std::vector<std::string>{"4_Saw_Weapon"}));
}

TEST_F(StoredSettingsTest, OnAdWatchedUnlocksAndSelectsOnTheLastRequiredVideo) {
  // Index 2 is deliberate: an item at index 0 would read as owned and selected from the start.
  // With three videos required, the first two only raise the counter and the third one also
  // unlocks and selects.
  Skin three = MakeItem<Skin>(2, "Three");
  three.RequiredAdsToWatch = 3;
  for (int watched = 1; watched <= 2; ++watched) {
    three.OnAdWatched();
    EXPECT_EQ(three.WatchedAds(), watched);
    EXPECT_FALSE(three.IsOwned());
    EXPECT_FALSE(three.IsSelected());
  }
  three.OnAdWatched();
  EXPECT_TRUE(three.IsOwned());
  EXPECT_TRUE(three.IsSelected());

  // RequiredAdsToWatch stays at its default here, and a single video is then enough.
  Skin free = MakeItem<Skin>(5, "Free");
  free.OnAdWatched();
  EXPECT_TRUE(free.IsOwned());
  EXPECT_TRUE(free.IsSelected());
}

// Description records build their key from the name and index with no separator, giving
// IsOwned_Hero12, and select under SelectedSkin or SelectedBike. Catalogue items use other keys,
// so owning one kind of record does not make the other owned.
TEST_F(StoredSettingsTest, DescriptionRecordsUseTheirOwnKeys) {
  SkinDescription skin;
  skin.ItemName = "Hero";
  skin.Index = 12;
  EXPECT_FALSE(skin.IsOwned());
  skin.SetOwned();
  EXPECT_EQ(m_Store.GetInt("IsOwned_Hero12"), 1);
  EXPECT_TRUE(skin.IsOwned());
  EXPECT_FALSE(skin.IsSelected());
  skin.SetAsSelectedSkin();
  EXPECT_EQ(m_Store.GetInt("SelectedSkin"), 12);
  BikeDescription bike;
  EXPECT_TRUE(bike.IsSelected()) << "default selection 0";
  bike.Index = 3;
  bike.SetAsSelectedBike();
  EXPECT_EQ(m_Store.GetInt("SelectedBike"), 3);
}

// ---- Queries ----

TEST_F(StoredSettingsTest, QueriesByIndexRarityAndLevel) {
  ShopData data;
  Skin atFive = MakeItem<Skin>(1, "Five", eItemRarity::Rare);
  atFive.RequiredLevel = 5;
  Skin atTen = MakeItem<Skin>(2, "Ten", eItemRarity::Rare);
  atTen.RequiredLevel = 10;
  Skin atSeven = MakeItem<Skin>(3, "Seven", eItemRarity::Epic);
  atSeven.RequiredLevel = 7;
  // The list holds copies, so changing atFive after this line would not reach the catalogue. The
  // queries return pointers to the copies.
  data.ShopItems.SkinList = {MakeItem<Skin>(0, "Zero"), atFive, atTen, atSeven};
  auto names = [](const std::vector<ItemData*>& i_Items) {
    std::vector<std::string> result;
    for (const ItemData* item : i_Items) result.push_back(item->Name);
    return result;
  };
  // The lower level is excluded and the upper one included: for 5 to 10, level 5 drops out while 7
  // and 10 stay. Results keep list order, which is why Ten comes before Seven.
  EXPECT_EQ(names(data.GetItemByLevelBetween(eItemType::Skin, 5, 10)),
            (std::vector<std::string>{"Ten", "Seven"}));
  EXPECT_EQ(names(data.GetItemByLevelBetween(eItemType::Skin, eItemRarity::Rare, 5, 10)),
            (std::vector<std::string>{"Ten"}));
  EXPECT_EQ(names(data.GetItemsByRarity(eItemType::Skin, eItemRarity::Rare)),
            (std::vector<std::string>{"Five", "Ten"}));
  EXPECT_EQ(data.GetItemByIndex(eItemType::Skin, 3)->Name, "Seven");
  EXPECT_EQ(data.GetItemByIndex(eItemType::Skin, 4), nullptr);
  EXPECT_EQ(data.GetItemByIndex(eItemType::Weapon, 0), nullptr);
  // A value outside the enum yields an empty list, so callers can loop over the result without
  // checking the type first.
  EXPECT_TRUE(data.ShopItems.GetItemList(static_cast<eItemType>(7)).empty());
  m_Store.SetInt("Skin", 9);
  EXPECT_EQ(data.GetSelectedItem(eItemType::Skin), nullptr) << "a stored index beyond the list";
}

TEST(RarityRules, ColourSetsAndPricesFallBackToCommon) {
  ColorSettings colours;
  // Each set gets its own value, so the colour that comes back tells which set was chosen. The
  // out-of-range rarity 9 must give 0.1, the Common one.
  colours.CommonColorSet.TabTextColor = glm::vec4(0.1f);
  colours.RareColorSet.TabTextColor = glm::vec4(0.2f);
  colours.EpicColorSet.TabTextColor = glm::vec4(0.3f);
  EXPECT_EQ(colours.GetColorSet(eItemRarity::Rare).TabTextColor, glm::vec4(0.2f));
  EXPECT_EQ(colours.GetColorSet(eItemRarity::Epic).TabTextColor, glm::vec4(0.3f));
  EXPECT_EQ(colours.GetColorSet(static_cast<eItemRarity>(9)).TabTextColor, glm::vec4(0.1f));
  EXPECT_EQ(RarityColorSet{}.ItemLockedColor, glm::vec4(1.f));

  RarityPrices prices;
  EXPECT_EQ(prices.GetPriceByRarity(eItemRarity::Common), 600);
  EXPECT_EQ(prices.GetPriceByRarity(eItemRarity::Rare), 800);
  EXPECT_EQ(prices.GetPriceByRarity(eItemRarity::Epic), 1000);
  EXPECT_EQ(prices.GetPriceByRarity(static_cast<eItemRarity>(-1)), 600);
  EXPECT_EQ(RarityPricesData{}.MoneyRandomPrice, 800);
  EXPECT_FALSE(prices.HasEnoughMoneyForRandom(599));
  EXPECT_TRUE(prices.HasEnoughMoneyForRandom(600));
  // Prices are now 2000, 800 and 1000. 800 coins still pass because they cover the Rare price, so
  // the check is not tied to the Common one.
  prices.CommonPrice.MoneyRandomPrice = 2000;
  EXPECT_TRUE(prices.HasEnoughMoneyForRandom(800)) << "any one of the three prices";
}

// ---- The weighted pool ----

TEST_F(StoredSettingsTest, RandomItemFollowsTheTickets) {
  // Chance is the number of tickets. The positive ones add up to 1 + 3 = 4, so "One" should win a
  // quarter of 40000 draws and "Three" the rest. Zero and negative chances give no tickets, and
  // the -2 must not reduce the total either.
  ShopData data;
  data.ShopItems.WeaponList = {MakeItem<Weapon>(0, "One", eItemRarity::Common, 1),
                               MakeItem<Weapon>(1, "Three", eItemRarity::Common, 3),
                               MakeItem<Weapon>(2, "None", eItemRarity::Common, 0),
                               MakeItem<Weapon>(3, "Negative", eItemRarity::Common, -2)};
  engine::Random::InitState(1234);
  constexpr int k_Draws = 40000;
  std::map<std::string, int> counts;
  for (int i = 0; i < k_Draws; ++i) ++counts[data.GetRandomItem(eItemType::Weapon)->Name];
  // count() looks a name up without adding it, whereas operator[] would insert a zero entry.
  EXPECT_EQ(counts.count("None"), 0u);
  EXPECT_EQ(counts.count("Negative"), 0u);
  // Expected 10000 and 30000; the bounds are about five standard deviations wide.
  EXPECT_NEAR(counts["One"], 10000, 450);
  // One standard deviation is the square root of 40000 times 0.25 times 0.75, about 87. It is the
  // same for both names, since each draw goes to one or the other.
  EXPECT_NEAR(counts["Three"], 30000, 450);
}

TEST_F(StoredSettingsTest, RandomItemByOwnershipAndEmptyPools) {
  ShopData data;
  EXPECT_EQ(data.GetRandomItem(eItemType::Skin), nullptr) << "empty list";
  data.ShopItems.SkinList = {MakeItem<Skin>(0, "Default"), MakeItem<Skin>(1, "A"),
                             MakeItem<Skin>(2, "B", eItemRarity::Common, 0)};
  engine::Random::InitState(5);
  // Each filter leaves one item that can win: false keeps A, because B has no ticket, and true
  // keeps Default, which is owned by being first. The repetition shows that the filter never lets
  // another item through.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(data.GetRandomItem(eItemType::Skin, false)->Name, "A");
    EXPECT_EQ(data.GetRandomItem(eItemType::Skin, true)->Name, "Default");
  }
  data.ShopItems.SkinList[1].SetOwned();
  EXPECT_EQ(data.GetRandomItem(eItemType::Skin, false), nullptr)
      << "the only unowned item has no ticket";
  EXPECT_EQ(data.GetRandomItem(eItemType::Weapon), nullptr);
}

// The returned pool lists an item once per ticket, so 3 and 2 tickets give five entries. The other
// three weapons each fail for a different reason: High needs level 9 while the limit is 8, Zero
// has no tickets, and Default is not Rare.
TEST_F(StoredSettingsTest, RandomItemListIsTheShuffledPoolOrNothing) {
  ShopData data;
  Weapon rareMoney = MakeItem<Weapon>(1, "RareMoney", eItemRarity::Rare, 3);
  rareMoney.UnlockMethod = eItemUnlockMethod::Money;
  Weapon rareMoneyTwo = MakeItem<Weapon>(2, "RareMoneyTwo", eItemRarity::Rare, 2);
  rareMoneyTwo.UnlockMethod = eItemUnlockMethod::Money;
  Weapon rareMoneyHigh = MakeItem<Weapon>(3, "High", eItemRarity::Rare, 5);
  rareMoneyHigh.UnlockMethod = eItemUnlockMethod::Money;
  rareMoneyHigh.RequiredLevel = 9;
  Weapon rareMoneyZero = MakeItem<Weapon>(4, "Zero", eItemRarity::Rare, 0);
  rareMoneyZero.UnlockMethod = eItemUnlockMethod::Money;
  data.ShopItems.WeaponList = {MakeItem<Weapon>(0, "Default", eItemRarity::Common, 4), rareMoney,
                               rareMoneyTwo, rareMoneyHigh, rareMoneyZero};

  engine::Random::InitState(99);
  const auto pool = data.GetRandomItemList(eItemType::Weapon, eItemRarity::Rare,
                                           eItemUnlockMethod::Money, nullptr, 8, false);
  ASSERT_TRUE(pool.has_value());
  std::map<std::string, int> tickets;
  for (const ItemData* item : *pool) ++tickets[item->Name];
  EXPECT_EQ(tickets, (std::map<std::string, int>{{"RareMoney", 3}, {"RareMoneyTwo", 2}}));

  // The item left out and a level too low empty the pool: nothing, not an empty list.
  const ItemData* leaveOut = &data.ShopItems.WeaponList[1];
  // Leaving out RareMoney takes its three tickets away, and the two that remain belong to
  // RareMoneyTwo.
  const auto onlyTwo = data.GetRandomItemList(eItemType::Weapon, eItemRarity::Rare,
                                              eItemUnlockMethod::Money, leaveOut, 8, false);
  ASSERT_TRUE(onlyTwo.has_value());
  EXPECT_EQ(onlyTwo->size(), 2u);
  EXPECT_FALSE(data.GetRandomItemList(eItemType::Weapon, eItemRarity::Rare,
                                      eItemUnlockMethod::WatchAD, nullptr, 8, false)
                   .has_value());
  // Level 100 rules nothing out here, so it is the lack of an Epic weapon that empties the pool.
  // Callers need to test the optional only, not the size of the list.
  EXPECT_FALSE(data.GetRandomItemList(eItemType::Weapon, eItemRarity::Epic,
                                      eItemUnlockMethod::Money, nullptr, 100, false)
                   .has_value());
  // The default item failed the rarity test before its ownership was read: nothing written.
  EXPECT_FALSE(m_Store.HasKey("IsOwned0_Default_Weapon"));
}

TEST_F(StoredSettingsTest, ShuffleReachesEveryOrder) {
  // Three owned single-ticket items: all six orders come out of the shuffle, evenly.
  ShopData data;
  data.ShopItems.SkinList = {MakeItem<Skin>(0, "A"), MakeItem<Skin>(1, "B"), MakeItem<Skin>(2, "C")};
  // The loop must go by reference: UnlockMethod lives in the item, and setting it on a copy would
  // leave the list unchanged. Ownership goes to the store, and the query below asks for owned
  // items.
  for (Skin& skin : data.ShopItems.SkinList) {
    skin.UnlockMethod = eItemUnlockMethod::Money;
    skin.SetOwned();
  }
  engine::Random::InitState(3);
  std::map<std::string, int> orders;
  for (int i = 0; i < 6000; ++i) {
    const auto pool = data.GetRandomItemList(eItemType::Skin, eItemRarity::Common,
                                             eItemUnlockMethod::Money, nullptr, 0, true);
    ASSERT_TRUE(pool.has_value());
    std::string order;
    // Names are one letter long, so joining them gives a unique key for each order, such as BAC.
    for (const ItemData* item : *pool) order += item->Name;
    ++orders[order];
  }
  // An order that never came up has no entry in the map and the loop below would miss it, so the
  // number of orders is checked first. Each should appear 6000 / 6 = 1000 times with a standard
  // deviation of about 29, so 150 is roughly five of them.
  ASSERT_EQ(orders.size(), 6u);
  for (const auto& [order, count] : orders) EXPECT_NEAR(count, 1000, 150) << order;
}

}  // namespace
