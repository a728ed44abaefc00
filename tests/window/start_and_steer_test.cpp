// A player's first seconds in the window: a tap on the start screen starts the level, and a drag
// steers the rider the way the finger went (screen right is the arena's +x, screen up its +z).
// A picture of the fight (F12) is the size of the window and shows something.
#include "tests/window/window_fixture.h"

#include "engine/platform/screenshot.h"

#include <cmath>
#include <set>

namespace window_test {
namespace {

struct Flat {
  double X = 0.0;
  double Z = 0.0;
};

Flat Where(const GameView& i_View) {
  const auto& player = i_View.LastTick->Player;
  return player ? Flat{(*player)[0], (*player)[2]} : Flat{};
}

double Distance(Flat i_Point) { return std::hypot(i_Point.X, i_Point.Z); }

double Dot(Flat i_A, Flat i_B) { return i_A.X * i_B.X + i_A.Z * i_B.Z; }

struct Steered {
  bool Turned = false;  // the rider came to face the drag's way
  Flat Moved;           // after the turn, while the finger held. unit: m
};

// Drags the joystick from the centre of the touch area in i_Direction (arena x, z) and holds it a
// moment (a few metres of riding: never far enough to meet a wall), again while the rider has
// not yet faced that way (a slow machine gives it little game time a hold). Returns its way
// from the moment it faced the drag's way to the finger's lift.
Steered Steer(GameWindow& i_Game, WindowPoint i_Centre, Flat i_Direction) {
  constexpr double k_Reach = 60.0;  // pixels: well inside the joystick's ring
  constexpr auto k_Hold = 1200ms;
  constexpr int k_Holds = 3;
  constexpr double k_FacingCos = 0.95;
  constexpr double k_RideSeconds = 0.3;  // of fight after the turn, at the least
  const WindowPoint to{i_Centre.X + static_cast<int>(std::lround(i_Direction.X * k_Reach)),
                       i_Centre.Y - static_cast<int>(std::lround(i_Direction.Z * k_Reach))};
  Steered steered;
  for (int hold = 0; hold < k_Holds; ++hold) {
    const size_t first = i_Game.View().History.size();
    EXPECT_TRUE(i_Game.DragAndHold(i_Centre, to, k_Hold));
    const std::vector<Tick>& ticks = i_Game.View().History;
    const Tick* faced = nullptr;
    const Tick* lifted = nullptr;
    for (size_t i = first; i < ticks.size(); ++i) {
      const Tick& t = ticks[i];
      if (!t.PointerDown || !t.Player || !t.PlayerForward || !t.FightSeconds) continue;
      const Flat facing{(*t.PlayerForward)[0], (*t.PlayerForward)[2]};
      if (!faced && Dot(facing, i_Direction) > k_FacingCos) faced = &t;
      lifted = &t;
    }
    if (faced && *lifted->FightSeconds - *faced->FightSeconds >= k_RideSeconds) {
      steered.Turned = true;
      steered.Moved = {(*lifted->Player)[0] - (*faced->Player)[0], (*lifted->Player)[2] - (*faced->Player)[2]};
      break;
    }
    if (i_Game.View().State != "Playing") break;
  }
  return steered;
}

TEST_F(WindowPlayTest, ATapStartsTheLevelAndADragSteersTheRiderTheWayTheFingerWent) {
  std::unique_ptr<GameWindow> game = LaunchToStartScreen({"--seed", "7"});
  ASSERT_TRUE(game);
  EXPECT_EQ(game->View().State, "Idle");
  ASSERT_TRUE(game->Click(*game->View().Button("TapToStart")));
  ASSERT_TRUE(game->WaitFor([](const GameView& i_View) {
    return i_View.State == "Playing" && i_View.ScreenOpen("InGameCanvas") && !i_View.ScreenOpen("StartScreenCanvas") &&
           i_View.LastTick && i_View.LastTick->Player && i_View.LastTick->FightSeconds;
  })) << game->Diagnostics();
  const std::optional<WindowPoint> touch = game->WaitForButton("Input");
  ASSERT_TRUE(touch) << "the fight's touch area is not clickable\n" << game->Diagnostics();

  // Across the way to the middle from where the rider starts (it faces the middle and stands
  // by the wall, with room along it), one way then the other: its heading helps neither drag
  // and the second needs a half turn. It must come to face the drag's way and go that way; a
  // crate or a rival in the way may slow it, never turn it back.
  const Flat start = Where(game->View());
  const Flat inward = Distance(start) > 0.5 ? Flat{-start.X / Distance(start), -start.Z / Distance(start)} : Flat{0.0, 1.0};
  for (const Flat direction : {Flat{-inward.Z, inward.X}, Flat{inward.Z, -inward.X}}) {
    SCOPED_TRACE("drag toward (" + std::to_string(direction.X) + ", " + std::to_string(direction.Z) + ")");
    const Steered steered = Steer(*game, *touch, direction);
    EXPECT_TRUE(steered.Turned) << "the rider never faced the drag's way\n" << game->Diagnostics();
    const double along = Dot(steered.Moved, direction);
    EXPECT_GT(along, 0.5) << "the rider did not go the drag's way\n" << game->Diagnostics();
    EXPECT_GT(along, 0.7 * Distance(steered.Moved)) << "the rider went off the drag's line\n" << game->Diagnostics();
  }
  ASSERT_EQ(game->View().State, "Playing") << "the fight ended before the picture\n" << game->Diagnostics();

  ASSERT_TRUE(game->PressKey("F12"));
  ASSERT_TRUE(game->WaitFor([](const GameView& i_View) { return !i_View.Screenshots.empty(); })) << game->Diagnostics();
  const auto& [path, ok] = game->View().Screenshots.front();
  ASSERT_TRUE(ok) << path;
  EXPECT_EQ(std::filesystem::path(path).parent_path(), DataFolder() / "screenshots");
  const engine::PixelImage picture = engine::ReadPng(path);
  EXPECT_EQ(picture.Width, game->View().Width);
  EXPECT_EQ(picture.Height, game->View().Height);
  // A drawn arena has many colours; a blank or black frame has one.
  std::set<uint32_t> colours;
  for (int y = 0; y < picture.Height; y += 8) {
    for (int x = 0; x < picture.Width; x += 8) {
      const uint8_t* p = picture.At(x, y);
      colours.insert(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
    }
  }
  EXPECT_GT(colours.size(), 50u);
  EXPECT_EQ(game->Quit(), 0) << game->Diagnostics();
}

}  // namespace
}  // namespace window_test
