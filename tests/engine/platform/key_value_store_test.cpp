/*
 * Holds the in-memory and SQLite stores to one contract, then tries the SQLite store against
 * damage, sudden death and half-made transactions. The contract tests run once per backend through
 * IKeyValueStore and reopen the store midway, so later reads can't lean on the state of the
 * earlier object. The SQLite tests also go behind the store: a second connection reads or edits
 * the table, raw bytes replace the file, and forked children are killed with SIGKILL. Captured log
 * lines are part of what is asserted, so an extra line from a store can fail a test.
 */
#include "engine/platform/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Value = MemoryKeyValueStore::Value;

// A fresh folder per test, and every log line captured.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sa_store_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // mkdtemp replaced the six X characters in place, so pattern now holds the name of the folder
    // that was made.
    m_Dir = pattern;
    // The sink captures this, so it must be replaced before the fixture is destroyed; TearDown
    // does that first.
    Log::SetSink([this](eLogLevel i_Level, std::string_view i_Line) {
      // The line arrives as a string_view, so its text is copied into a string the fixture owns.
      m_Log.push_back({i_Level, std::string(i_Line)});
    });
  }
  void TearDown() override {
    Log::SetSink({});
    // With an error_code, remove_all reports a failed cleanup here instead of throwing out of
    // TearDown.
    std::error_code ignored;
    fs::remove_all(m_Dir, ignored);
  }

  fs::path DbPath() const { return m_Dir / "prefs.db"; }

  struct Line {
    eLogLevel Level;
    std::string Text;
  };
  fs::path m_Dir;
  std::vector<Line> m_Log;
};

// A file that cannot be opened reads as an empty string, without a test failure of its own.
std::string ReadBytes(const fs::path& i_Path) {
  std::ifstream stream(i_Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Creates the file when it is missing and replaces its content otherwise. Empty input leaves a
// file of zero bytes, which the empty-file test needs.
void WriteBytes(const fs::path& i_Path, std::string_view i_Bytes) {
  std::ofstream stream(i_Path, std::ios::binary | std::ios::trunc);
  stream.write(i_Bytes.data(), static_cast<std::streamsize>(i_Bytes.size()));
}

// "prefs.db.corrupt-YYYYMMDD-HHMMSS", maybe with "-N" when that name was taken.
bool IsSetAsideName(const std::string& i_Name) {
  const std::string prefix = "prefs.db.corrupt-";
  // The length check comes before the substr calls: 15 is eight date digits, a dash and six time
  // digits, so with the 17-character prefix a name needs at least 32 characters.
  if (i_Name.rfind(prefix, 0) != 0 || i_Name.size() < prefix.size() + 15) return false;
  const std::string stamp = i_Name.substr(prefix.size(), 15);
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    // Index 8 is the dash between date and time, as in 20240131-235959. The cast keeps isdigit
    // defined for bytes that are negative as a plain char.
    if (i == 8 ? stamp[i] != '-' : !std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
  }
  // What follows the stamp may be empty or a dash with digits: "-2" passes, while "-" and "-2a" do
  // not.
  const std::string rest = i_Name.substr(prefix.size() + 15);
  return rest.empty() || (rest.size() > 1 && rest[0] == '-' &&
                          rest.find_first_not_of("0123456789", 1) == std::string::npos);
}

// Expects exactly what was set, bit for bit where floats are concerned.
void ExpectValue(const IKeyValueStore& i_Store, const std::string& i_Key, const Value& i_Value) {
  SCOPED_TRACE("key \"" + i_Key + "\"");
  // A failed ASSERT returns from this helper only; the calling test goes on to its next key.
  ASSERT_TRUE(i_Store.HasKey(i_Key));
  if (const int* integer = std::get_if<int>(&i_Value)) {
    // Flipping the lowest bit gives a default that differs from the expected value (0 gets 1, 7
    // gets 6), so a getter that falls back to its default cannot pass.
    EXPECT_EQ(i_Store.GetInt(i_Key, *integer ^ 1), *integer);
  } else if (const float* real = std::get_if<float>(&i_Value)) {
    const float got = i_Store.GetFloat(i_Key, 12345.f);
    // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct round trip.
    if (std::isnan(*real)) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      EXPECT_EQ(got, *real);
      // -0.f equals 0.f, so only the sign bit shows whether NegativeZero kept its sign.
      EXPECT_EQ(std::signbit(got), std::signbit(*real));
    }
  } else {
    EXPECT_EQ(i_Store.GetString(i_Key, "<default>"), std::get<std::string>(i_Value));
  }
}

// Picks the setter by the kind held in the variant, mirroring the branches of ExpectValue. The
// last branch relies on the value being a string, since std::get throws otherwise.
void SetValue(IKeyValueStore& i_Store, const std::string& i_Key, const Value& i_Value) {
  if (const int* integer = std::get_if<int>(&i_Value)) {
    i_Store.SetInt(i_Key, *integer);
  } else if (const float* real = std::get_if<float>(&i_Value)) {
    i_Store.SetFloat(i_Key, *real);
  } else {
    i_Store.SetString(i_Key, std::get<std::string>(i_Value));
  }
}

// Keys and values that break spliced SQL, text handling or float storage.
const std::vector<std::pair<std::string, Value>>& RoundTripCases() {
  using namespace std::string_literals;
  // Keys must stay distinct, because a later test compares the row count with the size of this
  // list. The s suffix matters where a NUL is embedded: "Embedded\0Nul"s has 12 characters, while
  // a plain literal would be cut after 8.
  static const std::vector<std::pair<std::string, Value>> k_Cases = {
      {"Money", 0},
      {"HighScoreLevel", std::numeric_limits<int>::max()},
      {"Negative", std::numeric_limits<int>::min()},
      {"Volume", 0.75f},
      {"NegativeZero", -0.f},
      {"Tiny", std::numeric_limits<float>::denorm_min()},
      {"Huge", std::numeric_limits<float>::max()},
      {"Infinite", std::numeric_limits<float>::infinity()},
      {"MinusInfinite", -std::numeric_limits<float>::infinity()},
      {"NotANumber", std::nanf("")},
      {"SelectedSkin", "Skin_Common_3"s},
      {"EmptyString", ""s},
      {"Unicode \xC3\xA9\xE2\x9C\x93", "caf\xC3\xA9 \xF0\x9F\x8E\xB2"s},
      {"Embedded\0Nul"s, "a\0b"s},
      {"it's", "'; DROP TABLE prefs; --"s},
      {"Robert'); DROP TABLE prefs;--", 7},
      {"\"quoted\" ?1 :name @x $y %_", "?2 \" ' \\ \n\t"s},
      {"", "the empty key"s},
      {std::string(300, 'k'), std::string(20000, 'v')},
  };
  return k_Cases;
}

// The contract both backends keep.
class StoreContractTest : public StoreTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool Sqlite() const { return GetParam(); }
  // For the memory backend the store is made once and kept in the fixture; callers get a thin
  // Forward to it, so destroying what Open returned does not lose the values.
  std::unique_ptr<IKeyValueStore> Open() {
    if (Sqlite()) return std::make_unique<SqliteKeyValueStore>(DbPath());
    if (!m_Memory) m_Memory = std::make_unique<MemoryKeyValueStore>();
    return std::make_unique<Forward>(*m_Memory);
  }
  // Reopens the SQLite file; the memory backend stays the same object.
  void Reopen(std::unique_ptr<IKeyValueStore>& io_Store) {
    // Resetting first closes the old store before the new one opens the same file. A bare
    // assignment would construct the new store while the old one was still open.
    io_Store.reset();
    io_Store = Open();
  }

 private:
  // Lets one memory store outlive "reopening".
  struct Forward : IKeyValueStore {
    explicit Forward(MemoryKeyValueStore& i_Target) : Target(i_Target) {}
    // Not owned: the fixture's m_Memory holds the store, so a Forward must not outlive the
    // fixture.
    MemoryKeyValueStore& Target;
    int GetInt(std::string_view k, int d) const override { return Target.GetInt(k, d); }
    void SetInt(std::string_view k, int v) override { Target.SetInt(k, v); }
    float GetFloat(std::string_view k, float d) const override { return Target.GetFloat(k, d); }
    void SetFloat(std::string_view k, float v) override { Target.SetFloat(k, v); }
    std::string GetString(std::string_view k, std::string_view d) const override {
      return Target.GetString(k, d);
    }
    void SetString(std::string_view k, std::string_view v) override { Target.SetString(k, v); }
    bool HasKey(std::string_view k) const override { return Target.HasKey(k); }
    void DeleteKey(std::string_view k) override { Target.DeleteKey(k); }
    void DeleteAll() override { Target.DeleteAll(); }
    // The one override that does not reach Target.
    void Flush() override {}
  };
  // Made on the first Open. GoogleTest builds a new fixture for each test, so no values carry over
  // between tests.
  std::unique_ptr<MemoryKeyValueStore> m_Memory;
};

TEST_P(StoreContractTest, ValuesRoundTripVerbatimAndSurviveReopening) {
  auto store = Open();
  // All cases are written before the first is read back, so a key that overwrote another one would
  // be noticed.
  for (const auto& [key, value] : RoundTripCases()) SetValue(*store, key, value);
  for (const auto& [key, value] : RoundTripCases()) ExpectValue(*store, key, value);

  Reopen(store);
  for (const auto& [key, value] : RoundTripCases()) ExpectValue(*store, key, value);
  // Odd keys and values are ordinary data, so neither storing nor reloading them may log anything.
  EXPECT_TRUE(m_Log.empty());
}

TEST_P(StoreContractTest, MissingKeysReadAsTheirDefaultsAndAreNotCreated) {
  auto store = Open();
  EXPECT_EQ(store->GetInt("Missing"), 0);
  EXPECT_EQ(store->GetFloat("Missing"), 0.f);
  EXPECT_EQ(store->GetString("Missing"), "");
  EXPECT_EQ(store->GetInt("Missing", 42), 42);
  EXPECT_EQ(store->GetFloat("Missing", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("Missing", "-1"), "-1");
  EXPECT_FALSE(store->HasKey("Missing"));
  Reopen(store);
  // Checked again after reopening, because a getter must not leave a default behind in the file
  // either.
  EXPECT_FALSE(store->HasKey("Missing"));
}

TEST_P(StoreContractTest, EachKeyHoldsOneKindAndOtherGettersReadTheDefault) {
  auto store = Open();
  // The text looks like a number on purpose: GetInt must return its default -7 and not convert
  // "5".
  store->SetString("Level", "5");
  store->SetFloat("Volume", 1.f);
  store->SetInt("Money", 100);

  // The first pass reads the store that did the writing, and the Reopen at its end makes the
  // second pass read a reopened one. The kind of each value therefore has to be stored along with
  // it.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "before reopening" : "after reopening");
    EXPECT_EQ(store->GetInt("Level", -7), -7);
    EXPECT_EQ(store->GetFloat("Level", -7.f), -7.f);
    EXPECT_EQ(store->GetString("Level"), "5");
    EXPECT_EQ(store->GetInt("Volume", -7), -7);
    EXPECT_EQ(store->GetString("Volume", "d"), "d");
    EXPECT_EQ(store->GetFloat("Money", -7.f), -7.f);
    EXPECT_EQ(store->GetString("Money", "d"), "d");
    EXPECT_TRUE(store->HasKey("Level"));
    Reopen(store);
  }

  // Setting another kind replaces the value and its kind.
  store->SetInt("Level", 6);
  Reopen(store);
  EXPECT_EQ(store->GetInt("Level"), 6);
  // The old string must be gone, so the getter for the former kind is back to its default.
  EXPECT_EQ(store->GetString("Level", "gone"), "gone");
}

TEST_P(StoreContractTest, OverwriteDeleteKeyAndDeleteAllPersist) {
  auto store = Open();
  // Ends with A as 2, B removed and C untouched; deleting NeverSet must have no effect.
  store->SetInt("A", 1);
  store->SetInt("A", 2);
  store->SetInt("B", 3);
  store->SetString("C", "c");
  store->DeleteKey("B");
  store->DeleteKey("NeverSet");
  Reopen(store);
  EXPECT_EQ(store->GetInt("A"), 2);
  EXPECT_FALSE(store->HasKey("B"));
  EXPECT_EQ(store->GetString("C"), "c");

  store->DeleteAll();
  // Looked at before and after reopening, since the live store and the file must both have been
  // emptied.
  EXPECT_FALSE(store->HasKey("A"));
  Reopen(store);
  EXPECT_FALSE(store->HasKey("A"));
  EXPECT_FALSE(store->HasKey("C"));
  store->SetInt("A", 9);  // still usable after DeleteAll
  store->Flush();
  Reopen(store);
  EXPECT_EQ(store->GetInt("A"), 9);
}

// The lambda supplies the last part of the test name, so a failure reads as .../Sqlite or
// .../Memory instead of an index.
INSTANTIATE_TEST_SUITE_P(Backends, StoreContractTest, ::testing::Values(false, true),
                         [](const auto& i_Info) { return i_Info.param ? "Sqlite" : "Memory"; });

// ---------------------------------------------------------------------------------------------
// SQLite backend

using SqliteStoreTest = StoreTest;

// Runs a query on the file with a separate connection, as a later launch would see it.
std::vector<std::vector<std::string>> Query(const fs::path& i_Path, const char* i_Sql) {
  sqlite3* db = nullptr;
  // Opened without the CREATE flag, so a missing file is a failed expectation and not a new empty
  // database. Write access lets the same helper run UPDATE statements.
  EXPECT_EQ(sqlite3_open_v2(i_Path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  std::vector<std::vector<std::string>> rows;
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, i_Sql, -1, &statement, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  // A failed prepare leaves statement null and the result empty. An UPDATE returns no rows, but
  // the first step still carries it out.
  while (statement && sqlite3_step(statement) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
      // The byte count keeps text with embedded NULs whole. A null pointer stands for an SQL NULL
      // and becomes the word NULL.
      row.emplace_back(text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(
                                                    statement, i)))
                            : "NULL");
    }
    rows.push_back(std::move(row));
  }
  // Finalized before the close, because sqlite3_close refuses while a statement is still open.
  // Finalizing a null statement does nothing.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

TEST_F(SqliteStoreTest, SqlMetacharactersInKeysAndValuesAreStoredAsData) {
  {
    SqliteKeyValueStore store(DbPath());
    for (const auto& [key, value] : RoundTripCases()) SetValue(store, key, value);
    store.DeleteKey("x' OR '1'='1");  // would delete every row if spliced
  }
  const auto count = Query(DbPath(), "SELECT count(*) FROM prefs");
  ASSERT_EQ(count.size(), 1u);
  // Equal counts show that no two keys were merged, that the table was not dropped and that the
  // DeleteKey above removed none of the rows.
  EXPECT_EQ(count[0][0], std::to_string(RoundTripCases().size()));
  // The doubled quote is SQL's escape, so this looks up the key it's.
  const auto row = Query(DbPath(), "SELECT value FROM prefs WHERE key = 'it''s'");
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0][0], "'; DROP TABLE prefs; --");
}

TEST_F(SqliteStoreTest, UsesWriteAheadLogging) {
  SqliteKeyValueStore store(DbPath());
  store.SetInt("A", 1);
  // Write-ahead mode is recorded in the database file, so a separate connection sees it while the
  // store is still open.
  EXPECT_EQ(Query(DbPath(), "PRAGMA journal_mode")[0][0], "wal");
  EXPECT_TRUE(store.IsPersistent());
}

// A child process writes as fast as it can and reports each write once its setter returned;
// it is killed mid-stream and every reported write must be in the file.
TEST_F(SqliteStoreTest, NoAcknowledgedWriteIsLostWhenTheWriterIsKilled) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // The parent opens its own store only after the child is dead, because an SQLite connection must
  // not be carried across a fork.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    SqliteKeyValueStore store(DbPath());
    for (int i = 0;; ++i) {
      const std::string key = "k" + std::to_string(i);
      // The kind follows from the index, so the parent can work out what to expect: k0 is the int
      // 0, k1 the float 1.5, k2 the string "v2".
      switch (i % 3) {
        case 0: store.SetInt(key, i); break;
        case 1: store.SetFloat(key, static_cast<float>(i) + 0.5f); break;
        default: store.SetString(key, "v" + std::to_string(i)); break;
      }
      // Written after the key and before the report, so Last is never behind a reported index.
      store.SetInt("Last", i);
      // The report goes out only after both setters returned, which is what makes it an
      // acknowledgement. _exit leaves without running the exit handlers copied from the parent.
      if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
  }
  // The parent must drop its copy of the write end; otherwise the final readAcks would wait
  // forever instead of seeing the end of the pipe.
  close(pipeFds[1]);
  // Stops and reaps the child if an ASSERT returns early. Pid is set to 0 after the normal
  // waitpid, so that a reused process id is not signalled.
  struct KillOnExit {
    pid_t Pid;
    ~KillOnExit() {
      if (Pid > 0 && kill(Pid, SIGKILL) == 0) waitpid(Pid, nullptr, 0);
    }
  } guard{child};

  std::vector<int> acknowledged;
  // Collects indices until i_Until are held or the pipe ends or fails. A read may return part of
  // an int, so the bytes gather in index until it is complete.
  auto readAcks = [&](std::size_t i_Until) {
    int index = 0;
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&index);
    while (acknowledged.size() < i_Until) {
      const ssize_t n = read(pipeFds[0], bytes + got, sizeof index - got);
      if (n <= 0) return;
      got += static_cast<std::size_t>(n);
      if (got == sizeof index) {
        acknowledged.push_back(index);
        got = 0;
      }
    }
  };
  readAcks(400);  // the writer is well into its stream
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  guard.Pid = 0;
  // Rules out the child having left through _exit(3), which would mean it was not killed in the
  // middle of its writes.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended otherwise";
  // The limit is out of reach on purpose: the loop stops when the pipe is drained, as its last
  // writer is dead.
  readAcks(std::numeric_limits<std::size_t>::max());  // acks still in the pipe
  close(pipeFds[0]);
  ASSERT_GE(acknowledged.size(), 400u);

  SqliteKeyValueStore store(DbPath());
  // An empty log means the killed writer's file opened without an error or a warning.
  EXPECT_TRUE(m_Log.empty());
  for (int i : acknowledged) {
    const std::string key = "k" + std::to_string(i);
    switch (i % 3) {
      case 0: ASSERT_EQ(store.GetInt(key, -1), i) << key; break;
      // The expected float comes from the same expression the child used, so exact comparison
      // holds even where a large index is rounded.
      case 1: ASSERT_EQ(store.GetFloat(key, -1.f), static_cast<float>(i) + 0.5f) << key; break;
      default: ASSERT_EQ(store.GetString(key), "v" + std::to_string(i)) << key; break;
    }
  }
  // Greater is allowed: the child may have stored Last as 413 and been killed before reporting it,
  // leaving 412 as the last acknowledgement.
  EXPECT_GE(store.GetInt("Last", -1), acknowledged.back());
}

// What the damaged file held before the store opened it.
struct DamageCase {
  const char* Name;
  // Gets a path where nothing exists yet and must leave a file there.
  std::function<void(const fs::path&)> Damage;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const DamageCase& i_Case, std::ostream* o_Stream) { *o_Stream << i_Case.Name; }

class DamagedFileTest : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsSetAsideWithATimestampAndAFreshStoreStarts) {
  GetParam().Damage(DbPath());
  // Read before the store opens the file, as the reference for the copy that is set aside.
  const std::string original = ReadBytes(DbPath());
  // One damage function uses a store itself, so earlier lines are dropped and the count below
  // covers only the store under test.
  m_Log.clear();

  {
    SqliteKeyValueStore store(DbPath());
    ASSERT_TRUE(store.IsPersistent());
    const fs::path aside = store.SetAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(aside.parent_path(), m_Dir);
    EXPECT_TRUE(IsSetAsideName(aside.filename().string())) << aside;
    // Compared inside EXPECT_TRUE so that a mismatch does not print kilobytes of binary data.
    EXPECT_TRUE(ReadBytes(aside) == original) << "the damaged file is kept as it was";

    ASSERT_EQ(m_Log.size(), 1u);
    EXPECT_EQ(m_Log[0].Level, eLogLevel::Error);
    EXPECT_NE(m_Log[0].Text.find(DbPath().string()), std::string::npos) << m_Log[0].Text;
    EXPECT_NE(m_Log[0].Text.find(aside.string()), std::string::npos) << m_Log[0].Text;

    EXPECT_FALSE(store.HasKey("Money"));
    store.SetInt("Money", 5);
  }
  SqliteKeyValueStore reopened(DbPath());
  EXPECT_EQ(reopened.GetInt("Money"), 5);
  // The fresh file has to be a sound one: opening it again sets nothing aside and logs nothing
  // more.
  EXPECT_TRUE(reopened.SetAsidePath().empty());
  EXPECT_EQ(m_Log.size(), 1u);
}

// The 500 values of 200 bytes make about 100000 bytes, far more than the 24576 bytes the
// overwriting case reaches into.
void FillStore(const fs::path& i_Path) {
  SqliteKeyValueStore store(i_Path);
  for (int i = 0; i < 500; ++i) store.SetString("Key" + std::to_string(i), std::string(200, 'x'));
  store.SetInt("Money", 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileTest,
    ::testing::Values(
        DamageCase{"Garbage",
                   [](const fs::path& i_Path) {
                     std::string bytes(8192, '\0');
                     for (std::size_t i = 0; i < bytes.size(); ++i) {
                       // A fixed formula gives the same bytes on every run: 13 for i = 0, then
                       // 7932 & 0xff = 252 for i = 1.
                       bytes[i] = static_cast<char>((i * 7919u + 13u) & 0xff);
                     }
                     WriteBytes(i_Path, bytes);
                   }},
        DamageCase{"SqliteHeaderThenGarbage",
                   [](const fs::path& i_Path) {
                     // The explicit length 16 keeps the NUL that ends SQLite's header string; with
                     // the 4080 filler bytes the file is 4096 bytes long.
                     WriteBytes(i_Path, std::string("SQLite format 3\0", 16) +
                                            std::string(4080, '\xAB'));
                   }},
        DamageCase{"OverwrittenPages",
                   [](const fs::path& i_Path) {
                     FillStore(i_Path);
                     std::fstream stream(i_Path, std::ios::in | std::ios::out | std::ios::binary);
                     // Opening for both reading and writing keeps the existing content. The
                     // garbage covers bytes 8192 to 24575, so the start of the file still looks
                     // intact.
                     stream.seekp(4096 * 2);
                     const std::string garbage(4096 * 4, '\x5A');
                     stream.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
                   }},
        DamageCase{"ForeignTable",
                   [](const fs::path& i_Path) {
                     sqlite3* db = nullptr;
                     sqlite3_open(i_Path.c_str(), &db);
                     // A healthy SQLite file whose prefs table has other columns than the store
                     // uses; it must be treated like a damaged one.
                     sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr,
                                  nullptr, nullptr);
                     sqlite3_close(db);
                   }}),
    [](const auto& i_Info) { return std::string(i_Info.param.Name); });

TEST_F(SqliteStoreTest, StaleLogOfADamagedFileIsKeptBesideIt) {
  WriteBytes(DbPath(), std::string(4096, '\x11'));
  WriteBytes(fs::path(DbPath().string() + "-wal"), "old log");
  SqliteKeyValueStore store(DbPath());
  ASSERT_FALSE(store.SetAsidePath().empty());
  // SQLite pairs a log with a database by name, so the old log has to move along and not stay
  // beside the new prefs.db.
  EXPECT_EQ(ReadBytes(fs::path(store.SetAsidePath().string() + "-wal")), "old log");
  store.SetInt("A", 1);
  EXPECT_EQ(store.GetInt("A"), 1);
}

TEST_F(SqliteStoreTest, EmptyFileIsAFreshStoreNotDamage) {
  // SQLite takes a file of zero bytes for an empty database, so there is nothing to set aside or
  // report.
  WriteBytes(DbPath(), "");
  SqliteKeyValueStore store(DbPath());
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_TRUE(store.SetAsidePath().empty());
  EXPECT_TRUE(m_Log.empty());
}

TEST_F(SqliteStoreTest, RowsOfUnknownShapeReadAsMissingAndAreKept) {
  {
    SqliteKeyValueStore store(DbPath());
    store.SetInt("Good", 1);
    store.SetInt("WrongValue", 1);
    store.SetInt("UnknownKind", 1);
  }
  // Each UPDATE breaks one row in its own way: text where an int belongs, and a kind the store
  // does not know. Both run after the store is closed.
  Query(DbPath(), "UPDATE prefs SET value = 'text' WHERE key = 'WrongValue'");
  Query(DbPath(), "UPDATE prefs SET kind = 9 WHERE key = 'UnknownKind'");

  {
    SqliteKeyValueStore store(DbPath());
    EXPECT_TRUE(store.SetAsidePath().empty());
    EXPECT_EQ(store.GetInt("Good"), 1);
    EXPECT_FALSE(store.HasKey("WrongValue"));
    EXPECT_EQ(store.GetInt("UnknownKind", -1), -1);
    // Both bad rows share a single warning that names each key.
    ASSERT_EQ(m_Log.size(), 1u);
    EXPECT_EQ(m_Log[0].Level, eLogLevel::Warning);
    EXPECT_NE(m_Log[0].Text.find("\"WrongValue\""), std::string::npos) << m_Log[0].Text;
    EXPECT_NE(m_Log[0].Text.find("\"UnknownKind\""), std::string::npos) << m_Log[0].Text;
    store.SetInt("WrongValue", 2);
  }
  // Still three rows: the set replaced the WrongValue row instead of adding one, and UnknownKind
  // was left in the file.
  EXPECT_EQ(Query(DbPath(), "SELECT count(*) FROM prefs")[0][0], "3");
  SqliteKeyValueStore store(DbPath());
  EXPECT_EQ(store.GetInt("WrongValue"), 2);
}

TEST_F(SqliteStoreTest, FolderThatCannotHoldTheFileKeepsValuesInMemory) {
  SqliteKeyValueStore store(m_Dir / "missing-folder" / "prefs.db");
  EXPECT_FALSE(store.IsPersistent());
  ASSERT_EQ(m_Log.size(), 1u);
  EXPECT_EQ(m_Log[0].Level, eLogLevel::Error);
  EXPECT_NE(m_Log[0].Text.find("missing-folder"), std::string::npos) << m_Log[0].Text;
  store.SetInt("Money", 3);
  EXPECT_EQ(store.GetInt("Money"), 3);
  store.Flush();
  // Neither the set nor the flush may repeat the error logged on opening.
  EXPECT_EQ(m_Log.size(), 1u);
}

// A purchase's writes go in one transaction: a process killed before the commit leaves the file
// as it was, and reads inside the transaction see the new values at once.
TEST_F(SqliteStoreTest, WritesOfATransactionReachTheFileTogetherOrNotAtAll) {
  for (const bool commits : {false, true}) {
    SCOPED_TRACE(commits ? "committed" : "killed before the commit");
    fs::remove(DbPath());
    {
      // The scope closes this store before the fork, so the child starts without an inherited
      // connection.
      SqliteKeyValueStore store(DbPath());
      store.SetInt("Money", 1000);
    }
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      SqliteKeyValueStore store(DbPath());
      store.BeginTransaction();
      store.BeginTransaction();  // nested: joins the outer one
      store.SetInt("IsOwned1_Coin_Skin", 1);
      store.SetInt("Money", 400);
      // Matches the inner begin only, so the outer transaction is still open and nothing may be in
      // the file yet.
      store.CommitTransaction();
      const int seen = store.GetInt("Money");
      if (commits) store.CommitTransaction();
      if (write(pipeFds[1], &seen, sizeof seen) != static_cast<ssize_t>(sizeof seen)) _exit(3);
      // Waits to be killed, so the store's destructor never runs and cannot affect the outcome.
      for (;;) pause();
    }
    close(pipeFds[1]);
    int seen = 0;
    // Blocks until the child reports, which places the kill after the outer commit in the round
    // that commits.
    ASSERT_EQ(read(pipeFds[0], &seen, sizeof seen), static_cast<ssize_t>(sizeof seen));
    close(pipeFds[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    // Waits until the child is really gone before its file is opened again.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(seen, 400) << "reads see the transaction's writes";
    SqliteKeyValueStore reopened(DbPath());
    EXPECT_EQ(reopened.GetInt("Money"), commits ? 400 : 1000);
    // The skin and the price must agree: 1 with 400, or the default 0 with the seeded 1000.
    EXPECT_EQ(reopened.GetInt("IsOwned1_Coin_Skin"), commits ? 1 : 0);
  }
}

}  // namespace
}  // namespace engine
