/*
 * Drives the skin shop's screen through its slots, tabs and button row, and checks both what it
 * shows and what ends up in the key-value store. Ownership, level and often money are stored
 * before BuildScreen and Open, because the screen picks its tab, badges and buttons from them. The
 * tests then call the handlers a tap would reach. Random picks, colour changes and coin counts
 * advance only when World->Simulate or World->Frames runs, so a check placed before such a call
 * sees the state in mid-flight. Videos stands in for the ad service, answering as scripted and
 * recording the placements asked for.
 */
#include "tests/sdk/shop/shop_screen_fixture.h"

#include "sdk/shop/having_new_item.h"

#include "engine/platform/player_prefs.h"

#include <algorithm>

namespace ZandorSDKSlim::Shop::testing {
namespace {

// ---- Opening, tabs and selection ----

TEST_F(ShopScreenTest, OpeningWithARareSelectionOpensItsTabAndShowsItOnTheStand) {
  Storage()->SetHighScoreLevel(7);
  // Ownership and the selection are stored through the item before a screen exists, so the tab and
  // the stand can only come from what opening finds. Selecting this way also bypasses the screen,
  // which is why its own SelectedItem stays null below.
  SkinAt(5)->SetOwned();
  SkinAt(5)->SelectItem();
  BuildScreen();
  Open();
  EXPECT_EQ(Screen->SelectedRarity, eItemRarity::Rare);
  EXPECT_EQ(Screen->SelectedItem, nullptr) << "the buttons start with nothing selected";
  EXPECT_EQ(Selector->SelectedItemIndex(), 5) << "the stand shows the stored selection";
  // Opening notes the current high-score level as the level of the last visit, here the 7 stored
  // above.
  EXPECT_EQ(Screen->LastShopVisit(), 7);
  ASSERT_TRUE(Slots[0]->GetGameObject().ActiveSelf());
  EXPECT_EQ(Slots[0]->m_Item, SkinAt(5));
  EXPECT_FALSE(Slots[1]->GetGameObject().ActiveSelf()) << "slots beyond the tab's items are hidden";
  EXPECT_TRUE(Slots[0]->m_ItemSelectedImage->GetGameObject().ActiveSelf()) << "the stored selection keeps its frame";
}

TEST_F(ShopScreenTest, AStoredSelectionThatNamesNoItemOpensTheCommonTab) {
  // 42 lies past the end of the catalogue. The stored number has to be checked before it is used
  // as an index, and the fallback is item 0 in the Common tab.
  engine::PlayerPrefs::SetInt("Skin", 42);
  BuildScreen();
  Open();
  EXPECT_EQ(Screen->SelectedRarity, eItemRarity::Common);
  EXPECT_EQ(Selector->SelectedItemIndex(), 0);
}

TEST_F(ShopScreenTest, TappingAnOwnedItemSelectsItAndTappingItAgainEquipsAndCloses) {
  SkinAt(1)->SetOwned();
  BuildScreen();
  Open();
  Slots[1]->SelectItem();
  EXPECT_EQ(Screen->SelectedItem, SkinAt(1));
  EXPECT_TRUE(SkinAt(1)->IsSelected()) << "an owned item is stored at the first tap";
  EXPECT_TRUE(Screen->GetGameObject().ActiveSelf());
  // The same handler serves both taps. It tells them apart by whether the slot's item is already
  // the screen's selected one.
  Slots[1]->SelectItem();
  EXPECT_FALSE(Screen->GetGameObject().ActiveSelf()) << "the second tap leaves";
}

TEST_F(ShopScreenTest, ALockedItemIsPreviewedThenDeselectedAndHiddenItemsCannotBeTapped) {
  BuildScreen();
  Open();
  Slots[1]->SelectItem();  // Coin, not owned
  EXPECT_EQ(Screen->SelectedItem, SkinAt(1));
  EXPECT_FALSE(SkinAt(1)->IsSelected()) << "previewing stores nothing";
  // For an item that is not owned the second tap takes the preview back and leaves the screen
  // open, where an owned item would be equipped and the screen closed.
  Slots[1]->SelectItem();
  EXPECT_EQ(Screen->SelectedItem, nullptr);
  Slots[2]->SelectItem();  // LuckA: random-only and not owned
  EXPECT_EQ(Screen->SelectedItem, nullptr);
}

TEST_F(ShopScreenTest, SlotsShowEveryStateOfTheirItem) {
  // Level 1 keeps the item that needs level 5 locked, and one watched video out of three puts the
  // video item halfway, so both states can be read in a single opening.
  Storage()->SetHighScoreLevel(1);
  SkinAt(4)->SetWatchedAds(1);
  BuildScreen();
  Open();
  ItemThumbnail* ads = Slots[4];
  EXPECT_TRUE(ads->m_ItemAdWatched->ActiveSelf());
  EXPECT_EQ(ads->m_WatchedAdsText->GetText(), "1/3");
  EXPECT_TRUE(ads->m_ItemNotOwnedImage->GetGameObject().ActiveSelf());
  // Not owned and locked are separate marks: a video item in progress is still not owned, yet it
  // is not covered up the way a random-only item is.
  EXPECT_FALSE(ads->m_ItemLockedImage->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Slots[2]->m_ItemLockedImage->GetGameObject().ActiveSelf()) << "random-only items stay hidden";
  EXPECT_FALSE(Slots[0]->m_ItemLockedImage->GetGameObject().ActiveSelf()) << "an owned random item shows";

  Tabs[2]->SelectThisTab();
  // Slots count within the open tab while SkinAt counts through the whole catalogue, so slot 2 of
  // the third tab holds item 8.
  ItemThumbnail* king = Slots[2];
  ASSERT_EQ(king->m_Item, SkinAt(8));
  EXPECT_TRUE(king->m_ItemLockedLevel->ActiveSelf());
  EXPECT_EQ(king->m_RequiredLevelText->GetText(), "LVL 5");
  EXPECT_TRUE(king->m_ItemLockedImage->GetGameObject().ActiveSelf());
  king->SelectItem();
  EXPECT_EQ(Screen->SelectedItem, nullptr) << "a level-locked item cannot be selected";
  // The grid fills in a wave: the third slot waits two steps before growing.
  EXPECT_EQ(king->GetTransform().LocalScale(), glm::vec3(0.f));
  // Three seconds outlast the wave, so the slot must have reached its full size exactly.
  World->Simulate(3.f);
  EXPECT_EQ(king->GetTransform().LocalScale(), glm::vec3(1.f));
}

TEST_F(ShopScreenTest, TheOpenTabShowsInvertedColoursAndTheLevelBadgeUntilOpened) {
  // Two different colours make the swap visible: closed, the tab has a red background and yellow
  // text; open, it has a yellow background and red text.
  Data->ColorSettings.EpicColorSet.TabBackgroundColor = {1.f, 0.f, 0.f, 1.f};
  Data->ColorSettings.EpicColorSet.TabTextColor = {1.f, 1.f, 0.f, 1.f};
  BuildScreen();
  Open();
  RarityTab* epic = Tabs[2];
  EXPECT_FALSE(epic->m_NotificationIcon->ActiveSelf());
  // The level rises between two openings, so the second opening finds an Epic item that was out of
  // reach at the first one.
  Manager->Close(eItemType::Skin);
  Storage()->SetHighScoreLevel(5);  // King needs level 5
  Open();
  EXPECT_TRUE(epic->m_NotificationIcon->ActiveSelf()) << "an Epic item unlocked by level since the tab was open";
  epic->SelectThisTab();
  // The colours are compared exactly, so half a second passes first for the change to finish.
  World->Simulate(0.5f);
  EXPECT_EQ(epic->m_RarityBackground->Color(), glm::vec4(1.f, 1.f, 0.f, 1.f)) << "open: background in the text colour";
  EXPECT_EQ(epic->m_RarityText->Color(), glm::vec4(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(epic->m_RarityText->GetText(), "Epic");
  Tabs[0]->SelectThisTab();
  World->Simulate(0.5f);
  EXPECT_EQ(epic->m_RarityBackground->Color(), glm::vec4(1.f, 0.f, 0.f, 1.f));
  EXPECT_FALSE(epic->m_NotificationIcon->ActiveSelf()) << "seen once, the badge goes";
}

// ---- The button row ----

TEST_F(ShopScreenTest, TheButtonRowFollowsTheSelectionTheTabAndTheBalance) {
  // One row is one opening: the balance and tab to set, the slot to tap and the buttons expected,
  // separated by spaces. A star follows a coin button whose price the balance does not cover.
  struct Case {
    const char* Case;
    int Money;
    eItemRarity Tab;
    int Slot;  // -1: nothing selected
    std::string Expected;
  };
  // The balances sit on both sides of each price: 499 and 500 around the item's 500, 599 and 600
  // around the random unlock's 600. A comparison that is off by one therefore fails a row.
  const Case rows[] = {
      {"locked coin item, balance short", 499, eItemRarity::Common, 1, "MoneyUnlock*"},
      {"locked coin item, balance covers", 500, eItemRarity::Common, 1, "MoneyUnlock"},
      {"video item", 0, eItemRarity::Common, 4, "AdUnlock"},
      {"common tab: random for a video", 600, eItemRarity::Common, -1, "AdRandom MoneyRandom"},
      {"common tab, short of the random price", 599, eItemRarity::Common, -1, "AdRandom MoneyRandom*"},
      {"epic tab: coins for a video", 1000, eItemRarity::Epic, -1, "AdMoney MoneyRandom"},
      {"rare tab: no random item left", 5000, eItemRarity::Rare, -1, "AlreadyOwned"},
  };
  BuildScreen();
  for (const Case& row : rows) {
    SCOPED_TRACE(row.Case);
    ShopManager::SetPlayerMoney(row.Money);
    Open();
    Screen->SelectTab(row.Tab, true);
    if (row.Slot >= 0) Slots[static_cast<size_t>(row.Slot)]->SelectItem();
    EXPECT_EQ(RowShows(), row.Expected);
    // Closing drops the selection, and the rows with slot -1 rely on the next opening starting
    // without one.
    Manager->Close(eItemType::Skin);
  }
  // The prices are read as labels here, since the rows above only show which buttons are up.
  Open();
  Slots[1]->SelectItem();
  EXPECT_EQ(Row->m_Money_UnlockPrice->GetText(), "500");
  EXPECT_EQ(Row->m_Money_RandomPrice->GetText(), "600");
  EXPECT_EQ(Row->m_AD_RewardAmountText->GetText(), "200");
}

TEST_F(ShopScreenTest, TheRowFollowsTheRewardVideoAvailabilityWhileOpen) {
  BuildScreen();
  Open();
  Slots[1]->SelectItem();
  ShopManager::SetPlayerMoney(900);
  // The row is read after the availability signal. By then 900 covers the price of 500, so the
  // button is expected without its star.
  Videos.Change.Raise(true);
  EXPECT_EQ(RowShows(), "MoneyUnlock");
  Manager->Close(eItemType::Skin);
  EXPECT_EQ(Videos.Change.Count(), 0u) << "a closed screen stops listening";
}

// ---- Buying with coins ----

TEST_F(ShopScreenTest, BuyingAnItemWithExactlyItsPriceLeavesNothingAndRaisesOneCoinChange) {
  // The balance equals the price, the edge where a strict comparison would refuse the purchase:
  // 1500 - 1500 leaves 0.
  ShopManager::SetPlayerMoney(1500);
  Storage()->SetHighScoreLevel(5);
  BuildScreen();
  Open();
  Tabs[1]->SelectThisTab();
  Slots[0]->SelectItem();  // Knight, 1500
  int coinEvents = 0;
  // Connected only after the balance is set and the screen is open, so the one event counted
  // belongs to the purchase.
  engine::ScopedConnection coins(ShopManager::SpentOrEarnedCoins, [&] { ++coinEvents; });
  Row->On_Money_Unlock();
  EXPECT_EQ(ShopManager::PlayerMoney(), 0);
  EXPECT_TRUE(SkinAt(5)->IsOwned());
  EXPECT_TRUE(SkinAt(5)->IsSelected());
  EXPECT_EQ(coinEvents, 1);
  EXPECT_TRUE(ItemBuys().empty()) << "a coin purchase sends no unlock event";
  EXPECT_FALSE(Screen->IsBusy());
}

TEST_F(ShopScreenTest, ACoinPurchaseChargesAndGrantsInOneStoreTransaction) {
  // Records, for each write, whether it was made inside a transaction.
  struct RecordingStore : engine::MemoryKeyValueStore {
    // Depth is the number of transactions now open. A commit counts only when it brings Depth back
    // to 0, so nested transactions add up to one.
    int Depth = 0;
    int Commits = 0;
    std::vector<std::pair<std::string, bool>> Writes;
    void SetInt(std::string_view i_Key, int i_Value) override {
      Writes.emplace_back(std::string(i_Key), Depth > 0);
      MemoryKeyValueStore::SetInt(i_Key, i_Value);
    }
    void BeginTransaction() override { ++Depth; }
    void CommitTransaction() override { Commits += --Depth == 0 ? 1 : 0; }
  } store;
  // The recording store goes in before the money is set and the screen is built, so that the
  // purchase reads and writes the same store throughout.
  engine::PlayerPrefs::SetStore(&store);
  ShopManager::SetPlayerMoney(800);
  BuildScreen();
  Open();
  Slots[1]->SelectItem();
  // Drops the writes made by the setup and the opening, leaving the purchase alone to be judged.
  store.Writes.clear();
  Row->On_Money_Unlock();
  std::vector<std::string> inside;
  for (const auto& [key, transacted] : store.Writes)
    if (transacted) inside.push_back(key);
  // The item, the selection and the charge must share one transaction, or a launch ending between
  // two writes could leave an item without its charge or a charge without its item. The order is
  // checked too; writes outside a transaction are left out of this list.
  EXPECT_EQ(inside, (std::vector<std::string>{"IsOwned1_Coin_Skin", "Skin", "Money"}));
  EXPECT_EQ(store.Commits, 1);
  EXPECT_EQ(store.Depth, 0);
  // 800 - 500 = 300.
  EXPECT_EQ(store.GetInt("Money"), 300);
  // PlayerPrefs is static and holds a pointer to the local store, so the fixture's store must be
  // back before this one goes out of scope.
  engine::PlayerPrefs::SetStore(&Store);
}

// ---- The random pick ----

TEST_F(ShopScreenTest, ARandomUnlockWithCoinsChargesTheTabPriceAndGrantsWhereThePickLands) {
  BuildScreen();
  // The same press is tried one coin short and then with the exact price, so the two halves differ
  // only in the balance.
  ShopManager::SetPlayerMoney(599);
  Open();
  Row->On_Money_Random();
  EXPECT_EQ(ShopManager::PlayerMoney(), 599) << "short of 600: nothing happens";
  EXPECT_FALSE(Screen->IsBusy());

  ShopManager::SetPlayerMoney(600);
  Row->On_Money_Random();
  // The charge is taken at the press, while the item is granted only when the flips end. The busy
  // flag covers the time between.
  EXPECT_EQ(ShopManager::PlayerMoney(), 0);
  EXPECT_TRUE(Screen->IsBusy());
  // Both calls come in mid-pick and must be ignored, since the pick is still choosing among the
  // items of the open tab.
  Screen->CloseShop();
  Tabs[1]->SelectThisTab();
  EXPECT_TRUE(Screen->GetGameObject().ActiveSelf()) << "no closing while the pick runs";
  EXPECT_EQ(Screen->SelectedRarity, eItemRarity::Common) << "no tab change while the pick runs";
  // A full pick takes about 3.1 s, so four seconds see it through to the grant.
  World->Simulate(4.f);
  EXPECT_FALSE(Screen->IsBusy());
  ItemData* won = Screen->SelectedItem;
  ASSERT_NE(won, nullptr);
  // Items 2 and 3 are the only random candidates of the Common tab. Where the pick lands is left
  // to chance, so either is accepted.
  EXPECT_TRUE(won == SkinAt(2) || won == SkinAt(3)) << won->Name;
  EXPECT_TRUE(won->IsOwned());
  EXPECT_TRUE(won->IsSelected());
  EXPECT_EQ(ItemBuys(), std::vector<std::string>{"random_currency"});
  // The grant removes the note of the pending charge. A note left behind would be paid back at the
  // next launch, on top of the item won.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(ShopManager::k_PendingRandomUnlockKey));
}

TEST_F(ShopScreenTest, ARandomUnlockWithNothingToWinChargesNothingAndGrantsNothing) {
  // Every random item of the tab is owned or has no ticket.
  auto skins = DefaultSkins();
  skins[2].Chance = 0;
  skins[3].Chance = 0;
  InstallCatalogue(skins);
  // 1000 covers the random price of 600, so a refusal can only come from the lack of candidates
  // and not from the balance.
  ShopManager::SetPlayerMoney(1000);
  BuildScreen();
  Open();
  Row->On_Money_Random();
  Row->On_AD_Random();
  World->Simulate(3.f);
  EXPECT_EQ(ShopManager::PlayerMoney(), 1000);
  EXPECT_FALSE(Screen->IsBusy());
  EXPECT_TRUE(Videos.Placements.empty()) << "no video for nothing";
  EXPECT_TRUE(ItemBuys().empty());
}

TEST_F(ShopScreenTest, TheFlipsSlowDownNeverRepeatAndTheGrantFollowsOneFrameAfterTheLastWait) {
  BuildScreen();
  Open();
  std::vector<std::pair<double, const ItemData*>> flips;
  // A selection change is recorded with its time and item, which gives the order and the pace of
  // the flips without looking into the pick.
  engine::ScopedConnection watch(Screen->SelectionChanged, [&] {
    flips.emplace_back(engine::World::Current().GetTime().ElapsedTime, Screen->SelectedItem);
  });
  // Taken before the press, because the first flip happens inside the handler at time 0.
  const double start = engine::World::Current().GetTime().ElapsedTime;
  Row->On_AD_Random();
  EXPECT_EQ(Videos.Placements, std::vector<std::string>{"shop_random"});
  double grantedAt = -1.0;
  // Steps frame by frame to catch the moment the screen stops being busy. The limit of 400 frames
  // ends the loop if the grant does not come, and grantedAt then stays at -1.
  for (int frame = 0; frame < 400 && grantedAt < 0.0; ++frame) {
    World->Frames(1);
    if (!Screen->IsBusy()) grantedAt = engine::World::Current().GetTime().ElapsedTime - start;
  }
  ASSERT_GE(flips.size(), 6u);
  // T = 2 s, first step 0.1 s, factor 2: flips at 0, 0.1, 0.3, 0.7 and 1.5 s, then the grant.
  const double expected[] = {0.0, 0.1, 0.3, 0.7, 1.5};
  // Flips can only fall on frames, so the times are compared with a small tolerance.
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(flips[i].first - start, expected[i], 0.02) << "flip " << i;
  // Only neighbours have to differ. With two candidates left the flips simply alternate, so the
  // same item does come back later.
  for (size_t i = 1; i < 5; ++i) EXPECT_NE(flips[i].second, flips[i - 1].second) << "flip " << i;
  // The waits double, 0.1 + 0.2 + 0.4 + 0.8 + 1.6 = 3.1 s. The flip at 1.5 s still falls within
  // the 2 s, and its wait of 1.6 s is served in full before the grant, which is why the whole
  // takes longer than 2 s.
  EXPECT_NEAR(grantedAt, 3.1, 0.04);
  EXPECT_EQ(ItemBuys(), std::vector<std::string>{"random_ads"});
}

TEST_F(ShopScreenTest, ASingleCandidateIsSelectedAtOnceAndGrantedOneFrameLater) {
  // Owning item 3 leaves item 2 as the only random candidate of the tab.
  SkinAt(3)->SetOwned();
  BuildScreen();
  Open();
  Row->On_AD_Random();
  EXPECT_EQ(Screen->SelectedItem, SkinAt(2)) << "no flips: the only candidate at once";
  EXPECT_FALSE(SkinAt(2)->IsOwned());
  World->Frames(2);
  EXPECT_TRUE(SkinAt(2)->IsOwned());
  EXPECT_FALSE(Screen->IsBusy());
}

TEST_F(ShopScreenTest, APickCutShortByTheScreenGoingAwayStillGrantsWhatWasPaidFor) {
  ShopManager::SetPlayerMoney(600);
  BuildScreen();
  Open();
  Row->On_Money_Random();
  // Half a second falls between the flips at 0.3 s and 0.7 s, so the pick is certain to be
  // running.
  World->Simulate(0.5f);
  // Hiding the object directly goes round CloseShop, which refuses during a pick. No frame runs
  // after this call, so the grant has to be made within it.
  Screen->GetGameObject().SetActive(false);
  EXPECT_EQ(ShopManager::PlayerMoney(), 0);
  EXPECT_TRUE(SkinAt(2)->IsOwned() || SkinAt(3)->IsOwned());
  // With the item granted the note must go, or the next launch would give the 600 back as well.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(ShopManager::k_PendingRandomUnlockKey));
}

TEST_F(ShopScreenTest, ARandomUnlockPaidInALaunchThatEndedBeforeTheGrantIsRefunded) {
  // What the store holds after a launch died mid-pick: the charge and its note, no item.
  engine::PlayerPrefs::SetInt("Money", 100);
  engine::PlayerPrefs::SetInt(ShopManager::k_PendingRandomUnlockKey, 600);
  int earned = 0;
  // Connected before BuildScreen, because the refund is made while the screen is built and would
  // otherwise go unheard.
  engine::ScopedConnection flow(ShopManager::OnCoinsEarnedOrSpent, [&](int i_Delta) { earned += i_Delta; });
  BuildScreen();
  // 100 + 600 = 700, and no Open is needed for it.
  EXPECT_EQ(ShopManager::PlayerMoney(), 700);
  EXPECT_EQ(earned, 600) << "a refund is coins earned";
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(ShopManager::k_PendingRandomUnlockKey));
}

// ---- Videos ----

TEST_F(ShopScreenTest, AnItemNeedingThreeVideosIsBoughtOnTheThirdAndReportedOnce) {
  BuildScreen();
  Open();
  Slots[4]->SelectItem();
  // The answers arrive within the handler, so no time is simulated. The first two videos only
  // raise the count; the third makes the item owned and sends the single unlock event.
  for (int video = 1; video <= 3; ++video) {
    SCOPED_TRACE(video);
    Row->On_AD_Unlock();
    EXPECT_EQ(SkinAt(4)->IsOwned(), video == 3);
    EXPECT_EQ(ItemBuys().size(), video == 3 ? 1u : 0u);
    EXPECT_FALSE(Screen->IsBusy());
  }
  EXPECT_EQ(ItemBuys(), std::vector<std::string>{"specific_ads"});
  EXPECT_TRUE(SkinAt(4)->IsSelected());
  EXPECT_EQ(Videos.Placements, std::vector<std::string>(3, "shop_unlock"));
}

TEST_F(ShopScreenTest, TheBusyFlagClearsWhateverTheVideoDoes) {
  struct Case {
    const char* Case;
    bool Loaded;
    ScriptedVideos::eAnswer Answer;
    float Wait;  // seconds before checking
    bool Throws;
  };
  const Case rows[] = {
      {"no video loaded", false, ScriptedVideos::eAnswer::Success, 0.f, false},
      {"the video fails", true, ScriptedVideos::eAnswer::Fail, 0.f, false},
      {"the request is never answered", true, ScriptedVideos::eAnswer::Never, Shop::k_VideoAnswerTimeout + 0.5f, false},
      {"the success callback throws", true, ScriptedVideos::eAnswer::Success, 0.f, true},
  };
  // One screen serves all the rows, so a busy flag stuck in one of them would also spoil those
  // that follow.
  BuildScreen();
  for (const Case& row : rows) {
    SCOPED_TRACE(row.Case);
    Open();
    Slots[4]->SelectItem();
    Videos.Loaded = row.Loaded;
    Videos.Answer = row.Answer;
    ZandorSDKSlim::testing::LogCapture log;
    // Stays empty except in the throwing row, and ends with the row so that the exception cannot
    // reach another one.
    engine::ScopedConnection thrower;
    if (row.Throws)
      thrower = engine::ScopedConnection(ItemData::OnItemSelected, [](const ItemData&) { throw std::runtime_error("boom"); });
    SkinAt(4)->SetWatchedAds(2);  // this video completes the item, whose selection then throws
    Row->On_AD_Unlock();
    // Only the unanswered row waits past the time limit, since no callback will come there to
    // clear the flag. The others must be done within a tenth of a second.
    World->Simulate(row.Wait + 0.1f);
    EXPECT_FALSE(Screen->IsBusy());
    Screen->CloseShop();
    EXPECT_FALSE(Screen->GetGameObject().ActiveSelf()) << "the screen closes again";
    if (row.Throws) {
      EXPECT_TRUE(log.Contains("AD_Unlock_Callback Error: boom Stack: ", engine::eLogLevel::Error));
    }
    // The rows share one store. An item completed in one row would otherwise start the next as
    // owned, with no video left to ask for.
    engine::PlayerPrefs::DeleteKey("IsOwned4_Ads_Skin");
  }
}

TEST_F(ShopScreenTest, CoinsForAVideoArriveInFiveStepsAndClearTheBusyFlagAtTheEnd) {
  BuildScreen();
  Open();
  // The Epic tab is one whose row offers coins for a video; the Common tab offers a random item in
  // that place.
  Tabs[2]->SelectThisTab();
  int coinEvents = 0;
  engine::ScopedConnection coins(ShopManager::SpentOrEarnedCoins, [&] { ++coinEvents; });
  std::vector<int> steps;
  engine::ScopedConnection flow(ShopManager::OnCoinsEarnedOrSpent, [&](int i_Delta) { steps.push_back(i_Delta); });
  Row->On_AD_MoneyReward();
  EXPECT_EQ(Videos.Placements, std::vector<std::string>{"shop_moneyreward"});
  // The video has been answered by now, but the screen stays busy until the last step of the count
  // is paid.
  EXPECT_TRUE(Screen->IsBusy());
  EXPECT_EQ(coinEvents, 1) << "raised right after the count starts";
  World->Simulate(1.f);
  // 200 coins in five equal steps of 40, with as many bills made as steps paid.
  EXPECT_EQ(steps, (std::vector<int>{40, 40, 40, 40, 40}));
  EXPECT_EQ(ShopManager::PlayerMoney(), 200);
  EXPECT_EQ(BillsMade, 5);
  EXPECT_FALSE(Screen->IsBusy());
}

TEST_F(ShopScreenTest, AMoneyDisplayDisabledMidCountStillPaysInFullAndFreesTheScreen) {
  BuildScreen();
  Open();
  Tabs[2]->SelectThisTab();
  Row->On_AD_MoneyReward();
  World->Frames(7);  // two steps paid
  // Makes sure the count is still running; had it finished, disabling the display would prove
  // nothing.
  ASSERT_LT(ShopManager::PlayerMoney(), 200);
  Display->GetGameObject().SetActive(false);
  // Two steps make 80, so the remaining 120 have to be paid at once when the display is disabled.
  // The second simulated afterwards would reveal a step that pays again.
  EXPECT_EQ(ShopManager::PlayerMoney(), 200);
  EXPECT_FALSE(Screen->IsBusy());
  World->Simulate(1.f);
  EXPECT_EQ(ShopManager::PlayerMoney(), 200) << "paid once";
}

// ---- The store ----

TEST_F(ShopScreenTest, RefreshingTheScreenWritesNothingTheStoreAlreadyHolds) {
  // Notes each write by its key, even when the value is the one already held, which a comparison
  // of the stored values could not show.
  struct CountingStore : engine::MemoryKeyValueStore {
    std::vector<std::string> Writes;
    void SetInt(std::string_view i_Key, int i_Value) override {
      Writes.emplace_back(i_Key);
      MemoryKeyValueStore::SetInt(i_Key, i_Value);
    }
  } store;
  engine::PlayerPrefs::SetStore(&store);
  SkinAt(4)->SetWatchedAds(1);
  BuildScreen();
  Open();
  // Ends on the Common tab, as does the second round, so that Slots[1] below is the locked coin
  // item.
  for (RarityTab* tab : {Tabs[1], Tabs[2], Tabs[0]}) tab->SelectThisTab();  // each tab's first visit is stored
  EXPECT_EQ(std::count(store.Writes.begin(), store.Writes.end(), "IsOwned0_Free_Skin"), 1)
      << "the free item's flag is written once, the first time it is read";

  store.Writes.clear();
  for (RarityTab* tab : {Tabs[1], Tabs[0], Tabs[2], Tabs[0]}) tab->SelectThisTab();
  Slots[1]->SelectItem();  // previewing a locked item
  Slots[1]->SelectItem();
  Screen->RefreshButtons();
  EXPECT_TRUE(SkinAt(0)->IsOwned());
  // Both setters are handed what the store already holds and have to leave it untouched.
  SkinAt(0)->SetOwned();
  SkinAt(4)->SetWatchedAds(SkinAt(4)->WatchedAds());
  // The message is put together only when the check fails, and the list then has a first entry, so
  // front() is not called on an empty one.
  EXPECT_TRUE(store.Writes.empty()) << store.Writes.front() << " rewritten with the value it held";

  // The counterpart to the empty list: real changes still get through, one write for each.
  SkinAt(1)->SetOwned();
  SkinAt(1)->SelectItem();
  EXPECT_EQ(store.Writes, (std::vector<std::string>{"IsOwned1_Coin_Skin", "Skin"})) << "a change is written";
  engine::PlayerPrefs::SetStore(&Store);
}

// ---- The entry button's badge ----

TEST_F(ShopScreenTest, TheBadgeShowsWhenARandomUnlockIsAffordableAndSomethingIsLeftToWin) {
  BuildScreen();
  engine::GameObject* icon = engine::GameObject::Create("Icon");
  auto* badge = engine::GameObject::Create("SkinShopButton")->AddComponent<HavingNewItem>();
  badge->m_NotificationIcon = icon;
  // The icon is handed over after the component was added, so its first state is asked for by
  // hand.
  badge->Refresh();
  EXPECT_FALSE(icon->ActiveSelf());
  // 600 is just the price of a random unlock. Refresh is not called again, so the badge has to
  // react to the coin change itself.
  Manager->EarnMoney(600);
  EXPECT_TRUE(icon->ActiveSelf()) << "follows the coin changes";
  // Starts at 1 because item 0 is free and counts as owned already. The money still covers the
  // price, so the badge goes only because nothing is left to win.
  for (int i = 1; i < static_cast<int>(Data->ShopItems.SkinList.size()); ++i) SkinAt(i)->SetOwned();
  Manager->Open(eItemType::Skin);
  EXPECT_FALSE(icon->ActiveSelf()) << "everything owned: nothing new";
}

}  // namespace
}  // namespace ZandorSDKSlim::Shop::testing
