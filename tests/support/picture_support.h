#pragma once
// What the offscreen picture tests share: where their PNGs go, the content they read, a GL window
// of a phone's size, and colour probes on a read-back frame (screen coordinates, origin bottom left).
#include "engine/platform/screenshot.h"
#include "engine/ui/rect_transform.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Component;
class GameObject;
class Window;
class World;
}  // namespace engine

namespace picture {

// SA_PICTURE_DIR when set (to keep the pictures), else i_Subfolder of the test's temporary folder.
std::filesystem::path PictureDir(std::string_view i_Subfolder);
// The shipped content folder the test run names in SA_TEST_CONTENT.
std::filesystem::path ContentFolder();

// A window of i_Size with 4× MSAA, or null with the reason in o_Error where no GL context can be
// made (the caller skips).
std::unique_ptr<engine::Window> OpenWindow(std::string_view i_Title, glm::ivec2 i_Size, std::string& o_Error);

// Runs i_Count frames of i_Step seconds into the window's framebuffer, each on a black clear, and
// reads the last one back.
engine::PixelImage RunFrames(engine::World& i_World, const engine::Window& i_Window, int i_Count,
                             float i_Step = 1.0f / 60.0f);
// Writes i_Image as <i_Name>_<width>x<height>.png into PictureDir(i_Subfolder) (plain <i_Name>.png
// without a size); a failed write fails the test.
void SavePicture(const engine::PixelImage& i_Image, std::string_view i_Subfolder, const std::string& i_Name,
                 glm::ivec2 i_Size = {0, 0});

// unit: 0..1 per channel.
glm::vec3 ColorAt(const engine::PixelImage& i_Image, glm::vec2 i_At);
// Mean colour of the (2·i_Half + 1)² square around i_At, clipped to the picture.
glm::vec3 Patch(const engine::PixelImage& i_Image, glm::vec2 i_At, int i_Half = 2);
// Mean colour difference of two pictures over a rectangle, sampled every 8 pixels inside a 4 px margin.
float Difference(const engine::PixelImage& i_A, const engine::PixelImage& i_B, const engine::UiRect& i_Rect);

engine::UiRect ScreenRect(const engine::Component& i_Component);
engine::UiRect ScreenRect(const engine::GameObject& i_Object);
glm::vec2 Centre(const engine::Component& i_Component);

// A bright sky behind the interface where the arena would be, so dims and cards show against
// something; i_Checkered adds faint tiles that show a panel's transparency.
void BuildBackdrop(bool i_Checkered = false);

}  // namespace picture
