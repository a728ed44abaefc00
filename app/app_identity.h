#pragma once
// The application's name where the system shows it: the window's title and the folder under the
// user's data directory that holds the player's data.
namespace app {

inline constexpr const char* k_WindowTitle = "Saw Arena";
inline constexpr const char* k_Organisation = "ZandorGames";
inline constexpr const char* k_DataFolderName = "SawArena";

}  // namespace app
