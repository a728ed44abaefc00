#pragma once
// Coin counter views. CoinGroup shows a number with a pop of its icon; CoinUpdater binds it to
// the storage manager's CoinsAmount counter (not the shop balance "Money").
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace ZandorSDKSlim::Animation {
class Scaler;
}

namespace ZandorSDKSlim::Shop {

class CoinGroup : public engine::Component {
 public:
  engine::Ref<engine::Text> m_CoinText;
  engine::Ref<Animation::Scaler> m_TextScaler;
  // The coin icon: where coin animations land.
  engine::Ref<engine::RectTransform> m_CoinTarget;
  engine::Ref<Animation::Scaler> m_IconScaler;

  engine::RectTransform* CoinTarget() const { return m_CoinTarget.Get(); }

  void SetCoins(int i_Value, bool i_PopAnim);
  void SetCoinText(int i_Value);
  // Restarts the icon's scale animation.
  void Pop();

  // Set-up action: the first text below, the first scaler under it, the descendant named "Coin"
  // at any depth, and the first scaler under that.
  void SetReferences();
};

class CoinUpdater : public CoinGroup {
 public:
  bool AutoPopAnimation = true;

  // Shows the stored CoinsAmount without a pop, then follows every write of it.
  void OnEnable() override;
  void OnDisable() override;
  void CoinsChanged(int i_Value) { SetCoins(i_Value, AutoPopAnimation); }

 private:
  engine::EventHandlerId m_Handler = 0;
};

}  // namespace ZandorSDKSlim::Shop
