#pragma once
// The colours of each rarity in the shop screen.
#include "sdk/shop/item_enums.h"

#include "engine/content/content_reader.h"

#include <glm/vec4.hpp>

namespace ZandorSDKSlim::Shop {

struct RarityColorSet {
  glm::vec4 TabBackgroundColor{1.f};
  glm::vec4 TabTextColor{1.f};
  glm::vec4 ItemBackgroundColor{1.f};
  glm::vec4 ItemSelectSquareColor{1.f};
  glm::vec4 ItemSelectSquareNotOwnedColor{1.f};
  glm::vec4 ItemNotOwnedColor{1.f};
  glm::vec4 ItemLockedColor{1.f};

  void Read(engine::ContentReader& i_Reader);
};

struct ColorSettings {
  RarityColorSet CommonColorSet;
  RarityColorSet RareColorSet;
  RarityColorSet EpicColorSet;

  // Epic and Rare give their own set; any other value the common one.
  const RarityColorSet& GetColorSet(eItemRarity i_Rarity) const;

  void Read(engine::ContentReader& i_Reader);
};

}  // namespace ZandorSDKSlim::Shop
