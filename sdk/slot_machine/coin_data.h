#pragma once
// The slot machine's view of the coin balance: reads and writes the stored "Money" directly, as
// the shop manager does.
namespace ZandorSDKSlim::Assets::SlotMachine {

class CoinData {
 public:
  int CoinAmount() const;
  // A value below 0 is stored as 0.
  void SetCoinAmount(int i_Value);
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
