#pragma once
// The camera rig: follows the player's rider, widens the view as the rider grows, and keeps an
// arrow on the screen edge for every living rider that is off screen. Runs after every other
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

  void OnEnable() override;
  void LateUpdate() override;

  float TargetFOV() const { return m_TargetFOV; }
  int VisibleCount() const { return m_VisibleCount; }
  // The field of view aimed at for a rider of i_Size, in degrees.
  static float FieldOfViewForSize(float i_Size);
  // A vertical field of view chosen for a 9:16 portrait screen, widened on taller screens so the
  // view keeps its width there: tall phones show more arena above and below, never less across.
  // i_Aspect is width / height. Unit: degrees.
  static float FitToAspect(float i_FieldOfView, float i_Aspect);

 private:
  void Follow(float i_Dt);
  void Zoom(float i_Dt);
  void UpdateIndicators();

  float m_TargetFOV = 60.0f;
  glm::vec3 m_DummyPlayerPos{0.0f};
  glm::vec3 m_DummyArrowPos{0.0f};
  int m_VisibleCount = 0;
};
