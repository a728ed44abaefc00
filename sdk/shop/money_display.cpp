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

namespace {
int SaturatingAdd(int i_A, int i_B) {
  const int64_t sum = static_cast<int64_t>(i_A) + i_B;
  return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

int MoneyDisplay::CountStep(int i_Amount) { return std::max(1, i_Amount / k_CountSteps); }

void MoneyDisplay::OnEnable() {
  UpdateMoneyText();
  m_CoinsHandler = ShopManager::SpentOrEarnedCoins.Add([this] { UpdateMoneyText(); });
}

void MoneyDisplay::OnDisable() {
  ShopManager::SpentOrEarnedCoins.Remove(m_CoinsHandler);
  m_CoinsHandler = 0;
}

void MoneyDisplay::Pulse(engine::Transform& i_Target) const {
  engine::Tween::Kill(&i_Target, false);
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
  m_CountRoutine = StartRoutine(IEMoneyTween(i_Amount, i_StartPosition, std::move(i_Callback)));
}

engine::Routine MoneyDisplay::IEMoneyTween(int i_Amount, glm::vec3 i_StartPosition, std::function<void()> i_Callback) {
  int remaining = i_Amount;
  const int step = CountStep(i_Amount);
  while (remaining > 0) {
    const int paid = remaining < step ? remaining : step;
    remaining -= paid;
    ShopManager::SetPlayerMoney(SaturatingAdd(ShopManager::PlayerMoney(), paid));
    MoneyBillInstantiate(i_StartPosition);
    co_await engine::Wait(k_StepInterval);
  }
  if (i_Callback) i_Callback();
  co_await engine::NextFrame();
}

void MoneyDisplay::MoneyBillInstantiate(const glm::vec3& i_Position) {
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
