#pragma once
// Internal to engine/physics: contacts between a capsule and a box in closed form.
//
// Characters and ragdoll limbs are capsules resting on box floors and props; Bullet's general
// convex test (GJK, with EPA when the shapes overlap) was the largest single cost of a step.
// A capsule is a segment with a radius, so the contacts are those of spheres on the segment:
// its two end points and its point nearest the box, each tested as a sphere against the box.
// A lying capsule thus gets both of its ends as contacts in the first step, not one point
// per step as the general test would add them.
#include "engine/physics/manifold_algorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

class btBoxShape;

namespace engine::physics_detail {

// A sphere of i_Radius at i_Centre against i_Box placed at i_BoxPose: the point on the box's
// surface, the normal from the box toward the sphere and the signed gap (negative when they
// overlap). Always answers; the caller decides what is close enough.
struct SphereBoxContact {
  btVector3 PointOnBox;
  btVector3 Normal;
  btScalar Gap = 0;
};
SphereBoxContact SphereAgainstBox(const btVector3& i_Centre, btScalar i_Radius, const btBoxShape& i_Box,
                                  const btTransform& i_BoxPose);

// The capsule with segment a→b and i_Radius against the box: its two ends, and its point
// nearest the box when that lies between them. The least gap among them is the distance
// between the shapes.
struct CapsuleBoxContacts {
  SphereBoxContact Points[3];
  int Count = 0;
};
CapsuleBoxContacts CapsuleAgainstBox(const btVector3& a, const btVector3& b, btScalar i_Radius,
                                     const btBoxShape& i_Box, const btTransform& i_BoxPose);

// Its manifold's bodies are the capsule, then the box.
class CapsuleBoxAlgorithm final : public ManifoldAlgorithm {
 public:
  CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& i_Info, const btCollisionObjectWrapper* i_Body0,
                      const btCollisionObjectWrapper* i_Body1, bool i_Swapped)
      : ManifoldAlgorithm(i_Info, i_Body0, i_Body1, i_Swapped) {}

  void processCollision(const btCollisionObjectWrapper* i_Body0, const btCollisionObjectWrapper* i_Body1,
                        const btDispatcherInfo& i_Info, btManifoldResult* o_Result) override;

  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& i_Info,
                                                   const btCollisionObjectWrapper* i_Body0,
                                                   const btCollisionObjectWrapper* i_Body1) override;
  };
};

}  // namespace engine::physics_detail
