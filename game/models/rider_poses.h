#pragma once
// The rider's procedural poses on the engine's stick-figure rig, its dances and taunts among
// them. Each is a PoseFunction of the time spent in its state; the loops are timed to 120 beats
// per minute, the game's music.
#include "engine/anim/pose.h"

#include <vector>

class RiderPoses {
 public:
  using PoseContext = engine::PoseContext;
  using Pose = engine::Pose;

  static void Idle(const PoseContext& i_Context, Pose& o_Pose);     // standing, breathing
  static void Driving(const PoseContext& i_Context, Pose& o_Pose);  // seated, hands forward on the bar
  static void DanceWave(const PoseContext& i_Context, Pose& o_Pose);   // arms up, waving, hips swaying
  static void DanceDisco(const PoseContext& i_Context, Pose& o_Pose);  // pointing up and across
  static void DanceFlap(const PoseContext& i_Context, Pose& o_Pose);   // crouched, elbows flapping
  static void TauntFlex(const PoseContext& i_Context, Pose& o_Pose);   // double-biceps pump
  static void TauntBeckon(const PoseContext& i_Context, Pose& o_Pose); // "come on" wave
  static void Victory(const PoseContext& i_Context, Pose& o_Pose);     // arms in a V, jumping
  static void Limp(const PoseContext& i_Context, Pose& o_Pose);        // slumped, knees buckled

  // The Taunt state's variants in "Index" order: the three dances, then the two taunts.
  static std::vector<engine::PoseFunction> TauntVariants();
};
