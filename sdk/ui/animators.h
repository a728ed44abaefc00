#pragma once
// Small tween animators for interface and scene objects: scale, move, rotate, anchored move and
// text colour. Each records its object's start value when it wakes, rests there whenever it is
// enabled and after every game reset (unless its id is one the reset spares), and plays only
// when PlayOnEnable is set or someone calls StartAnimation.
//
//   auto* pulse = go->AddComponent<Animation::Scaler>();
//   pulse->FinalScale = {1.2f, 1.2f, 1.f}; pulse->Duration = 0.2f;
//   pulse->LoopCount = 2; pulse->LoopType = engine::eLoopType::Yoyo;
//   pulse->StartAnimation();
#include "sdk/core/execution_order_base.h"
#include "sdk/core/tween_ids.h"

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ZandorSDKSlim::Animation {

class AnimatorBase : public engine::Component {
 public:
  static constexpr int k_NoId = -9999;

  engine::TweenHandle Tween;  // the running tween, or none
  bool PlayOnEnable = false;
  bool RandomStartTime = false;
  float StartTime = 0.f;  // a fraction 0…1 of the duration
  bool UseTweenTableID = false;
  int Id = k_NoId;
  int TweenTableID = TweenIDsBase::Default;
  float Duration = 1.f;  // unit: s
  engine::eEase Ease = engine::eEase::Linear;
  bool IsRelative = false;
  engine::eTweenUpdate UpdateType = engine::eTweenUpdate::Normal;
  bool UpdateFrameIndependant = false;  // unscaled time
  int LoopCount = 0;                    // -1: endless
  engine::eLoopType LoopType = engine::eLoopType::Restart;

  int FinalID() const { return UseTweenTableID ? TweenTableID : Id; }
  bool IsPlaying() const { return m_IsPlaying; }

  // With RandomStartTime: StartTime = a uniform random value in [0, 1].
  void Awake() override;
  void Start() override {}
  virtual void SetRestartAction() {}
  // Follows the game reset, rests at the start values, plays when PlayOnEnable.
  void OnEnable() override;
  void OnDisable() override;
  // ResetValues, unless FinalID is one of the ids a reset spares (IdsBase).
  virtual void OnGameReset();
  // Stops (completing the tween); members then restore their recorded start value.
  virtual void ResetValues();
  // Completes the running tween and marks this animator playing; members then start theirs.
  virtual void StartAnimation();
  virtual void StopAnimation();
  // Gives the tween FinalID as its id, when it exists and FinalID is set.
  virtual void SetId(engine::TweenHandle& i_Tween);

 protected:
  bool UsingLoops() const { return LoopCount > 0 || LoopCount == -1; }
  // Stores the member's new tween, names it, and jumps into it when 0 < StartTime < 1.
  void Begin(engine::TweenHandle i_Tween);

  bool m_IsPlaying = false;

 private:
  engine::EventHandlerId m_GameResetHandler = 0;
};

// Local scale → FinalScale (first jumping to InitialScale when SetInitialScaleStart).
class Scaler : public AnimatorBase {
 public:
  bool SetInitialScaleStart = false;
  glm::vec3 InitialScale{1.f};
  glm::vec3 FinalScale{1.f};

  void Awake() override;
  void ResetValues() override;
  void StartAnimation() override;
  const glm::vec3& RecordedScale() const { return m_RecordedScale; }

 private:
  glm::vec3 m_RecordedScale{1.f};
};

// Local (IsLocal) or world position → FinalPosition.
class Mover : public AnimatorBase {
 public:
  bool IsLocal = true;
  glm::vec3 FinalPosition{0.f};

  void Awake() override;
  void ResetValues() override;
  void StartAnimation() override;

 private:
  glm::vec3 m_InitialPosition{0.f};
};

// Turns by FinalLocalRotation Euler degrees around the local axes.
class Rotator : public AnimatorBase {
 public:
  static constexpr engine::ExecutionOrderAttribute k_ExecutionOrder{eExecutionOrderBase::Animator};

  bool IsLocal = true;
  glm::vec3 FinalLocalRotation{0.f};  // unit: degrees

  void Awake() override;
  void ResetValues() override;
  void StartAnimation() override;

 private:
  glm::quat m_InitialRotation{1.f, 0.f, 0.f, 0.f};
};

// Anchored 3D position of its rectangle → FinalPosition. The rectangle and its start are taken
// the first time they are needed.
class AnchorMover : public AnimatorBase {
 public:
  glm::vec3 FinalPosition{0.f};

  void ResetValues() override;
  void StartAnimation() override;

 private:
  engine::RectTransform* Rectangle();
  engine::Ref<engine::RectTransform> m_Rect;
  glm::vec3 m_InitialPosition{0.f};
  bool m_Recorded = false;
};

// Colour of Text (or else RichText) → Final; rests at Initial.
class TextBlinker : public AnimatorBase {
 public:
  engine::Ref<engine::Text> Text;
  engine::Ref<engine::Text> RichText;
  glm::vec4 Initial{1.f};
  glm::vec4 Final{1.f};

  void Awake() override;
  void ResetValues() override;
  void StartAnimation() override;

 private:
  engine::Text* Target() const;
};

}  // namespace ZandorSDKSlim::Animation
