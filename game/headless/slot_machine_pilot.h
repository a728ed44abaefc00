#pragma once
// The autopilot's visits to the slot machine: once a won level has been claimed and a free spin
// is ready, the finger opens the machine from the start screen, spins, claims what it wins,
// takes the one-more video when it is offered, and leaves. It taps what a player would tap,
// through the same pointer queue.
#include <functional>

#include <glm/vec2.hpp>

class SlotMachinePilot {
 public:
  using Tap = std::function<void(glm::vec2 /*i_ScreenPoint*/)>;

  SlotMachinePilot();
  ~SlotMachinePilot();
  SlotMachinePilot(const SlotMachinePilot&) = delete;
  SlotMachinePilot& operator=(const SlotMachinePilot&) = delete;

  // One decision while the game is between levels; true when it tapped or is busy with the
  // machine (the autopilot then leaves the screens alone this frame).
  bool Act(const Tap& i_Tap);

 private:
  bool InMachine(const Tap& i_Tap);

  bool m_WonLevel = false;
  bool m_Visiting = false;
  bool m_TookVideo = false;
  double m_VisitStart = 0.0;
  unsigned long long m_WinHandler = 0;
};
