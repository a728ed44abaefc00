/*
 * Loads a bot profile from its asset and hands it out under shared ownership. Read passes the
 * profile's own fields to ReadFields, which ties each one to its content name and, for the
 * numbers, to its limits.
 */
#include "sdk/core/bot_difficulty.h"

namespace ZandorSDKSlim {

std::shared_ptr<BotDifficulty> BotDifficulty::LoadAsset(const std::filesystem::path& i_Path) {
  return std::make_shared<BotDifficulty>(engine::LoadRecord<BotDifficulty>(i_Path));
}

void BotDifficulty::Read(engine::ContentReader& i_Reader) {
  ReadFields(i_Reader, FindTargetDelay, ChaseTargetMax, SpeedReduction, BotSlowsDownWhenHitByPlayer, SlowDownTimePerHit,
             SlowDownRate);
}

void BotDifficulty::ReadFields(engine::ContentReader& i_Reader, float& io_FindTargetDelay, float& io_ChaseTargetMax,
                               float& io_SpeedReduction, bool& io_BotSlowsDownWhenHitByPlayer,
                               float& io_SlowDownTimePerHit, float& io_SlowDownRate) {
  // The 0.95 cap on SpeedReduction leaves a bot at least 1 - 0.95 = 0.05 of the player's speed.
  i_Reader.Field("FindTargetDelay", io_FindTargetDelay, 0.f, 600.f)
      .Field("ChaseTargetMax", io_ChaseTargetMax, engine::Range<float>::Above(0.f, 600.f))
      .Field("SpeedReduction", io_SpeedReduction, 0.f, 0.95f)
      .Field("BotSlowsDownWhenHitByPlayer", io_BotSlowsDownWhenHitByPlayer)
      .Field("SlowDownTimePerHit", io_SlowDownTimePerHit, 0.f, 60.f)
      .Field("SlowDownRate", io_SlowDownRate, 0.f, 1.f);
}

}  // namespace ZandorSDKSlim
