#pragma once
// F12 in a window saves the frame on screen as a PNG in the data folder's screenshots/ folder
// (sawarena-1.png, sawarena-2.png, ...: the first free number), the way desktop games keep
// pictures for a bug report or a store page.
#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace app {

class ScreenshotKey {
 public:
  // Told of each picture once it is written (or failed), with its path.
  using Saved = std::function<void(const std::string& i_Path, bool i_Ok)>;

  ScreenshotKey(std::filesystem::path i_Folder, Saved i_Saved) : m_Folder(std::move(i_Folder)), m_Saved(std::move(i_Saved)) {}

  // After each drawn frame: reports the picture the frame took, asks the next frame for one
  // when F12 went down.
  void AfterFrame(engine::World& i_World);

 private:
  std::filesystem::path NextPath() const;

  std::filesystem::path m_Folder;
  Saved m_Saved;
  std::string m_Pending;  // asked of the frame being drawn
};

}  // namespace app
