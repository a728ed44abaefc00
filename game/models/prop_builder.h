#pragma once
// The sliceable props of an arena: crates, barrels, pillars and trees. Each is a holder (what the
// level places and turns) with one child that stands on the holder's origin and carries the
// prop: a low-poly mesh, a kinematic body with its collider, and a SliceableObject with the
// given health, tagged "Sliceable", whose cut faces show a lighter inner colour. The pieces of a
// cut land beside it under the same holder.
#include "game/core/level_description.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The holder under i_Parent; i_Scale 1 is the standard size (a crate 1.1 m wide, a pillar 2.6 m
// tall). i_Health is the prop's full health.
engine::GameObject* BuildProp(ePropType i_Type, float i_Scale, float i_Health, engine::Transform* i_Parent);
