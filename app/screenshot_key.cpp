/*
 * Turns an F12 press into a screenshot request and reports the outcome on a later call. m_Pending
 * links the two: while it holds a path, further presses are ignored.
 */
#include "app/screenshot_key.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/window.h"

#include <fmt/format.h>

#include <system_error>

namespace app {

std::filesystem::path ScreenshotKey::NextPath() const {
  for (int n = 1;; ++n) {
    std::filesystem::path path = m_Folder / fmt::format("sawarena-{}.png", n);
    std::error_code error;
    // A failed check also reads as "does not exist", so the search ends instead of looping on an
    // unreadable folder.
    if (!std::filesystem::exists(path, error)) return path;
  }
}

void ScreenshotKey::AfterFrame(engine::World& i_World) {
  engine::PresentSystem* present = i_World.GetSystem<engine::PresentSystem>();
  if (!present) return;
  // Handled before the key, so a press in this same frame can start the next picture.
  if (!m_Pending.empty() && !present->ScreenshotPending()) {
    if (m_Saved) m_Saved(m_Pending, present->LastScreenshotOk());
    m_Pending.clear();
  }
  if (!m_Pending.empty() || !engine::Input::State().GetKeyDown(engine::eKeyCode::F12)) return;
  std::error_code error;
  std::filesystem::create_directories(m_Folder, error);
  if (error) {
    engine::Log::Warning("Screenshot: cannot make the folder {}: {}", m_Folder.string(), error.message());
    if (m_Saved) m_Saved((m_Folder / "").string(), false);
    return;
  }
  m_Pending = NextPath().string();
  present->RequestScreenshot(m_Pending);
}

}  // namespace app
