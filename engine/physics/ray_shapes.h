#pragma once
// Internal to engine/physics: rays against boxes, spheres and capsules in closed form.
//
// Bullet casts a ray at any convex shape with a general convex cast (GJK steps); the floors,
// walls, props and characters a game's rays meet are boxes, spheres and capsules, for which the
// entry point is a few lines of algebra. A ray that starts inside a shape does not hit it.
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

class btCollisionShape;

namespace engine::physics_detail {

enum class eRayAnswer { Miss, Hit, NotClosedForm };

struct ShapeRayHit {
  btScalar Fraction = 1;  // along from → to
  btVector3 Normal{0, 0, 0};  // world space, unit, facing the ray
};

// The ray from → to (world space) against i_Shape placed at i_Pose. A shape of another kind,
// compounds included, answers NotClosedForm.
eRayAnswer RayAgainstShape(const btCollisionShape& i_Shape, const btTransform& i_Pose, const btVector3& i_From,
                           const btVector3& i_To, ShapeRayHit& o_Hit);

}  // namespace engine::physics_detail
