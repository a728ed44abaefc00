#pragma once
// The user data folder: where the player's settings, logs and caches are written.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Returns the user data folder, creating it when needed.
// - i_Override (the --data flag) wins when it is not empty;
// - otherwise the folder SDL_GetPrefPath(i_Org, i_App) gives on desktop Linux, without needing
//   SDL: "$XDG_DATA_HOME/<org>/<app>/", or "$HOME/.local/share/<org>/<app>/" when XDG_DATA_HOME is
//   unset or not absolute. The application names both (the engine knows no application).
// Throws std::runtime_error naming the folder when it cannot be found or created, and when no
// override is given and i_App is empty.
std::filesystem::path ResolveDataFolder(const std::filesystem::path& i_Override, std::string_view i_Org,
                                        std::string_view i_App);

// One running game per data folder: two processes writing one store would overwrite each other's
// progress. The lock is the operating system's (flock on the folder itself, so a read-only folder
// can be locked too) and goes with the process, however it ends.
// Thrown by DataFolderLock::Acquire when another process holds the folder.
struct DataFolderInUse : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class DataFolderLock {
 public:
  // The lock on i_Folder; throws DataFolderInUse when another process holds it, and
  // std::runtime_error when the folder cannot be opened.
  static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& i_Folder);
  // The lock on i_Folder, or null with o_Error when another process holds it (or the folder
  // cannot be opened).
  static std::unique_ptr<DataFolderLock> TryAcquire(const std::filesystem::path& i_Folder, std::string& o_Error);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int i_Fd) : m_Fd(i_Fd) {}
  static std::unique_ptr<DataFolderLock> Open(const std::filesystem::path& i_Folder, std::string& o_Error,
                                              bool& o_InUse);
  int m_Fd;
};

}  // namespace engine
