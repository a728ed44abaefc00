/*
 * Derives one of four states from pointer flags and interactability and shows it as a tint on the
 * target graphic. The down, up, enter and exit handlers set their flags, store the new state in
 * m_ShownState and then call Transition, which takes its goal tint from there, so that order
 * matters. Update catches state changes that no event announced and advances the running fade.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <exception>

namespace engine {

void Button::Awake() {
  if (!m_TargetGraphic) m_TargetGraphic = GetComponent<Graphic>();
}

void Button::OnEnable() {
  m_ShownState = CurrentState();
  Transition(true);
}

void Button::OnDisable() {
  m_PointerDown = false;
  m_PointerInside = false;
  m_Fading = false;
  // The resting tint is written directly, because the fade was just cancelled and m_ShownState may
  // still hold a pointer state.
  if (Graphic* g = m_TargetGraphic.Get()) g->SetTintColor(StateTint(IsInteractable() ? eState::Normal : eState::Disabled));
}

void Button::SetInteractable(bool i_Interactable) {
  if (m_Interactable == i_Interactable) return;
  m_Interactable = i_Interactable;
  // Forgetting the press keeps the button from coming back as Pressed when it is made interactable
  // again.
  if (!m_Interactable) m_PointerDown = false;
  m_ShownState = CurrentState();
  Transition(true);
}

bool Button::IsInteractable() const {
  if (!m_Interactable) return false;
  // The walk up the parents is repeated only after the shared hierarchy version moves, so polling
  // this every frame stays cheap.
  if (m_GroupCacheVersion != RectTransform::HierarchyVersion()) {
    m_GroupCacheVersion = RectTransform::HierarchyVersion();
    m_GroupsAllow = true;
    for (const GameObject* go = &GetGameObject(); go; go = go->ParentObject()) {
      const CanvasGroup* group = go->GetComponent<CanvasGroup>();
      if (!group || !group->Enabled()) continue;
      if (!group->Interactable()) {
        m_GroupsAllow = false;
        break;
      }
      // Tested after the group's own flag, so a group that ignores its parents can still block the
      // button itself.
      if (group->IgnoreParentGroups()) break;
    }
  }
  return m_GroupsAllow;
}

void Button::SetColors(const ColorBlock& i_Colors) {
  m_Colors = i_Colors;
  Transition(true);
}

void Button::SetTargetGraphic(Graphic* i_Graphic) {
  m_TargetGraphic = i_Graphic;
  Transition(true);
}

Button::eState Button::CurrentState() const {
  if (!IsInteractable()) return eState::Disabled;
  if (m_PointerDown && m_PointerInside) return eState::Pressed;
  if (m_PointerInside) return eState::Highlighted;
  return eState::Normal;
}

glm::vec4 Button::StateTint(eState i_State) const {
  glm::vec4 tint;
  switch (i_State) {
    case eState::Highlighted: tint = m_Colors.HighlightedColor; break;
    case eState::Pressed: tint = m_Colors.PressedColor; break;
    case eState::Disabled: tint = m_Colors.DisabledColor; break;
    default: tint = m_Colors.NormalColor; break;
  }
  // Alpha is scaled too: with a multiplier of 2, a disabled tint of (0.78, 0.78, 0.78, 0.5)
  // becomes 1.56 and 1.0, clamped to opaque white.
  return glm::clamp(tint * m_Colors.ColorMultiplier, glm::vec4(0.0f), glm::vec4(1.0f));
}

void Button::Transition(bool i_Instant) {
  Graphic* target = m_TargetGraphic.Get();
  if (!target) return;
  const glm::vec4 goal = StateTint(m_ShownState);
  // A zero or negative duration also lands here, which keeps Update from dividing by it.
  if (i_Instant || m_Colors.FadeDuration <= 0.0f) {
    m_Fading = false;
    target->SetTintColor(goal);
    return;
  }
  // Starting from the tint now on screen lets a fade that is interrupted halfway turn round
  // without a jump.
  m_FadeFrom = target->TintColor();
  m_FadeTo = goal;
  m_FadeElapsed = 0.0f;
  m_Fading = true;
}

void Button::Update() {
  // Canvas groups can change under the button at any time.
  if (const eState state = CurrentState(); state != m_ShownState) {
    // Entering or leaving Disabled snaps, matching SetInteractable, even when a canvas group
    // caused the change.
    const bool instant = state == eState::Disabled || m_ShownState == eState::Disabled;
    m_ShownState = state;
    Transition(instant);
  }
  if (!m_Fading) return;
  Graphic* target = m_TargetGraphic.Get();
  if (!target) {
    m_Fading = false;
    return;
  }
  m_FadeElapsed += Time::UnscaledDeltaTime();
  // The clamp makes a long frame end exactly on the goal: 0.25 s into a 0.1 s fade gives 1, not
  // 2.5.
  const float t = std::clamp(m_FadeElapsed / m_Colors.FadeDuration, 0.0f, 1.0f);
  target->SetTintColor(glm::mix(m_FadeFrom, m_FadeTo, t));
  if (t >= 1.0f) m_Fading = false;
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  m_PointerDown = true;
  // A press counts as inside even if no enter event came first; otherwise the state would not
  // become Pressed.
  m_PointerInside = true;
  m_ShownState = CurrentState();
  Transition(false);
}

void Button::OnPointerUp(const PointerEventData&) {
  m_PointerDown = false;
  m_ShownState = CurrentState();
  Transition(false);
}

void Button::OnPointerEnter(const PointerEventData&) {
  // Tracked even while the button is not interactable, so it can show Highlighted as soon as it is
  // allowed again.
  m_PointerInside = true;
  m_ShownState = CurrentState();
  Transition(false);
}

void Button::OnPointerExit(const PointerEventData&) {
  m_PointerInside = false;
  m_ShownState = CurrentState();
  Transition(false);
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  // A standard exception from a listener is logged and stops here instead of unwinding into the
  // code that delivers pointer events.
  try {
    OnClick.Raise();
  } catch (const std::exception& e) {
    Log::Error("Button '{}' OnClick: {}", GetGameObject().Name(), e.what());
  }
}

}  // namespace engine
