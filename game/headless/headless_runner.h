#pragma once
// `sawarena --headless`: plays levels with the autopilot on a fixed frame time and prints one
// JSON line per level and a summary on stdout. One seed gives one output.
#include "game/scene/game_setup.h"

#include "engine/core/world.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <ostream>

struct HeadlessRunOptions {
  int Levels = 3;
  uint32_t Seed = 1;
  // One physics step per frame: nothing is drawn, so frames between steps would only repeat
  // the per-frame work.
  float FrameTime = 0.02f;
  // Game seconds a level may take from its load to its result; past it the level is reported
  // with "result":"timeout" and the run stops.
  float MaxSecondsPerLevel = 400.0f;
  // Called after every frame (tests check their invariants here).
  std::function<void(engine::World&)> OnFrame;
};

struct HeadlessSummary {
  int Levels = 0;
  int Won = 0;
  int Lost = 0;
  double GameSeconds = 0.0;
  int Coins = 0;
  int TimedOut = 0;  // levels stopped at their time limit (the run stops at the first)
  // The stored totals of interstitials shown and rewarded videos watched to the end.
  int Interstitials = 0;
  int Rewarded = 0;
  // Spins of the slot machine, and the coins its prizes paid.
  int SlotSpins = 0;
  int SlotCoins = 0;
  int Earned = 0;    // every coin credited in the run
  int Spent = 0;     // every coin spent in the run
  std::map<std::string, int> Owned;  // items owned per type name
};

HeadlessSummary RunHeadless(const GameSetupOptions& i_Setup, const HeadlessRunOptions& i_Run, std::ostream& o_Lines);
