#pragma once
// Item kinds, rarities and unlock methods. Their names are part of stored-settings keys
// ("Skin", "Weapon"; "Common", "Rare", "Epic"), so they are spelled exactly as declared.
#include "engine/content/content_reader.h"

#include <span>
#include <string_view>

namespace ZandorSDKSlim::Shop {

enum class eItemType { Skin = 0, Weapon = 1 };
enum class eItemRarity { Common = 0, Rare = 1, Epic = 2 };
enum class eItemUnlockMethod { Random = 0, WatchAD = 1, Money = 2 };

inline std::span<const engine::EnumName<eItemType>> EnumNames(eItemType) {
  static constexpr engine::EnumName<eItemType> k_Names[] = {{"Skin", eItemType::Skin},
                                                           {"Weapon", eItemType::Weapon}};
  return k_Names;
}
inline std::span<const engine::EnumName<eItemRarity>> EnumNames(eItemRarity) {
  static constexpr engine::EnumName<eItemRarity> k_Names[] = {
      {"Common", eItemRarity::Common}, {"Rare", eItemRarity::Rare}, {"Epic", eItemRarity::Epic}};
  return k_Names;
}
inline std::span<const engine::EnumName<eItemUnlockMethod>> EnumNames(eItemUnlockMethod) {
  static constexpr engine::EnumName<eItemUnlockMethod> k_Names[] = {
      {"Random", eItemUnlockMethod::Random},
      {"WatchAD", eItemUnlockMethod::WatchAD},
      {"Money", eItemUnlockMethod::Money}};
  return k_Names;
}

// The declared name; "" for a value outside the enumeration.
inline std::string_view ToString(eItemType i_Value) { return engine::EnumToString(i_Value); }
inline std::string_view ToString(eItemRarity i_Value) { return engine::EnumToString(i_Value); }
inline std::string_view ToString(eItemUnlockMethod i_Value) { return engine::EnumToString(i_Value); }

}  // namespace ZandorSDKSlim::Shop
