/*
 * Lends a level's bot values to the shared configuration: Start copies the group's current values
 * into m_Replaced before it overwrites them, and OnDestroy writes that copy back. Read and Write
 * have to cover the same fields, or a value set by one level would stay behind for the next.
 */
#include "game/arena/level_difficulty.h"

#include "sdk/core/game_config.h"

namespace {

using ZandorSDKSlim::BotDifficulty;
using ZandorSDKSlim::GamePlayVariablesEditor;

BotDifficulty Read(const GamePlayVariablesEditor& i_Group) {
  BotDifficulty values;
  values.FindTargetDelay = i_Group.FindTargetDelay;
  values.ChaseTargetMax = i_Group.ChaseTargetMax;
  values.SpeedReduction = i_Group.SpeedReduction;
  values.BotSlowsDownWhenHitByPlayer = i_Group.BotSlowsDownWhenHitByPlayer;
  values.SlowDownTimePerHit = i_Group.SlowDownTimePerHit;
  values.SlowDownRate = i_Group.SlowDownRate;
  return values;
}

void Write(const BotDifficulty& i_Values, GamePlayVariablesEditor& o_Group) {
  o_Group.FindTargetDelay = i_Values.FindTargetDelay;
  o_Group.ChaseTargetMax = i_Values.ChaseTargetMax;
  o_Group.SpeedReduction = i_Values.SpeedReduction;
  o_Group.BotSlowsDownWhenHitByPlayer = i_Values.BotSlowsDownWhenHitByPlayer;
  o_Group.SlowDownTimePerHit = i_Values.SlowDownTimePerHit;
  o_Group.SlowDownRate = i_Values.SlowDownRate;
}

}  // namespace

void LevelDifficulty::Start() {
  if (!Bots) return;
  GamePlayVariablesEditor& group = ZandorSDKSlim::GameConfig::Instance()->GamePlay;
  m_Replaced = Read(group);
  Write(*Bots, group);
}

void LevelDifficulty::OnDestroy() {
  // Still empty when Start found no profile or never ran; writing back then would have nothing to
  // restore.
  if (!m_Replaced) return;
  Write(*m_Replaced, ZandorSDKSlim::GameConfig::Instance()->GamePlay);
  m_Replaced.reset();
}
