#include "engine/platform/sqlite_store_backend.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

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

// Codes that prove the file is not a store of ours (as opposed to one we cannot reach now).
bool IsDamageCode(int i_Code) {
  const int primary = i_Code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
         primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH;
}

eStoreCommit CommitStatusOf(int i_Code) {
  switch (i_Code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return eStoreCommit::Busy;
    case SQLITE_FULL: return eStoreCommit::Full;
    default: return eStoreCommit::Failed;
  }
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
std::optional<StoredValue> DecodeRow(sqlite3_stmt* i_Row) {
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
      return StoredValue(static_cast<int>(value));
    }
    case eValueKind::Float:
      // SQLite stores a bound NaN as NULL.
      if (type == SQLITE_NULL) return StoredValue(std::nanf(""));
      if (type != SQLITE_FLOAT) return std::nullopt;
      return StoredValue(static_cast<float>(sqlite3_column_double(i_Row, 2)));
    case eValueKind::String:
      if (type != SQLITE_TEXT) return std::nullopt;
      return StoredValue(std::string(ColumnText(i_Row, 2)));
  }
  return std::nullopt;
}

bool CanWrite(const std::filesystem::path& i_Path) { return ::access(i_Path.c_str(), W_OK) == 0; }

}  // namespace

struct SqliteStoreBackend::Database {
  Connection Db;
  Statement Upsert;
  Statement Delete;
  Statement DeleteAll;

  int Prepare(const char* i_Sql, Statement& o_Statement) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(Db.get(), i_Sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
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
    return message && *message ? message : sqlite3_errstr(i_Code);
  }
};

namespace {

using Database = SqliteStoreBackend::Database;

// Opens i_Path read-write and reads every row. o_Result tells damage from a file that cannot be
// reached; the database comes back only when it opened whole.
std::unique_ptr<Database> OpenAndRead(const std::filesystem::path& i_Path, StoredValues& o_Values,
                                      StoreOpenResult& o_Result) {
  auto database = std::make_unique<Database>();
  std::error_code ignored;
  const bool existed = std::filesystem::exists(i_Path, ignored);
  auto fail = [&](int i_Code, std::string i_Reason) -> std::unique_ptr<Database> {
    o_Result.Reason = std::move(i_Reason);
    o_Result.Status = IsDamageCode(i_Code) ? eStoreOpen::Damaged : eStoreOpen::Unreadable;
    return nullptr;
  };

  if (existed && !HasSqliteHeader(i_Path)) return fail(SQLITE_NOTADB, "not an SQLite file");

  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(i_Path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  database->Db.reset(raw);
  if (rc != SQLITE_OK) return fail(rc, database->Message(rc));
  sqlite3_extended_result_codes(raw, 1);
  // Opening may wait a moment for another process that holds the file; writes never wait.
  sqlite3_busy_timeout(raw, 500);

  // Everything that can find the file foreign or damaged runs before anything writes to it, so
  // a file set aside is kept exactly as it was.
  int tables = 0;
  std::optional<std::string> check = database->Pragma("PRAGMA quick_check", rc);
  if (!check) return fail(rc, database->Message(rc));
  if (*check != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + *check);
  {
    Statement probe;
    if ((rc = database->Prepare(k_Probe, probe)) != SQLITE_OK) return fail(rc, database->Message(rc));
    if (sqlite3_step(probe.get()) == SQLITE_ROW) tables = sqlite3_column_int(probe.get(), 0);
  }
  if (tables > 0) {
    Statement select;
    if ((rc = database->Prepare(k_Select, select)) != SQLITE_OK) {
      // The table is there but not ours: a foreign file.
      return fail(SQLITE_MISMATCH, "not a settings table: " + database->Message(rc));
    }
  }

  // WAL with synchronous=NORMAL: a commit is in the WAL file (the OS page cache) before the
  // setter returns, so killing the process loses nothing; only a power cut can lose the commits
  // since the last checkpoint or Flush. FULL would fsync every write (milliseconds on phones).
  std::optional<std::string> mode = database->Pragma("PRAGMA journal_mode=WAL", rc);
  if (!mode) return fail(rc, database->Message(rc));
  if ((rc = database->Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc, database->Message(rc));
  if (tables == 0 && (rc = database->Exec(k_Schema)) != SQLITE_OK) return fail(rc, database->Message(rc));
  Statement select;
  if ((rc = database->Prepare(k_Select, select)) != SQLITE_OK) return fail(rc, database->Message(rc));
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    const std::string_view key = ColumnText(select.get(), 0);
    if (std::optional<StoredValue> value = DecodeRow(select.get())) {
      o_Values.insert_or_assign(std::string(key), std::move(*value));
    } else {
      o_Result.BadKeys.emplace_back(key);
    }
  }
  if (rc != SQLITE_DONE) return fail(rc, database->Message(rc));
  select.reset();

  if ((rc = database->Prepare(k_Upsert, database->Upsert)) != SQLITE_OK ||
      (rc = database->Prepare(k_Delete, database->Delete)) != SQLITE_OK ||
      (rc = database->Prepare(k_DeleteAll, database->DeleteAll)) != SQLITE_OK) {
    return fail(rc, database->Message(rc));
  }
  sqlite3_busy_timeout(raw, 0);
  o_Result.Status = eStoreOpen::Ok;
  return database;
}

// A file that cannot be written: read a copy of it (and of its log) in a temporary folder.
StoreOpenResult ReadCopy(const std::filesystem::path& i_Path, StoredValues& o_Values) {
  StoreOpenResult result;
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "sawarena_store_XXXXXX").string();
  if (error || !::mkdtemp(pattern.data())) {
    result.Status = eStoreOpen::Unreadable;
    result.Reason = "read-only, and no temporary folder to read a copy in";
    return result;
  }
  const std::filesystem::path folder = pattern;
  const std::filesystem::path copy = folder / i_Path.filename();
  std::filesystem::copy_file(i_Path, copy, error);
  if (error) {
    result.Status = eStoreOpen::Unreadable;
    result.Reason = error.message();
  } else {
    const std::filesystem::path wal = WithSuffix(i_Path, "-wal");
    std::error_code walError;
    if (std::filesystem::exists(wal, walError)) std::filesystem::copy_file(wal, WithSuffix(copy, "-wal"), walError);
    std::unique_ptr<Database> database = OpenAndRead(copy, o_Values, result);
    if (database) {
      result.Status = eStoreOpen::ReadOnly;
      result.Reason = "the file or its folder is read-only";
    } else if (result.Status == eStoreOpen::Damaged) {
      // Nothing can be set aside in a read-only folder: leave it as it is.
      result.Status = eStoreOpen::Unreadable;
      result.Reason = "damaged (" + result.Reason + ") in a read-only folder";
    }
  }
  std::filesystem::remove_all(folder, error);
  return result;
}

}  // namespace

SqliteStoreBackend::SqliteStoreBackend(std::filesystem::path i_Path) : m_Path(std::move(i_Path)) {}
SqliteStoreBackend::~SqliteStoreBackend() = default;

StoreOpenResult SqliteStoreBackend::Open(StoredValues& o_Values) {
  m_Db.reset();
  StoreOpenResult result;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(m_Path, error);
  const bool exists = std::filesystem::exists(status);
  if (exists && !std::filesystem::is_regular_file(status)) {
    result.Status = eStoreOpen::Unreadable;
    result.Reason = std::filesystem::is_directory(status) ? "a folder is in the file's place" : "not a regular file";
    return result;
  }
  if (exists && ::access(m_Path.c_str(), R_OK) != 0) {
    result.Status = eStoreOpen::Unreadable;
    result.Reason = std::error_code(errno, std::generic_category()).message();
    return result;
  }
  std::filesystem::path folder = m_Path.parent_path();
  if (folder.empty()) folder = ".";
  if (!std::filesystem::is_directory(folder, error)) {
    result.Status = eStoreOpen::ReadOnly;
    result.Reason = "its folder does not exist";
    return result;
  }
  // WAL needs its log and index beside the file: a read-only folder cannot hold them.
  if (!CanWrite(folder) || (exists && !CanWrite(m_Path))) {
    if (!exists) {
      result.Status = eStoreOpen::ReadOnly;
      result.Reason = "its folder is read-only";
      return result;
    }
    o_Values.clear();
    return ReadCopy(m_Path, o_Values);
  }
  StoredValues values;
  m_Db = OpenAndRead(m_Path, values, result);
  if (m_Db) o_Values = std::move(values);
  return result;
}

std::optional<std::filesystem::path> SqliteStoreBackend::SetAside(std::string& o_Error) {
  m_Db.reset();
  const std::string stamp = Timestamp();
  std::filesystem::path aside = WithSuffix(m_Path, ".corrupt-" + stamp);
  std::error_code error;
  for (int n = 1; std::filesystem::exists(aside, error); ++n) {
    aside = WithSuffix(m_Path, ".corrupt-" + stamp + "-" + std::to_string(n));
  }
  std::filesystem::rename(m_Path, aside, error);
  if (error) {
    o_Error = error.message();
    return std::nullopt;
  }
  // The log may hold commits of the damaged file: keep it beside it. The shared-memory index is
  // rebuilt from the log, so it goes.
  const std::filesystem::path wal = WithSuffix(m_Path, "-wal");
  if (std::filesystem::exists(wal, error)) std::filesystem::rename(wal, WithSuffix(aside, "-wal"), error);
  std::filesystem::remove(WithSuffix(m_Path, "-shm"), error);
  return aside;
}

StoreCommitResult SqliteStoreBackend::Commit(bool i_DeleteAllFirst, std::span<const StoreChange> i_Changes) {
  if (!m_Db) return {eStoreCommit::Failed, "the store is not open"};
  auto failed = [&](int i_Code) {
    StoreCommitResult result{CommitStatusOf(i_Code), m_Db->Message(i_Code)};
    if (!sqlite3_get_autocommit(m_Db->Db.get())) m_Db->Exec("ROLLBACK");
    return result;
  };
  int rc = m_Db->Exec("BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return failed(rc);
  if (i_DeleteAllFirst && (rc = Database::Run(m_Db->DeleteAll.get())) != SQLITE_OK) return failed(rc);
  for (const StoreChange& change : i_Changes) {
    if (!change.Value) {
      sqlite3_stmt* statement = m_Db->Delete.get();
      sqlite3_bind_text(statement, 1, change.Key.data(), static_cast<int>(change.Key.size()), SQLITE_STATIC);
      if ((rc = Database::Run(statement)) != SQLITE_OK) return failed(rc);
      continue;
    }
    sqlite3_stmt* upsert = m_Db->Upsert.get();
    sqlite3_bind_text(upsert, 1, change.Key.data(), static_cast<int>(change.Key.size()), SQLITE_STATIC);
    if (const int* integer = std::get_if<int>(&*change.Value)) {
      sqlite3_bind_int(upsert, 2, static_cast<int>(eValueKind::Int));
      sqlite3_bind_int(upsert, 3, *integer);
    } else if (const float* real = std::get_if<float>(&*change.Value)) {
      sqlite3_bind_int(upsert, 2, static_cast<int>(eValueKind::Float));
      sqlite3_bind_double(upsert, 3, static_cast<double>(*real));
    } else {
      const std::string& text = std::get<std::string>(*change.Value);
      sqlite3_bind_int(upsert, 2, static_cast<int>(eValueKind::String));
      sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    if ((rc = Database::Run(upsert)) != SQLITE_OK) return failed(rc);
  }
  if ((rc = m_Db->Exec("COMMIT")) != SQLITE_OK) return failed(rc);
  return {};
}

void SqliteStoreBackend::Flush() {
  if (!m_Db) return;
  // A checkpoint syncs the log and then the database file to disk.
  const int rc = sqlite3_wal_checkpoint_v2(m_Db->Db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) Log::Error("Key/value store {}: flush failed ({})", Name(), m_Db->Message(rc));
}

}  // namespace engine
