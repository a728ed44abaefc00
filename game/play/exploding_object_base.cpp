/*
 * Swaps an intact model for a set of loose rigidbodies and throws them. The piece list and the
 * rest-position list are filled together, and Explode walks them by the same index. Disabling the
 * component or resetting the core loop only swaps the models back. The pieces return to their rest
 * positions at the next Explode.
 */
#include "game/play/exploding_object_base.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"

void ExplodingObjectBase::SetRefs() {
  engine::Transform* model = GetTransform().FindDeepChild("Model");
  engine::Transform* exploded = GetTransform().FindDeepChild("Exploded Model");
  Model = model ? &model->GetGameObject() : nullptr;
  ExplodedModel = exploded ? &exploded->GetGameObject() : nullptr;
  CollectPieces();
}

// Clears both lists first, so a second call rebuilds them instead of doubling the entries. Only
// direct children count as pieces, and one without a Rigidbody gets one here.
void ExplodingObjectBase::CollectPieces() {
  ExplodedModelPieces.clear();
  ExplodedModelPiecesPos.clear();
  engine::GameObject* exploded = ExplodedModel.Get();
  if (!exploded) return;
  for (size_t i = 0, n = exploded->ChildCount(); i < n; ++i) {
    engine::GameObject* piece = exploded->ChildObject(i);
    engine::Rigidbody* body = piece->GetComponent<engine::Rigidbody>();
    if (!body) body = piece->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    ExplodedModelPieces.emplace_back(body);
    ExplodedModelPiecesPos.push_back(piece->GetTransform().LocalPosition());
  }
}

void ExplodingObjectBase::Awake() {
  if (!Model || !ExplodedModel) return;
  Model->SetActive(true);
  ExplodedModel->SetActive(false);
  // Lists already filled by SetRefs are kept; collecting here covers props that have none.
  if (ExplodedModelPieces.empty()) CollectPieces();
}

void ExplodingObjectBase::OnDisable() { ResetObject(); }

void ExplodingObjectBase::OnCoreLoop_Reset() { ResetObject(); }

void ExplodingObjectBase::ResetObject() {
  if (Model) Model->SetActive(true);
  if (ExplodedModel) ExplodedModel->SetActive(false);
}

void ExplodingObjectBase::Explode(const glm::vec3& ExplosionCenter) {
  // Without a broken model the intact one stays visible, as nothing could replace it.
  if (!ExplodedModel) return;
  if (Model) Model->SetActive(false);
  ExplodedModel->SetActive(true);
  for (size_t i = 0; i < ExplodedModelPieces.size(); ++i) {
    m_DummyPiece = ExplodedModelPieces[i];
    engine::Rigidbody* piece = m_DummyPiece.Get();
    // A destroyed piece is skipped but keeps its slot, so later indices still match their rest
    // positions.
    if (!piece) continue;
    engine::Transform& t = piece->GetTransform();
    if (i < ExplodedModelPiecesPos.size()) t.SetLocalPosition(ExplodedModelPiecesPos[i]);
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Simulated first: a kinematic body ignores velocities.
    piece->SetIsKinematic(false);
    // Clears motion left from an earlier explosion, so the impulses below start from rest.
    piece->SetVelocity(glm::vec3(0.0f));
    piece->SetAngularVelocity(glm::vec3(0.0f));
    const float force = engine::Random::Range(ExplosionForceRange.x, ExplosionForceRange.y);
    const float up = engine::Random::Range(ExplosionUpModifierRange.x, ExplosionUpModifierRange.y);
    piece->AddExplosionForce(force, ExplosionCenter, ExplosionRadius, up, engine::eForceMode::Impulse);
    piece->AddForce({engine::Random::Range(-HorizontalForce, HorizontalForce), 0.0f, 0.0f},
                    engine::eForceMode::Impulse);
    const float x = engine::Random::Range(-Torque, Torque);
    const float y = engine::Random::Range(-Torque, Torque);
    const float z = engine::Random::Range(-Torque, Torque);
    piece->AddTorque({x, y, z}, engine::eForceMode::Impulse);
  }
}
