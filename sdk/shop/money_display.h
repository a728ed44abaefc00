#pragma once
// The shop's money display: the balance with a pulse of text and icon, and the coin count of a
// reward, which pays the coins in steps while money bills fly to the coin icon; the text
// follows as each bill lands.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <glm/vec3.hpp>

#include <functional>

namespace ZandorSDKSlim::Shop {

struct MoneyPulseTweenSettings {
  float PulseStrength = 0.5f;
  float PulseDurration = 0.2f;  // unit: s
  int PulseVibro = 1;
  float PulseElasticity = 0.1f;
};

class MoneyDisplay : public engine::Component {
 public:
  // Steps of a count: a fifth of the amount each, at least 1 coin.
  static constexpr int k_CountSteps = 5;
  static constexpr float k_StepInterval = 0.1f;  // unit: s

  engine::Ref<engine::RectTransform> m_MoneyIcon;
  engine::Ref<engine::Text> m_MoneyText;
  // Builds one bill carrying a ZandorSDKSlim::UI::TweenableMoneyBill under the given parent.
  engine::Template m_MoneyBillTemplate;
  MoneyPulseTweenSettings m_PulseTweenSettings;
  engine::RoutineHandle m_CountRoutine;

  // Shows the balance, then follows the shop's coin changes; stops following when disabled.
  void OnEnable() override;
  void OnDisable() override;

  // The balance in m_MoneyText, and a pulse of the text and the icon.
  void UpdateMoneyText();
  // Starts IEMoneyTween and keeps its handle in m_CountRoutine. A display that is not active
  // pays the whole amount at once and calls i_Callback.
  void TweenMoneyAmount(int i_Amount, const glm::vec3& i_StartPosition, std::function<void()> i_Callback);
  // Pays i_Amount into the balance in steps of CountStep, one bill from i_StartPosition (world)
  // per step, k_StepInterval apart; then calls i_Callback. An amount of 0 or less pays nothing.
  // Disabled before the end, the display pays what is left at once and calls i_Callback: a
  // reward is never cut short.
  engine::Routine IEMoneyTween(int i_Amount, glm::vec3 i_StartPosition, std::function<void()> i_Callback);
  bool IsCounting() const { return m_CountRemaining > 0 || m_CountCallback != nullptr; }
  // One bill at i_Position (world, no rotation) under the display's first child, sent to the
  // icon; its landing updates the text.
  void MoneyBillInstantiate(const glm::vec3& i_Position);

  // The coins one step pays: i_Amount / 5 rounded down, but never 0 (small amounts would
  // otherwise never finish).
  static int CountStep(int i_Amount);

 private:
  void Pulse(engine::Transform& i_Target) const;
  static void Credit(int i_Amount);
  // Pays what is left of the running count and calls its callback.
  void FinishCount();

  engine::EventHandlerId m_CoinsHandler = 0;
  int m_CountRemaining = 0;
  std::function<void()> m_CountCallback;
};

}  // namespace ZandorSDKSlim::Shop
