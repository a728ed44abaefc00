#pragma once
// Quarter-second frames keep every expected value exact; tweens run on the fixture's world.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "tests/engine/core/test_world.h"

#include <gtest/gtest.h>

namespace engine::testing {

class TweenFixture : public ::testing::Test {
 protected:
  TestWorld World{0.25f};
  GameObject* Object = GameObject::Create("target");
  Transform& T = Object->GetTransform();
};

}  // namespace engine::testing
