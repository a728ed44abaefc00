/*
 * Checks the views that show or hand out coins: the money display that pays an amount in steps,
 * the two coin counters, and the pickup that shows one of several looks. Builder functions
 * assemble each view under a shared canvas and leave its icon, text or scaler in fixture fields
 * for the tests to inspect. The balance held by ShopManager and the coins amount held by
 * StorageManager are separate values, and the tests set them apart on purpose.
 */
#include "sdk/shop/coin_earn_3d.h"
#include "sdk/shop/coin_group.h"
#include "sdk/shop/money_display.h"
#include "sdk/shop/shop_manager.h"

#include "sdk/core/storage_manager.h"
#include "sdk/ui/animators.h"
#include "sdk/ui/tweenable_money_bill.h"
#include "tests/sdk/core/sdk_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <string>
#include <vector>

namespace ZandorSDKSlim::Shop {
namespace {

class CoinViewsTest : public testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    root->AddComponent<engine::Canvas>();
    Canvas = &root->GetTransform();
  }
  engine::RectTransform* MakeRect(const char* i_Name, engine::Transform* i_Parent, glm::vec2 i_Position = glm::vec2(0.f)) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(i_Name, i_Parent);
    // The cast holds because the object was created with a RectTransform as its transform.
    auto* rect = static_cast<engine::RectTransform*>(&go->GetTransform());
    rect->SetAnchoredPosition(i_Position);
    return rect;
  }
  // A display as a shop screen has it: a bills layer first, then the icon and the text.
  MoneyDisplay* BuildDisplay() {
    MoneyDisplay* display = nullptr;
    // The display leaves the builder through a captured local, while the builder itself returns
    // the root object. Each call also overwrites Icon and Text, so those fields refer to the
    // latest display.
    engine::Instantiate(
        [&](engine::Transform* i_Parent) {
          engine::RectTransform* root = MakeRect("MoneyDisplay", i_Parent, {300.f, 850.f});
          MakeRect("Bills", root);
          Icon = MakeRect("Icon", root, {-80.f, 0.f});
          Text = MakeRect("Text", root, {60.f, 0.f})->GetGameObject().AddComponent<engine::Text>();
          display = root->GetGameObject().AddComponent<MoneyDisplay>();
          display->m_MoneyIcon = Icon;
          display->m_MoneyText = Text;
          // The template runs once for each bill, so BillsMade counts the payment steps that
          // produced one.
          display->m_MoneyBillTemplate = [this](engine::Transform* i_BillParent) {
            ++BillsMade;
            engine::GameObject* bill = engine::GameObject::CreateWith<engine::RectTransform>("Bill", i_BillParent);
            bill->AddComponent<engine::Image>();
            bill->AddComponent<UI::TweenableMoneyBill>()->m_TweenSettings.hight = 150.f;
            return bill;
          };
          return &root->GetGameObject();
        },
        Canvas);
    return display;
  }

  engine::Transform* Canvas = nullptr;
  engine::RectTransform* Icon = nullptr;
  engine::Text* Text = nullptr;
  int BillsMade = 0;
};

TEST_F(CoinViewsTest, OpeningADisplayShowsTheBalanceWithOnePulseOfTextAndIcon) {
  ShopManager::SetPlayerMoney(350);
  BuildDisplay();
  EXPECT_EQ(Text->GetText(), "350");
  EXPECT_TRUE(engine::Tween::IsTweening(&Text->GetTransform()));
  EXPECT_TRUE(engine::Tween::IsTweening(Icon));
  World->Simulate(0.5f);
  EXPECT_EQ(Text->GetTransform().LocalScale(), glm::vec3(1.f)) << "a punch ends where it began";

  ShopManager::SetPlayerMoney(500);
  // The balance is written first and the event raised second, so the handler reads 500 when it
  // refreshes the text.
  ShopManager::SpentOrEarnedCoins.Raise();
  EXPECT_EQ(Text->GetText(), "500") << "follows the shop's coin changes";
}

// A step is a fifth of the amount in whole coins, but at least 1. For 203 that gives five steps of
// 40 and a last one of 3; for 3 the fifth is 0, so three steps of 1 are paid. Zero and negative
// amounts pay nothing, yet the callback still runs.
TEST_F(CoinViewsTest, TheCountPaysInStepsOfAFifthAndNeverInStepsOfNothing) {
  struct Row {
    int Amount;
    std::vector<int> Additions;
  };
  const Row rows[] = {
      {200, {40, 40, 40, 40, 40}},
      {203, {40, 40, 40, 40, 40, 3}},
      {3, {1, 1, 1}},  // a fifth rounds down to 0: small amounts pay coin by coin
      {0, {}},
      {-7, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Amount);
    ShopManager::SetPlayerMoney(1000);
    BillsMade = 0;
    MoneyDisplay* display = BuildDisplay();
    World->Frames(1);
    std::vector<int> additions;
    // The balance is sampled before the count starts, because the first step is paid inside the
    // TweenMoneyAmount call and would otherwise be missed.
    int last = ShopManager::PlayerMoney();
    bool called = false;
    std::string textWhenCalled;
    display->TweenMoneyAmount(row.Amount, {540.f, 400.f, 0.f}, [&] {
      called = true;
      textWhenCalled = Text->GetText();
    });
    // Each pass compares balances before advancing a frame, and the loop stops once the callback
    // has run. The last step is therefore recorded only if the callback comes in a later frame
    // than that payment. The cap of 120 frames keeps a stuck count from hanging the test.
    for (int frame = 0; frame < 120 && !called; ++frame) {
      if (ShopManager::PlayerMoney() != last) additions.push_back(ShopManager::PlayerMoney() - last);
      last = ShopManager::PlayerMoney();
      World->Frames(1);
    }
    ASSERT_TRUE(called) << "the count finishes";
    EXPECT_EQ(additions, row.Additions);
    EXPECT_EQ(ShopManager::PlayerMoney(), 1000 + std::max(row.Amount, 0));
    EXPECT_EQ(BillsMade, static_cast<int>(row.Additions.size()));
    EXPECT_EQ(textWhenCalled, "1000") << "the text follows the bills, not the balance";
    // The extra time lets the bills still in flight arrive. For 200 the text reads 1000 at the
    // callback, though the balance is already 1200, and catches up here.
    World->Simulate(2.f);
    EXPECT_EQ(Text->GetText(), std::to_string(1000 + std::max(row.Amount, 0)));
    EXPECT_FALSE(display->m_CountRoutine.IsRunning());
    // The old display is destroyed and given a frame to go, so that it does not react to the next
    // row's balance.
    engine::GameObject::Destroy(&display->GetGameObject());
    World->Frames(1);
  }
}

TEST_F(CoinViewsTest, TwoHundredIsPaidOverHalfASecondThenTheCallbackRuns) {
  MoneyDisplay* display = BuildDisplay();
  // A negative time means the callback has not run yet, which is also what keeps the loop below
  // going.
  float calledAt = -1.f;
  float elapsed = 0.f;
  display->TweenMoneyAmount(200, {540.f, 400.f, 0.f}, [&] { calledAt = elapsed; });
  EXPECT_EQ(ShopManager::PlayerMoney(), 40) << "the first step runs at once";
  EXPECT_EQ(BillsMade, 1);
  while (calledAt < 0.f && elapsed < 2.f) {
    World->Frames(1);
    // The time is advanced after the frame, so the callback records the time at which its frame
    // began. That is at most about 0.017 s early and well within the tolerance of 0.05.
    elapsed += 1.f / 60.f;
  }
  EXPECT_NEAR(calledAt, 0.5f, 0.05f);
}

// A counter: a text with a scaler under it, and an icon "Coin" deeper down with its own.
class CoinCounterTest : public CoinViewsTest {
 protected:
  // T needs a SetReferences method that finds its parts in the tree, which is why it is called
  // after the last child has been added.
  template <class T>
  T* BuildCounter() {
    T* counter = nullptr;
    engine::Instantiate(
        [&](engine::Transform* i_Parent) {
          engine::RectTransform* root = MakeRect("Counter", i_Parent);
          engine::RectTransform* text = MakeRect("Amount", root);
          Text = text->GetGameObject().AddComponent<engine::Text>();
          // This second scaler makes the lookup prove itself: the one under the text must become
          // the text scaler and the one on "Coin" the icon scaler.
          MakeRect("Glow", text)->GetGameObject().AddComponent<Animation::Scaler>();
          engine::RectTransform* coin = MakeRect("Coin", MakeRect("IconHolder", root));
          IconPulse = coin->GetGameObject().AddComponent<Animation::Scaler>();
          IconPulse->FinalScale = {1.2f, 1.2f, 1.f};
          IconPulse->Duration = 0.2f;
          counter = root->GetGameObject().AddComponent<T>();
          counter->SetReferences();
          return &root->GetGameObject();
        },
        Canvas);
    return counter;
  }
  Animation::Scaler* IconPulse = nullptr;
};

TEST_F(CoinCounterTest, ReferencesAndPop) {
  auto* group = BuildCounter<CoinGroup>();
  EXPECT_EQ(group->m_CoinText.Get(), Text);
  ASSERT_TRUE(group->m_TextScaler);
  EXPECT_EQ(group->m_TextScaler->GetGameObject().Name(), "Glow");
  ASSERT_TRUE(group->CoinTarget());
  EXPECT_EQ(group->CoinTarget()->GetGameObject().Name(), "Coin");
  EXPECT_EQ(group->m_IconScaler.Get(), IconPulse);
  // The second argument decides the pop: the text changes in both calls, but the icon plays only
  // when it is true.
  group->SetCoins(77, false);
  EXPECT_EQ(Text->GetText(), "77");
  EXPECT_FALSE(IconPulse->IsPlaying());
  group->SetCoins(78, true);
  EXPECT_TRUE(IconPulse->IsPlaying());
}

TEST_F(CoinCounterTest, CoinUpdaterFollowsTheCoinsAmountCounterNotTheShopBalance) {
  // The two amounts differ, so a counter wired to the shop balance would show 999 and fail.
  StorageManager::Instance()->SetCoinsAmount(12);
  ShopManager::SetPlayerMoney(999);
  auto* updater = BuildCounter<CoinUpdater>();
  // Enabled with its references now set, as a scene wakes it.
  updater->SetEnabled(false);
  updater->SetEnabled(true);
  EXPECT_EQ(Text->GetText(), "12");
  EXPECT_FALSE(IconPulse->IsPlaying()) << "no pop when enabled";

  StorageManager::Instance()->SetCoinsAmount(15);
  EXPECT_EQ(Text->GetText(), "15");
  EXPECT_TRUE(IconPulse->IsPlaying());

  updater->AutoPopAnimation = false;
  // The pulse started by the previous write is stopped first, so a playing icon afterwards could
  // only come from a new pop.
  IconPulse->StopAnimation();
  StorageManager::Instance()->SetCoinsAmount(16);
  EXPECT_EQ(Text->GetText(), "16");
  EXPECT_FALSE(IconPulse->IsPlaying());

  updater->SetEnabled(false);
  StorageManager::Instance()->SetCoinsAmount(20);
  EXPECT_EQ(Text->GetText(), "16") << "not followed while disabled";
}

TEST_F(CoinViewsTest, ACoinPickupShowsExactlyOneOfItsLooks) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    // The seed is set before the coin exists, so each pass makes its random choice from a known
    // state.
    engine::Random::InitState(seed);
    engine::GameObject* coin = engine::GameObject::Create("Coin");
    for (const char* look : {"Gold", "Silver", "Gem"}) engine::GameObject::Create(look, &coin->GetTransform());
    coin->AddComponent<CoinEarn3D>();
    World->Frames(1);
    int shown = 0;
    for (size_t i = 0; i < coin->ChildCount(); ++i) shown += coin->ChildObject(i)->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "seed " << seed;
    engine::GameObject::Destroy(coin);
  }
  // A coin with no children has no look to choose from; its own object must stay active.
  auto* empty = engine::GameObject::Create("Plain")->AddComponent<CoinEarn3D>();
  World->Frames(1);
  EXPECT_TRUE(empty->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace ZandorSDKSlim::Shop
