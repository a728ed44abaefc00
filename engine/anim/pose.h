#pragma once
// A pose of the stick figure: per bone, a rotation relative to the bone's rest rotation and an
// offset from its rest position (in its parent's space; only the Hips uses it). Unit: m.
#include "engine/anim/stick_figure_rig.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <functional>

namespace engine {

class Animator;

struct BonePose {
  glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 Offset{0.0f};
};

struct Pose {
  std::array<BonePose, StickFigureRig::k_BoneCount> Bones{};

  BonePose& operator[](eBone i_Bone) { return Bones[static_cast<size_t>(i_Bone)]; }
  const BonePose& operator[](eBone i_Bone) const { return Bones[static_cast<size_t>(i_Bone)]; }
  // Rotation from Euler degrees (Transform's convention) for one bone.
  void Rotate(eBone i_Bone, float i_X, float i_Y, float i_Z);

  // i_Weight 0 gives i_From, 1 gives i_To.
  static Pose Blend(const Pose& i_From, const Pose& i_To, float i_Weight);
};

// What a pose function is told: seconds spent in its state, and the animator (parameters).
struct PoseContext {
  float Time = 0.0f;
  const Animator* Source = nullptr;
};

// Writes the pose for a moment; the pose starts at rest (identity rotations, no offsets).
using PoseFunction = std::function<void(const PoseContext&, Pose&)>;

}  // namespace engine
