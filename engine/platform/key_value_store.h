#pragma once
// Persisted key/value settings with the PlayerPrefs contract: int, float and string values under
// text keys, read with a default for a missing key.
//
// One key holds one value of one kind. Reading a key with another kind's getter yields the
// default (GetInt on a key stored as a string returns the default); setting a key of another kind
// replaces the old value and its kind. HasKey is true whatever the kind.
//
// Stores are used from the main thread only; they take no lock.
//
// The SQLite store takes one process at a time: the application holds its data folder's lock
// (data_folder.h) before it opens the store.
#include "engine/platform/store_backend.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {


class IKeyValueStore {
 public:
  virtual ~IKeyValueStore() = default;

  virtual int GetInt(std::string_view i_Key, int i_Default = 0) const = 0;
  virtual void SetInt(std::string_view i_Key, int i_Value) = 0;
  virtual float GetFloat(std::string_view i_Key, float i_Default = 0.f) const = 0;
  virtual void SetFloat(std::string_view i_Key, float i_Value) = 0;
  virtual std::string GetString(std::string_view i_Key, std::string_view i_Default = "") const = 0;
  virtual void SetString(std::string_view i_Key, std::string_view i_Value) = 0;

  virtual bool HasKey(std::string_view i_Key) const = 0;
  virtual void DeleteKey(std::string_view i_Key) = 0;
  virtual void DeleteAll() = 0;

  // Makes every write so far survive a power loss (call it when the application is paused or
  // closed).
  virtual void Flush() = 0;

  // Writes between the two reach the file together or not at all: a process that dies before
  // CommitTransaction keeps none of them. Reads see them at once. Pairs may nest; the outermost
  // commits. StoreTransaction pairs them for a scope.
  virtual void BeginTransaction() {}
  virtual void CommitTransaction() {}
  // Once a frame: a store that writes behind retries what it could not save yet.
  virtual void Pump() {}
};

// Values in memory, nothing persisted: tests and the fallback when no file can be opened.
class MemoryKeyValueStore : public IKeyValueStore {
 public:
  using Value = StoredValue;

  int GetInt(std::string_view i_Key, int i_Default = 0) const override;
  void SetInt(std::string_view i_Key, int i_Value) override;
  float GetFloat(std::string_view i_Key, float i_Default = 0.f) const override;
  void SetFloat(std::string_view i_Key, float i_Value) override;
  std::string GetString(std::string_view i_Key, std::string_view i_Default = "") const override;
  void SetString(std::string_view i_Key, std::string_view i_Value) override;
  bool HasKey(std::string_view i_Key) const override;
  void DeleteKey(std::string_view i_Key) override;
  void DeleteAll() override;
  void Flush() override {}

  // The value stored under a key, or null.
  const Value* Find(std::string_view i_Key) const;
  void Set(std::string_view i_Key, Value i_Value);
  std::size_t Count() const { return m_Values.size(); }
  StoredValues& Values() { return m_Values; }

 private:
  StoredValues m_Values;
};

// A store whose values live in memory and are written behind to a backend (a file).
//
// - Reads are served from memory; the backend is read once, when the store opens.
// - Every setter tries to commit at once and never waits: a change the backend cannot take now
//   (another process holds the file, the disk is full) stays queued, is retried at the next
//   write, at Pump (once a frame, at most every RetryInterval) and at Flush, and none is dropped
//   while the process lives. One line is logged when saving starts failing and one when it
//   works again.
// - Opening: a backend that opened and proved damaged is set aside and a fresh one started; one
//   that cannot be read (permissions, a folder in its place) is reported and left untouched, and
//   the store runs on in-memory values; a read-only one loads its values and says that changes
//   will not be kept.
class PersistentKeyValueStore : public IKeyValueStore {
 public:
  explicit PersistentKeyValueStore(std::unique_ptr<IStoreBackend> i_Backend);
  ~PersistentKeyValueStore() override;
  PersistentKeyValueStore(const PersistentKeyValueStore&) = delete;
  PersistentKeyValueStore& operator=(const PersistentKeyValueStore&) = delete;

  int GetInt(std::string_view i_Key, int i_Default = 0) const override;
  void SetInt(std::string_view i_Key, int i_Value) override;
  float GetFloat(std::string_view i_Key, float i_Default = 0.f) const override;
  void SetFloat(std::string_view i_Key, float i_Value) override;
  std::string GetString(std::string_view i_Key, std::string_view i_Default = "") const override;
  void SetString(std::string_view i_Key, std::string_view i_Value) override;
  bool HasKey(std::string_view i_Key) const override;
  void DeleteKey(std::string_view i_Key) override;
  void DeleteAll() override;
  // Commits what is queued (whatever the retry interval), then makes it survive a power cut.
  void Flush() override;
  void BeginTransaction() override;
  void CommitTransaction() override;
  void Pump() override;

  // False when changes cannot be kept at all (unreadable or read-only backend).
  bool IsPersistent() const { return m_Writable; }
  // Where a damaged backend was moved when this store opened; empty when none was.
  const std::filesystem::path& SetAsidePath() const { return m_SetAsidePath; }
  // Changes waiting to be committed.
  std::size_t PendingChanges() const { return m_Pending.size() + (m_DeleteAllPending ? 1 : 0); }
  // The writes of a transaction wait in the queue and go to the backend in one commit with the
  // outermost CommitTransaction.
  // Shortest wait between two commit attempts while committing fails (0.25 s).
  void SetRetryInterval(double i_Seconds) { m_RetrySeconds = i_Seconds; }

 private:
  void Queue(std::string_view i_Key, std::optional<StoredValue> i_Value);
  // Tries to commit the queue; i_Force ignores the retry interval.
  void TryCommit(bool i_Force);

  std::unique_ptr<IStoreBackend> m_Backend;
  std::string m_Name;
  std::filesystem::path m_SetAsidePath;
  MemoryKeyValueStore m_Cache;
  bool m_Writable = false;
  std::map<std::string, std::optional<StoredValue>, std::less<>> m_Pending;
  bool m_DeleteAllPending = false;
  bool m_Failing = false;
  int m_TransactionDepth = 0;
  double m_RetrySeconds = 0.25;
  std::chrono::steady_clock::time_point m_LastAttempt{};
};

// The player's settings in an SQLite file (usually "prefs.db" in the user data folder), written
// behind as PersistentKeyValueStore describes.
//
// - A commit that succeeds is in the write-ahead log before the setter returns: a killed process
//   loses no completed write.
// - Keys and values reach SQL only as bound parameters.
// - A damaged file is kept under "<name>.corrupt-YYYYMMDD-HHMMSS" (its log beside it).
class SqliteKeyValueStore : public PersistentKeyValueStore {
 public:
  explicit SqliteKeyValueStore(std::filesystem::path i_Path);
  const std::filesystem::path& Path() const { return m_Path; }

 private:
  std::filesystem::path m_Path;
};

}  // namespace engine
