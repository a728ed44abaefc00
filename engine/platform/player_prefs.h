#pragma once
// "The" player settings store of the running game, reached from anywhere on the main thread.
// The application installs the SQLite store at start-up; until then (and in tests that install
// nothing) an in-memory store answers, so nothing ever finds the store missing.
#include "engine/platform/key_value_store.h"

namespace engine {

class PlayerPrefs {
 public:
  // The store in force. Lifetime: until SetStore replaces it.
  static IKeyValueStore& Store() { return s_Store ? *s_Store : Fallback(); }
  // i_Store must outlive its use; null restores the in-memory fallback (emptied first, so a test
  // that installs nothing starts clean after one that did).
  static void SetStore(IKeyValueStore* i_Store) {
    s_Store = i_Store;
    if (!i_Store) Fallback().DeleteAll();
  }

  static int GetInt(std::string_view i_Key, int i_Default = 0) { return Store().GetInt(i_Key, i_Default); }
  static void SetInt(std::string_view i_Key, int i_Value) { Store().SetInt(i_Key, i_Value); }
  static float GetFloat(std::string_view i_Key, float i_Default = 0.f) { return Store().GetFloat(i_Key, i_Default); }
  static void SetFloat(std::string_view i_Key, float i_Value) { Store().SetFloat(i_Key, i_Value); }
  static std::string GetString(std::string_view i_Key, std::string_view i_Default = "") {
    return Store().GetString(i_Key, i_Default);
  }
  static void SetString(std::string_view i_Key, std::string_view i_Value) { Store().SetString(i_Key, i_Value); }
  static bool HasKey(std::string_view i_Key) { return Store().HasKey(i_Key); }
  static void DeleteKey(std::string_view i_Key) { Store().DeleteKey(i_Key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static void Flush() { Store().Flush(); }
  static void BeginTransaction() { Store().BeginTransaction(); }
  static void CommitTransaction() { Store().CommitTransaction(); }

 private:
  static MemoryKeyValueStore& Fallback() {
    static MemoryKeyValueStore s_Fallback;
    return s_Fallback;
  }
  static inline IKeyValueStore* s_Store = nullptr;
};

// The writes of one scope committed together (a purchase: the charge and the grant).
class StoreTransaction {
 public:
  StoreTransaction() { PlayerPrefs::BeginTransaction(); }
  ~StoreTransaction() { PlayerPrefs::CommitTransaction(); }
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;
};

}  // namespace engine
