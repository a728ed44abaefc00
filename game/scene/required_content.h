#pragma once
// The content files a launch cannot do without beyond the configuration itself: read and checked
// before the first frame, so a bad one ends the launch with its name and JSON path instead of an
// empty arena.
#include <filesystem>

// Loads the shop and slot machine data the configuration names into it. Throws
// engine::ContentError naming the file and field, or the configuration entry that points to a
// missing file.
void LoadRequiredContent(const std::filesystem::path& i_ContentRoot);
