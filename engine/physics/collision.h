#pragma once
// What a contact hook receives. Transient: valid for the duration of the hook only; keep a
// Ref to the collider or its object, never the record.
#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
  Collider* Other = nullptr;         // the collider touched
  Rigidbody* OtherBody = nullptr;    // its rigid body; null for a static collider
  glm::vec3 Point{0.0f};             // deepest contact point, world space (unit: m)
  glm::vec3 Normal{0.0f};            // unit, pointing from the other collider toward this one
  glm::vec3 RelativeVelocity{0.0f};  // this side's velocity minus the other's at the contact (unit: m/s)

  GameObject& OtherObject() const;
};

// Result of a ray or sphere cast.
struct RaycastHit {
  engine::Collider* Collider = nullptr;
  glm::vec3 Point{0.0f};   // world space (unit: m)
  glm::vec3 Normal{0.0f};  // unit, surface normal at the hit
  float Distance = 0.0f;   // from the cast origin along its direction (unit: m)

  Rigidbody* GetRigidbody() const;
  GameObject* GetGameObject() const;
};

}  // namespace engine
