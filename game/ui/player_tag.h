#pragma once
// The "YOU" tag: when a fight starts, a lime pill with "YOU" and a pointer pops up over the
// player's rider (never a bot's), follows it on screen for a moment and fades, so a new player
// knows at once which rider is theirs. It wears the player's accent colour, the same as the
// ring and arrow every level keeps under and over the rider.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "sdk/core/execution_order_base.h"

#include <glm/vec2.hpp>

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine
class PlayerController;

class PlayerTag : public engine::Component {
 public:
  // After the camera has moved, so the tag sits on this frame's picture.
  static constexpr engine::ExecutionOrderAttribute k_ExecutionOrder{ZandorSDKSlim::eExecutionOrderBase::CameraBehaviour + 10};
  static constexpr float k_HoldSeconds = 1.5f;  // unscaled, from the fight's start
  static constexpr float k_FadeSeconds = 0.5f;  // unscaled
  // Where the tag's pointer touches: this far above the rider's feet, scaled with the rider. Unit: m.
  static constexpr float k_Height = 3.9f;

  engine::Ref<engine::RectTransform> Tag;
  engine::Ref<engine::CanvasGroup> Fade;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  bool Showing() const;
  // The rider the tag points at; null while hidden.
  PlayerController* Target() const;
  // Where the tag's pointer is on screen (pixels, origin bottom left).
  glm::vec2 PointerOnScreen() const;

 private:
  void FightStarted();
  void Hide();

  engine::ScopedConnection m_Started, m_Loaded, m_Won, m_Lost;
  engine::Ref<PlayerController> m_Target;
  float m_Shown = -1.0f;  // unscaled seconds since the fight started; below 0 while hidden
};

// The tag, hidden, on the canvas of the round's moments.
PlayerTag* BuildPlayerTag(engine::Transform& i_Canvas);
