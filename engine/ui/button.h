#pragma once
// A pressable element: tints its target graphic by state (normal, highlighted, pressed,
// disabled) with a short fade, and raises OnClick when the pointer goes up over it after going
// down on it. Subclasses (press-aware buttons) override the pointer hooks and call the base.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

#include <glm/glm.hpp>

namespace engine {

// The tints a button multiplies over its target graphic's colour.
struct ColorBlock {
  glm::vec4 NormalColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 HighlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float ColorMultiplier = 1.0f;  // scales every tint (1..5 brightens)
  float FadeDuration = 0.1f;     // unit: seconds, unscaled time
};

class Button : public Component,
               public virtual IPointerDownHandler,
               public virtual IPointerUpHandler,
               public virtual IPointerClickHandler,
               public virtual IPointerEnterHandler,
               public virtual IPointerExitHandler {
 public:
  enum class eState { Normal, Highlighted, Pressed, Disabled };

  Event<> OnClick;

  bool Interactable() const { return m_Interactable; }
  // Changes of interactability snap to the new look (a screen that disables a button as it
  // opens shows it disabled at once); pointer-driven changes fade.
  void SetInteractable(bool i_Interactable);
  // The own flag and every enclosing canvas group's.
  bool IsInteractable() const;

  const ColorBlock& Colors() const { return m_Colors; }
  void SetColors(const ColorBlock& i_Colors);
  // The graphic tinted by state; the object's own graphic unless set.
  Graphic* TargetGraphic() const { return m_TargetGraphic.Get(); }
  void SetTargetGraphic(Graphic* i_Graphic);

  eState CurrentState() const;
  bool IsPressed() const { return m_PointerDown && m_PointerInside; }
  // The tint the state asks for (already multiplied).
  glm::vec4 StateTint(eState i_State) const;

  void OnPointerDown(const PointerEventData& i_Event) override;
  void OnPointerUp(const PointerEventData& i_Event) override;
  void OnPointerClick(const PointerEventData& i_Event) override;
  void OnPointerEnter(const PointerEventData& i_Event) override;
  void OnPointerExit(const PointerEventData& i_Event) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Transition(bool i_Instant);

  ColorBlock m_Colors;
  Ref<Graphic> m_TargetGraphic;
  bool m_Interactable = true;
  bool m_PointerDown = false;
  bool m_PointerInside = false;
  // Fade of the target's tint.
  glm::vec4 m_FadeFrom{1.0f}, m_FadeTo{1.0f};
  float m_FadeElapsed = 0.0f;
  bool m_Fading = false;
  eState m_ShownState = eState::Normal;
  mutable uint64_t m_GroupCacheVersion = 0;
  mutable bool m_GroupsAllow = true;
};

}  // namespace engine
