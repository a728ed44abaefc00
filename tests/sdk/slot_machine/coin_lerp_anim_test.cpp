/*
 * Follows a coin's flight to a counter stage by stage, and checks the pulse that a new coin amount
 * starts on the counter. The coin pops up from nothing, hops by an offset, settles to another size
 * and then flies to its target. A static signal marks the start of the settle and a callback marks
 * the arrival. The simulated times are chosen against the durations in Data(), so changing one of
 * those moves the moments at which the stages are checked.
 */
#include "sdk/slot_machine/slot_machine_manager.h"
#include "sdk/slot_machine/sprite_lerp_anim.h"
#include "sdk/ui/animators.h"
#include "tests/sdk/core/sdk_fixture.h"

#include "engine/core/game_object.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <string>
#include <vector>

namespace ZandorSDKSlim::Assets::SlotMachine {
namespace {

class CoinFlightTest : public testing::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    root->AddComponent<engine::Canvas>();
    Canvas = &root->GetTransform();
  }
  // Parents the new rect under Canvas, so SetUp must have run. The cast relies on the object being
  // created with a RectTransform as its transform.
  engine::RectTransform* MakeRect(const char* i_Name, glm::vec2 i_Position, glm::vec2 i_Size) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(i_Name, Canvas);
    auto* rect = static_cast<engine::RectTransform*>(&go->GetTransform());
    rect->SetSizeDelta(i_Size);
    rect->SetAnchoredPosition(i_Position);
    return rect;
  }
  // The stages last 0.1 + 0.2 + 0.1 + 0.4 = 0.8 s. The sizes 120 and 90 differ from each other and
  // from the 60 the tests end on, so a size tells which stage the coin has reached.
  static CoinLerpAnimData Data() {
    CoinLerpAnimData data;
    data.InitialSizeDeltaAmount = 120.f;
    data.InitialSizeDeltaDuration = 0.1f;
    data.MoveOffset = {0.f, 80.f};
    data.MoveDuration = 0.2f;
    data.FinalSizeDeltaAmount = 90.f;
    data.FinalSizeDeltaDuration = 0.1f;
    data.FinalAnimData.Duration = 0.4f;
    return data;
  }

  engine::Transform* Canvas = nullptr;
};

TEST_F(CoinFlightTest, PopHopSettleThenFlightWithTheCounterPulseBeforeTheFlight) {
  engine::RectTransform* target = MakeRect("Counter", {400.f, 900.f}, {70.f, 70.f});
  engine::RectTransform* coinRect = MakeRect("Coin", {0.f, 0.f}, {10.f, 10.f});
  auto* coin = coinRect->GetGameObject().AddComponent<CoinLerpAnim>();
  coin->SetPosScale({540.f, 960.f, 0.f}, {200.f, 200.f});
  EXPECT_EQ(coinRect->SizeDelta(), glm::vec2(200.f, 200.f));

  std::vector<std::string> steps;
  glm::vec3 settleFrom{0.f};
  engine::ScopedConnection pulse(CoinLerpAnim::OnFinalSettleStarted, [&] {
    steps.push_back("settle");
    // Read inside the handler, because the coin has moved on by the time Simulate returns.
    settleFrom = coinRect->Position();
  });
  coin->Animate({60.f, 60.f}, *target, Data(), [&](SpriteLerpAnim& i_Anim) {
    EXPECT_EQ(&i_Anim, coin);
    steps.push_back("arrived");
  });
  EXPECT_EQ(coinRect->SizeDelta(), glm::vec2(0.f)) << "starts from nothing";
  // Just past the pop of 0.1 s. The hop that follows changes the position only, so the size still
  // reads 120.
  World->Simulate(0.12f);
  EXPECT_NEAR(coinRect->SizeDelta().x, 120.f, 1e-3f) << "the pop";
  // The clock now stands at 0.42 s: the settle began at 0.3 s and the flight at 0.4 s, so the
  // arrival must not be reported yet.
  World->Simulate(0.3f);
  EXPECT_EQ(steps, std::vector<std::string>{"settle"});
  EXPECT_NEAR(settleFrom.y, 960.f + 80.f, 1e-2f) << "the settle starts where the hop ended";
  EXPECT_NEAR(settleFrom.x, 540.f, 1e-2f);
  // 1.12 s in all, well past the end of the flight at 0.8 s.
  World->Simulate(0.7f);
  EXPECT_EQ(steps, (std::vector<std::string>{"settle", "arrived"}));
  EXPECT_NEAR(glm::distance(coinRect->Position(), target->Position()), 0.f, 1e-2f);
  EXPECT_NEAR(coinRect->SizeDelta().x, 60.f, 1e-3f);
}

TEST_F(CoinFlightTest, ACoinDestroyedMidFlightCallsNothingBack) {
  engine::RectTransform* target = MakeRect("Counter", {400.f, 900.f}, {70.f, 70.f});
  engine::RectTransform* coinRect = MakeRect("Coin", {0.f, 0.f}, {10.f, 10.f});
  auto* coin = coinRect->GetGameObject().AddComponent<CoinLerpAnim>();
  int arrived = 0;
  coin->Animate({60.f, 60.f}, *target, Data(), [&](SpriteLerpAnim&) { ++arrived; });
  // Half a second is inside the flight, which runs from 0.4 s to 0.8 s. The second simulated after
  // the destruction passes the time at which the coin would have arrived.
  World->Simulate(0.5f);
  engine::GameObject::Destroy(&coinRect->GetGameObject());
  World->Simulate(1.f);
  EXPECT_EQ(arrived, 0);
}

TEST_F(CoinFlightTest, SettingTheCoinAmountRestartsTheCounterPulse) {
  auto* manager = engine::GameObject::Create("SlotMachine")->AddComponent<SlotMachineManager>();
  engine::RectTransform* counter = MakeRect("CoinText", {0.f, 0.f}, {200.f, 80.f});
  manager->CoinText = counter->GetGameObject().AddComponent<engine::Text>();
  auto* pulse = counter->GetGameObject().AddComponent<Animation::Scaler>();
  pulse->FinalScale = {1.3f, 1.3f, 1.f};
  pulse->Duration = 0.2f;
  pulse->Ease = engine::eEase::Linear;
  pulse->LoopCount = 2;  // out and back
  pulse->LoopType = engine::eLoopType::Yoyo;
  manager->CoinTextScaler = pulse;

  manager->SetCoinAmount(120);
  EXPECT_TRUE(pulse->IsPlaying());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Money", 0), 120);
  EXPECT_EQ(manager->CoinText->GetText(), "120");
  // Halfway through the outward leg of 0.2 s, a linear move from 1 to 1.3 stands near 1.15.
  World->Simulate(0.1f);
  const float midway = counter->LocalScale().x;
  EXPECT_GT(midway, 1.1f);
  manager->SetCoinAmount(150);  // the running pulse completes and a fresh one starts from rest
  // One frame into a fresh pulse the scale is barely above 1. Had the first pulse simply gone on,
  // it would now be larger than midway.
  World->Frames(1);
  EXPECT_LT(counter->LocalScale().x, midway);
  EXPECT_TRUE(pulse->IsPlaying());
  EXPECT_EQ(manager->CoinText->GetText(), "150");
  // Two legs of 0.2 s take 0.4 s, so the pulse is over and the counter must be back at its own
  // size.
  World->Simulate(0.5f);
  EXPECT_NEAR(counter->LocalScale().x, 1.f, 1e-3f);
}

}  // namespace
}  // namespace ZandorSDKSlim::Assets::SlotMachine
