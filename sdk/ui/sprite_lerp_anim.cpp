/*
 * Moves and resizes its own rectangle with two tweens of equal duration and ease, started together
 * with this component as their id, so that disabling kills both at once. The target's position and
 * size are read when Animate is called; a target that moves later is not followed.
 */
#include "sdk/ui/sprite_lerp_anim.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace ZandorSDKSlim::Animation {

void SpriteLerpAnim::Awake() {
  if (!rectangle) rectangle = dynamic_cast<engine::RectTransform*>(&GetTransform());
}

void SpriteLerpAnim::OnDisable() { engine::Tween::Kill(this, false); }

void SpriteLerpAnim::CopyTarget(const engine::RectTransform& i_Rect) {
  engine::RectTransform* own = rectangle.Get();
  if (!own) return;
  own->SetPosition(i_Rect.Position());
  own->SetSizeDelta(i_Rect.Size());
  own->SetLocalScale(i_Rect.LocalScale());
}

void SpriteLerpAnim::Animate(const engine::RectTransform& i_Start, engine::RectTransform& i_Target,
                             const TweenData& i_Data, std::function<void()> i_Callback) {
  CopyTarget(i_Start);
  Animate(i_Target, i_Data, std::move(i_Callback));
}

void SpriteLerpAnim::Animate(engine::RectTransform& i_Target, const TweenData& i_Data, std::function<void()> i_Callback) {
  engine::RectTransform* own = rectangle.Get();
  // Without a rectangle of its own nothing flies and the callback is not run, so callers cannot
  // count on it.
  if (!own) return;
  // A target of 100 × 50 at local scale 0.5 gives an end size of 50 × 25.
  const glm::vec2 targetSize = i_Target.Size() * glm::vec2(i_Target.LocalScale());
  engine::Tween::Move(*own, i_Target.Position(), i_Data.Duration)
      .SetEase(i_Data.Ease)
      .SetId(this)
      .OnComplete([callback = std::move(i_Callback)] {
        if (callback) callback();
      });
  engine::Tween::SizeDelta(*own, targetSize, i_Data.Duration).SetEase(i_Data.Ease).SetId(this);
}

}  // namespace ZandorSDKSlim::Animation
