/*
 * Picks and creates the data folder, and keeps two holders off it with a lock on the open
 * directory. Resolve the folder first: locking opens it but does not create it. Both ways of
 * taking the lock share Open and differ in how they report failure, by exception or by null and a
 * message.
 */
#include "engine/platform/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {

namespace {

std::filesystem::path DefaultBase() {
  // Relative values are to be ignored, as the XDG base directory rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty variable counts as unset.
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return xdg;
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local" / "share";
  throw std::runtime_error(
      "cannot find the user data folder: neither XDG_DATA_HOME nor HOME is set (use --data DIR)");
}

}  // namespace

std::filesystem::path ResolveDataFolder(const std::filesystem::path& i_Override,
                                        std::string_view i_Org, std::string_view i_App) {
  std::filesystem::path folder;
  if (!i_Override.empty()) {
    folder = i_Override;
  } else {
    // Without a name the data would land directly in the organisation's or the base folder, shared
    // with other programs.
    if (i_App.empty()) throw std::runtime_error("cannot name the user data folder: the application gave no name");
    folder = DefaultBase();
    if (!i_Org.empty()) folder /= std::string(i_Org);
    folder /= std::string(i_App);
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder, error)) {
    throw std::runtime_error("cannot create the user data folder " + folder.string() + ": " +
                             (error ? error.message() : std::string("not a directory")));
  }
  return folder;
}

std::unique_ptr<DataFolderLock> DataFolderLock::Open(const std::filesystem::path& i_Folder, std::string& o_Error,
                                                    bool& o_InUse) {
  o_InUse = false;
  // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, which would
  // hold the lock after the game ends.
  const int fd = ::open(i_Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    o_Error = i_Folder.string() + ": " + std::error_code(errno, std::generic_category()).message();
    return nullptr;
  }
  // LOCK_NB makes a held lock fail at once instead of waiting. flock belongs to the open
  // descriptor, so a second Open on the folder within this process is refused too.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    o_InUse = error == EWOULDBLOCK;
    o_Error = o_InUse ? "the data folder " + i_Folder.string() + " is in use by another running instance of the game"
                      : i_Folder.string() + ": " + std::error_code(error, std::generic_category()).message();
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

std::unique_ptr<DataFolderLock> DataFolderLock::TryAcquire(const std::filesystem::path& i_Folder,
                                                           std::string& o_Error) {
  bool inUse = false;
  return Open(i_Folder, o_Error, inUse);
}

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& i_Folder) {
  std::string error;
  bool inUse = false;
  std::unique_ptr<DataFolderLock> lock = Open(i_Folder, error, inUse);
  if (lock) return lock;
  if (inUse) throw DataFolderInUse(error + " (close it, or give this one another folder with --data DIR)");
  throw std::runtime_error("cannot lock the data folder " + error);
}

// Closing the descriptor is what releases the lock, so it lasts as long as this object.
DataFolderLock::~DataFolderLock() { ::close(m_Fd); }

}  // namespace engine
