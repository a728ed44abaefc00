#pragma once
// A prop with an intact model and a pre-broken one ("Model" and "Exploded Model" below it): an
// explosion swaps them and throws the pieces; a reset puts everything back.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {
class Rigidbody;
struct AudioClip;
}  // namespace engine

class ExplodingObjectBase : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Model;
  engine::Ref<engine::GameObject> ExplodedModel;  // its children are the pieces
  std::vector<engine::Ref<engine::Rigidbody>> ExplodedModelPieces;
  std::vector<glm::vec3> ExplodedModelPiecesPos;   // rest positions, local
  glm::vec2 ExplosionForceRange{0.0f};             // min, max (unit: N·s)
  glm::vec2 ExplosionUpModifierRange{0.0f};        // min, max (unit: m)
  float HorizontalForce = 0.0f;                    // unit: N·s
  float Torque = 0.0f;                             // unit: N·m·s
  float ExplosionRadius = 0.0f;                    // unit: m
  std::shared_ptr<const engine::AudioClip> ExplosionSound;  // played by subclasses, if at all

  void Start() override {}
  // Authoring: finds both models and collects the pieces (kinematic, rest positions kept).
  virtual void SetRefs();
  void Awake() override;
  void OnEnable() override {}
  void OnDisable() override;
  virtual void Explode(const glm::vec3& ExplosionCenter);
  // The intact model shown, the broken one hidden.
  virtual void ResetObject();
  virtual void OnCoreLoop_Reset();

 protected:
  engine::Ref<engine::Rigidbody> m_DummyPiece;

 private:
  void CollectPieces();
};
