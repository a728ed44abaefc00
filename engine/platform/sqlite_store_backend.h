#pragma once
// The SQLite file behind the player's settings: one table of key, kind and value, in WAL mode.
#include "engine/platform/store_backend.h"

#include <filesystem>
#include <memory>

namespace engine {

class SqliteStoreBackend : public IStoreBackend {
 public:
  explicit SqliteStoreBackend(std::filesystem::path i_Path);
  ~SqliteStoreBackend() override;

  std::string Name() const override { return m_Path.string(); }
  // - A file SQLite opens and finds foreign or damaged: Damaged.
  // - A file that cannot be opened or read (no permission, a folder in its place, locked): Unreadable.
  // - A file or folder that cannot be written: its values are read from a copy in a temporary
  //   folder, so even a log left by a killed run is taken in; ReadOnly.
  StoreOpenResult Open(StoredValues& o_Values) override;
  std::optional<std::filesystem::path> SetAside(std::string& o_Error) override;
  StoreCommitResult Commit(bool i_DeleteAllFirst, std::span<const StoreChange> i_Changes) override;
  void Flush() override;

  struct Database;

 private:
  std::filesystem::path m_Path;
  std::unique_ptr<Database> m_Db;
};

}  // namespace engine
