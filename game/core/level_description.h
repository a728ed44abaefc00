#pragma once
// What a level file in content/levels says: the arena's floor and holes, how many bots ride,
// and the sliceable props standing in it. Positions are world metres on the XZ plane.
#include "engine/content/content_reader.h"
#include "sdk/core/bot_difficulty.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class ePropType { Crate, Barrel, Pillar, Tree };

inline std::span<const engine::EnumName<ePropType>> EnumNames(ePropType) {
  static constexpr engine::EnumName<ePropType> k_Names[] = {{"Crate", ePropType::Crate},
                                                            {"Barrel", ePropType::Barrel},
                                                            {"Pillar", ePropType::Pillar},
                                                            {"Tree", ePropType::Tree}};
  return k_Names;
}

struct ArenaHole {
  glm::vec2 Min{0.0f};
  glm::vec2 Max{0.0f};
  void Read(engine::ContentReader& i_Reader);
  bool Contains(const glm::vec2& i_Point) const {
    return i_Point.x > Min.x && i_Point.x < Max.x && i_Point.y > Min.y && i_Point.y < Max.y;
  }
};

struct ArenaDescription {
  // The riders' square is [-HalfSize, HalfSize]²; bots draw destinations within ±12, so keep it
  // at most 12.
  float HalfSize = 10.0f;
  float TileSize = 2.0f;
  float WallHeight = 0.7f;
  std::vector<ArenaHole> Holes;
  void Read(engine::ContentReader& i_Reader);
  bool IsHole(const glm::vec2& i_Point) const;
};

struct PropDescription {
  ePropType Type = ePropType::Crate;
  glm::vec2 Position{0.0f};
  float Scale = 1.0f;
  float Heading = 0.0f;  // unit: degrees
  float Health = 100.0f;
  void Read(engine::ContentReader& i_Reader);
};

struct LevelDescription {
  std::string Name;
  ArenaDescription Arena;
  int BotCount = 3;
  // The riders' start ring, as a fraction of HalfSize: wider rings give each rider room first.
  float SpawnSpread = 0.6f;
  float BotHealth = 100.0f;  // full health of every bot's vehicle at the start
  // The bots' profile in this level; none: the one the configuration chose.
  std::optional<ZandorSDKSlim::BotDifficulty> Bots;
  std::vector<PropDescription> Props;
  void Read(engine::ContentReader& i_Reader);

  // Riders start on a ring facing the centre: the player at the bottom of the screen (−Z).
  std::vector<glm::vec2> SpawnPoints() const;
};

LevelDescription LoadLevelDescription(const std::filesystem::path& i_Path);
// Every level_*.json of a folder in name order; a folder without one is a content error.
std::vector<std::filesystem::path> FindLevelFiles(const std::filesystem::path& i_Folder);
