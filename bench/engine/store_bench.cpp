// Key/value store: a read must cost at most 1 us, a committed write at most 100 us (median).
//
// The store runs SQLite in WAL mode with synchronous=NORMAL. Each setter commits before it
// returns: the commit is appended to the WAL file, so a killed process loses nothing (the OS
// still holds the pages). What NORMAL gives up against FULL is the fsync on every commit, which
// only matters for a power cut, and costs milliseconds per write on phone storage; Flush (called
// on application pause) checkpoints and syncs for that case.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/key_value_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A store in a fresh temporary folder, removed afterwards.
class TempStore {
 public:
  TempStore() {
    std::string pattern = (fs::temp_directory_path() / "sa_bench_store_XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_Dir = pattern;
    Store = std::make_unique<engine::SqliteKeyValueStore>(m_Dir / "prefs.db");
  }
  ~TempStore() {
    Store.reset();
    std::error_code ignored;
    fs::remove_all(m_Dir, ignored);
  }
  std::unique_ptr<engine::SqliteKeyValueStore> Store;

 private:
  fs::path m_Dir;
};

// A settings table of a realistic size (every persisted key of a game plus shop items).
std::vector<std::string> MakeKeys(engine::IKeyValueStore& i_Store) {
  std::vector<std::string> keys;
  for (int i = 0; i < 300; ++i) {
    keys.push_back("ShopItem_Skin_" + std::to_string(i) + "_State");
    i_Store.SetInt(keys.back(), i);
  }
  return keys;
}

void BM_StoreRead(benchmark::State& i_State) {
  TempStore temp;
  const std::vector<std::string> keys = MakeKeys(*temp.Store);
  std::size_t next = 0;
  const auto start = Clock::now();
  for (auto _ : i_State) {
    benchmark::DoNotOptimize(temp.Store->GetInt(keys[next], -1));
    next = next + 1 == keys.size() ? 0 : next + 1;
  }
  const double nsPerRead = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                           static_cast<double>(std::max<benchmark::IterationCount>(i_State.iterations(), 1));
  i_State.counters["ns_per_read"] = nsPerRead;
  i_State.counters["budget_fraction"] = nsPerRead / 1000.0;  // of 1 us
  i_State.counters["reads_per_second"] = nsPerRead > 0.0 ? 1e9 / nsPerRead : 0.0;
}
BENCHMARK(BM_StoreRead);

// One iteration is one committed write (an upsert of an existing key, as the game's counters do).
void BM_StoreWrite(benchmark::State& i_State) {
  TempStore temp;
  const std::vector<std::string> keys = MakeKeys(*temp.Store);
  std::vector<double> micros;
  micros.reserve(1 << 20);
  std::size_t next = 0;
  int value = 0;
  for (auto _ : i_State) {
    const auto start = Clock::now();
    temp.Store->SetInt(keys[next], ++value);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    next = next + 1 == keys.size() ? 0 : next + 1;
  }
  double totalMicros = 0.0;
  for (double micro : micros) totalMicros += micro;
  std::nth_element(micros.begin(), micros.begin() + static_cast<std::ptrdiff_t>(micros.size() / 2),
                   micros.end());
  const double median = micros.empty() ? 0.0 : micros[micros.size() / 2];
  i_State.counters["median_us"] = median;
  i_State.counters["budget_fraction"] = median / 100.0;  // of 100 us
  // Wall time: the commit's cost is mostly system calls, which CPU time of the process undercounts.
  i_State.counters["writes_per_second"] =
      totalMicros > 0.0 ? static_cast<double>(micros.size()) * 1e6 / totalMicros : 0.0;
}
BENCHMARK(BM_StoreWrite);

}  // namespace
