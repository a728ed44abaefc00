#pragma once
// Where a persistent key/value store keeps its values: the file behind it, seen as a few
// operations that each report how they went, so the store decides what a failure means (and a
// test can put a failing backend in place of the file).
#include "engine/platform/key_value_store_values.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// How opening went.
enum class eStoreOpen {
  Ok,          // read and writable
  ReadOnly,    // read, but nothing can be written (a read-only file or folder)
  Unreadable,  // cannot be read now (permissions, a folder in its place, locked): left untouched
  Damaged,     // opened and proved damaged (not a store, failed its integrity check)
};

struct StoreOpenResult {
  eStoreOpen Status = eStoreOpen::Ok;
  std::string Reason;                // why, when not Ok
  std::vector<std::string> BadKeys;  // rows of a shape this store does not write (read as missing)
};

// How committing went. Every failure leaves the file as it was before the commit.
enum class eStoreCommit {
  Ok,
  Busy,    // another process holds the file; try again later
  Full,    // no space left
  Failed,  // any other error
};

struct StoreCommitResult {
  eStoreCommit Status = eStoreCommit::Ok;
  std::string Reason;
};

// One change to commit: a value, or a deletion (no value).
struct StoreChange {
  std::string Key;
  std::optional<StoredValue> Value;
};

class IStoreBackend {
 public:
  virtual ~IStoreBackend() = default;
  // What messages call it: the file's path.
  virtual std::string Name() const = 0;
  // Reads every value into o_Values. Called once, and again after SetAside.
  virtual StoreOpenResult Open(StoredValues& o_Values) = 0;
  // Moves a damaged store out of the way; its new name, or nothing with o_Error.
  virtual std::optional<std::filesystem::path> SetAside(std::string& o_Error) = 0;
  // Writes the changes in one transaction (after deleting everything when i_DeleteAllFirst),
  // without waiting for a busy file.
  virtual StoreCommitResult Commit(bool i_DeleteAllFirst, std::span<const StoreChange> i_Changes) = 0;
  // Makes the committed changes survive a power cut.
  virtual void Flush() = 0;
};

}  // namespace engine
