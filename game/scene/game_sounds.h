#pragma once
// The game's sound track: the music loop from the first frame, a bite when a saw starts cutting, a
// slice for each cut, a jingle for each result and a chime for each coin that lands in the counter,
// all through the sound manager (so the player's mute settings apply).
#include "engine/core/component.h"
#include "engine/core/event.h"

class GameSounds : public engine::Component {
 public:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::ScopedConnection m_Won, m_Lost, m_Coin, m_Bite, m_Cut;
};
