/*
 * Set, a click and enabling all end in SetState, which places the knob, switches its picture,
 * stores the state and then tells OnToggle. The slide carries this component as its id, so a new
 * state can stop one that is still running.
 */
#include "sdk/ui/toggle_button.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace ZandorSDKSlim::UI {

void ToggleButton::Set(const std::string& i_Title, bool i_State, ToggleCallback i_Callback) {
  if (engine::Text* title = m_Title.Get()) title->SetText(i_Title);
  SetState(i_State, false);
  OnToggle = std::move(i_Callback);
}

void ToggleButton::SetState(bool i_SetTrue, bool i_Animate) {
  // Otherwise a running slide would pull the knob away again after an immediate placement.
  engine::Tween::Kill(this, false);
  m_CurrentTarget = i_SetTrue ? m_OnPosition : m_OffPosition;
  ImageToggle* knob = m_ToggleImage.Get();
  if (knob) {
    if (engine::Transform* target = m_CurrentTarget.Get()) {
      engine::Transform& knobTransform = knob->GetTransform();
      if (i_Animate) {
        engine::Tween::LocalMove(knobTransform, target->LocalPosition(), k_SlideDuration)
            .SetEase(engine::eEase::OutCirc)
            .SetId(this);
      } else {
        knobTransform.SetLocalPosition(target->LocalPosition());
      }
    }
    knob->Set(i_SetTrue);
  }
  // Stored even without a knob or a target place, and before the callback, so IsOn already gives
  // the new value there.
  m_isOn = i_SetTrue;
  // The old state is not compared: enabling calls this again with an unchanged value, so the
  // callback must accept repeats.
  if (OnToggle) OnToggle(i_SetTrue);
}

void ToggleButton::OnButtonDown() {
  engine::Tween::Kill(this, false);
  SetState(!m_isOn, true);
}

void ToggleButton::OnEnable() {
  // Relies on OnDisable clearing the list: with two listeners, one click would flip the state
  // twice and end where it began.
  if (engine::Button* button = m_Button.Get()) button->OnClick.Add([this] { OnButtonDown(); });
  SetState(m_isOn, false);
}

void ToggleButton::OnDisable() {
  if (engine::Button* button = m_Button.Get()) button->OnClick.Clear();
}

void ToggleButton::SetReferences() {
  m_Button = GetComponentInChildren<engine::Button>(true);
  m_ToggleImage = GetComponentInChildren<ImageToggle>(true);
  engine::Transform& self = GetTransform();
  if (engine::Transform* title = self.FindDeepChild("Title")) m_Title = title->GetGameObject().GetComponent<engine::Text>();
  m_OffPosition = self.FindDeepChild("offPosition");
  m_OnPosition = self.FindDeepChild("onPosition");
}

}  // namespace ZandorSDKSlim::UI
