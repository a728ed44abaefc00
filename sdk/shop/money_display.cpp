/*
 * Keeps the balance text current and pays rewards in steps. TweenMoneyAmount settles a count that
 * is still running, then starts IEMoneyTween, which credits a step, launches a bill and waits
 * until nothing is left. What is still owed and whom to call live in m_CountRemaining and
 * m_CountCallback; FinishCount empties both on a normal end, a restart or a disable. Credit holds
 * back the shop's text event, so during a count the text moves on as landing bills call
 * UpdateMoneyText.
 */
#include "sdk/shop/money_display.h"

#include "sdk/shop/shop_manager.h"
#include "sdk/ui/tweenable_money_bill.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace ZandorSDKSlim::Shop {


int MoneyDisplay::CountStep(int i_Amount) { return std::max(1, i_Amount / k_CountSteps); }

void MoneyDisplay::OnEnable() {
  UpdateMoneyText();
  m_CoinsHandler = ShopManager::SpentOrEarnedCoins.Add([this] { UpdateMoneyText(); });
}

void MoneyDisplay::OnDisable() {
  ShopManager::SpentOrEarnedCoins.Remove(m_CoinsHandler);
  m_CoinsHandler = 0;
  // Stopped before FinishCount pays the rest, so that no later step runs on a count already
  // settled.
  m_CountRoutine.Stop();
  FinishCount();
}

void MoneyDisplay::Credit(int i_Amount) {
  // Through the shop's earn path, without its event: the text follows the bills.
  if (ShopManager* shop = ShopManager::Instance()) {
    shop->EarnMoney(i_Amount, false);
  } else {
    ShopManager::SetPlayerMoney(ShopManager::PlayerMoney() + i_Amount);
  }
}

void MoneyDisplay::FinishCount() {
  const int remaining = m_CountRemaining;
  m_CountRemaining = 0;
  // Both fields are emptied before outside code runs: a callback that starts another count through
  // TweenMoneyAmount finds nothing left to pay or call twice. A moved-from std::function has no
  // defined content, hence the explicit null.
  std::function<void()> callback = std::move(m_CountCallback);
  m_CountCallback = nullptr;
  if (remaining > 0) Credit(remaining);
  if (callback) callback();
}

void MoneyDisplay::Pulse(engine::Transform& i_Target) const {
  engine::Tween::Kill(&i_Target, false);
  // A pulse cut off part-way can leave another scale behind, and the next punch would start from
  // there.
  i_Target.SetLocalScale(glm::vec3(1.f));
  const MoneyPulseTweenSettings& s = m_PulseTweenSettings;
  engine::Tween::PunchScale(i_Target, glm::vec3(1.f) * s.PulseStrength, s.PulseDurration, s.PulseVibro, s.PulseElasticity);
}

void MoneyDisplay::UpdateMoneyText() {
  if (engine::Text* text = m_MoneyText.Get()) {
    text->SetText(std::to_string(ShopManager::PlayerMoney()));
    Pulse(text->GetTransform());
  }
  if (engine::RectTransform* icon = m_MoneyIcon.Get()) Pulse(*icon);
}

void MoneyDisplay::TweenMoneyAmount(int i_Amount, const glm::vec3& i_StartPosition, std::function<void()> i_Callback) {
  // A count already running is paid out first, so no reward is lost to the new one.
  m_CountRoutine.Stop();
  FinishCount();
  if (!IsActiveAndEnabled()) {
    m_CountRemaining = std::max(i_Amount, 0);
    m_CountCallback = std::move(i_Callback);
    FinishCount();
    return;
  }
  m_CountRoutine = StartRoutine(IEMoneyTween(i_Amount, i_StartPosition, std::move(i_Callback)));
}

engine::Routine MoneyDisplay::IEMoneyTween(int i_Amount, glm::vec3 i_StartPosition, std::function<void()> i_Callback) {
  // The count's state lives on the display, so a display disabled part-way can pay the rest.
  m_CountRemaining = std::max(i_Amount, 0);
  m_CountCallback = std::move(i_Callback);
  // For 23 coins the step is 23 / 5 = 4: five steps of 4 and a last one of 3, six in all. For 3
  // coins it is 1, so three steps.
  const int step = CountStep(i_Amount);
  while (m_CountRemaining > 0) {
    const int paid = std::min(m_CountRemaining, step);
    // Deducted before Credit, which raises a shop event: if a handler disables the display,
    // FinishCount pays only the rest and not this step again.
    m_CountRemaining -= paid;
    Credit(paid);
    MoneyBillInstantiate(i_StartPosition);
    co_await engine::Wait(k_StepInterval);
  }
  FinishCount();
  co_await engine::NextFrame();
}

void MoneyDisplay::MoneyBillInstantiate(const glm::vec3& i_Position) {
  // The step is credited before this call, so without a template only the flight is missing.
  if (!m_MoneyBillTemplate) return;
  engine::Transform* parent = GetTransform().ChildCount() > 0 ? GetTransform().GetChild(0) : &GetTransform();
  engine::GameObject* bill = engine::Instantiate(m_MoneyBillTemplate, parent);
  if (!bill) return;
  bill->GetTransform().SetPositionAndRotation(i_Position, glm::quat(1.f, 0.f, 0.f, 0.f));
  auto* flight = bill->GetComponent<UI::TweenableMoneyBill>();
  engine::RectTransform* icon = m_MoneyIcon.Get();
  if (!flight || !icon) {
    engine::Log::Error("MoneyDisplay '{}': the money bill template needs a TweenableMoneyBill and the display an icon",
                       GetGameObject().Name());
    engine::GameObject::Destroy(bill);
    return;
  }
  engine::Ref<MoneyDisplay> self(this);
  flight->TweenToPosition(*icon, [self] {
    if (MoneyDisplay* display = self.Get()) display->UpdateMoneyText();
  });
}

}  // namespace ZandorSDKSlim::Shop
