#pragma once
// One item the player can own: a skin (the rider's character) or a weapon (the saw vehicle).
// The record is configuration data; ownership, ad progress and the selection per item type live
// in the stored settings under keys built from the item's identifier.
#include "sdk/shop/item_enums.h"

#include "engine/content/content_reader.h"
#include "engine/core/event.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace ZandorSDKSlim::Shop {

class ItemData {
 public:
  ItemData() = default;
  explicit ItemData(eItemType i_Type) : ItemType(i_Type) {}
  virtual ~ItemData() = default;
  ItemData(const ItemData&) = default;
  ItemData& operator=(const ItemData&) = default;

  // Position in its type's list; also the position of its model in every item selector.
  int Index = 0;
  std::string Name = "UNAMED";
  // Thumbnail picture (a path under the content folder); empty: none.
  std::string Sprite;
  eItemType ItemType = eItemType::Skin;
  eItemRarity ItemRarity = eItemRarity::Common;
  eItemUnlockMethod UnlockMethod = eItemUnlockMethod::Random;
  int RequiredAdsToWatch = 0;  // rewarded videos needed (WatchAD items)
  int RequiredMoney = 0;       // coin price (Money items)
  int RequiredLevel = 0;       // lowest HighScoreLevel at which it can be unlocked
  int Chance = 1;              // tickets in random draws; 0 or less: never drawn

  // Raised by SelectItem after the selection is stored; the analytics hub reports it.
  static inline engine::Event<const ItemData&> OnItemSelected;

  // "<Index>_<Name>_<type name>", e.g. "0_UNAMED_Skin".
  std::string Identifier() const;
  // Stored "IsOwned<identifier>" is 1. The item with Index 0 is always owned: its flag is
  // written the first time it is read. No setter writes a value the store already holds.
  bool IsOwned() const;
  // The stored selection of the item's type equals Index.
  bool IsSelected() const;
  int WatchedAds() const;
  void SetWatchedAds(int i_Value) const;
  void SetOwned() const;
  // Stores Index as the selection of the item's type, then raises OnItemSelected.
  void SelectItem() const;
  // One more video watched; at RequiredAdsToWatch the item becomes owned and selected.
  void OnAdWatched() const;

  // Reads the fields every item has; Index and ItemType are checked by the list that holds it.
  void Read(engine::ContentReader& i_Reader);

  // Read from content: whether the file named an Index (it must equal the position).
  bool HasIndexInContent() const { return m_HasIndexInContent; }

 private:
  bool m_HasIndexInContent = false;
};

// How a skin's stick figure looks; the arena builds the rider's model from it.
enum class eHeadShape { Round, Square, Diamond };
enum class eSkinAccessory { None, Hat, Cap, Visor, Crown, Horns, Halo, Antenna };

inline std::span<const engine::EnumName<eHeadShape>> EnumNames(eHeadShape) {
  static constexpr engine::EnumName<eHeadShape> k_Names[] = {
      {"Round", eHeadShape::Round}, {"Square", eHeadShape::Square}, {"Diamond", eHeadShape::Diamond}};
  return k_Names;
}
inline std::span<const engine::EnumName<eSkinAccessory>> EnumNames(eSkinAccessory) {
  static constexpr engine::EnumName<eSkinAccessory> k_Names[] = {
      {"None", eSkinAccessory::None},   {"Hat", eSkinAccessory::Hat},
      {"Cap", eSkinAccessory::Cap},     {"Visor", eSkinAccessory::Visor},
      {"Crown", eSkinAccessory::Crown}, {"Horns", eSkinAccessory::Horns},
      {"Halo", eSkinAccessory::Halo},   {"Antenna", eSkinAccessory::Antenna}};
  return k_Names;
}

struct SkinLook {
  glm::vec4 BodyColor{1.f, 0.85f, 0.1f, 1.f};  // limbs and torso
  glm::vec4 HeadColor{1.f, 0.85f, 0.1f, 1.f};
  eHeadShape HeadShape = eHeadShape::Round;
  float HeadScale = 1.f;  // relative to the standard head, [0.5, 2]
  eSkinAccessory Accessory = eSkinAccessory::None;
  glm::vec4 AccessoryColor{1.f, 1.f, 1.f, 1.f};
  glm::vec4 TrailColor{1.f, 1.f, 1.f, 1.f};  // the trail behind the rider

  void Read(engine::ContentReader& i_Reader);
};

// How a weapon's saw vehicle looks; lengths in metres at rider size 1.
enum class eChassisShape { Box, Wedge, Round, Low };

inline std::span<const engine::EnumName<eChassisShape>> EnumNames(eChassisShape) {
  static constexpr engine::EnumName<eChassisShape> k_Names[] = {{"Box", eChassisShape::Box},
                                                               {"Wedge", eChassisShape::Wedge},
                                                               {"Round", eChassisShape::Round},
                                                               {"Low", eChassisShape::Low}};
  return k_Names;
}

struct WeaponLook {
  eChassisShape ChassisShape = eChassisShape::Box;
  glm::vec4 ChassisColor{0.6f, 0.6f, 0.65f, 1.f};
  int WheelCount = 2;         // [2, 8]
  float WheelRadius = 0.35f;  // [0.1, 1]
  float SawRadius = 0.6f;     // [0.2, 2]
  int SawTeeth = 12;          // [3, 64]
  glm::vec4 SawColor{0.85f, 0.85f, 0.9f, 1.f};
  glm::vec4 AccentColor{1.f, 0.3f, 0.1f, 1.f};

  void Read(engine::ContentReader& i_Reader);
};

class Skin : public ItemData {
 public:
  Skin() : ItemData(eItemType::Skin) {}
  SkinLook Look;
  void Read(engine::ContentReader& i_Reader);
};

class Weapon : public ItemData {
 public:
  Weapon() : ItemData(eItemType::Weapon) {}
  WeaponLook Look;
  void Read(engine::ContentReader& i_Reader);
};

class ItemLists {
 public:
  std::vector<Skin> SkinList;
  std::vector<Weapon> WeaponList;

  // The list of that type in list order; empty for a value outside the enumeration.
  std::vector<ItemData*> GetItemList(eItemType i_Type);
  std::vector<const ItemData*> GetItemList(eItemType i_Type) const;

  // Each list's Index values must be the positions (an Index in content that is not is an error;
  // a missing one is filled in).
  void Read(engine::ContentReader& i_Reader);
};

}  // namespace ZandorSDKSlim::Shop
