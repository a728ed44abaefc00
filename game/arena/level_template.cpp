/*
 * Turns level descriptions into object trees. RegisterLevelTemplates loads each listed file once
 * and registers a closure that holds the result; each call of that closure runs BuildLevel, which
 * makes a fresh arena, props and riders under the given parent. Riders enter PlayersList in spawn
 * order, so the first spawn point belongs to the player.
 */
#include "game/arena/level_template.h"

#include "engine/core/game_object.h"
#include "game/arena/arena_builder.h"
#include "game/arena/level_difficulty.h"
#include "game/core/game_assets.h"
#include "game/core/level.h"
#include "game/models/prop_builder.h"
#include "game/models/rider_builder.h"
#include "game/play/player_controller.h"
#include "sdk/core/game_config.h"
#include "sdk/core/template_library.h"

#include <cmath>
#include <string>
#include <system_error>
#include <numbers>

engine::GameObject* BuildLevel(const LevelDescription& i_Level, engine::Transform* i_Parent) {
  engine::GameObject* root = engine::GameObject::Create(i_Level.Name.empty() ? "Level" : i_Level.Name, i_Parent);
  Level* level = root->AddComponent<Level>();
  level->ArenaHalfSize = i_Level.Arena.HalfSize;
  // Bots has to be set before the component's Start, which reads it once and does nothing when it
  // is empty.
  root->AddComponent<LevelDifficulty>()->Bots = i_Level.Bots;
  const GameAssets& assets = GameAssets::Get();
  BuildArena(i_Level.Arena, {assets.GroundA, assets.GroundB, assets.Wall, assets.Pit, assets.PitEdge}, &root->GetTransform());

  engine::GameObject* props = engine::GameObject::Create("Props", &root->GetTransform());
  for (const PropDescription& prop : i_Level.Props) {
    engine::GameObject* made = BuildProp(prop.Type, prop.Scale, prop.Health, &props->GetTransform());
    made->GetTransform().SetLocalPosition({prop.Position.x, 0.0f, prop.Position.y});
    made->GetTransform().SetLocalEulerAngles({0.0f, prop.Heading, 0.0f});
  }

  engine::GameObject* riders = engine::GameObject::Create("Riders", &root->GetTransform());
  const std::vector<glm::vec2> spawns = i_Level.SpawnPoints();
  for (size_t i = 0; i < spawns.size(); ++i) {
    // The heading is measured from +Z toward +X, hence x as the first argument of atan2: a spawn
    // at (0, -5) gets 0 degrees, one at (-5, 0) gets 90.
    const glm::vec2 p = spawns[i];
    // Everyone starts facing the centre.
    const float heading = glm::degrees(std::atan2(-p.x, -p.y));
    PlayerController* rider = BuildRider(i != 0, &riders->GetTransform(), {p.x, 0.05f, p.y}, heading);
    if (i != 0) rider->StartHealth = i_Level.BotHealth;
    level->PlayersList.emplace_back(rider);
  }
  return root;
}

void RegisterLevelTemplates(const std::filesystem::path& i_ContentRoot) {
  const std::vector<std::string>& levels = ZandorSDKSlim::GameConfig::Instance()->Levels.Levels;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string& name = levels[i];
    // A level the configuration names but the content lacks is the entry's fault: say which one.
    std::error_code error;
    // The error_code overload does not throw, so a path that cannot be queried also ends in the
    // ContentError, with its index in the list.
    if (!std::filesystem::exists(i_ContentRoot / name, error)) {
      throw engine::ContentError((i_ContentRoot / ZandorSDKSlim::GameConfig::k_ResourcePath).string(),
                                 "/Levels/Levels/" + std::to_string(i), "the path of an existing level file",
                                 "\"" + name + "\" (no file at " + (i_ContentRoot / name).string() + ")");
    }
    // Shared ownership keeps the description alive as long as the closure or a copy of it exists;
    // building the level again does not read the file again.
    auto description = std::make_shared<LevelDescription>(LoadLevelDescription(i_ContentRoot / name));
    ZandorSDKSlim::TemplateLibrary::Register(name, [description](engine::Transform* i_Parent) {
      return BuildLevel(*description, i_Parent);
    });
  }
}
