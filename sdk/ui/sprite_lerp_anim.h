#pragma once
// Flies an interface picture to a target rectangle while resizing it to the target's drawn size
// (size × local scale). Its tweens are named by this component and stop, not completing, when
// it is disabled.
//
//   anim->Animate(*startRect, *counterRect, {0.5f, engine::eEase::InQuad}, [] { Arrived(); });
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"

#include <functional>

namespace ZandorSDKSlim::Animation {

class SpriteLerpAnim : public engine::Component {
 public:
  struct TweenData {
    float Duration = 0.5f;  // unit: s
    engine::eEase Ease = engine::eEase::InQuad;
    int LoopCount = 0;  // not used
  };

  // Its own rectangle; taken from the object at wake when unset.
  engine::Ref<engine::RectTransform> rectangle;

  void Awake() override;
  void OnDisable() override;

  // Takes the world position, size and local scale of i_Rect.
  void CopyTarget(const engine::RectTransform& i_Rect);
  // CopyTarget(i_Start), then the flight.
  void Animate(const engine::RectTransform& i_Start, engine::RectTransform& i_Target, const TweenData& i_Data,
               std::function<void()> i_Callback);
  // Position to the target's world position and size to its size × local scale, together;
  // the callback runs when the move ends.
  void Animate(engine::RectTransform& i_Target, const TweenData& i_Data, std::function<void()> i_Callback);
};

}  // namespace ZandorSDKSlim::Animation
