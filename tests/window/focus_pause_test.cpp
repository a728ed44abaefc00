// A fight the player leaves (another window takes the focus, or the window is minimised) pauses:
// the pause screen shows, the fight's clock and the rider stand still while the window keeps
// drawing, coming back alone does not resume, and a tap does.
#include "tests/window/window_fixture.h"

namespace window_test {
namespace {

struct Leaving {
  const char* Name;
  bool (*Away)(GameWindow&);
  bool (*Back)(GameWindow&);
};

const Leaving k_Ways[] = {
    {"AnotherWindowTakesTheFocus", [](GameWindow& i_Game) { return i_Game.FocusElsewhere(); },
     [](GameWindow& i_Game) { return i_Game.Focus(); }},
    {"Minimised", [](GameWindow& i_Game) { return i_Game.Hide(); },
     [](GameWindow& i_Game) { return i_Game.Show() && i_Game.Focus(); }},
};

// The test's name in ctest's list.
void PrintTo(const Leaving& i_Way, std::ostream* o_Out) { *o_Out << i_Way.Name; }

class FocusPauseTest : public WindowPlayTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(FocusPauseTest, LeavingAFightPausesItUntilATap) {
  std::unique_ptr<GameWindow> game = LaunchToStartScreen();
  ASSERT_TRUE(game);
  ASSERT_TRUE(game->Click(*game->View().Button("TapToStart")));
  ASSERT_TRUE(game->WaitFor([](const GameView& i_View) {
    return i_View.State == "Playing" && i_View.LastTick && i_View.LastTick->FightSeconds.value_or(0.0) > 0.5;
  })) << game->Diagnostics();

  ASSERT_TRUE(GetParam().Away(*game));
  ASSERT_TRUE(game->WaitFor([](const GameView& i_View) {
    return i_View.State == "Paused" && i_View.ApplicationPaused && i_View.ScreenOpen("PauseScreenCanvas");
  })) << game->Diagnostics();
  ASSERT_TRUE(game->WaitTicks(1));
  const Tick paused = *game->View().LastTick;
  ASSERT_TRUE(game->WaitTicks(5));
  const Tick later = *game->View().LastTick;
  EXPECT_GT(later.Frame, paused.Frame) << "the window stopped drawing";
  EXPECT_EQ(later.FightSeconds, paused.FightSeconds) << "the fight's clock ran under the pause screen";
  EXPECT_EQ(later.Player, paused.Player) << "the rider moved under the pause screen";
  EXPECT_EQ(later.TimeScale, 0.0);

  // Back in the window, the fight waits for the player's tap.
  // X hands the focus over asynchronously: asked again if it has not come after a while.
  bool back = false;
  for (int attempt = 0; attempt < 4 && !back; ++attempt) {
    GetParam().Back(*game);
    back = game->WaitFor([](const GameView& i_View) { return !i_View.ApplicationPaused; }, 5s);
  }
  ASSERT_TRUE(back) << "the window never got the focus back\n" << game->Diagnostics();
  ASSERT_TRUE(game->WaitTicks(3));
  EXPECT_EQ(game->View().State, "Paused");
  EXPECT_EQ(game->View().LastTick->FightSeconds, paused.FightSeconds);

  const std::optional<WindowPoint> resume = game->WaitForButton("TapToResume");
  ASSERT_TRUE(resume) << game->Diagnostics();
  ASSERT_TRUE(game->Click(*resume));
  ASSERT_TRUE(game->WaitFor([&](const GameView& i_View) {
    return i_View.State == "Playing" && !i_View.ScreenOpen("PauseScreenCanvas") &&
           i_View.LastTick->FightSeconds.value_or(0.0) > *paused.FightSeconds + 0.3;
  })) << "the tap did not resume the fight\n" << game->Diagnostics();
  EXPECT_EQ(game->Quit(), 0) << game->Diagnostics();
}

INSTANTIATE_TEST_SUITE_P(Ways, FocusPauseTest, ::testing::ValuesIn(k_Ways),
                         [](const ::testing::TestParamInfo<Leaving>& i_Info) { return i_Info.param.Name; });

}  // namespace
}  // namespace window_test
