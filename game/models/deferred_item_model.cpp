/*
 * Runs the stored builder at most once, inside an activation batch that is closed even on a throw;
 * a failed build is never retried.
 */
#include "game/models/deferred_item_model.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

void DeferredItemModel::Build() {
  if (m_Built) return;
  m_Built = true;
  Builder builder = std::move(m_Builder);
  m_Builder = nullptr;
  if (!builder) return;
  engine::World& world = engine::World::Current();
  world.BeginActivationBatch();
  try {
    builder(GetGameObject());
  } catch (...) {
    world.EndActivationBatch();
    throw;
  }
  world.EndActivationBatch();
}
