/*
 * Keeps the bone hierarchy and the rest offsets as switch tables and builds a tree of game objects
 * from them. BuildSkeleton walks the bones in enum order, asks Parent where each one hangs and
 * RestOffset where its joint sits, and remembers every Transform for the bones that hang below it.
 */
#include "engine/anim/stick_figure_rig.h"

#include "engine/core/game_object.h"

namespace engine {

eBone StickFigureRig::Parent(eBone i_Bone) {
  switch (i_Bone) {
    case eBone::Hips: return eBone::Count;
    case eBone::Spine: return eBone::Hips;
    case eBone::Neck: return eBone::Spine;
    case eBone::Head: return eBone::Neck;
    case eBone::UpperArmL: return eBone::Spine;
    case eBone::LowerArmL: return eBone::UpperArmL;
    case eBone::UpperArmR: return eBone::Spine;
    case eBone::LowerArmR: return eBone::UpperArmR;
    case eBone::UpperLegL: return eBone::Hips;
    case eBone::LowerLegL: return eBone::UpperLegL;
    case eBone::UpperLegR: return eBone::Hips;
    case eBone::LowerLegR: return eBone::UpperLegR;
    case eBone::Count: break;
  }
  return eBone::Count;
}

glm::vec3 StickFigureRig::RestOffset(eBone i_Bone) {
  // Offsets add up along the parent chain: the Hips at 0.95, an upper leg 0.05 lower and the lower
  // leg 0.45 below that put the knee at 0.45 m.
  switch (i_Bone) {
    case eBone::Hips: return {0.0f, 0.95f, 0.0f};
    case eBone::Spine: return {0.0f, 0.05f, 0.0f};
    case eBone::Neck: return {0.0f, 0.5f, 0.0f};
    case eBone::Head: return {0.0f, 0.1f, 0.0f};
    case eBone::UpperArmL: return {-0.2f, 0.45f, 0.0f};
    case eBone::UpperArmR: return {0.2f, 0.45f, 0.0f};
    case eBone::LowerArmL:
    case eBone::LowerArmR: return {0.0f, -0.3f, 0.0f};
    case eBone::UpperLegL: return {-0.1f, -0.05f, 0.0f};
    case eBone::UpperLegR: return {0.1f, -0.05f, 0.0f};
    case eBone::LowerLegL:
    case eBone::LowerLegR: return {0.0f, -0.45f, 0.0f};
    case eBone::Count: break;
  }
  return {0.0f, 0.0f, 0.0f};
}

Transform* StickFigureRig::BuildSkeleton(Transform* i_Parent) {
  std::array<Transform*, k_BoneCount> bones{};
  for (size_t i = 0; i < k_BoneCount; ++i) {  // parents come before their children in eBone
    const auto bone = static_cast<eBone>(i);
    const eBone parent = Parent(bone);
    // Count is no valid index into bones, so the root case has to be split off before the lookup.
    // A bone placed ahead of its parent in eBone would read a null entry here.
    Transform* under = parent == eBone::Count ? i_Parent : bones[static_cast<size_t>(parent)];
    GameObject* go = GameObject::Create(BoneName(bone), under);
    go->GetTransform().SetLocalPosition(RestOffset(bone));
    bones[i] = &go->GetTransform();
  }
  return bones[static_cast<size_t>(eBone::Hips)];
}

}  // namespace engine
