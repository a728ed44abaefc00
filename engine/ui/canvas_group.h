#pragma once
// Settings for a whole subtree of the interface: a shared alpha (fades of whole screens), and
// switches that make it non-interactable or let the pointer pass through it.
#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  // 0..1, multiplied with the alpha of every element below (and of enclosing groups).
  float Alpha() const { return m_Alpha; }
  void SetAlpha(float i_Alpha);
  // When false, buttons below ignore the pointer and show their disabled look.
  bool Interactable() const { return m_Interactable; }
  void SetInteractable(bool i_Interactable);
  // When false, the pointer passes through every element below.
  bool BlocksRaycasts() const { return m_BlocksRaycasts; }
  void SetBlocksRaycasts(bool i_Blocks);
  // When true, enclosing groups do not apply below this one.
  bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
  void SetIgnoreParentGroups(bool i_Ignore);

  void OnEnable() override { Changed(true); }
  void OnDisable() override { Changed(true); }

 private:
  void Changed(bool i_Structural);
  float m_Alpha = 1.0f;
  bool m_Interactable = true;
  bool m_BlocksRaycasts = true;
  bool m_IgnoreParentGroups = false;
};

}  // namespace engine
