// Seasons played headless with the autopilot's shop visits: the summary's coin books balance,
// and what it says is owned is what the store holds.
#include "game/headless/headless_runner.h"

#include "sdk/shop/item_data.h"
#include "sdk/shop/shop_data.h"

#include "engine/platform/key_value_store.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

namespace Shop = ZandorSDKSlim::Shop;

std::filesystem::path Content() {
  const char* dir = std::getenv("SA_TEST_CONTENT");
  return dir ? dir : "content";
}

std::filesystem::path FreshDataFolder(const std::string& i_Name) {
  auto dir = std::filesystem::temp_directory_path() / ("sa_e2e_shop_" + i_Name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Takes the last line with text in it, which is where the runner prints its totals. Output with no
// such line leaves an empty string, and parsing that throws.
nlohmann::json Summary(const std::string& i_Output) {
  std::istringstream in(i_Output);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return nlohmann::json::parse(last);
}

// A line counts once however often it holds the text.
int CountLines(const std::filesystem::path& i_File, const std::string& i_Text) {
  std::ifstream in(i_File);
  int count = 0;
  for (std::string line; std::getline(in, line);) count += line.find(i_Text) != std::string::npos ? 1 : 0;
  return count;
}

// Keeps the data folder beside the summary so a test can open the store after the run has ended.
struct Season {
  nlohmann::json Summary;
  std::filesystem::path Data;
};

// Plays with a fixed seed on a fresh folder and returns the totals. A start of 0 writes no "Money"
// key at all, so the run begins like a new player's.
Season Play(const std::string& i_Name, int i_Levels, int i_StartMoney) {
  GameSetupOptions setup;
  setup.ContentRoot = Content();
  setup.DataFolder = FreshDataFolder(i_Name);
  if (i_StartMoney > 0) {
    // The inner scope closes this store before the run starts, so the balance is on disk and two
    // connections don't hold prefs.db at once.
    engine::SqliteKeyValueStore store(setup.DataFolder / "prefs.db");
    store.SetInt("Money", i_StartMoney);
    store.Flush();
  }
  HeadlessRunOptions run;
  run.Levels = i_Levels;
  run.Seed = 5;
  std::ostringstream out;
  RunHeadless(setup, run, out);
  return {Summary(out.str()), setup.DataFolder};
}

// The store's ownership keys and selections agree with the summary's counts.
void ExpectStoreAgrees(const Season& i_Season) {
  auto catalogue = Shop::ShopData::LoadAsset(Content() / Shop::ShopData::k_ResourcePath);
  engine::SqliteKeyValueStore store(i_Season.Data / "prefs.db");
  // The type's name serves twice: as the key under "owned" in the summary and as the store key
  // that holds the selected index.
  for (const Shop::eItemType type : {Shop::eItemType::Skin, Shop::eItemType::Weapon}) {
    const std::string name(Shop::ToString(type));
    SCOPED_TRACE(name);
    int owned = 0;
    // The item with index 0 is free, so a missing key counts as owned for it and as not owned for
    // the others.
    for (const Shop::ItemData* item : catalogue->ShopItems.GetItemList(type))
      owned += store.GetInt("IsOwned" + item->Identifier(), item->Index == 0 ? 1 : 0) == 1 ? 1 : 0;
    EXPECT_EQ(i_Season.Summary["owned"][name].get<int>(), owned);
    // A type whose selection was never written falls back to index 0, the free item.
    const int selected = store.GetInt(name, 0);
    const Shop::ItemData* item = catalogue->GetItemByIndex(type, selected);
    // Guards the dereference below. An ASSERT in a helper leaves the helper alone, so the calling
    // test carries on after it.
    ASSERT_NE(item, nullptr) << "the selection names an item";
    EXPECT_TRUE(item->Index == 0 || store.GetInt("IsOwned" + item->Identifier(), 0) == 1) << "only owned items are selected";
  }
}

TEST(HeadlessShop, AFreshSeasonsCoinBooksBalance) {
  const Season season = Play("fresh", 10, 0);
  const nlohmann::json& s = season.Summary;
  // Checked before any lookup, because operator[] on a const JSON object has undefined behaviour
  // for a missing key.
  ASSERT_TRUE(s.contains("earned") && s.contains("spent") && s.contains("owned")) << s.dump();
  // The player starts with nothing, so the balance is just earnings less spending.
  EXPECT_EQ(s["coins"].get<int>(), s["earned"].get<int>() - s["spent"].get<int>()) << s.dump();
  EXPECT_GE(s["owned"]["Skin"].get<int>(), 1) << "the free items are owned";
  EXPECT_GE(s["owned"]["Weapon"].get<int>(), 1);
  ExpectStoreAgrees(season);
}

TEST(HeadlessShop, APlayerWithCoinsBuysThroughTheShopScreens) {
  const int start = 5000;
  const Season season = Play("rich", 3, start);
  const nlohmann::json& s = season.Summary;
  EXPECT_GT(s["spent"].get<int>(), 0) << s.dump();
  // The starting money isn't part of "earned", so it enters the sum by itself: 5000 at the start,
  // 300 earned and 1000 spent must leave 4300.
  EXPECT_EQ(s["coins"].get<int>(), start + s["earned"].get<int>() - s["spent"].get<int>()) << s.dump();
  // The free skin and the free weapon already make 2, so a larger total shows that something was
  // gained in the shop.
  EXPECT_GT(s["owned"]["Skin"].get<int>() + s["owned"]["Weapon"].get<int>(), 2) << s.dump();
  ExpectStoreAgrees(season);
  // Random unlocks with coins are reported as purchases; coin purchases of an item are not.
  const int buys = CountLines(season.Data / "analytics" / "AppMetrica.jsonl", "skin_unlock");
  const int randomCurrency = CountLines(season.Data / "analytics" / "AppMetrica.jsonl", "random_currency");
  EXPECT_EQ(buys, randomCurrency);
}

}  // namespace
