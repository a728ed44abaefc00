/*
 * Reads three rarity palettes from content and hands out the one that fits an item's rarity.
 */
#include "sdk/shop/color_settings.h"

namespace ZandorSDKSlim::Shop {

// The keys repeat the member names, and content must spell them the same way.
void RarityColorSet::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("TabBackgroundColor", TabBackgroundColor)
      .Field("TabTextColor", TabTextColor)
      .Field("ItemBackgroundColor", ItemBackgroundColor)
      .Field("ItemSelectSquareColor", ItemSelectSquareColor)
      .Field("ItemSelectSquareNotOwnedColor", ItemSelectSquareNotOwnedColor)
      .Field("ItemNotOwnedColor", ItemNotOwnedColor)
      .Field("ItemLockedColor", ItemLockedColor);
}

const RarityColorSet& ColorSettings::GetColorSet(eItemRarity i_Rarity) const {
  switch (i_Rarity) {
    case eItemRarity::Epic: return EpicColorSet;
    case eItemRarity::Rare: return RareColorSet;
    // Also catches a rarity without a case of its own, so a valid set is always returned. The
    // reference points into this object and lives only as long as it does.
    default: return CommonColorSet;
  }
}

void ColorSettings::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("CommonColorSet", CommonColorSet)
      .Field("RareColorSet", RareColorSet)
      .Field("EpicColorSet", EpicColorSet);
}

}  // namespace ZandorSDKSlim::Shop
