#pragma once
// One bot difficulty profile (a small asset). The game plays with the six same-named fields of
// the game-play group; choosing a profile in the configuration copies them over.
#include "engine/content/content_reader.h"

#include <filesystem>
#include <memory>
#include <span>

namespace ZandorSDKSlim {

enum class eBotDifficulty { Easy = 0, Medium = 1, Hard = 2 };

inline std::span<const engine::EnumName<eBotDifficulty>> EnumNames(eBotDifficulty) {
  static constexpr engine::EnumName<eBotDifficulty> k_Names[] = {
      {"Easy", eBotDifficulty::Easy}, {"Medium", eBotDifficulty::Medium}, {"Hard", eBotDifficulty::Hard}};
  return k_Names;
}

class BotDifficulty {
 public:
  float FindTargetDelay = 5.f;     // seconds a bot roams before choosing a target
  float ChaseTargetMax = 10.f;     // seconds a bot chases one target
  float SpeedReduction = 0.25f;    // fraction by which a bot is slower than the player
  bool BotSlowsDownWhenHitByPlayer = true;
  float SlowDownTimePerHit = 0.25f;  // seconds of slow-down per hit
  float SlowDownRate = 0.1f;         // strength of the slow-down per hit

  static std::shared_ptr<BotDifficulty> LoadAsset(const std::filesystem::path& i_Path);
  void Read(engine::ContentReader& i_Reader);
  // The six fields with their ranges, shared by a profile and the game-play group that holds
  // the same fields: a bot that never picks a target or never moves makes a level without end.
  static void ReadFields(engine::ContentReader& i_Reader, float& io_FindTargetDelay, float& io_ChaseTargetMax,
                         float& io_SpeedReduction, bool& io_BotSlowsDownWhenHitByPlayer, float& io_SlowDownTimePerHit,
                         float& io_SlowDownRate);
};

}  // namespace ZandorSDKSlim
