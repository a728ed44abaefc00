#pragma once
// The older, simpler item records: kept for content that still uses them; no shop or rider flow
// reads them.
#include <string>

namespace ZandorSDKSlim::Shop {

class ShopItemDescription {
 public:
  virtual ~ShopItemDescription() = default;

  std::string Sprite;
  int Index = 0;
  std::string ItemName;
  int Price = 0;

  // Stored "IsOwned_<ItemName><Index>" is 1.
  bool IsOwned() const;
  void SetOwned() const;
};

class SkinDescription : public ShopItemDescription {
 public:
  // Stored "SelectedSkin" (default 0) equals Index.
  bool IsSelected() const;
  void SetAsSelectedSkin() const;
};

class BikeDescription : public ShopItemDescription {
 public:
  // Stored "SelectedBike" (default 0) equals Index.
  bool IsSelected() const;
  void SetAsSelectedBike() const;
};

}  // namespace ZandorSDKSlim::Shop
