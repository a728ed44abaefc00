#pragma once
// Settings of a coin sprite's flight to a counter: a pop, a hop, a settle, then the flight.
// Sizes are in canvas units, offsets in canvas units, times in seconds. The coin lerp animation
// that plays them lives with the slot machine's screen.
#include "engine/content/content_reader.h"
#include "engine/tween/ease.h"

#include <glm/vec2.hpp>

namespace ZandorSDKSlim::Assets::SlotMachine {

class SpriteLerpAnimData {
 public:
  float Duration = 0.5f;
  engine::eEase Ease = engine::eEase::InQuad;

  void Read(engine::ContentReader& i_Reader);
};

class CoinLerpAnimData {
 public:
  float InitialSizeDeltaAmount = 120.f;
  float InitialSizeDeltaDuration = 0.15f;
  engine::eEase InitialSizeDeltaEase = engine::eEase::OutBack;
  // Only x and y are used.
  glm::vec2 MoveOffset{0.f, 80.f};
  float MoveDuration = 0.2f;
  engine::eEase MoveEase = engine::eEase::OutQuad;
  float FinalSizeDeltaAmount = 90.f;
  float FinalSizeDeltaDuration = 0.1f;
  engine::eEase FinalSizeDeltaEase = engine::eEase::InQuad;
  SpriteLerpAnimData FinalAnimData;

  void Read(engine::ContentReader& i_Reader);
};

// Reads an ease by its name ("OutBack"); an unknown name is an error listing the names.
void ReadEase(engine::ContentReader& i_Reader, const char* i_Key, engine::eEase& io_Ease);

}  // namespace ZandorSDKSlim::Assets::SlotMachine
