#pragma once
// The jointed stick figure every character skin is built on. A skin is an object tree whose bone
// objects carry exactly these names (found at any depth below the Animator's object):
//
//   Hips                     pelvis; the root of the rig, the only bone poses also move
//   ├─ Spine                 lower back, up to the chest
//   │  ├─ Neck               top of the chest
//   │  │  └─ Head
//   │  ├─ UpperArm.L         left shoulder  ─ LowerArm.L  elbow
//   │  └─ UpperArm.R         right shoulder ─ LowerArm.R  elbow
//   ├─ UpperLeg.L            left hip joint ─ LowerLeg.L  knee
//   └─ UpperLeg.R            right hip joint ─ LowerLeg.R knee
//
// Conventions (those of Transform): the figure faces +Z, +Y is up, its left side (".L") is at -X.
// Rest pose: standing upright, arms hanging; every bone's rest rotation is the identity, limbs
// extend along -Y from their joint and Spine / Neck / Head along +Y. Poses rotate each bone
// relative to the rotation it had when the Animator bound it, so skins may use other lengths.
#include "engine/core/transform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

enum class eBone : uint8_t {
  Hips, Spine, Neck, Head,
  UpperArmL, LowerArmL, UpperArmR, LowerArmR,
  UpperLegL, LowerLegL, UpperLegR, LowerLegR,
  Count
};

class StickFigureRig {
 public:
  static constexpr size_t k_BoneCount = static_cast<size_t>(eBone::Count);
  static constexpr std::array<const char*, k_BoneCount> k_BoneNames = {
      "Hips",       "Spine",      "Neck",       "Head",       "UpperArm.L", "LowerArm.L",
      "UpperArm.R", "LowerArm.R", "UpperLeg.L", "LowerLeg.L", "UpperLeg.R", "LowerLeg.R"};

  static const char* BoneName(eBone i_Bone) { return k_BoneNames[static_cast<size_t>(i_Bone)]; }
  // eBone::Count for the Hips.
  static eBone Parent(eBone i_Bone);
  // Local position of the bone's joint in the reference skeleton. Unit: m (1.8 m tall figure
  // standing on its root's origin).
  static glm::vec3 RestOffset(eBone i_Bone);

  // Builds the reference skeleton under i_Parent (bare bone objects, no meshes) and returns the
  // Hips. Skins add their meshes under the bones.
  static Transform* BuildSkeleton(Transform* i_Parent);
};

}  // namespace engine
