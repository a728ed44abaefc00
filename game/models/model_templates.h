#pragma once
// Registers the model templates the configuration names by text: the arena environments
// ("Meadow", "Desert", "Glacier", "Candy"), which a level theme's EnvironementPreset picks.
void RegisterModelTemplates();
