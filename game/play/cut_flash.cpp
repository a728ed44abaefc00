/*
 * Makes freshly cut faces flash by swapping their material for a temporary copy. Light finds the
 * submeshes that use the cut material and puts them all on one clone, Update recolours that clone
 * as time runs out, and PutBack returns them to the shared material. PutBack also runs on
 * destruction and before a second flash.
 */
#include "game/play/cut_flash.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

CutFlash* CutFlash::Light(engine::GameObject& i_Piece, const std::shared_ptr<engine::Material>& i_CutMaterial) {
  if (!i_CutMaterial || i_Piece.IsDestroying()) return nullptr;
  CutFlash* flash = i_Piece.GetComponent<CutFlash>();
  // Must come before the search: during a flash the faces carry the old clone, so looking for
  // i_CutMaterial would miss them.
  if (flash) flash->PutBack();
  std::vector<engine::MeshRenderer*> renderers;
  i_Piece.GetComponentsInChildren(renderers, true);
  std::vector<Slot> slots;
  for (engine::MeshRenderer* renderer : renderers) {
    const auto& materials = renderer->SharedMaterials();
    for (size_t i = 0; i < materials.size(); ++i)
      if (materials[i] == i_CutMaterial) slots.push_back({renderer, i});
  }
  if (slots.empty()) return nullptr;
  if (!flash) flash = i_Piece.AddComponent<CutFlash>();
  flash->m_Slots = std::move(slots);
  flash->m_Shared = i_CutMaterial;
  flash->m_Flash = i_CutMaterial->Clone();
  flash->m_Flash->Name = i_CutMaterial->Name + " (flash)";
  flash->m_Left = k_Seconds;
  for (const Slot& slot : flash->m_Slots) {
    auto materials = slot.Renderer->SharedMaterials();
    materials[slot.SubMesh] = flash->m_Flash;
    slot.Renderer->SetSharedMaterials(std::move(materials));
  }
  flash->Apply(1.0f);
  return flash;
}

float CutFlash::Glow() const {
  // Held near full for a moment, then out: the eye catches a flash, not a fade.
  const float t = std::clamp(m_Left / k_Seconds, 0.0f, 1.0f);
  // Smoothstep: with 0.1875 s left t is 0.75 and the glow still 0.84; halfway it is 0.5.
  return t * t * (3.0f - 2.0f * t);
}

void CutFlash::Apply(float i_Glow) {
  if (!m_Flash || !m_Shared) return;
  // White takes the shared colour's alpha, so opacity stays the same throughout.
  m_Flash->Color = glm::mix(m_Shared->Color, glm::vec4(1.0f, 1.0f, 1.0f, m_Shared->Color.a), i_Glow);
  m_Flash->EmissionColor = glm::mix(m_Shared->EmissionColor, glm::vec3(1.0f), i_Glow);
}

void CutFlash::Update() {
  if (m_Left <= 0.0f) return;
  m_Left -= engine::Time::UnscaledDeltaTime();
  if (m_Left > 0.0f) {
    Apply(Glow());
    return;
  }
  PutBack();
  engine::GameObject::Destroy(this);
}

void CutFlash::OnDestroy() { PutBack(); }

void CutFlash::PutBack() {
  // Back on the shared material, so the piece draws with its like again.
  for (const Slot& slot : m_Slots) {
    engine::MeshRenderer* renderer = slot.Renderer.Get();
    if (!renderer) continue;
    auto materials = renderer->SharedMaterials();
    // Restores only slots that still hold the clone, so a material assigned during the flash is
    // kept.
    if (slot.SubMesh < materials.size() && materials[slot.SubMesh] == m_Flash) {
      materials[slot.SubMesh] = m_Shared;
      renderer->SetSharedMaterials(std::move(materials));
    }
  }
  m_Slots.clear();
  m_Left = 0.0f;
}
