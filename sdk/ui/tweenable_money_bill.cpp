/*
 * Shifts the bill by hight along y, then flies it to the target, runs the callback and destroys
 * the bill's game object. The delay alone puts the flight after the shift: with DurrationA 0.3 and
 * ExtraDelay 0.1 it starts at 0.4 s.
 */
#include "sdk/ui/tweenable_money_bill.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace ZandorSDKSlim::UI {

void TweenableMoneyBill::TweenToPosition(const engine::RectTransform& i_Target, std::function<void()> i_OnComplete) {
  m_OnComplete = std::move(i_OnComplete);
  engine::Transform& transform = GetTransform();
  const TweenSettings& s = m_TweenSettings;
  engine::Tween::MoveY(transform, transform.Position().y + s.hight, s.DurrationA).SetEase(s.EaseType).SetId(this);
  // The target's position is read now, before the delay, so later movement of the target is not
  // followed.
  engine::Tween::Move(transform, i_Target.Position(), s.DurrationB)
      .SetEase(s.EaseType)
      .SetDelay(s.DurrationA + s.ExtraDelay)
      .SetId(this)
      .OnComplete([this] {
        if (m_OnComplete) m_OnComplete();
        engine::GameObject::Destroy(&GetGameObject());
      });
}

}  // namespace ZandorSDKSlim::UI
