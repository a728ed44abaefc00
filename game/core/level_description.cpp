/*
 * Turns level JSON into checked records, then answers floor questions and works out where riders
 * start. FindLevelFiles lists the candidate paths and LoadLevelDescription reads one of them, with
 * each record's Read pulling its own fields and limits from the reader. SpawnPoints depends on the
 * bot count, ring size and holes, so it belongs after a level has been read.
 */
#include "game/core/level_description.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

void ArenaHole::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("Min", Min, glm::vec2(-12.0f), glm::vec2(12.0f)).Field("Max", Max, glm::vec2(-12.0f), glm::vec2(12.0f));
  // Equal corners fail too: Contains excludes the edges, so a hole without width or depth would
  // hold no point.
  if (Max.x <= Min.x || Max.y <= Min.y) i_Reader.Fail("Max", "a corner above and right of Min");
}

void ArenaDescription::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("HalfSize", HalfSize, 3.0f, 12.0f)
      .Field("TileSize", TileSize, 0.5f, 6.0f)
      .Field("WallHeight", WallHeight, 0.1f, 3.0f)
      .Field("Holes", Holes);
}

bool ArenaDescription::IsHole(const glm::vec2& i_Point) const {
  return std::any_of(Holes.begin(), Holes.end(), [&](const ArenaHole& h) { return h.Contains(i_Point); });
}

void PropDescription::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("Type", Type)
      .Field("Position", Position, glm::vec2(-12.0f), glm::vec2(12.0f))
      .Field("Scale", Scale, 0.2f, 4.0f)
      .Field("Heading", Heading, -360.0f, 360.0f)
      .Field("Health", Health, 1.0f, 100000.0f);
}

void LevelDescription::Read(engine::ContentReader& i_Reader) {
  i_Reader.Field("Name", Name)
      .Field("BotCount", BotCount, 1, 31)
      .Field("SpawnSpread", SpawnSpread, 0.2f, 0.9f)
      .Field("BotHealth", BotHealth, 1.0f, 100000.0f)
      .Field("Props", Props);
  // Without a "Bots" entry the optional stays empty, which callers can tell apart from a profile
  // full of defaults. With one, a default profile is built first and then filled.
  if (i_Reader.Has("Bots")) {
    engine::ContentReader bots = i_Reader.Child("Bots");
    Bots.emplace().Read(bots);
  }
  engine::ContentReader arena = i_Reader.Child("Arena");
  Arena.Read(arena);
}

// Index 0 is the player and the bots follow. With 3 bots, HalfSize 10 and SpawnSpread 0.6, four
// riders stand on a ring of radius 6 at -90, 0, 90 and 180 degrees.
std::vector<glm::vec2> LevelDescription::SpawnPoints() const {
  std::vector<glm::vec2> points;
  const int riders = BotCount + 1;
  const float radius = Arena.HalfSize * SpawnSpread;
  // A rider starts facing the centre and drives at once: neither its spot nor the first metres
  // toward the centre may be a hole.
  constexpr float k_ClearRunway = 3.0f;  // unit: m
  // Samples the path every 0.25 m, stopping at the centre if that is nearer than the runway. A
  // point at the centre gets a zero direction instead of a division by zero, and is still tested
  // itself at d = 0.
  auto clear = [&](const glm::vec2& i_Point) {
    const float length = glm::length(i_Point);
    const glm::vec2 inward = length > 1e-4f ? -i_Point / length : glm::vec2(0.0f);
    for (float d = 0.0f; d <= std::min(k_ClearRunway, length); d += 0.25f)
      if (Arena.IsHole(i_Point + inward * d)) return false;
    return true;
  };
  for (int i = 0; i < riders; ++i) {
    // Player at angle −90° (towards −Z, the bottom of the portrait screen), bots spread evenly.
    const float angle = -std::numbers::pi_v<float> / 2 + 2 * std::numbers::pi_v<float> * static_cast<float>(i) /
                                                                static_cast<float>(riders);
    auto at = [&](float i_Angle) { return glm::vec2{radius * std::cos(i_Angle), radius * std::sin(i_Angle)}; };
    glm::vec2 p = at(angle);
    // Near spots along the ring first (up to 40 degrees either way), then inwards off the holes.
    for (int step = 1; step <= 16 && !clear(p); ++step) {
      // Integer division pairs the steps: 1 and 2 give +5 and -5 degrees, 3 and 4 give +10 and
      // -10, and 15 and 16 give +40 and -40.
      const float offset = glm::radians(5.0f * static_cast<float>((step + 1) / 2)) * (step % 2 ? 1.0f : -1.0f);
      p = at(angle + offset);
    }
    // The failed search leaves p at its last offset, so go back to the rider's own angle before
    // moving inwards.
    if (!clear(p)) p = at(angle);
    // Here only the spot itself must be off a hole; the runway no longer counts. A radius of 6
    // shrinks to 5.1, then about 4.3, for at most twelve steps.
    for (int step = 0; step < 12 && Arena.IsHole(p); ++step) p *= 0.85f;
    points.push_back(p);
  }
  return points;
}

LevelDescription LoadLevelDescription(const std::filesystem::path& i_Path) {
  return engine::LoadRecord<LevelDescription>(i_Path);
}

std::vector<std::filesystem::path> FindLevelFiles(const std::filesystem::path& i_Folder) {
  std::vector<std::filesystem::path> files;
  // With an error code, opening a missing folder gives an empty range instead of throwing, so the
  // failure reaches the content error below.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(i_Folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.starts_with("level_") && name.ends_with(".json")) files.push_back(entry.path());
  }
  if (ec || files.empty())
    throw engine::ContentError(i_Folder.string(), "", "a folder holding level_*.json files",
                               ec ? ec.message() : "no level file");
  // Directory order is unspecified. Paths sort as text, so level_10 comes before level_2 unless
  // the numbers are zero-padded.
  std::sort(files.begin(), files.end());
  return files;
}
