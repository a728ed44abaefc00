#pragma once
// A two-state switch: a button, a title, and a knob (the two-picture toggle) that slides between
// an off place and an on place. The state survives disabling; enabling re-applies it at once.
//
//   toggle->Set("Sound", isOn, [](bool i_On) { SetSound(i_On); });
#include "sdk/ui/image_toggle.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

#include <functional>
#include <string>

namespace ZandorSDKSlim::UI {

using ToggleCallback = std::function<void(bool /*i_IsOn*/)>;

class ToggleButton : public engine::Component {
 public:
  static constexpr float k_SlideDuration = 0.25f;  // unit: s

  engine::Ref<engine::Button> m_Button;
  engine::Ref<engine::Text> m_Title;
  engine::Ref<ImageToggle> m_ToggleImage;  // also the knob that slides
  engine::Ref<engine::Transform> m_OffPosition;
  engine::Ref<engine::Transform> m_OnPosition;
  // Told of every state change; Set replaces it.
  ToggleCallback OnToggle = [](bool) {};
  bool m_isOn = false;

  // Writes the title, applies the state without animation, then installs the callback (so the
  // previous callback is the one told of this state).
  void Set(const std::string& i_Title, bool i_State, ToggleCallback i_Callback);
  void SetState(bool i_SetTrue, bool i_Animate);
  // The button's click: flips the state, animated.
  void OnButtonDown();
  bool IsOn() const { return m_isOn; }

  // Adds OnButtonDown to the button's click and re-applies the state without animation.
  void OnEnable() override;
  // Removes every listener of the button's click, other parts' too.
  void OnDisable() override;

  // Set-up action: the button and the two-picture toggle among the children (this object
  // included) and the children named "Title", "offPosition" and "onPosition".
  void SetReferences();

 private:
  engine::Ref<engine::Transform> m_CurrentTarget;
};

}  // namespace ZandorSDKSlim::UI
