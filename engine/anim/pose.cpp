/*
 * Sets single bones from Euler angles and mixes two whole poses bone by bone, with slerp for
 * rotations and linear interpolation for offsets.
 */
#include "engine/anim/pose.h"

#include "engine/core/transform.h"

namespace engine {

void Pose::Rotate(eBone i_Bone, float i_X, float i_Y, float i_Z) {
  (*this)[i_Bone].Rotation = QuatFromEuler({i_X, i_Y, i_Z});
}

Pose Pose::Blend(const Pose& i_From, const Pose& i_To, float i_Weight) {
  // Weights at or beyond either end copy that pose exactly, so 1.2 does not overshoot.
  if (i_Weight <= 0.0f) return i_From;
  if (i_Weight >= 1.0f) return i_To;
  Pose result;
  for (size_t i = 0; i < result.Bones.size(); ++i) {
    result.Bones[i].Rotation = glm::slerp(i_From.Bones[i].Rotation, i_To.Bones[i].Rotation, i_Weight);
    result.Bones[i].Offset = glm::mix(i_From.Bones[i].Offset, i_To.Bones[i].Offset, i_Weight);
  }
  return result;
}

}  // namespace engine
