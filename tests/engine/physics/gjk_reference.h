#pragma once
// Bullet's general answer for two convex shapes, the reference our closed-form contact tests
// are checked against: the signed distance GJK (with EPA when they overlap) finds between them.
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace engine::physics_detail {

inline btScalar GjkDistance(const btConvexShape& i_A, const btTransform& i_PoseA, const btConvexShape& i_B,
                            const btTransform& i_PoseB) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depth;
  btGjkPairDetector gjk(&i_A, &i_B, &simplex, &depth);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = i_PoseA;
  input.m_transformB = i_PoseB;
  btPointCollector result;
  gjk.getClosestPoints(input, result, nullptr);
  return result.m_distance;
}

}  // namespace engine::physics_detail
