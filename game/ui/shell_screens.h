#pragma once
// The screens around the fight that open and close through the menu-screen manager: settings
// (from the gear on the start screen) and pause (when the player leaves a running fight), plus
// the rate-us popup the analytics hub asks for. Built in code on the phone reference, above the
// in-game interface.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

inline constexpr const char* k_SettingsScreenName = "SettingsScreen";
inline constexpr const char* k_PauseScreenName = "PauseScreen";

// Builds the registry with its screens and the rate-us popup under i_Parent (the popup is handed
// to the managers root's InteractionManager when there is one). Returns the registry's object.
engine::GameObject* BuildShellScreens(engine::Transform* i_Parent);

// The settings gear, top left below the top bar, on the start screen's layer.
void BuildSettingsButton(engine::Transform* i_StartScreenLayer);
