#include "engine/platform/key_value_store.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// MemoryKeyValueStore

const MemoryKeyValueStore::Value* MemoryKeyValueStore::Find(std::string_view i_Key) const {
  auto it = m_Values.find(i_Key);
  return it == m_Values.end() ? nullptr : &it->second;
}

void MemoryKeyValueStore::Set(std::string_view i_Key, Value i_Value) {
  auto it = m_Values.find(i_Key);
  if (it == m_Values.end()) {
    m_Values.emplace(std::string(i_Key), std::move(i_Value));
  } else {
    it->second = std::move(i_Value);
  }
}

int MemoryKeyValueStore::GetInt(std::string_view i_Key, int i_Default) const {
  const Value* value = Find(i_Key);
  const int* typed = value ? std::get_if<int>(value) : nullptr;
  return typed ? *typed : i_Default;
}

float MemoryKeyValueStore::GetFloat(std::string_view i_Key, float i_Default) const {
  const Value* value = Find(i_Key);
  const float* typed = value ? std::get_if<float>(value) : nullptr;
  return typed ? *typed : i_Default;
}

std::string MemoryKeyValueStore::GetString(std::string_view i_Key,
                                           std::string_view i_Default) const {
  const Value* value = Find(i_Key);
  const std::string* typed = value ? std::get_if<std::string>(value) : nullptr;
  return typed ? *typed : std::string(i_Default);
}

void MemoryKeyValueStore::SetInt(std::string_view i_Key, int i_Value) { Set(i_Key, i_Value); }
void MemoryKeyValueStore::SetFloat(std::string_view i_Key, float i_Value) { Set(i_Key, i_Value); }
void MemoryKeyValueStore::SetString(std::string_view i_Key, std::string_view i_Value) {
  Set(i_Key, std::string(i_Value));
}
bool MemoryKeyValueStore::HasKey(std::string_view i_Key) const { return Find(i_Key) != nullptr; }

void MemoryKeyValueStore::DeleteKey(std::string_view i_Key) {
  auto it = m_Values.find(i_Key);
  if (it != m_Values.end()) m_Values.erase(it);
}

void MemoryKeyValueStore::DeleteAll() { m_Values.clear(); }

// ---------------------------------------------------------------------------------------------
// SqliteKeyValueStore

namespace {

// The value column has no declared type, so SQLite keeps each value as it was bound; the kind
// column says which getter may read it.
enum class eValueKind : int { Int = 0, Float = 1, String = 2 };

constexpr const char* k_Schema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* k_Probe =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'";
constexpr const char* k_Select = "SELECT key, kind, value FROM prefs";
constexpr const char* k_Upsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* k_Delete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* k_DeleteAll = "DELETE FROM prefs";

struct StatementDeleter {
  void operator()(sqlite3_stmt* i_Statement) const { sqlite3_finalize(i_Statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
  void operator()(sqlite3* i_Db) const { sqlite3_close_v2(i_Db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

// Why opening failed, and whether the file itself is to blame (then it is set aside).
struct OpenFailure {
  std::string Reason;
  bool FileDamaged = false;
};

bool IsDamageCode(int i_Code) {
  const int primary = i_Code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
         primary == SQLITE_SCHEMA || primary == SQLITE_ERROR || primary == SQLITE_MISMATCH;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& i_Path, std::string_view i_Suffix) {
  std::filesystem::path result = i_Path;
  result += std::string(i_Suffix);
  return result;
}

// SQLite would refuse the file anyway; checking first keeps it from touching a stale log.
// An empty file is a new database.
bool HasSqliteHeader(const std::filesystem::path& i_Path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(i_Path, error)) return false;
  if (std::filesystem::file_size(i_Path, error) == 0 && !error) return true;
  std::ifstream stream(i_Path, std::ios::binary);
  char header[16] = {};
  stream.read(header, sizeof header);
  return stream.gcount() == sizeof header &&
         std::string_view(header, sizeof header) == std::string_view("SQLite format 3\0", 16);
}

std::string_view ColumnText(sqlite3_stmt* i_Statement, int i_Column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(i_Statement, i_Column));
  const int size = sqlite3_column_bytes(i_Statement, i_Column);
  return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

// One row as the cache holds it, or nothing when the row is not one this store writes.
std::optional<MemoryKeyValueStore::Value> DecodeRow(sqlite3_stmt* i_Row) {
  const int kind = sqlite3_column_int(i_Row, 1);
  const int type = sqlite3_column_type(i_Row, 2);
  if (sqlite3_column_type(i_Row, 1) != SQLITE_INTEGER) return std::nullopt;
  switch (static_cast<eValueKind>(kind)) {
    case eValueKind::Int: {
      if (type != SQLITE_INTEGER) return std::nullopt;
      const sqlite3_int64 value = sqlite3_column_int64(i_Row, 2);
      if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
      }
      return MemoryKeyValueStore::Value(static_cast<int>(value));
    }
    case eValueKind::Float:
      // SQLite stores a bound NaN as NULL.
      if (type == SQLITE_NULL) return MemoryKeyValueStore::Value(std::nanf(""));
      if (type != SQLITE_FLOAT) return std::nullopt;
      return MemoryKeyValueStore::Value(static_cast<float>(sqlite3_column_double(i_Row, 2)));
    case eValueKind::String:
      if (type != SQLITE_TEXT) return std::nullopt;
      return MemoryKeyValueStore::Value(std::string(ColumnText(i_Row, 2)));
  }
  return std::nullopt;
}

}  // namespace

struct detail::SqliteDatabase {
  Connection Db;
  Statement Upsert;
  Statement Delete;
  Statement DeleteAll;
  bool WriteFailing = false;  // logs once per run of failures, not once per write

  int Prepare(const char* i_Sql, Statement& o_Statement) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(Db.get(), i_Sql, -1, SQLITE_PREPARE_PERSISTENT, &statement,
                                      nullptr);
    o_Statement.reset(statement);
    return rc;
  }

  int Exec(const char* i_Sql) { return sqlite3_exec(Db.get(), i_Sql, nullptr, nullptr, nullptr); }

  // Runs a one-row pragma and returns its text, or nothing on error.
  std::optional<std::string> Pragma(const char* i_Sql, int& o_Code) {
    Statement statement;
    o_Code = Prepare(i_Sql, statement);
    if (o_Code != SQLITE_OK) return std::nullopt;
    o_Code = sqlite3_step(statement.get());
    if (o_Code != SQLITE_ROW) return std::nullopt;
    o_Code = SQLITE_OK;
    return std::string(ColumnText(statement.get(), 0));
  }

  // Finishes a write statement; returns the SQLite code.
  static int Run(sqlite3_stmt* i_Statement) {
    const int rc = sqlite3_step(i_Statement);
    sqlite3_reset(i_Statement);
    sqlite3_clear_bindings(i_Statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  std::string Message(int i_Code) const {
    const char* message = Db ? sqlite3_errmsg(Db.get()) : nullptr;
    return message ? message : sqlite3_errstr(i_Code);
  }
};

// Opens the file and reads every row into o_Values. Sets o_Failure and returns null on failure.
static std::unique_ptr<detail::SqliteDatabase> OpenDatabase(
    const std::filesystem::path& i_Path, MemoryKeyValueStore& o_Values,
    std::vector<std::string>& o_BadKeys, OpenFailure& o_Failure) {
  auto database = std::make_unique<detail::SqliteDatabase>();
  std::error_code ignored;
  const bool existed = std::filesystem::exists(i_Path, ignored);
  auto fail = [&](int i_Code, std::string i_Reason) {
    o_Failure.Reason = std::move(i_Reason);
    const int primary = i_Code & 0xff;
    o_Failure.FileDamaged =
        IsDamageCode(i_Code) ||
        (existed && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
                     primary == SQLITE_PERM || primary == SQLITE_AUTH));
    return nullptr;
  };

  if (existed && !HasSqliteHeader(i_Path)) {
    o_Failure.Reason = "not an SQLite file";
    o_Failure.FileDamaged = true;
    return nullptr;
  }

  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(i_Path.c_str(), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  database->Db.reset(raw);
  if (rc != SQLITE_OK) return fail(rc, database->Message(rc));
  sqlite3_extended_result_codes(raw, 1);
  // Another instance of the game may hold the file for a moment.
  sqlite3_busy_timeout(raw, 2000);

  // Everything that can find the file foreign or damaged runs before anything writes to it, so
  // a file set aside is kept exactly as it was.
  int tables = 0;
  std::optional<std::string> check = database->Pragma("PRAGMA quick_check", rc);
  if (!check) return fail(rc, database->Message(rc));
  if (*check != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + *check);
  {
    Statement probe;
    if ((rc = database->Prepare(k_Probe, probe)) != SQLITE_OK) {
      return fail(rc, database->Message(rc));
    }
    if (sqlite3_step(probe.get()) == SQLITE_ROW) tables = sqlite3_column_int(probe.get(), 0);
  }
  if (tables > 0) {
    Statement select;
    if ((rc = database->Prepare(k_Select, select)) != SQLITE_OK) {
      return fail(rc, "not a settings table: " + database->Message(rc));
    }
  }

  // WAL with synchronous=NORMAL: a commit is in the WAL file (the OS page cache) before the
  // setter returns, so killing the process loses nothing; only a power cut can lose the commits
  // since the last checkpoint or Flush. FULL would fsync every write (milliseconds on phones).
  std::optional<std::string> mode = database->Pragma("PRAGMA journal_mode=WAL", rc);
  if (!mode) return fail(rc, database->Message(rc));
  if ((rc = database->Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) {
    return fail(rc, database->Message(rc));
  }
  if ((rc = database->Exec(k_Schema)) != SQLITE_OK) return fail(rc, database->Message(rc));
  Statement select;
  if ((rc = database->Prepare(k_Select, select)) != SQLITE_OK) {
    return fail(rc, database->Message(rc));
  }
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    const std::string_view key = ColumnText(select.get(), 0);
    if (std::optional<MemoryKeyValueStore::Value> value = DecodeRow(select.get())) {
      o_Values.Set(key, std::move(*value));
    } else {
      o_BadKeys.emplace_back(key);
    }
  }
  if (rc != SQLITE_DONE) return fail(rc, database->Message(rc));
  select.reset();

  if ((rc = database->Prepare(k_Upsert, database->Upsert)) != SQLITE_OK ||
      (rc = database->Prepare(k_Delete, database->Delete)) != SQLITE_OK ||
      (rc = database->Prepare(k_DeleteAll, database->DeleteAll)) != SQLITE_OK) {
    return fail(rc, database->Message(rc));
  }
  if (sqlite3_db_readonly(raw, "main") == 1) {
    o_Failure.Reason = "the file is read-only";
    o_Failure.FileDamaged = false;
    return nullptr;
  }
  return database;
}

// Renames the damaged file (and its write-ahead log) out of the way; returns the new name.
static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& i_Path,
                                                     std::string& o_Error) {
  const std::string stamp = Timestamp();
  std::filesystem::path aside = WithSuffix(i_Path, ".corrupt-" + stamp);
  std::error_code error;
  for (int n = 1; std::filesystem::exists(aside, error); ++n) {
    aside = WithSuffix(i_Path, ".corrupt-" + stamp + "-" + std::to_string(n));
  }
  std::filesystem::rename(i_Path, aside, error);
  if (error) {
    o_Error = error.message();
    return std::nullopt;
  }
  // The log may hold commits of the damaged file: keep it beside it. The shared-memory index is
  // rebuilt from the log, so it goes.
  const std::filesystem::path wal = WithSuffix(i_Path, "-wal");
  if (std::filesystem::exists(wal, error)) std::filesystem::rename(wal, WithSuffix(aside, "-wal"), error);
  std::filesystem::remove(WithSuffix(i_Path, "-shm"), error);
  return aside;
}

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path i_Path) : m_Path(std::move(i_Path)) {
  std::vector<std::string> badKeys;
  OpenFailure failure;
  m_Db = OpenDatabase(m_Path, m_Cache, badKeys, failure);

  if (!m_Db && failure.FileDamaged) {
    m_Cache.DeleteAll();
    badKeys.clear();
    std::string renameError;
    if (std::optional<std::filesystem::path> aside = SetAside(m_Path, renameError)) {
      m_SetAsidePath = *aside;
      const std::string reason = failure.Reason;
      m_Db = OpenDatabase(m_Path, m_Cache, badKeys, failure);
      if (m_Db) {
        Log::Error("Key/value store {}: unreadable ({}); moved it to {} and started a fresh store",
                   m_Path.string(), reason, m_SetAsidePath.string());
        return;
      }
      Log::Error(
          "Key/value store {}: unreadable ({}); moved it to {}, but a fresh store cannot be "
          "created ({}): settings are kept in memory for this run only",
          m_Path.string(), reason, m_SetAsidePath.string(), failure.Reason);
      return;
    }
    Log::Error(
        "Key/value store {}: unreadable ({}) and cannot be moved aside ({}): settings are kept "
        "in memory for this run only",
        m_Path.string(), failure.Reason, renameError);
    return;
  }
  if (!m_Db) {
    // Values read from a read-only file stay readable; nothing else is lost either.
    Log::Error("Key/value store {}: cannot be written ({}): settings are kept in memory for this "
               "run only",
               m_Path.string(), failure.Reason);
    return;
  }
  if (!badKeys.empty()) {
    std::string keys;
    for (std::size_t i = 0; i < badKeys.size() && i < 5; ++i) {
      keys += (i ? ", \"" : "\"") + badKeys[i] + "\"";
    }
    if (badKeys.size() > 5) keys += ", ...";
    Log::Warning(
        "Key/value store {}: {} entries have a kind or value this store does not write ({}); "
        "they read as missing and are replaced when set again",
        m_Path.string(), badKeys.size(), keys);
  }
}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

bool SqliteKeyValueStore::IsPersistent() const { return m_Db != nullptr; }

int SqliteKeyValueStore::GetInt(std::string_view i_Key, int i_Default) const {
  return m_Cache.GetInt(i_Key, i_Default);
}
float SqliteKeyValueStore::GetFloat(std::string_view i_Key, float i_Default) const {
  return m_Cache.GetFloat(i_Key, i_Default);
}
std::string SqliteKeyValueStore::GetString(std::string_view i_Key,
                                           std::string_view i_Default) const {
  return m_Cache.GetString(i_Key, i_Default);
}
bool SqliteKeyValueStore::HasKey(std::string_view i_Key) const { return m_Cache.HasKey(i_Key); }

void SqliteKeyValueStore::SetInt(std::string_view i_Key, int i_Value) { Write(i_Key, i_Value); }
void SqliteKeyValueStore::SetFloat(std::string_view i_Key, float i_Value) {
  Write(i_Key, i_Value);
}
void SqliteKeyValueStore::SetString(std::string_view i_Key, std::string_view i_Value) {
  Write(i_Key, std::string(i_Value));
}

void SqliteKeyValueStore::Write(std::string_view i_Key, const MemoryKeyValueStore::Value& i_Value) {
  m_Cache.Set(i_Key, i_Value);
  if (!m_Db) return;
  sqlite3_stmt* upsert = m_Db->Upsert.get();
  sqlite3_bind_text(upsert, 1, i_Key.data(), static_cast<int>(i_Key.size()), SQLITE_STATIC);
  if (const int* integer = std::get_if<int>(&i_Value)) {
    sqlite3_bind_int(upsert, 2, static_cast<int>(eValueKind::Int));
    sqlite3_bind_int(upsert, 3, *integer);
  } else if (const float* real = std::get_if<float>(&i_Value)) {
    sqlite3_bind_int(upsert, 2, static_cast<int>(eValueKind::Float));
    sqlite3_bind_double(upsert, 3, static_cast<double>(*real));
  } else {
    const std::string& text = std::get<std::string>(i_Value);
    sqlite3_bind_int(upsert, 2, static_cast<int>(eValueKind::String));
    sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  const int rc = detail::SqliteDatabase::Run(upsert);
  if (rc == SQLITE_OK) {
    m_Db->WriteFailing = false;
  } else if (!m_Db->WriteFailing) {
    m_Db->WriteFailing = true;
    Log::Error("Key/value store {}: writing \"{}\" failed ({}); the value is kept for this run",
               m_Path.string(), i_Key, m_Db->Message(rc));
  }
}

void SqliteKeyValueStore::DeleteKey(std::string_view i_Key) {
  m_Cache.DeleteKey(i_Key);
  if (!m_Db) return;
  sqlite3_stmt* statement = m_Db->Delete.get();
  sqlite3_bind_text(statement, 1, i_Key.data(), static_cast<int>(i_Key.size()), SQLITE_STATIC);
  if (const int rc = detail::SqliteDatabase::Run(statement); rc != SQLITE_OK) {
    Log::Error("Key/value store {}: deleting \"{}\" failed ({})", m_Path.string(), i_Key,
               m_Db->Message(rc));
  }
}

void SqliteKeyValueStore::DeleteAll() {
  m_Cache.DeleteAll();
  if (!m_Db) return;
  if (const int rc = detail::SqliteDatabase::Run(m_Db->DeleteAll.get()); rc != SQLITE_OK) {
    Log::Error("Key/value store {}: deleting all keys failed ({})", m_Path.string(),
               m_Db->Message(rc));
  }
}

void SqliteKeyValueStore::Flush() {
  if (!m_Db) return;
  // A checkpoint syncs the log and then the database file to disk.
  const int rc = sqlite3_wal_checkpoint_v2(m_Db->Db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                           nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
    Log::Error("Key/value store {}: flush failed ({})", m_Path.string(), m_Db->Message(rc));
  }
}

void SqliteKeyValueStore::BeginTransaction() {
  if (m_TransactionDepth++ > 0 || !m_Db) return;
  if (const int rc = m_Db->Exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) {
    Log::Error("Key/value store {}: starting a transaction failed ({}); its writes commit one by one",
               m_Path.string(), m_Db->Message(rc));
  }
}

void SqliteKeyValueStore::CommitTransaction() {
  if (m_TransactionDepth == 0) return;
  if (--m_TransactionDepth > 0 || !m_Db) return;
  if (sqlite3_get_autocommit(m_Db->Db.get())) return;  // the start failed: nothing is open
  if (const int rc = m_Db->Exec("COMMIT"); rc != SQLITE_OK) {
    Log::Error("Key/value store {}: committing a transaction failed ({}); its values are kept for this run",
               m_Path.string(), m_Db->Message(rc));
    m_Db->Exec("ROLLBACK");
  }
}

}  // namespace engine
