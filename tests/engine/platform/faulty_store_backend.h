#pragma once
// A store backend for tests: the real SQLite file behind it, with faults switched on and off by
// the test (a disk that is full, a file another process locks, a file that cannot be read).
#include "engine/platform/sqlite_store_backend.h"

#include <memory>
#include <optional>

namespace engine::testing {

struct StoreFaults {
  std::optional<eStoreOpen> OpenFails;    // Open reports this (reading nothing)
  std::optional<eStoreCommit> CommitFails;  // Commit reports this (writing nothing)
  int CommitCalls = 0;
  int SetAsideCalls = 0;
};

class FaultyStoreBackend : public IStoreBackend {
 public:
  // i_Faults is shared with the test, which flips it while the store runs.
  FaultyStoreBackend(std::filesystem::path i_Path, std::shared_ptr<StoreFaults> i_Faults)
      : m_File(std::move(i_Path)), m_Faults(std::move(i_Faults)) {}

  std::string Name() const override { return m_File.Name(); }
  StoreOpenResult Open(StoredValues& o_Values) override {
    if (m_Faults->OpenFails) return StoreOpenResult{*m_Faults->OpenFails, "injected", {}};
    return m_File.Open(o_Values);
  }
  std::optional<std::filesystem::path> SetAside(std::string& o_Error) override {
    ++m_Faults->SetAsideCalls;
    return m_File.SetAside(o_Error);
  }
  StoreCommitResult Commit(bool i_DeleteAllFirst, std::span<const StoreChange> i_Changes) override {
    ++m_Faults->CommitCalls;
    if (m_Faults->CommitFails) return StoreCommitResult{*m_Faults->CommitFails, "injected"};
    return m_File.Commit(i_DeleteAllFirst, i_Changes);
  }
  void Flush() override { m_File.Flush(); }

 private:
  SqliteStoreBackend m_File;
  std::shared_ptr<StoreFaults> m_Faults;
};

}  // namespace engine::testing
