/*
 * Solves for the point where a segment enters a box, sphere or capsule. The world-space ends are
 * carried into the shape's own frame, the solver for its Bullet type answers there, and the normal
 * is turned back to world space. The direction is left unnormalised, so t runs from 0 at the start
 * to 1 at the end, and it needs no conversion because a rigid pose keeps ratios along a line. The
 * output is written only on a hit.
 */
#include "engine/physics/ray_shapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

// RayBox compares this with a plain component of d, the other two solvers with squared lengths,
// where it stands for a length of 1e-6.
constexpr btScalar k_Parallel = btScalar(1e-12);

// Local ray f + t·d, t in [0, 1], against the box of half extents h about the origin.
eRayAnswer RayBox(const btVector3& f, const btVector3& d, const btVector3& h, btScalar& o_T, btVector3& o_Normal) {
  // Clips the ray by each pair of faces, keeping the latest entry and the earliest exit. With f =
  // (−3, 0, 0), d = (4, 0, 0) and h = (1, 1, 1), x gives near 0.5 and far 1, so the hit is at 0.5
  // with normal (−1, 0, 0).
  btScalar enter = -std::numeric_limits<btScalar>::infinity();
  btScalar exit = std::numeric_limits<btScalar>::infinity();
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < k_Parallel) {
      if (f[i] < -h[i] || f[i] > h[i]) return eRayAnswer::Miss;
      continue;
    }
    const btScalar inv = btScalar(1) / d[i];
    btScalar near = (-h[i] - f[i]) * inv, far = (h[i] - f[i]) * inv;
    btScalar nearSide = -1;
    // Travelling towards negative, the ray meets the positive face first, so the normal's sign
    // flips with the swap.
    if (near > far) {
      std::swap(near, far);
      nearSide = 1;
    }
    if (near > enter) {
      enter = near;
      axis = i;
      side = nearSide;
    }
    exit = std::min(exit, far);
  }
  if (axis < 0 || enter > exit || enter < 0 || enter > 1) return eRayAnswer::Miss;  // inside counts as a miss
  o_T = enter;
  o_Normal = btVector3(0, 0, 0);
  o_Normal[axis] = side;
  return eRayAnswer::Hit;
}

// Local ray against the sphere of radius r about c; a start inside is a miss.
eRayAnswer RaySphere(const btVector3& f, const btVector3& d, const btVector3& c, btScalar r, btScalar& o_T,
                     btVector3& o_Normal) {
  // Solves a·t² + 2b·t + gap = 0 and takes the smaller root, the entry. With m = (−3, 0, 0), d =
  // (4, 0, 0) and r = 1, gap is 8, a 16, b −12 and disc 16, so t = (12 − 4) / 16 = 0.5.
  const btVector3 m = f - c;
  const btScalar gap = m.dot(m) - r * r;
  if (gap <= 0) return eRayAnswer::Miss;
  const btScalar a = d.dot(d), b = m.dot(d);
  const btScalar disc = b * b - a * gap;
  if (a < k_Parallel || disc < 0) return eRayAnswer::Miss;
  const btScalar t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > 1) return eRayAnswer::Miss;
  o_T = t;
  o_Normal = (m + d * t).normalized();
  return eRayAnswer::Hit;
}

// Local ray against the capsule along axis u from −hh·u to +hh·u with radius r.
eRayAnswer RayCapsule(const btVector3& f, const btVector3& d, const btVector3& u, btScalar hh, btScalar r,
                      btScalar& o_T, btVector3& o_Normal) {
  const btScalar along = std::clamp(f.dot(u), -hh, hh);
  if ((f - u * along).length2() <= r * r) return eRayAnswer::Miss;  // starts inside
  // The side: the infinite cylinder, kept where it lies between the caps.
  const btVector3 fp = f - u * f.dot(u), dp = d - u * d.dot(u);
  const btScalar a = dp.dot(dp);
  // A ray along the axis has no part across it to divide by, and can only enter through a cap.
  if (a > k_Parallel) {
    const btScalar b = fp.dot(dp), c = fp.dot(fp) - r * r;
    const btScalar disc = b * b - a * c;
    if (disc >= 0) {
      const btScalar t = (-b - std::sqrt(disc)) / a;
      if (t >= 0 && t <= 1 && std::abs(f.dot(u) + t * d.dot(u)) <= hh) {
        o_T = t;
        o_Normal = (fp + dp * t).normalized();
        return eRayAnswer::Hit;
      }
    }
  }
  // Otherwise one of the caps, the nearer hit of the two.
  btScalar best = 2;
  btVector3 normal;
  // Both spheres may be crossed. best starts at 2, beyond any valid t, so it also tells that
  // neither was hit.
  for (const btScalar end : {-hh, hh}) {
    btScalar t;
    btVector3 n;
    if (RaySphere(f, d, u * end, r, t, n) == eRayAnswer::Hit && t < best) {
      best = t;
      normal = n;
    }
  }
  if (best > 1) return eRayAnswer::Miss;
  o_T = best;
  o_Normal = normal;
  return eRayAnswer::Hit;
}

}  // namespace

eRayAnswer RayAgainstShape(const btCollisionShape& i_Shape, const btTransform& i_Pose, const btVector3& i_From,
                           const btVector3& i_To, ShapeRayHit& o_Hit) {
  const btTransform toLocal = i_Pose.inverse();
  const btVector3 f = toLocal * i_From;
  const btVector3 d = toLocal * i_To - f;
  btScalar t = 1;
  btVector3 n;
  eRayAnswer answer;
  switch (i_Shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      answer = RayBox(f, d, static_cast<const btBoxShape&>(i_Shape).getHalfExtentsWithMargin(), t, n);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      answer = RaySphere(f, d, btVector3(0, 0, 0), static_cast<const btSphereShape&>(i_Shape).getRadius(), t, n);
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(i_Shape);
      btVector3 u(0, 0, 0);
      u[capsule.getUpAxis()] = 1;
      answer = RayCapsule(f, d, u, capsule.getHalfHeight(), capsule.getRadius(), t, n);
      break;
    }
    default:
      return eRayAnswer::NotClosedForm;
  }
  if (answer == eRayAnswer::Hit) {
    o_Hit.Fraction = t;
    o_Hit.Normal = i_Pose.getBasis() * n;
  }
  return answer;
}

}  // namespace engine::physics_detail
