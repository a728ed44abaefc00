#pragma once
// A level's own bot profile: from the level's first frame until it goes, the game-play group's
// six bot fields hold the level's values (bots read them there at every step); when the level
// goes, the values it replaced come back, so a level without a profile plays with the
// configuration's own.
#include "engine/core/component.h"
#include "sdk/core/bot_difficulty.h"

#include <optional>

class LevelDifficulty : public engine::Component {
 public:
  std::optional<ZandorSDKSlim::BotDifficulty> Bots;

  void Start() override;
  void OnDestroy() override;

 private:
  std::optional<ZandorSDKSlim::BotDifficulty> m_Replaced;
};
