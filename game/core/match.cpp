/*
 * Keeps one match record, created on first use, and looks up its riders through the current level.
 */
#include "game/core/match.h"

#include "game/core/level.h"

namespace {
// Riders returns a reference, so its empty result must outlive the call.
const std::vector<engine::Ref<PlayerController>> k_NoRiders;
}  // namespace

Match& Match::Current() {
  static Match s_Match;
  return s_Match;
}

const std::vector<engine::Ref<PlayerController>>& Match::Riders() const {
  Level* level = CurrentLevel.Get();
  return level ? level->PlayersList : k_NoRiders;
}

void Match::Reset() {
  IsStarted = false;
  CurrentLevel = nullptr;
}
