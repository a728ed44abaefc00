#include "sdk/core/bot_difficulty.h"

namespace ZandorSDKSlim {

std::shared_ptr<BotDifficulty> BotDifficulty::LoadAsset(const std::filesystem::path& i_Path) {
  return std::make_shared<BotDifficulty>(engine::LoadRecord<BotDifficulty>(i_Path));
}

void BotDifficulty::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("FindTargetDelay", FindTargetDelay, 0.f, 3600.f)
      .Field("ChaseTargetMax", ChaseTargetMax, 0.f, 3600.f)
      .Field("SpeedReduction", SpeedReduction, 0.f, 1.f)
      .Field("BotSlowsDownWhenHitByPlayer", BotSlowsDownWhenHitByPlayer)
      .Field("SlowDownTimePerHit", SlowDownTimePerHit, 0.f, 60.f)
      .Field("SlowDownRate", SlowDownRate, 0.f, 1.f);
}

}  // namespace ZandorSDKSlim
