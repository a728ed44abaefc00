/*
 * Keeps no coin count of its own; both calls go straight to the shop's stored balance.
 */
#include "sdk/slot_machine/coin_data.h"

#include "sdk/shop/shop_manager.h"

namespace ZandorSDKSlim::Assets::SlotMachine {

int CoinData::CoinAmount() const { return Shop::ShopManager::PlayerMoney(); }
void CoinData::SetCoinAmount(int i_Value) { Shop::ShopManager::SetPlayerMoney(i_Value); }

}  // namespace ZandorSDKSlim::Assets::SlotMachine
