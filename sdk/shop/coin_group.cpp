/*
 * Shows a coin count as text, with an optional pop of the icon. CoinUpdater feeds it from the
 * storage manager's event while enabled, and missing text or scaler references are skipped.
 */
#include "sdk/shop/coin_group.h"

#include "sdk/core/storage_manager.h"
#include "sdk/ui/animators.h"

#include "engine/core/game_object.h"

#include <string>

namespace ZandorSDKSlim::Shop {

void CoinGroup::SetCoins(int i_Value, bool i_PopAnim) {
  SetCoinText(i_Value);
  if (i_PopAnim) Pop();
}

void CoinGroup::SetCoinText(int i_Value) {
  if (engine::Text* text = m_CoinText.Get()) text->SetText(std::to_string(i_Value));
}

void CoinGroup::Pop() {
  if (Animation::Scaler* scaler = m_IconScaler.Get()) {
    scaler->StopAnimation();
    scaler->StartAnimation();
  }
}

void CoinGroup::SetReferences() {
  m_CoinText = GetComponentInChildren<engine::Text>(true);
  m_TextScaler = m_CoinText ? m_CoinText->GetComponentInChildren<Animation::Scaler>(true) : nullptr;
  engine::Transform* coin = GetTransform().FindDeepChild("Coin");
  // Null when "Coin" has a plain transform; its scaler is still looked up.
  m_CoinTarget = coin ? dynamic_cast<engine::RectTransform*>(coin) : nullptr;
  m_IconScaler = coin ? coin->GetComponentInChildren<Animation::Scaler>(true) : nullptr;
}

void CoinUpdater::OnEnable() {
  m_Handler = StorageManagerBase::OnCoinsAmountChanged.Add([this](int i_Value) { CoinsChanged(i_Value); });
  // Catches up with writes made while disabled, when no handler was listening.
  SetCoins(StorageManager::Instance()->CoinsAmount(), false);
}

void CoinUpdater::OnDisable() {
  // The handler captures this, so it must not outlive the enabled state.
  StorageManagerBase::OnCoinsAmountChanged.Remove(m_Handler);
  m_Handler = 0;
}

}  // namespace ZandorSDKSlim::Shop
