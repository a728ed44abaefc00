/*
 * Runs one reel, and at the end one light, on simulated frames and checks where the pictures come
 * to rest and how long the light's cycle lasts. The stop tests share a sequence: SetUp builds the
 * machine and initialises reel 0, then the test starts it, advances the world, asks for a stop and
 * reads picture heights, where y = 0 is the centre of the window. The squash check needs no world,
 * and the light check builds its own machine.
 */
#include "tests/sdk/slot_machine/slot_machine_fixture.h"

#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace ZandorSDKSlim::testing;
using SM::SlotLine;

class SlotLineTest : public SlotMachineFixture {
 protected:
  void SetUp() override {
    SlotMachineFixture::SetUp();
    Build();
    Reel = Reels[0];
    Reel->GetGameObject().SetActive(true);
    Parent->SetActive(true);
    Panel->GetGameObject().SetActive(true);
    Reel->Init();
  }
  float Y(const SM::SlotPrizeIcon* i_Icon) const { return i_Icon->Self->AnchoredPosition().y; }
  // Runs frames until the reel rests (at most i_Seconds).
  void UntilStopped(float i_Seconds = 10.f) {
    // Gives up silently after about 600 frames, so a caller that depends on the rest must check
    // the state afterwards.
    for (float t = 0.f; t < i_Seconds && Reel->State() != SlotLine::eState::Stop; t += 1.f / 60.f) World->Frames(1);
  }
  SlotLine* Reel = nullptr;
};

TEST_F(SlotLineTest, InitCentresPictureZeroAndPutsEveryPrizeOnTheStrip) {
  // Ten pictures carry four prizes, so prizes repeat on the strip; the set below drops the repeats
  // before counting.
  ASSERT_EQ(Reel->PrizeIcons().size(), 10u);
  EXPECT_NEAR(Y(Reel->PrizeIcons()[0].Get()), 0.f, 1e-3f);
  std::set<int> shown;
  for (const auto& icon : Reel->PrizeIcons()) shown.insert(icon->PrizeIndex);
  EXPECT_EQ(shown.size(), Data->Prizes.size());
  EXPECT_EQ(Reel->State(), SlotLine::eState::WaitStart);
  // Pictures sit 1.1 pitches apart.
  EXPECT_NEAR(Y(Reel->PrizeIcons()[0].Get()) - Y(Reel->PrizeIcons()[1].Get()), 1.1f * k_Pitch, 1e-2f);
}

TEST_F(SlotLineTest, AProgressOfExactlyOneIsNotWrapped) {
  Reel->SetProgress(1.f);
  // Exactly 1 gives 550 - 1100 = -550 and does not jump back to 550, while 1.25 below wraps to
  // 0.25 and gives 550 - 275 = 275.
  EXPECT_NEAR(Y(Reel->PrizeIcons()[0].Get()), k_Y0 - 11.f * k_Pitch, 1e-3f) << "the bottom end of the strip";
  Reel->SetProgress(1.25f);
  EXPECT_NEAR(Y(Reel->PrizeIcons()[0].Get()), k_Y0 - 0.25f * 11.f * k_Pitch, 1e-3f);
}

TEST_F(SlotLineTest, ASlowStopRestsOnTheVeryPrizeAskedForEvenBesideOneOfTheSameType) {
  // Two coin prizes: the stop must not settle on the other coin picture.
  for (const char* name : {"CoinStack", "CoinBag", "MysterySkin", "MysteryBike", "CoinStack", "CoinBag"}) {
    SCOPED_TRACE(name);
    const SM::PrizeData* target = nullptr;
    for (const auto& prize : Data->Prizes)
      if (prize.Name == name) target = &prize;
    // The reel is not initialised again between names, so a later run starts from where the
    // previous one rested.
    Reel->StartRun();
    World->Simulate(0.7f);
    Reel->Stop(*target);
    EXPECT_TRUE(Reel->IsRun()) << "it still turns while it slows down";
    UntilStopped();
    ASSERT_EQ(Reel->State(), SlotLine::eState::Stop);
    ASSERT_NE(Reel->Reward(), nullptr);
    EXPECT_EQ(Reel->Reward()->Name, name);
    EXPECT_NEAR(Y(Reel->ChosenIcon()), 0.f, 0.5f) << "centred in the window";
  }
}

TEST_F(SlotLineTest, AHardStopBouncesBackOntoThePictureGivenThePrize) {
  Data->StopType = SM::eSlotMachineStopType::Hard;
  Reel->StartRun();
  World->Simulate(0.5f);
  const SM::PrizeData& skin = Data->Prizes[1];
  // The picture about to scroll in gets the prize.
  const SM::SlotPrizeIcon* top = nullptr;
  for (const auto& icon : Reel->PrizeIcons())
    if (!top || Y(icon.Get()) > Y(top)) top = icon.Get();
  Reel->Stop(skin);
  EXPECT_EQ(Reel->ChosenIcon(), top);
  // Run until it passes the centre, then the settle pulls the strip back up.
  float settleStartY = 1.f;
  // Single frames catch the first moment of Stopping, before the settle has lifted the picture
  // again.
  for (int frame = 0; frame < 600 && Reel->State() == SlotLine::eState::Run; ++frame) World->Frames(1);
  ASSERT_EQ(Reel->State(), SlotLine::eState::Stopping);
  settleStartY = Y(top);
  EXPECT_LE(settleStartY, 0.f) << "it let the prize pass the centre";
  UntilStopped();
  EXPECT_EQ(Reel->ChosenIcon(), top);
  EXPECT_EQ(Reel->Reward()->Name, "MysterySkin");
  EXPECT_NEAR(Y(top), 0.f, 0.5f);
}

TEST_F(SlotLineTest, AQuickStopRestsOnTheNearestPictureWithinAQuarterSecond) {
  Reel->StartRun();
  World->Simulate(0.33f);
  // Must be read before Stop, because the settle moves the strip afterwards.
  const SM::SlotPrizeIcon* nearest = Reel->NearestToCentre();
  Reel->Stop();
  EXPECT_EQ(Reel->State(), SlotLine::eState::Stop) << "at rest at once, while the settle plays";
  // The state already reads Stop, so UntilStopped would return at once; a fixed time has to cover
  // the settle instead.
  World->Simulate(0.3f);
  EXPECT_EQ(Reel->ChosenIcon(), nearest);
  EXPECT_NEAR(Y(nearest), 0.f, 0.5f);
  Reel->Stop();  // only while running
  EXPECT_EQ(Reel->ChosenIcon(), nearest);
}

TEST(SlotLineScale, SquashGrowsBetweenItsTwoDistances) {
  SlotLine::ScaleData scale;
  scale.m_IsWork = true;
  scale.m_Scale = 0.5f;
  scale.m_PositionScaleStart = 100.f;
  scale.m_PositionScaleFinish = 300.f;
  // 200 lies halfway from 100 to 300, so the scale is halfway from 1 to 0.5, which is 0.75. The
  // -200 row shows that distance counts without its sign.
  const struct {
    float Y;
    float Scale;
  } cases[] = {{0.f, 1.f}, {100.f, 1.f}, {200.f, 0.75f}, {-200.f, 0.75f}, {300.f, 0.5f}, {900.f, 0.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(scale.GetScale(c.Y), c.Scale) << "y " << c.Y;
  scale.m_IsWork = false;
  EXPECT_FLOAT_EQ(scale.GetScale(300.f), 1.f);
}

TEST_F(SlotMachineFixture, LightWaitsFollowTheirTimeScaleButFadesDoNot) {
  Build();
  Parent->SetActive(true);
  Panel->GetGameObject().SetActive(true);
  SM::SlotLight* light = Panel->m_SlotLights[0].Get();
  // Equal ends leave the waits nothing to vary, so the cycle length can be computed.
  light->m_DelayToShow = {1.f, 1.f};
  light->m_TimeShow = {1.f, 1.f};
  light->m_TimeFade = 0.2f;
  for (const float timeScale : {1.f, 0.6f}) {
    SCOPED_TRACE(timeScale);
    light->TimeScale = timeScale;
    light->GetGameObject().SetActive(false);
    light->GetGameObject().SetActive(true);
    // The time between two switches on: dark wait, fade in, lit wait, fade out.
    std::vector<double> onTimes;
    bool wasLit = light->IsLit();
    for (int frame = 0; frame < 60 * 8 && onTimes.size() < 3; ++frame) {
      World->Frames(1);
      if (light->IsLit() && !wasLit) onTimes.push_back(engine::Time::ElapsedTime());
      wasLit = light->IsLit();
    }
    ASSERT_EQ(onTimes.size(), 3u);
    // A scale of 1 gives 2 + 0.4 = 2.4 seconds and 0.6 gives 1.2 + 0.4 = 1.6. The tolerance is
    // three frames.
    EXPECT_NEAR(onTimes[2] - onTimes[1], 2.f * timeScale + 2.f * 0.2f, 0.05);
  }
}

}  // namespace
