#pragma once
// Plays the game with a virtual finger: taps through the screens and steers the player's rider
// toward the nearest rival and away from the border and the holes. It only injects pointer
// events, so the game cannot tell it from a person.
#include "game/headless/slot_machine_pilot.h"
#include "game/headless/shop_visit.h"

#include "engine/core/component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class PlayerController;

class Autopilot : public engine::Component {
 public:
  // After this long in one level the pilot gives up and drives out, so every level ends.
  float GiveUpAfterSeconds = 240.0f;

  void Update() override;

  // The world direction (XZ, unit) the pilot would steer the rider in now.
  glm::vec3 ChooseDirection(const PlayerController& i_Self) const;

 private:
  enum class eFinger { Up, Tapping, Steering };
  void Tap(glm::vec2 i_ScreenPoint);
  void Release();
  void Steer(const PlayerController& i_Self);
  bool ScreenTaps();

  eFinger m_Finger = eFinger::Up;
  glm::vec3 m_Direction{0.0f, 0.0f, 1.0f};
  int m_FramesToDecision = 0;  // a thumb does not change its mind every frame
  glm::vec2 m_Landing{0.0f};
  int m_Cooldown = 0;  // frames to wait before the next tap
  double m_LevelStartTime = -1.0;
  SlotMachinePilot m_SlotMachine;
  ShopVisit m_ShopVisit{[this](glm::vec2 i_Point) { Tap(i_Point); }};
};
