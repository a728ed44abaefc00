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

double FightSeconds(const GameView& i_View) {
  return i_View.LastTick && i_View.LastTick->FightSeconds ? *i_View.LastTick->FightSeconds : -1.0;
}

double Distance(Flat i_Point) { return std::hypot(i_Point.X, i_Point.Z); }

Flat Facing(const GameView& i_View) {
  const auto& forward = i_View.LastTick->PlayerForward;
  return forward ? Flat{(*forward)[0], (*forward)[2]} : Flat{};
}

struct Steered {
  Flat Moved;   // between the two moments. unit: m
  Flat Facing;  // at the second
};

// Holds a drag of the joystick from the centre of the touch area in i_Direction (arena x, z) and
// returns how the rider went between i_From and i_To seconds of fight into the hold (the first
// part of the hold is the turn), then lets go.
Steered Steer(GameWindow& i_Game, WindowPoint i_Centre, Flat i_Direction, double i_From, double i_To) {
  constexpr double k_Reach = 60.0;  // pixels: well inside the joystick's ring
  const WindowPoint to{i_Centre.X + static_cast<int>(std::lround(i_Direction.X * k_Reach)),
                       i_Centre.Y - static_cast<int>(std::lround(i_Direction.Z * k_Reach))};
  EXPECT_TRUE(i_Game.PressAndMove(i_Centre, to));
  const double held = FightSeconds(i_Game.View());
  EXPECT_TRUE(i_Game.WaitFor([&](const GameView& i_View) { return FightSeconds(i_View) >= held + i_From; }));
  const Flat a = Where(i_Game.View());
  EXPECT_TRUE(i_Game.WaitFor([&](const GameView& i_View) { return FightSeconds(i_View) >= held + i_To; }));
  const Flat b = Where(i_Game.View());
  const Flat facing = Facing(i_Game.View());
  EXPECT_TRUE(i_Game.Release());
  return {{b.X - a.X, b.Z - a.Z}, facing};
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
  // and the second needs a half turn. It must face the drag's way; a crate or a rival in the way
  // may slow it there, never turn it back.
  const Flat start = Where(game->View());
  const Flat inward = Distance(start) > 0.5 ? Flat{-start.X / Distance(start), -start.Z / Distance(start)} : Flat{0.0, 1.0};
  for (const Flat direction : {Flat{-inward.Z, inward.X}, Flat{inward.Z, -inward.X}}) {
    SCOPED_TRACE("drag toward (" + std::to_string(direction.X) + ", " + std::to_string(direction.Z) + ")");
    const Steered steered = Steer(*game, *touch, direction, 0.8, 1.6);
    EXPECT_GT(steered.Facing.X * direction.X + steered.Facing.Z * direction.Z, 0.9)
        << "the rider does not face the drag's way\n" << game->Diagnostics();
    const double along = steered.Moved.X * direction.X + steered.Moved.Z * direction.Z;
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
