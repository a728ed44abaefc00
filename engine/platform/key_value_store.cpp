/*
 * Holds typed settings in a memory map and writes changes behind to a backend. Getters are
 * answered from m_Cache alone; setters and deletes pass through Queue, which updates the cache,
 * records the change in m_Pending and calls TryCommit to send the whole queue as one batch. The
 * constructor settles m_Writable once: while it is false, nothing is queued or committed and the
 * store acts as plain memory. Pump, Flush, CommitTransaction and the destructor are further ways
 * into TryCommit, which empties the queue only after the backend reports Ok.
 */
#include "engine/platform/key_value_store.h"

#include <vector>

#include "engine/platform/sqlite_store_backend.h"

#include "engine/core/log.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// MemoryKeyValueStore

const MemoryKeyValueStore::Value* MemoryKeyValueStore::Find(std::string_view i_Key) const {
  auto it = m_Values.find(i_Key);
  return it == m_Values.end() ? nullptr : &it->second;
}

// Looking up by string_view first means overwriting an existing key builds no std::string for it.
// Assigning the whole variant replaces the kind together with the value.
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
  // Numeric kinds are not converted into each other: after SetInt("volume", 1), GetFloat("volume",
  // 0.5f) finds no float in the variant and returns 0.5.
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
  // Erasing goes through an iterator because unordered_map::erase accepts a string_view key only
  // from C++23. An absent key changes nothing.
  auto it = m_Values.find(i_Key);
  if (it != m_Values.end()) m_Values.erase(it);
}

void MemoryKeyValueStore::DeleteAll() { m_Values.clear(); }

// ---------------------------------------------------------------------------------------------
// PersistentKeyValueStore

namespace {

// Quotes the first five keys for a log line, so a badly broken file cannot flood the log. Six keys
// a to f give "a", "b", "c", "d", "e", ... and an empty list gives an empty string.
std::string KeyList(const std::vector<std::string>& i_Keys) {
  std::string keys;
  for (std::size_t i = 0; i < i_Keys.size() && i < 5; ++i) keys += (i ? ", \"" : "\"") + i_Keys[i] + "\"";
  if (i_Keys.size() > 5) keys += ", ...";
  return keys;
}

}  // namespace

// m_Name is read through m_Backend because i_Backend is already moved from; this relies on
// m_Backend being declared before m_Name. The backend must not be null.
PersistentKeyValueStore::PersistentKeyValueStore(std::unique_ptr<IStoreBackend> i_Backend)
    : m_Backend(std::move(i_Backend)), m_Name(m_Backend->Name()) {
  // The backend fills the cache's map directly, bypassing Queue, so loaded values do not count as
  // pending changes.
  StoreOpenResult opened = m_Backend->Open(m_Cache.Values());
  if (opened.Status == eStoreOpen::Damaged) {
    m_Cache.DeleteAll();
    // Copied because the second Open below overwrites opened, while the later messages still
    // report the first cause.
    const std::string reason = opened.Reason;
    std::string renameError;
    std::optional<std::filesystem::path> aside = m_Backend->SetAside(renameError);
    if (!aside) {
      Log::Error("Key/value store {}: damaged ({}) and cannot be moved aside ({}): the file is left as it is and "
                 "settings are kept in memory for this run only",
                 m_Name, reason, renameError);
      // Returning before m_Writable is set keeps later changes away from the damaged file.
      return;
    }
    m_SetAsidePath = *aside;
    opened = m_Backend->Open(m_Cache.Values());
    if (opened.Status == eStoreOpen::Ok) {
      Log::Error("Key/value store {}: damaged ({}); moved it to {} and started a fresh store", m_Name, reason,
                 m_SetAsidePath.string());
      m_Writable = true;
      return;
    }
    Log::Error("Key/value store {}: damaged ({}); moved it to {}, but a fresh store cannot be created ({}): "
               "settings are kept in memory for this run only",
               m_Name, reason, m_SetAsidePath.string(), opened.Reason);
    m_Cache.DeleteAll();
    return;
  }
  // Damaged has returned by now. Unreadable and ReadOnly both leave m_Writable false, but ReadOnly
  // keeps the loaded cache.
  switch (opened.Status) {
    case eStoreOpen::Unreadable:
      m_Cache.DeleteAll();
      Log::Error("Key/value store {}: cannot be read ({}); it is left as it is, and this run starts from the "
                 "defaults and keeps its settings in memory only",
                 m_Name, opened.Reason);
      return;
    case eStoreOpen::ReadOnly:
      Log::Error("Key/value store {}: cannot be written ({}); {} stored values loaded, but changes made in this "
                 "run will not be kept",
                 m_Name, opened.Reason, m_Cache.Count());
      return;
    default: break;
  }
  m_Writable = true;
  if (!opened.BadKeys.empty()) {
    Log::Warning("Key/value store {}: {} entries have a kind or value this store does not write ({}); they read "
                 "as missing and are replaced when set again",
                 m_Name, opened.BadKeys.size(), KeyList(opened.BadKeys));
  }
}

PersistentKeyValueStore::~PersistentKeyValueStore() {
  // Forced, so neither an open transaction nor the retry interval holds back this last attempt.
  TryCommit(true);
  if (!m_Writable) return;
  if (PendingChanges() > 0) {
    Log::Error("Key/value store {}: {} changes could not be saved before the game closed", m_Name, PendingChanges());
  } else {
    m_Backend->Flush();
  }
}

int PersistentKeyValueStore::GetInt(std::string_view i_Key, int i_Default) const { return m_Cache.GetInt(i_Key, i_Default); }
float PersistentKeyValueStore::GetFloat(std::string_view i_Key, float i_Default) const {
  return m_Cache.GetFloat(i_Key, i_Default);
}
std::string PersistentKeyValueStore::GetString(std::string_view i_Key, std::string_view i_Default) const {
  return m_Cache.GetString(i_Key, i_Default);
}
bool PersistentKeyValueStore::HasKey(std::string_view i_Key) const { return m_Cache.HasKey(i_Key); }

void PersistentKeyValueStore::SetInt(std::string_view i_Key, int i_Value) { Queue(i_Key, StoredValue(i_Value)); }
void PersistentKeyValueStore::SetFloat(std::string_view i_Key, float i_Value) { Queue(i_Key, StoredValue(i_Value)); }
void PersistentKeyValueStore::SetString(std::string_view i_Key, std::string_view i_Value) {
  Queue(i_Key, StoredValue(std::string(i_Value)));
}
// An empty optional marks a deletion. It is queued even when the cache lacks the key, so an entry
// reported in BadKeys can be deleted from the backend too.
void PersistentKeyValueStore::DeleteKey(std::string_view i_Key) { Queue(i_Key, std::nullopt); }

void PersistentKeyValueStore::DeleteAll() {
  m_Cache.DeleteAll();
  if (!m_Writable) return;
  // Earlier queued changes would be wiped anyway, so they are dropped. The flag makes the backend
  // clear first, and later sets survive: set a, DeleteAll, set b inside a transaction leaves the
  // flag plus b.
  m_Pending.clear();
  m_DeleteAllPending = true;
  TryCommit(false);
}

void PersistentKeyValueStore::Queue(std::string_view i_Key, std::optional<StoredValue> i_Value) {
  if (i_Value) {
    // Copied rather than moved, since the same value goes into the queue below.
    m_Cache.Set(i_Key, *i_Value);
  } else {
    m_Cache.DeleteKey(i_Key);
  }
  if (!m_Writable) return;
  // Each key has one entry and the last change wins: setting a to 1 and then to 2 while commits
  // wait leaves a single entry holding 2.
  if (auto it = m_Pending.find(i_Key); it != m_Pending.end()) {
    it->second = std::move(i_Value);
  } else {
    m_Pending.emplace(std::string(i_Key), std::move(i_Value));
  }
  TryCommit(false);
}

void PersistentKeyValueStore::Pump() { TryCommit(false); }

void PersistentKeyValueStore::BeginTransaction() { ++m_TransactionDepth; }

void PersistentKeyValueStore::CommitTransaction() {
  // An unmatched call is ignored and the depth never drops below zero. With two nested pairs, the
  // inner call goes from 2 to 1 and returns; the outer reaches 0 and commits.
  if (m_TransactionDepth == 0 || --m_TransactionDepth > 0) return;
  TryCommit(false);
}

void PersistentKeyValueStore::Flush() {
  TryCommit(true);
  // TryCommit returns nothing, so an empty queue is the sign that it succeeded.
  if (m_Writable && PendingChanges() == 0) m_Backend->Flush();
}

void PersistentKeyValueStore::TryCommit(bool i_Force) {
  if (!m_Writable || PendingChanges() == 0) return;
  // A transaction's writes wait for its end, so they reach the file together.
  if (m_TransactionDepth > 0 && !i_Force) return;
  const auto now = std::chrono::steady_clock::now();
  // While saving fails, a frame never pays for more than one attempt per interval.
  if (m_Failing && !i_Force && now - m_LastAttempt < std::chrono::duration<double>(m_RetrySeconds)) return;
  // Recorded before the commit, so the interval runs from the start of the attempt. After a
  // failure at 10.0 s with the 0.25 s default, unforced calls return until 10.25 s.
  m_LastAttempt = now;
  // The queue is laid out contiguously for the backend's span. Each key occurs once, so the order
  // among these changes does not affect the result.
  std::vector<StoreChange> changes;
  changes.reserve(m_Pending.size());
  for (const auto& [key, value] : m_Pending) changes.push_back(StoreChange{key, value});
  const StoreCommitResult result = m_Backend->Commit(m_DeleteAllPending, changes);
  if (result.Status == eStoreCommit::Ok) {
    if (m_Failing) Log::Info("Key/value store {}: saving works again; {} queued changes saved", m_Name, changes.size());
    m_Failing = false;
    // Cleared on success only; a failed batch stays whole and is sent again together with newer
    // changes.
    m_Pending.clear();
    m_DeleteAllPending = false;
    return;
  }
  // Only the first failure in a row is logged, even if a later one has a different cause.
  if (!m_Failing) {
    const char* what = result.Status == eStoreCommit::Busy   ? "the file is locked by another process"
                       : result.Status == eStoreCommit::Full ? "the disk is full"
                                                             : "saving failed";
    Log::Warning("Key/value store {}: {} ({}); changes are kept in memory and saved as soon as it can", m_Name, what,
                 result.Reason);
  }
  m_Failing = true;
}

// ---------------------------------------------------------------------------------------------
// SqliteKeyValueStore

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path i_Path)
    : PersistentKeyValueStore(std::make_unique<SqliteStoreBackend>(i_Path)), m_Path(std::move(i_Path)) {}

}  // namespace engine
