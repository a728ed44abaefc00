/*
 * Runs the one-more offer, from choosing the button to granting the spin. OnEnable picks the offer
 * by the configured type and hooks up the buttons, Update refreshes the time left, and both press
 * handlers lead to the manager's ReceivedOneMoreReward, one through a rewarded video and the other
 * through a payment. The ring and the video readiness check are components of their own, which
 * follow the manager's settings and the ads manager frame by frame.
 */
#include "sdk/slot_machine/one_more_controller.h"

#include "sdk/slot_machine/slot_machine_manager.h"

#include "sdk/ads/ads_manager.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/ui/extended_button.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

namespace ZandorSDKSlim::Assets::SlotMachine {
namespace {

// Gives null while the manager does not exist, so callers have to check the result.
SlotMachineManager* Manager() {
  return SlotMachineManager::IsInstanceNull() ? nullptr : SlotMachineManager::Instance();
}

void SetActive(const engine::Ref<engine::GameObject>& i_Object, bool i_Active) {
  if (engine::GameObject* object = i_Object.Get()) object->SetActive(i_Active);
}

// Seconds after which an offer's ring has run out, by the offer's type.
float TimeLimit(const OneMoreControllerData& i_Data, eOneMoreType i_Type) {
  return i_Type == eOneMoreType::Coins ? i_Data.TimeCoins : i_Data.TimeRV;
}

}  // namespace

// ---- The offer --------------------------------------------------------------------------------

int OneMoreController::Cost(const OneMoreControllerData& i_Data, int i_Multipler) {
  constexpr double k_Max = std::numeric_limits<int>::max();
  double price = i_Data.Coins;
  const int previous = std::fegetround();
  // nearbyint follows the thread's rounding mode, so the mode is set for the loop and the caller's
  // is put back after it.
  std::fesetround(FE_TONEAREST);
  // Working in double and stopping at the int limit keeps a high count from overflowing. With
  // Coins 100 and MultipleCoins 3, a count of 2 goes 100, 300, 900.
  for (int i = 0; i < i_Multipler && price < k_Max; ++i) price = std::nearbyint(static_cast<double>(i_Data.MultipleCoins) * price);
  std::fesetround(previous);
  // The negated comparison also catches NaN, which would pass a plain test for below 0.
  if (!(price >= 0.0)) return 0;
  return price >= k_Max ? std::numeric_limits<int>::max() : static_cast<int>(price);
}

int OneMoreController::Cost() const {
  SlotMachineManager* manager = Manager();
  return manager ? Cost(manager->GetData().OneMore, m_Multipler) : 0;
}

void OneMoreController::OnEnable() {
  SlotMachineManager* manager = Manager();
  const eOneMoreType type = manager ? manager->GetData().OneMore.Type : eOneMoreType::RV;
  const bool allowed = manager && manager->CanHaveOneMoreSpin();
  SetActive(m_OneMoreRV, type == eOneMoreType::RV && allowed);
  SetActive(m_OneMoreCoins, type == eOneMoreType::Coins && allowed);
  if (engine::Text* price = m_Coins.Get()) price->SetText("$" + std::to_string(Cost()));
  // The ids are kept so that OnDisable can take the handlers off again; otherwise another enable
  // would add a second one and a press would count twice.
  if (UI::ExtendedButton* button = m_OneMoreRVButton.Get()) m_RVHandler = button->onDown.Add([this] { OneMoreDownRV(); });
  if (UI::ExtendedButton* button = m_OneMoreCoinsButton.Get())
    m_CoinsHandler = button->onDown.Add([this] { OneMoreDownCoins(); });
  Update();
}

void OneMoreController::OnDisable() {
  if (UI::ExtendedButton* button = m_OneMoreRVButton.Get()) button->onDown.Remove(m_RVHandler);
  if (UI::ExtendedButton* button = m_OneMoreCoinsButton.Get()) button->onDown.Remove(m_CoinsHandler);
  m_RVHandler = m_CoinsHandler = 0;
}

void OneMoreController::Update() {
  SlotMachineManager* manager = Manager();
  if (!manager) return;
  // This reading of the clock is also the one that ends the cooldown on the screen.
  const int left = manager->TimerSecCount();
  if (HoursMinutesTime* timer = m_TimerText.Get()) {
    timer->SetSeconds(std::max(0, left));
    timer->GetGameObject().SetActive(left > 0);
  }
}

void OneMoreController::OneMoreDownRV() {
  AdsManager* ads = AdsManager::Instance();
  if (!ads) return;
  ads->ShowRewardVideo(
      [] {
        // The manager is looked up when the reward arrives, not when the button is pressed, and
        // the callback captures nothing, so it does not depend on this component still existing.
        if (SlotMachineManager* manager = Manager()) manager->ReceivedOneMoreReward();
      },
      {}, k_Placement);
}

void OneMoreController::OneMoreDownCoins() {
  SlotMachineManager* manager = Manager();
  // Checked before the payment, so a press with no one-more spin left costs nothing.
  if (!manager || !manager->CanHaveOneMoreSpin()) return;
  if (!Shop::ShopManager::Instance()->TrySpendMoney(Cost())) return;
  manager->ReceivedOneMoreReward();
}

// ---- The ring ---------------------------------------------------------------------------------

void OneMoreRV::OnEnable() {
  if (engine::Transform* root = m_Root.Get()) {
    // A shrink left over from the last showing would go on scaling the root down after the reset
    // below.
    engine::Tween::Kill(root, false);
    root->SetLocalScale(glm::vec3(1.f));
  }
  m_Time = 0.f;
  m_Shrinking = false;
  if (engine::Image* progress = m_Progress.Get()) progress->SetFillAmount(1.f);
}

void OneMoreRV::Update() {
  SlotMachineManager* manager = Manager();
  if (!manager) return;
  const OneMoreControllerData& data = manager->GetData().OneMore;
  if (!data.UseTimer) return;
  const float limit = TimeLimit(data, m_Type);
  // Without a positive limit there is no countdown, and the division below would have no usable
  // divisor.
  if (limit <= 0.f) return;
  m_Time += engine::Time::DeltaTime();
  // With a limit of 5 s, 2 s in leaves a fill of 1 - 2 / 5 = 0.6.
  if (engine::Image* progress = m_Progress.Get()) progress->SetFillAmount(std::max(0.f, 1.f - m_Time / limit));
  // m_Time stays above the limit from here on, so the flag keeps later frames from starting the
  // shrink again.
  if (m_Time > limit && !m_Shrinking) {
    m_Shrinking = true;
    if (engine::Transform* root = m_Root.Get())
      engine::Tween::Scale(*root, glm::vec3(0.f), 0.15f).SetEase(engine::eEase::OutSine);
  }
}

// ---- Video readiness --------------------------------------------------------------------------

void RewardVideoController::Refresh() {
  engine::GameObject* root = m_Root.Get();
  if (!root) return;
  const bool ready = !AdsManager::IsInstanceNull() && AdsManager::Instance()->IsRewardVideoLoaded();
  if (root->ActiveSelf() != ready) root->SetActive(ready);
}

}  // namespace ZandorSDKSlim::Assets::SlotMachine
