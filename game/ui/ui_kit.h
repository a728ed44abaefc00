#pragma once
// The look of the game's interface and the building blocks every screen is made of: rectangles
// anchored to their parent, shader-drawn pictures, outlined labels, chunky buttons that press in
// and click, cards with ribbons, canvases on the phone reference. Screens in other files use
// these so the whole interface reads as one.
#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace ZandorSDKSlim::UI {
class ExtendedButton;
}
namespace ZandorSDKSlim::Animation {
class Scaler;
}
class UITween;

namespace ui_kit {

inline constexpr glm::vec2 k_Reference{1080.f, 1920.f};
inline constexpr float k_SafeTop = 96.f;  // below notches and status bars; unit: canvas units
inline constexpr float k_SideMargin = 32.f;
inline constexpr float k_TopBarHeight = 132.f;

namespace Palette {
using glm::vec4;
inline constexpr vec4 White{1.f, 1.f, 1.f, 1.f};
inline constexpr vec4 Clear{1.f, 1.f, 1.f, 0.f};
inline constexpr vec4 Ink{0.09f, 0.10f, 0.22f, 1.f};
inline constexpr vec4 InkSoft{0.30f, 0.35f, 0.55f, 1.f};
inline constexpr vec4 Pill{0.07f, 0.08f, 0.20f, 0.62f};
inline constexpr vec4 OrangeTop{1.00f, 0.74f, 0.24f, 1.f};
inline constexpr vec4 OrangeBottom{1.00f, 0.44f, 0.12f, 1.f};
inline constexpr vec4 GreenTop{0.52f, 0.94f, 0.36f, 1.f};
inline constexpr vec4 GreenBottom{0.10f, 0.70f, 0.32f, 1.f};
inline constexpr vec4 BlueTop{0.40f, 0.78f, 1.00f, 1.f};
inline constexpr vec4 BlueBottom{0.16f, 0.46f, 0.96f, 1.f};
inline constexpr vec4 GreyTop{0.78f, 0.80f, 0.86f, 1.f};
inline constexpr vec4 GreyBottom{0.52f, 0.55f, 0.64f, 1.f};
inline constexpr vec4 RedTop{1.00f, 0.46f, 0.46f, 1.f};
inline constexpr vec4 RedBottom{0.88f, 0.16f, 0.27f, 1.f};
inline constexpr vec4 GoldTop{1.00f, 0.93f, 0.42f, 1.f};
inline constexpr vec4 GoldBottom{1.00f, 0.64f, 0.04f, 1.f};
inline constexpr vec4 GoldEdge{0.80f, 0.45f, 0.02f, 1.f};
inline constexpr vec4 Gold{1.00f, 0.82f, 0.16f, 1.f};
inline constexpr vec4 CardTop{1.00f, 1.00f, 1.00f, 1.f};
inline constexpr vec4 CardBottom{0.86f, 0.91f, 1.00f, 1.f};
inline constexpr vec4 Saw{0.93f, 0.27f, 0.30f, 1.f};
inline constexpr vec4 Rider{0.35f, 0.90f, 0.50f, 1.f};
}  // namespace Palette

glm::vec4 Darker(const glm::vec4& i_Color, float i_Factor);

// ---- Rectangles -------------------------------------------------------------------------------
engine::RectTransform* Rect(const char* i_Name, engine::Transform* i_Parent, glm::vec2 i_AnchorMin,
                            glm::vec2 i_AnchorMax, glm::vec2 i_Pivot, glm::vec2 i_Position, glm::vec2 i_Size);
engine::RectTransform* Centered(const char* i_Name, engine::Transform* i_Parent, glm::vec2 i_Position,
                                glm::vec2 i_Size);
// Fills the parent, inset by i_Inset on every side.
engine::RectTransform* Fill(const char* i_Name, engine::Transform* i_Parent, float i_Inset = 0.f);
// A child covering the fraction [i_Min, i_Max] of its parent, so it follows any resize.
engine::RectTransform* Part(const char* i_Name, engine::Transform* i_Parent, glm::vec2 i_Min, glm::vec2 i_Max);

// ---- Pictures and words -----------------------------------------------------------------------
engine::Image* Paint(engine::RectTransform* i_Rect, engine::SpritePtr i_Sprite,
                     const glm::vec4& i_Color = Palette::White, bool i_Raycast = false);
std::shared_ptr<engine::Sprite> Rounded(float i_Radius, const glm::vec4& i_Top, const glm::vec4& i_Bottom,
                                        bool i_Shadow = false);
std::shared_ptr<engine::Sprite> Disc(const glm::vec4& i_Top, const glm::vec4& i_Bottom, bool i_Shadow = false);
engine::Text* Label(engine::RectTransform* i_Rect, const std::string& i_Value, float i_Size,
                    const glm::vec4& i_Color = Palette::White,
                    engine::eTextAnchor i_Alignment = engine::eTextAnchor::MiddleCenter, float i_Outline = 0.f);
// A gold coin; every part follows the coin's size.
engine::RectTransform* Coin(engine::RectTransform* i_Rect);
// A saw blade: a toothed disc with a hub.
engine::RectTransform* SawIcon(engine::RectTransform* i_Rect, const glm::vec4& i_Color);
// A rider: head and shoulders.
engine::RectTransform* RiderIcon(engine::RectTransform* i_Rect, const glm::vec4& i_Color);
// A phone shaking (haptics on) or struck through (off).
engine::RectTransform* PhoneIcon(engine::RectTransform* i_Rect, bool i_On);
// A translucent rounded pill behind a counter.
engine::RectTransform* CounterPill(const char* i_Name, engine::Transform* i_Parent, glm::vec2 i_Anchor,
                                   glm::vec2 i_Position, glm::vec2 i_Size);
// A dark wash that keeps the text above it readable over a bright arena.
void Shade(engine::Transform* i_Parent, bool i_Top, float i_Height, float i_Alpha);
// A white card with a soft shadow.
engine::RectTransform* Card(const char* i_Name, engine::Transform* i_Parent, glm::vec2 i_Position, glm::vec2 i_Size);
// A coloured ribbon across the top edge of a card, with its title.
void Ribbon(engine::RectTransform* i_Card, const std::string& i_Title, const glm::vec4& i_Top,
            const glm::vec4& i_Bottom);

// ---- Buttons ----------------------------------------------------------------------------------
// Presses scale the button's body down and let it spring back, spared by level resets.
void AddPressFeel(ZandorSDKSlim::UI::ExtendedButton& i_Button, engine::Transform& i_Body);
// Every click plays the interface click through the sound manager (its mute applies).
void AddClickSound(engine::Button& i_Button);

struct ButtonLook {
  glm::vec4 Top;
  glm::vec4 Bottom;
  float FontSize = 80.f;
};

// A chunky pressable button with a label and an optional icon on the left; it clicks.
ZandorSDKSlim::UI::ExtendedButton* MakeButton(const char* i_Name, engine::Transform* i_Parent, glm::vec2 i_Position,
                                              glm::vec2 i_Size, const std::string& i_Label, const ButtonLook& i_Look,
                                              const std::function<void(engine::RectTransform*)>& i_Icon = {});
// A full-screen surface that takes the finger and gives nothing to see (no click sound).
ZandorSDKSlim::UI::ExtendedButton* TouchSurface(const char* i_Name, engine::Transform* i_Parent);

// ---- Layers and motion ------------------------------------------------------------------------
// One screen-space layer on the phone reference, its match following the aspect ratio.
engine::GameObject* MakeCanvas(const char* i_Name, engine::Transform* i_Parent, int i_SortingOrder);
// An entrance: the element grows in with a small overshoot.
UITween* PopIn(engine::RectTransform* i_Rect, float i_Delay = 0.f, float i_From = 0.6f);
// A gentle endless breathing pulse.
ZandorSDKSlim::Animation::Scaler* Breathe(engine::Transform& i_Target, float i_Amount, float i_Duration);

}  // namespace ui_kit
