/*
 * Runs a video player inside a test world and moves time on by simulation, so playback is checked
 * without waiting for a real clock. The tests follow the player from preparing through playing,
 * pausing and looping to its end, and through a source that cannot be decoded. Log lines of
 * warning level and above are collected along the way, so tests can also check what was reported
 * and how often.
 */
#include "engine/video/video_player.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

#include "../core/test_world.h"
#include "video_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this fixture, so TearDown has to remove it before the collected lines are
    // destroyed.
    engine::Log::SetSink([this](engine::eLogLevel i_Level, std::string_view i_Line) {
      if (i_Level >= engine::eLogLevel::Warning) Warnings.emplace_back(i_Line);
    });
    Player = engine::GameObject::Create("Promo")->AddComponent<engine::VideoPlayer>();
    Player->CullWhenNothingIsDrawn = false;  // the test world draws nothing but wants frames
  }
  void TearDown() override { engine::Log::SetSink({}); }

  engine::testing::TestWorld World{1.0f / 30.0f};
  engine::VideoPlayer* Player = nullptr;
  std::vector<std::string> Warnings;
};

TEST_F(VideoPlayerTest, PlaysTheClipIntoOneTextureAtItsOwnPaceAndLoops) {
  Player->SetUrl("file://" + video_test::ShippedClip().string());
  int loops = 0;
  Player->LoopPointReached.Add([&] { ++loops; });
  ASSERT_TRUE(Player->Prepare()) << Player->Error();
  const std::shared_ptr<engine::Texture> texture = Player->TargetTexture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), Player->Width());
  // A copy, because playback writes later frames into this same texture.
  const std::vector<uint8_t> first = texture->Pixels();

  Player->Play();
  World.Simulate(1.0f);
  EXPECT_TRUE(Player->IsPlaying());
  EXPECT_NEAR(Player->Time(), 1.0, 0.1);
  EXPECT_EQ(Player->TargetTexture(), texture);
  EXPECT_NE(texture->Pixels(), first);

  // Paused, the picture holds.
  Player->Pause();
  const uint64_t shown = Player->FramesShown();
  World.Simulate(0.5f);
  EXPECT_EQ(Player->FramesShown(), shown);

  // Past the end it starts over and keeps going, on the same clock.
  engine::VideoDecoder probe;
  ASSERT_TRUE(probe.Open(video_test::ShippedClip()));
  const double length = probe.Duration();
  // The clip must outlast the first simulated second, or it would already have looped before the
  // count is checked.
  ASSERT_GT(length, 1.5);
  Player->Play();
  // The clock stands at 1.0, so adding one full length passes the end once and lands on 1.0 again.
  // With a length of 3: 1 + 3 - 3 = 1.
  World.Simulate(static_cast<float>(length));
  EXPECT_EQ(loops, 1);
  EXPECT_TRUE(Player->IsPlaying());
  EXPECT_NEAR(Player->Time(), 1.0, 0.1);
  EXPECT_TRUE(Warnings.empty());
}

TEST_F(VideoPlayerTest, ClipWithoutLoopStopsOnItsLastFrame) {
  Player->SetClip({"promo", video_test::ShippedClip()});
  // Looping has to be switched off; the test above loops without ever asking for it.
  Player->IsLooping = false;
  Player->Play();
  World.Simulate(5.0f);
  EXPECT_FALSE(Player->IsPlaying());
  EXPECT_GT(Player->Time(), 2.5);
}

TEST_F(VideoPlayerTest, UndecodableSourceIsReportedOnceAndLeavesThePlayerUnprepared) {
  int errors = 0;
  Player->ErrorReceived.Add([&](const std::string&) { ++errors; });
  Player->SetUrl("file://" + video_test::WriteFile("player_broken.mp4", video_test::BrokenMp4Bytes()).string());
  EXPECT_FALSE(Player->Prepare());
  // The second call and Play below meet the same bad source, yet the error must be raised and
  // logged only once.
  EXPECT_FALSE(Player->Prepare());
  Player->Play();
  World.Simulate(0.2f);
  EXPECT_FALSE(Player->IsPrepared());
  EXPECT_FALSE(Player->IsPlaying());
  EXPECT_TRUE(Player->HasError());
  EXPECT_EQ(errors, 1);
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_NE(Warnings[0].find("player_broken.mp4"), std::string::npos) << Warnings[0];

  // A good source afterwards plays as usual.
  Player->SetClip({"promo", video_test::ShippedClip()});
  // Setting a new source clears the earlier error, so the same player can be used again.
  EXPECT_TRUE(Player->Prepare());
  EXPECT_FALSE(Player->HasError());
}

}  // namespace
