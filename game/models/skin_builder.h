#pragma once
// A skin's model: a jointed stick figure on the engine's stick-figure rig (bones named as
// engine::StickFigureRig says), standing on its root's origin and 1.8 m tall before the vehicle's
// mount scales it. Capsule limbs in the skin's body colour, a big head of its shape and colour
// with eyes, and its accessory. The root carries the rider's animator (parameters "Driving",
// "Taunt", "Index"), a ragdoll of kinematic limb bodies joined by cone-twist and hinge joints
// (simulated only once switched on) and an ItemModel whose ID is the item's Index.
//
// The free skin (Index 0) wears the theme: its limbs use the shared stick-man material that the
// level's theme recolours. Every other skin keeps its own colours.
#include "sdk/shop/item_data.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The model under i_Parent, whole at once.
engine::GameObject* BuildSkinModel(const ZandorSDKSlim::Shop::Skin& i_Skin, engine::Transform* i_Parent);
// The model's root and its ItemModel now (inactive); the figure the first time it is shown.
engine::GameObject* BuildDeferredSkinModel(const ZandorSDKSlim::Shop::Skin& i_Skin, engine::Transform* i_Parent);

// Sizes of the figure in its own space (before the mount's scale). unit: m.
inline constexpr float k_SkinHipsHeight = 0.95f;
inline constexpr float k_SkinHeadRadius = 0.3f;  // at HeadScale 1
