/*
 * Turns an animator trigger into a tweened lever pull. The controller's two states leave the pose
 * empty, so the animator serves purely as a state machine: entering the pull state calls the
 * handler that Setup registered, and that runs Pull, which builds the tween sequence.
 * SetPullAmount is the one place that moves the rod and knob, and m_Pull keeps the last amount for
 * the tweens to start from. Rod, Knob and the two heights must be set before Setup, which already
 * poses the lever at rest.
 */
#include "game/ui/slot_lever.h"

#include "sdk/slot_machine/slot_machine_panel.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

#include <memory>
#include <string>

namespace {

// Idle ⇄ Pull: "Action" pulls, and the pull hands back on its own once played.
std::shared_ptr<const engine::AnimatorController> LeverController() {
  static const std::shared_ptr<const engine::AnimatorController> k_Controller = [] {
    auto controller = std::make_shared<engine::AnimatorController>();
    const char* action = ZandorSDKSlim::Assets::SlotMachine::SlotMachinePanelBase::k_HandAnimatorAction;
    auto still = [](const engine::PoseContext&, engine::Pose&) {};
    controller->AddParameter(action, engine::eAnimatorParameter::Trigger)
        .AddState("Idle", still)
        .AddState(SlotLever::k_PullState, still)
        .AddTransition({"Idle", SlotLever::k_PullState, {{action, engine::eConditionMode::If}}, 0.f})
        .AddTransition({SlotLever::k_PullState, "Idle", {}, 0.f, 0.9f});
    return controller;
  }();
  return k_Controller;
}

}  // namespace

engine::Animator* SlotLever::Setup() {
  auto* animator = GetGameObject().AddComponent<engine::Animator>(LeverController());
  animator->SetUpdateMode(engine::eAnimatorUpdate::UnscaledTime);
  m_Animator = animator;
  m_StateHandler = animator->OnStateEntered.Add([this](const std::string& i_State) {
    if (i_State == k_PullState) Pull();
  });
  SetPullAmount(0.f);
  return animator;
}

void SlotLever::OnDestroy() {
  // The handler captures this component, so it must not stay on an animator that outlives it.
  if (engine::Animator* animator = m_Animator.Get()) animator->OnStateEntered.Remove(m_StateHandler);
}

void SlotLever::SetPullAmount(float i_Amount) {
  m_Pull = i_Amount;
  // The rod folds down through its socket: its height goes from +1 to -0.75 of itself.
  if (engine::RectTransform* rod = Rod.Get()) rod->SetLocalScale({1.f, 1.f - 1.75f * i_Amount, 1.f});
  if (engine::RectTransform* knob = Knob.Get()) {
    const glm::vec2 at = knob->AnchoredPosition();
    knob->SetAnchoredPosition({at.x, KnobTop + (KnobBottom - KnobTop) * i_Amount});
    // Nearer the player when pulled: a little larger.
    knob->SetLocalScale(glm::vec3(1.f + 0.25f * i_Amount, 1.f + 0.25f * i_Amount, 1.f));
  }
}

void SlotLever::Pull() {
  // A new pull replaces a running one and starts from the current m_Pull, so the lever does not
  // jump.
  engine::Tween::Kill(this);
  engine::CanvasGroup* hand = Hand.Get();
  engine::Sequence pull = engine::Tween::CreateSequence();
  if (hand) pull.Append(engine::Tween::Fade(*hand, 1.f, 0.08f));
  pull.Append(engine::Tween::To([this] { return m_Pull; }, [this](float i_Value) { SetPullAmount(i_Value); }, 1.f, 0.2f)
                  .SetEase(engine::eEase::InQuad));
  pull.AppendInterval(0.08f);
  if (hand) pull.Append(engine::Tween::Fade(*hand, 0.f, 0.12f));
  // OutBack overshoots its target: the amount dips below 0 for a moment, and at -0.1 the rod would
  // stand at 1.175 of its height.
  pull.Append(engine::Tween::To([this] { return m_Pull; }, [this](float i_Value) { SetPullAmount(i_Value); }, 0.f, 0.5f)
                  .SetEase(engine::eEase::OutBack, 2.2f));
  pull.SetId(this).SetUpdate(true);
}
