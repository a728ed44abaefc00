#pragma once
// Small tween components for interface elements: UITween, an entrance animation played each time
// the element is enabled (slide in from an offset, grow, change colour), and TweenPRS, an idle
// animation of position, rotation and scale.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class UITween : public engine::Component {
 public:
  bool DoOnEnable = true;
  bool KillOnEnable = false;
  bool DisableOnComplete = false;
  bool OnEnableSetAsLastSibling = false;
  bool DoPosition = true;
  bool DoScale = false;
  bool DoColor = false;
  float Delay = 0.f;      // unit: s
  float Durration = 1.f;  // unit: s
  int Loop = 1;
  engine::eLoopType LoopType = engine::eLoopType::Restart;
  engine::eEase EaseType = engine::eEase::OutQuad;
  glm::vec3 InitialScale{0.1f, 0.1f, 0.1f};
  // x and y in screen widths and heights (pixels), z in units: where the slide starts from.
  glm::vec3 StartPosition{0.f};
  bool XScreenSize = true;  // nothing reads it
  glm::vec4 StartColor{1.f};
  glm::vec4 EndColor{1.f};

  // Records the rectangle, its anchored position and the picture on the object.
  void Awake() override;
  // Sibling and kill steps, then (only with DoOnEnable) the move, scale and colour tweens.
  void OnEnable() override;
  // Stops its tweens without completing them.
  void OnDisable() override;

 private:
  engine::TweenHandle& Finish(engine::TweenHandle& i_Tween);

  glm::vec3 m_InitialPosition{0.f};
  engine::Ref<engine::RectTransform> m_Rect;
  engine::Ref<engine::Image> m_Image;
};

class TweenPRS : public engine::Component {
 public:
  bool DoPosition = true;
  bool DoRotation = false;
  bool DoScale = false;
  float Durration = 0.5f;  // unit: s
  glm::vec3 TargetPosition{0.f};  // offset the element jumps to, then returns from
  glm::vec3 TargetEuler{0.f};     // degrees added around the local axes
  glm::vec3 TargetScale{0.f};     // scale the element jumps to, then returns from
  int Loops = -1;
  engine::eLoopType LoopType = engine::eLoopType::Restart;
  engine::eEase EaseType = engine::eEase::Unset;
  float Delay = 0.f;  // unit: s

  void OnEnable() override;
  // Stops its tweens without completing them and puts the pose taken at enable back, so the
  // next enable starts from the same place instead of wherever the loop was cut.
  void OnDisable() override;

 private:
  void Options(engine::TweenHandle i_Tween) const;

  glm::vec3 m_InitialLocalPosition{0.f};
  glm::vec3 m_InitialScale{1.f};
  glm::quat m_InitialRotation{1.f, 0.f, 0.f, 0.f};
};
