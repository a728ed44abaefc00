#pragma once
// Holds a paused fight exactly where it is: when the game loop pauses a running level, time
// stops (the time scale goes to 0, so no physics step runs and scaled waits stand still), audio
// holds, and the pause screen opens. The player's tap resumes: the time scale the fight had
// (slow motion included), the audio, and the screen closes. A reset while paused lets go too.
#include "engine/core/component.h"
#include "engine/core/event.h"

class FightPause : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // The pause screen's tap.
  void Resume();
  bool IsHolding() const { return m_Holding; }

 private:
  void Hold();
  void Release();

  bool m_Holding = false;
  float m_TimeScale = 1.f;
  engine::ScopedConnection m_Paused, m_UnPaused, m_GameReset, m_LevelReset;
};
