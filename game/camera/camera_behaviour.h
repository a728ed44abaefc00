#pragma once
// The camera rig: follows the player's rider (leaning a little inward near the border, so the
// picture shows floor rather than the surroundings), widens the view as the rider grows, and
// keeps an arrow on the screen edge for every living rider that is off screen. Runs after every other
// component, so it sees the riders' final positions of the frame.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "sdk/core/execution_order_base.h"

#include <glm/vec3.hpp>

namespace engine {
class Camera;
}
class PlayerController;

class CameraBehaviour : public engine::Component {
 public:
  static constexpr engine::ExecutionOrderAttribute k_ExecutionOrder{ZandorSDKSlim::eExecutionOrderBase::CameraBehaviour};

  engine::Ref<engine::Transform> Target;
  engine::Ref<PlayerController> Player;
  engine::Ref<engine::Camera> MainCamera;
  // One arrow child per rider of the level (child i belongs to rider i); set by the interface.
  engine::Ref<engine::Transform> PlayerIndicatorsHolder;
  // While set (the player's death until the next level), the rig closes in and glides on unscaled
  // time, and leans well inward from the border, so the screen shows arena around the body rather
  // than the surroundings.
  bool FrameArena = false;

  void OnEnable() override;
  void LateUpdate() override;
  // Straight to the point the rig follows now (a new level: no glide across the arena).
  void SnapToTarget();
  // The point the rig moves toward: the target, leaning inward near the border (further while
  // FrameArena is set).
  glm::vec3 FollowPoint() const;

  float TargetFOV() const { return m_TargetFOV; }
  int VisibleCount() const { return m_VisibleCount; }
  // The field of view aimed at for a rider of i_Size, in degrees.
  static float FieldOfViewForSize(float i_Size);
  // A vertical field of view chosen for a 9:16 portrait screen, widened on taller screens so the
  // view keeps its width there: tall phones show more arena above and below, never less across.
  // i_Aspect is width / height. Unit: degrees.
  static float FitToAspect(float i_FieldOfView, float i_Aspect);
  // The ground point to follow for i_Target so the picture of i_Camera (a child of the rig) stays
  // inside an arena of i_HalfSize: its bottom corners, bottom centre and side midpoints land
  // within the floor and its wall. On the ground (y 0); the centre across where the view is
  // wider than the arena.
  static glm::vec3 FramedFocus(const glm::vec3& i_Target, const engine::Camera& i_Camera, const glm::vec3& i_RigPosition,
                               float i_HalfSize);

 private:
  void Follow(float i_Dt);
  void Zoom(float i_Dt);
  void UpdateIndicators();

  float m_TargetFOV = 60.0f;
  glm::vec3 m_DummyPlayerPos{0.0f};
  glm::vec3 m_DummyArrowPos{0.0f};
  int m_VisibleCount = 0;
};
