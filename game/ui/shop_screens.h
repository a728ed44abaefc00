#pragma once
// The two shop screens (skins and saw vehicles) of a portrait phone, built in code on the
// interface kit: a header with the close button, the title and the money display; the model
// stand, drawn by its own camera into the picture the screen shows; the three rarity tabs; a
// grid of slots whose pictures are the items' real models drawn once into textures; the button
// row. Their manager (ShopManager) registers them; the start screen's two shop buttons open them.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class UIManager;

// The shop manager with both screens (closed), their model stands and the thumbnail studio.
engine::GameObject* BuildShopScreens(engine::Transform* i_Parent);

// The start screen's two shop buttons, bottom left (skins) and bottom right (saws), each with
// its new-item badge.
void BuildShopEntryButtons(UIManager& i_Ui, engine::Transform* i_StartScreen);
