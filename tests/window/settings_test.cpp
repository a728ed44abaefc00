// The settings gear, the music switch turned off, the game quit and started again: the switch
// still shows off (a tap on it turns the music back on), and nothing else changed.
#include "tests/window/window_fixture.h"

namespace window_test {
namespace {

constexpr const char* k_MusicSwitch = "MusicRow/Switch";

// From the start screen: the gear, then the music switch, then DONE back to the start screen.
void FlipMusic(GameWindow& i_Game) {
  ASSERT_TRUE(i_Game.Click(*i_Game.View().Button("SettingsButton")));
  const std::optional<WindowPoint> music = i_Game.WaitForButton(k_MusicSwitch);
  ASSERT_TRUE(music) << "the settings screen shows no music switch\n" << i_Game.Diagnostics();
  EXPECT_TRUE(i_Game.View().ScreenOpen("SettingsScreenCanvas"));
  ASSERT_TRUE(i_Game.Click(*music));
  const std::optional<WindowPoint> done = i_Game.WaitForButton("DoneButton");
  ASSERT_TRUE(done) << i_Game.Diagnostics();
  ASSERT_TRUE(i_Game.Click(*done));
  ASSERT_TRUE(i_Game.WaitFor([](const GameView& i_View) { return !i_View.ScreenOpen("SettingsScreenCanvas"); }))
      << "DONE did not close the settings\n" << i_Game.Diagnostics();
  EXPECT_EQ(i_Game.Quit(), 0) << i_Game.Diagnostics();
}

TEST_F(WindowPlayTest, TheMusicSwitchTurnedOffInSettingsIsStillOffAfterARelaunch) {
  {
    std::unique_ptr<GameWindow> game = LaunchToStartScreen();
    ASSERT_TRUE(game);
    FlipMusic(*game);
  }
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(StoredInt("IsMusicMuted"), 1) << "the switch did not turn the music off";
  EXPECT_EQ(StoredInt("IsSFXMuted"), 0) << "the effects switch moved too";

  {
    std::unique_ptr<GameWindow> game = LaunchToStartScreen();
    ASSERT_TRUE(game);
    FlipMusic(*game);
  }
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(StoredInt("IsMusicMuted"), 0) << "the relaunched switch showed on, so the tap turned it off again";
  EXPECT_EQ(StoredInt("IsSFXMuted"), 0);
  EXPECT_EQ(StoredInt("GameLaunchCount"), 2);
}

}  // namespace
}  // namespace window_test
