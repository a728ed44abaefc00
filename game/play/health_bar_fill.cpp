/*
 * Turns a health fraction into the bar's scale, position and material. SetFillAmount reapplies
 * only on a change, so Awake draws the initial state.
 */
#include "game/play/health_bar_fill.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

void HealthBarFill::SetFillAmount(float i_Amount) {
  const float amount = std::isfinite(i_Amount) ? std::clamp(i_Amount, 0.0f, 1.0f) : 0.0f;
  if (amount == m_Amount) return;
  m_Amount = amount;
  Apply();
}

void HealthBarFill::Apply() {
  engine::Transform& t = GetTransform();
  // Seen from the front (the holder faces the camera), local +X is on the viewer's left.
  const float width = std::max(m_Amount * Width, 1e-4f);
  t.SetLocalScale({width, Height, Depth});
  glm::vec3 position = t.LocalPosition();
  // With Width 1 and amount 0.5 the centre moves to 0.25, so the bar spans 0 to 0.5.
  position.x = (Width - width) * 0.5f;
  t.SetLocalPosition(position);
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
    renderer->SetEnabled(m_Amount > 0.0f);
    // Both comparisons are strict: exactly 0.25 still gets MidMaterial.
    const std::shared_ptr<engine::Material>& look =
        m_Amount < k_LowThreshold ? LowMaterial : (m_Amount < k_MidThreshold ? MidMaterial : HighMaterial);
    if (look && renderer->SharedMaterial() != look) renderer->SetSharedMaterial(look);
  }
}
