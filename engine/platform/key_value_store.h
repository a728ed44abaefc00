#pragma once
// Persisted key/value settings with the PlayerPrefs contract: int, float and string values under
// text keys, read with a default for a missing key.
//
// One key holds one value of one kind. Reading a key with another kind's getter yields the
// default (GetInt on a key stored as a string returns the default); setting a key of another kind
// replaces the old value and its kind. HasKey is true whatever the kind.
//
// Stores are used from the main thread only; they take no lock.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

namespace detail {
struct SqliteDatabase;
}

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

  // Every write is already committed when its setter returns; Flush additionally makes the
  // writes survive a power loss (call it when the application is paused or closed).
  virtual void Flush() = 0;

  // Writes between the two reach the file together or not at all: a process that dies before
  // CommitTransaction keeps none of them. Reads see them at once. Pairs may nest; the outermost
  // commits. StoreTransaction pairs them for a scope.
  virtual void BeginTransaction() {}
  virtual void CommitTransaction() {}
};

// Values in memory, nothing persisted: tests and the fallback when no file can be opened.
class MemoryKeyValueStore : public IKeyValueStore {
 public:
  using Value = std::variant<int, float, std::string>;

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

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view i_Key) const noexcept {
      return std::hash<std::string_view>{}(i_Key);
    }
  };
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> m_Values;
};

// The player's settings in an SQLite file (usually "prefs.db" in the user data folder).
//
// - Every setter commits before it returns: a killed process loses no completed write.
// - Reads are served from memory; the file is read once, when the store opens.
// - Keys and values reach SQL only as bound parameters.
// - A file that is corrupt or cannot be read as a store is moved aside, kept under
//   "<name>.corrupt-YYYYMMDD-HHMMSS", and a fresh store starts; one error line is logged.
// - When not even a fresh file can be written (read-only or missing folder), the store keeps its
//   values in memory for this run, logs one error line, and IsPersistent() reads false.
// - A write that fails later (disk full) keeps the value in memory for this run and logs an error.
class SqliteKeyValueStore : public IKeyValueStore {
 public:
  explicit SqliteKeyValueStore(std::filesystem::path i_Path);
  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  int GetInt(std::string_view i_Key, int i_Default = 0) const override;
  void SetInt(std::string_view i_Key, int i_Value) override;
  float GetFloat(std::string_view i_Key, float i_Default = 0.f) const override;
  void SetFloat(std::string_view i_Key, float i_Value) override;
  std::string GetString(std::string_view i_Key, std::string_view i_Default = "") const override;
  void SetString(std::string_view i_Key, std::string_view i_Value) override;
  bool HasKey(std::string_view i_Key) const override;
  void DeleteKey(std::string_view i_Key) override;
  void DeleteAll() override;
  void Flush() override;
  void BeginTransaction() override;
  void CommitTransaction() override;

  const std::filesystem::path& Path() const { return m_Path; }
  // False when the file could not be opened and values live in memory only.
  bool IsPersistent() const;
  // Where a damaged file was moved when this store opened; empty when none was.
  const std::filesystem::path& SetAsidePath() const { return m_SetAsidePath; }

 private:
  void Write(std::string_view i_Key, const MemoryKeyValueStore::Value& i_Value);

  std::filesystem::path m_Path;
  std::filesystem::path m_SetAsidePath;
  MemoryKeyValueStore m_Cache;
  std::unique_ptr<detail::SqliteDatabase> m_Db;
  int m_TransactionDepth = 0;
};

}  // namespace engine
