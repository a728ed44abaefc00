#pragma once
// The slot machine on screen, built in code over the in-game interface: a cabinet with three
// reels of prize pictures drawn from the game's own models, bulbs blinking around it, a lever
// with the hand that pulls it, the spin button, the one-more offer with the time left, the
// no-thanks exit, the machine's coin counter, and the coin, skin and vehicle prize windows. It
// also puts the machine's button, with its free-spin badge, on the start screen.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class UIManager;

// Returns the machine's root (inactive until the machine opens); wires the slot machine manager.
engine::GameObject* BuildSlotMachineScreen(UIManager& i_Ui, engine::Transform* i_Parent = nullptr);
