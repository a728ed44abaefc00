#pragma once
// Level templates: each level file of the configuration's level list becomes an object template
// of the same name (the arena, its props and its riders under one object with a Level).
#include "game/core/level_description.h"

#include <filesystem>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Builds one level: the player's rider is PlayersList[0].
engine::GameObject* BuildLevel(const LevelDescription& i_Level, engine::Transform* i_Parent);

// Registers every level named by the configuration with the template library; reads each file
// now, so a broken level stops the start-up with the file and field named.
void RegisterLevelTemplates(const std::filesystem::path& i_ContentRoot);
