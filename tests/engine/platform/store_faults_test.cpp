// The store on a hostile machine: a disk that fills up, a file another process locks, a file or
// folder that cannot be read or written, a second instance on the same data folder.
#include "engine/platform/data_folder.h"
#include "engine/platform/key_value_store.h"
#include "tests/engine/platform/faulty_store_backend.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::FaultyStoreBackend;
using testing::StoreFaults;

// The test and the faulty backend share m_Faults, so a test can switch a fault on or off while the
// store is open and read the call counters afterwards.
class StoreFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sa_store_faults_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Dir = pattern;
    Log::SetSink([this](eLogLevel i_Level, std::string_view i_Line) {
      // Lines below Warning are dropped, so tests that count log lines count only problems.
      if (i_Level >= eLogLevel::Warning) m_Log.emplace_back(i_Line);
    });
  }
  void TearDown() override {
    Log::SetSink({});
    ::chmod(m_Dir.c_str(), 0700);
    std::error_code ignored;
    fs::remove_all(m_Dir, ignored);
  }

  fs::path DbPath() const { return m_Dir / "prefs.db"; }
  std::unique_ptr<PersistentKeyValueStore> Faulty() {
    auto store = std::make_unique<PersistentKeyValueStore>(std::make_unique<FaultyStoreBackend>(DbPath(), m_Faults));
    // With no interval, the next Pump may try again at once and tests need not sleep.
    store->SetRetryInterval(0.0);
    return store;
  }
  // Writes through the plain SQLite store, so m_Faults has no effect and its counters stay as they
  // were. The store is closed on return.
  void Seed() {
    SqliteKeyValueStore store(DbPath());
    store.SetInt("Money", 120);
    store.SetInt("HighScoreLevel", 4);
  }
  bool Logged(std::string_view i_Part) const {
    for (const std::string& line : m_Log)
      if (line.find(i_Part) != std::string::npos) return true;
    return false;
  }

  fs::path m_Dir;
  std::vector<std::string> m_Log;
  // Outlives each store a test opens: a fault stays set for the next store until it is reset.
  std::shared_ptr<StoreFaults> m_Faults = std::make_shared<StoreFaults>();
};

TEST_F(StoreFaultTest, AFullOrLockedDiskKeepsChangesInMemoryAndSavesThemOnceItCan) {
  for (const eStoreCommit fault : {eStoreCommit::Full, eStoreCommit::Busy, eStoreCommit::Failed}) {
    SCOPED_TRACE(static_cast<int>(fault));
    // Each fault starts from a newly seeded file and an empty log, so the counts below belong to
    // that fault alone.
    fs::remove(DbPath());
    m_Log.clear();
    Seed();
    {
      auto store = Faulty();
      m_Faults->CommitFails = fault;
      // A level's worth of writes while nothing can be saved.
      for (int coins = 121; coins <= 170; ++coins) store->SetInt("Money", coins);
      store->SetString("SelectedSkin", "Skin_3");
      store->DeleteKey("HighScoreLevel");
      store->Pump();
      EXPECT_EQ(store->GetInt("Money"), 170) << "the game reads what it wrote";
      // Counts changed keys, not calls: fifty sets of Money, one of SelectedSkin and one deletion
      // make 3.
      EXPECT_EQ(store->PendingChanges(), 3u);
      EXPECT_EQ(m_Log.size(), 1u) << "one line for the whole failing stretch";

      m_Faults->CommitFails.reset();
      store->Pump();
      EXPECT_EQ(store->PendingChanges(), 0u);
    }
    SqliteKeyValueStore reopened(DbPath());
    EXPECT_EQ(reopened.GetInt("Money"), 170);
    EXPECT_EQ(reopened.GetString("SelectedSkin"), "Skin_3");
    EXPECT_FALSE(reopened.HasKey("HighScoreLevel"));
  }
}

TEST_F(StoreFaultTest, AStoreClosedWhileSavingStillFailsSaysWhatIsLostAndKeepsTheFileWhole) {
  Seed();
  {
    auto store = Faulty();
    m_Faults->CommitFails = eStoreCommit::Full;
    store->SetInt("Money", 500);
    // Replaces the pending 500, so two changes are left when the store closes: the deletion of
    // everything and Money = 7.
    store->DeleteAll();
    store->SetInt("Money", 7);
  }
  EXPECT_TRUE(Logged("2 changes could not be saved")) << (m_Log.empty() ? "" : m_Log.back());
  SqliteKeyValueStore reopened(DbPath());
  // Neither 500 nor 7 nor the deletion got through, so the seeded 120 is still there.
  EXPECT_EQ(reopened.GetInt("Money"), 120) << "the file holds its last whole commit";
  EXPECT_EQ(reopened.GetInt("HighScoreLevel"), 4);
}

TEST_F(StoreFaultTest, RetriesWhileFailingAreSpacedSoNoFramePaysForEachWrite) {
  auto store = Faulty();
  // An hour never passes within the test, so any further commit attempt would be one that ignored
  // the interval.
  store->SetRetryInterval(3600.0);
  m_Faults->CommitFails = eStoreCommit::Busy;
  store->SetInt("A", 1);
  const int afterFirstFailure = m_Faults->CommitCalls;
  for (int i = 0; i < 100; ++i) {
    store->SetInt("A", i);
    store->Pump();
  }
  // The 100 sets and 100 pumps must not have reached the backend's commit at all.
  EXPECT_EQ(m_Faults->CommitCalls, afterFirstFailure);
  m_Faults->CommitFails.reset();
  store->Flush();  // closing or pausing does not wait for the interval
  EXPECT_EQ(store->PendingChanges(), 0u);
}

// Another process holds the write lock (here a second connection in a transaction).
TEST_F(StoreFaultTest, ADatabaseLockedByAnotherProcessNeitherStallsAWriteNorDropsIt) {
  Seed();
  SqliteKeyValueStore store(DbPath());
  store.SetRetryInterval(0.0);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock right away and holds it until the COMMIT below. The
  // inserted row reads back as the int 1.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('Other', 0, 1)", nullptr, nullptr, nullptr),
            SQLITE_OK);

  // The limit of 400 ms covers both writes together.
  const auto start = std::chrono::steady_clock::now();
  store.SetInt("Money", 130);
  store.SetInt("TotalGameWins", 2);
  // The old store waited 2 s per write here, then dropped it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
  EXPECT_EQ(store.PendingChanges(), 2u);
  EXPECT_TRUE(Logged("locked by another process"));

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  store.Pump();
  EXPECT_EQ(store.PendingChanges(), 0u);
  SqliteKeyValueStore reopened(DbPath());
  EXPECT_EQ(reopened.GetInt("Money"), 130);
  EXPECT_EQ(reopened.GetInt("TotalGameWins"), 2);
  // The store saved only its own two changes and left the other connection's row alone.
  EXPECT_EQ(reopened.GetInt("Other"), 1);
}

TEST_F(StoreFaultTest, AFileThatCannotBeReadIsReportedAndNeverTouched) {
  Seed();
  // Set before the store is built, because opening happens while it is constructed.
  m_Faults->OpenFails = eStoreOpen::Unreadable;
  {
    auto store = Faulty();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("Money"));
    store->SetInt("Money", 1);
    EXPECT_EQ(store->GetInt("Money"), 1);
  }
  // A file that cannot be read may still be good, so it is neither moved away nor written to, even
  // though a value was set.
  EXPECT_EQ(m_Faults->SetAsideCalls, 0);
  EXPECT_EQ(m_Faults->CommitCalls, 0);
  EXPECT_TRUE(Logged("cannot be read"));
  m_Faults->OpenFails.reset();
  auto store = Faulty();
  EXPECT_EQ(store->GetInt("Money"), 120) << "the next launch finds the progress again";
}

TEST_F(StoreFaultTest, AFolderInTheFilesPlaceIsReportedAndLeftAlone) {
  fs::create_directory(DbPath());
  {
    SqliteKeyValueStore store(DbPath());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.SetAsidePath().empty());
    store.SetInt("Money", 3);
    EXPECT_EQ(store.GetInt("Money"), 3);
  }
  EXPECT_TRUE(fs::is_directory(DbPath()));
  // The folder is the only entry, so nothing was set aside and no other file was created next to
  // it.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_Dir), fs::directory_iterator()), 1);
  ASSERT_EQ(m_Log.size(), 1u);
  EXPECT_NE(m_Log[0].find("a folder is in the file's place"), std::string::npos) << m_Log[0];
}

// Permissions do not hold for root, which CI may be: these run as a normal user only.
TEST_F(StoreFaultTest, AnUnreadableFileOrAReadOnlyFolderKeepsTheStoredProgress) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads and writes whatever the permissions say";
  Seed();
  // Mode 0 denies reading to the owner as well. It is restored before the next store checks that
  // the 120 is still there.
  ASSERT_EQ(::chmod(DbPath().c_str(), 0), 0);
  {
    SqliteKeyValueStore store(DbPath());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.SetAsidePath().empty());
  }
  ASSERT_EQ(::chmod(DbPath().c_str(), 0600), 0);
  EXPECT_EQ(SqliteKeyValueStore(DbPath()).GetInt("Money"), 120);

  m_Log.clear();
  // Mode 0500 lets the folder be listed and entered but no file be created in it. Stored values
  // can still be read, while the new 0 stays in memory.
  ASSERT_EQ(::chmod(m_Dir.c_str(), 0500), 0);
  {
    SqliteKeyValueStore store(DbPath());
    EXPECT_EQ(store.GetInt("Money"), 120);
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("Money", 0);
  }
  EXPECT_TRUE(Logged("will not be kept"));
  ASSERT_EQ(::chmod(m_Dir.c_str(), 0700), 0);
  EXPECT_EQ(SqliteKeyValueStore(DbPath()).GetInt("Money"), 120);
}

TEST_F(StoreFaultTest, OneProcessAtATimeHoldsADataFolder) {
  std::string error;
  auto first = DataFolderLock::TryAcquire(m_Dir, error);
  ASSERT_TRUE(first) << error;
  // The second attempt comes from the same process, so the lock must refuse a second holder there
  // too.
  auto second = DataFolderLock::TryAcquire(m_Dir, error);
  EXPECT_FALSE(second);
  EXPECT_NE(error.find("in use by another running instance"), std::string::npos) << error;
  EXPECT_NE(error.find(m_Dir.string()), std::string::npos) << error;
  first.reset();
  EXPECT_TRUE(DataFolderLock::TryAcquire(m_Dir, error)) << error;
  // A folder that does not exist is a failure; it is not created for the caller.
  EXPECT_FALSE(DataFolderLock::TryAcquire(m_Dir / "missing", error));
}

}  // namespace
}  // namespace engine
