#pragma once
// The machine's lever and the gloved hand that pulls it. An Animator holds its two states,
// "Idle" and "Pull"; the trigger "Action" pulls: the hand comes in and grabs the knob, the rod
// swings down towards the player (drawn as the rod folding down past its socket), then it lets
// go and the lever springs back.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Animator;
}

class SlotLever : public engine::Component {
 public:
  static constexpr const char* k_PullState = "Pull";

  // Pivot at its foot, standing up at rest.
  engine::Ref<engine::RectTransform> Rod;
  engine::Ref<engine::RectTransform> Knob;
  // Follows the knob; see-through at rest.
  engine::Ref<engine::CanvasGroup> Hand;
  // The knob's height at rest and fully pulled, in the lever's space. unit: canvas units.
  float KnobTop = 300.f;
  float KnobBottom = -200.f;

  // Adds the animator (the screen's hand animator) and listens to its states.
  engine::Animator* Setup();
  void OnDestroy() override;

  // 0 at rest, 1 fully pulled.
  float PullAmount() const { return m_Pull; }
  void SetPullAmount(float i_Amount);

 private:
  void Pull();

  float m_Pull = 0.f;
  engine::Ref<engine::Animator> m_Animator;
  engine::EventHandlerId m_StateHandler = 0;
};
