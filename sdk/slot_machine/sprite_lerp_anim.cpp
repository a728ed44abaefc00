/*
 * Flies a rectangle to a target by running a move tween and a size tween side by side. The coin
 * variant first chains a pop, a hop and a settle through completion handlers, keeping its
 * arguments in members so that they outlast the call, and then hands over to the base flight.
 * Every stage fetches its rectangle again, and the chain ends without the callback if the
 * rectangle or the target is gone.
 */
#include "sdk/slot_machine/sprite_lerp_anim.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace ZandorSDKSlim::Assets::SlotMachine {

void SpriteLerpAnim::Awake() {
  if (!rectangle) rectangle = dynamic_cast<engine::RectTransform*>(&GetTransform());
}

void SpriteLerpAnim::SetPosScale(const glm::vec3& i_WorldPosition, const glm::vec2& i_Size) {
  engine::RectTransform* own = rectangle.Get();
  if (!own) return;
  own->SetPosition(i_WorldPosition);
  own->SetSizeDelta(i_Size);
}

void SpriteLerpAnim::Animate(const glm::vec2& i_TargetSize, engine::RectTransform& i_Target,
                             const SpriteLerpAnimData& i_Data, Callback i_Callback) {
  engine::RectTransform* own = rectangle.Get();
  if (!own) return;
  // The callback hangs on the move alone, so it runs once although two tweens share the duration.
  engine::Tween::Move(*own, i_Target.Position(), i_Data.Duration)
      .SetEase(i_Data.Ease)
      .SetId(this)
      .OnComplete([this, callback = std::move(i_Callback)] {
        if (callback) callback(*this);
      });
  engine::Tween::SizeDelta(*own, i_TargetSize, i_Data.Duration).SetEase(i_Data.Ease).SetId(this);
}

void CoinLerpAnim::Animate(const glm::vec2& i_TargetSize, engine::RectTransform& i_Target,
                           const CoinLerpAnimData& i_Data, Callback i_Callback) {
  engine::RectTransform* own = rectangle.Get();
  if (!own) return;
  // Overrides any size given through SetPosScale, so the pop grows from nothing.
  own->SetSizeDelta(glm::vec2(0.f));
  m_TargetSize = i_TargetSize;
  m_Target = &i_Target;
  m_LerpData = i_Data;
  m_Callback = std::move(i_Callback);

  engine::Tween::SizeDelta(*own, glm::vec2(i_Data.InitialSizeDeltaAmount), i_Data.InitialSizeDeltaDuration)
      .SetEase(i_Data.InitialSizeDeltaEase)
      .SetId(this)
      .OnComplete([this] {
        engine::RectTransform* rect = rectangle.Get();
        if (!rect) return;
        const glm::vec2 hop = rect->AnchoredPosition() + glm::vec2(m_LerpData.MoveOffset);
        engine::Tween::AnchoredPosition(*rect, hop, m_LerpData.MoveDuration)
            .SetEase(m_LerpData.MoveEase)
            .SetId(this)
            .OnComplete([this] { Settle(); });
      });
}

void CoinLerpAnim::Settle() {
  engine::RectTransform* rect = rectangle.Get();
  if (!rect) return;
  OnFinalSettleStarted.Raise();
  engine::Tween::SizeDelta(*rect, glm::vec2(m_LerpData.FinalSizeDeltaAmount), m_LerpData.FinalSizeDeltaDuration)
      .SetEase(m_LerpData.FinalSizeDeltaEase)
      .SetId(this)
      .OnComplete([this] {
        // The target is checked only now, because it may have been destroyed during the three
        // earlier tweens.
        engine::RectTransform* target = m_Target.Get();
        if (!target) return;
        SpriteLerpAnim::Animate(m_TargetSize, *target, m_LerpData.FinalAnimData, m_Callback);
      });
}

}  // namespace ZandorSDKSlim::Assets::SlotMachine
