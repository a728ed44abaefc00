/*
 * Takes RemoteConfig through its cycle of setting a source, fetching, activating and reading
 * values, with files and a local HTTP server as sources. Fetching happens on a worker, and results
 * come back on the main thread as world frames run, so FetchNow keeps running frames until the
 * callback arrives. Other tests end the config or the world while a fetch is under way. The last
 * one checks the start of FirebaseApp, which also reports through world frames.
 */
#include "services/remote_config/firebase_app.h"
#include "services/remote_config/remote_config.h"
#include "tests/engine/core/test_world.h"
#include "tests/services/remote_config/loopback_http_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

namespace services {
namespace {

using namespace std::chrono_literals;

class RemoteConfigTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(m_Folder); }

  // Created on first use, so tests that need no files leave nothing behind; remove_all accepts a
  // folder that isn't there.
  std::filesystem::path Folder() {
    std::filesystem::create_directories(m_Folder);
    return m_Folder;
  }
  // Writing to a name again replaces the text, which is how a test changes a source between two
  // fetches.
  std::string Write(const std::string& i_Name, const std::string& i_Text) {
    const auto path = Folder() / i_Name;
    std::ofstream(path) << i_Text;
    return path.string();
  }
  // Fetches and waits (real time, frames of no game time) for the result.
  std::optional<FetchResult> FetchNow(RemoteConfig& io_Config, uint64_t i_CacheAge = 0,
                                      std::chrono::milliseconds i_Limit = 5000ms) {
    std::optional<FetchResult> result;
    io_Config.Fetch(i_CacheAge, [&](const FetchResult& r) {
      EXPECT_EQ(std::this_thread::get_id(), m_MainThread) << "results arrive on the main thread";
      result = r;
    });
    const auto deadline = std::chrono::steady_clock::now() + i_Limit;
    while (!result && std::chrono::steady_clock::now() < deadline) {
      m_World->RunFrame(0.f);
      std::this_thread::sleep_for(1ms);
    }
    // Still empty if the limit ran out before the callback came.
    return result;
  }

  // Taken while the fixture is built on the test's own thread, so callbacks can be compared with
  // it.
  std::thread::id m_MainThread = std::this_thread::get_id();
  engine::testing::TestWorld m_World;
  std::filesystem::path m_Folder =
      std::filesystem::temp_directory_path() / ("sa_remote_config_" + std::to_string(::getpid()));
};

TEST_F(RemoteConfigTest, ValuesComeFromTheActiveFetchThenTheDefaults) {
  RemoteConfig config;
  config.SetDefaults({{"A", 1}, {"B", "text"}});
  EXPECT_EQ(config.GetValue("A").Source, eValueSource::Default);
  // A key found neither in the fetched values nor in the defaults still gives a value, marked
  // Static.
  EXPECT_EQ(config.GetValue("Nobody").Source, eValueSource::Static);
  EXPECT_FALSE(config.Activate()) << "nothing fetched yet";

  config.SetSource(Write("remote.json", R"({"A": 5, "C": true})"));
  const auto result = FetchNow(config);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->Success);
  EXPECT_EQ(config.GetValue("A").AsLong(), 1) << "fetched values wait for Activate";
  // The first call puts the fetched values in force and returns true; the second has nothing new
  // and returns false.
  EXPECT_TRUE(config.Activate());
  EXPECT_FALSE(config.Activate());
  EXPECT_EQ(config.GetValue("A").AsLong(), 5);
  EXPECT_EQ(config.GetValue("A").Source, eValueSource::Remote);
  EXPECT_EQ(config.GetValue("B").AsString(), "text");
  EXPECT_EQ(config.GetValue("C").AsBool(), true);
  // The keys are joined from both sets: A is in both, B in the defaults and C in the fetched
  // values, which makes three.
  EXPECT_EQ(config.Keys().size(), 3u);
}

TEST_F(RemoteConfigTest, TypedReadsRefuseOtherKinds) {
  struct Case {
    nlohmann::json Json;
    std::optional<bool> Bool;
    std::optional<int64_t> Long;
    std::optional<double> Double;
    std::optional<std::string> String;
  };
  // Reads don't convert between kinds: the text "3" is no number and true is no 1. Numbers are
  // judged by value, so 3.0 reads as the integer 3 while 2.5 gives no integer.
  const Case k_Cases[] = {
      {true, true, std::nullopt, std::nullopt, std::nullopt},
      {3, std::nullopt, 3, 3.0, std::nullopt},
      {3.0, std::nullopt, 3, 3.0, std::nullopt},
      {2.5, std::nullopt, std::nullopt, 2.5, std::nullopt},
      {"3", std::nullopt, std::nullopt, std::nullopt, "3"},
      {nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {nlohmann::json::array({1}), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : k_Cases) {
    const ConfigValue value{c.Json, eValueSource::Remote};
    EXPECT_EQ(value.AsBool(), c.Bool) << c.Json;
    EXPECT_EQ(value.AsLong(), c.Long) << c.Json;
    EXPECT_EQ(value.AsDouble(), c.Double) << c.Json;
    EXPECT_EQ(value.AsString(), c.String) << c.Json;
  }
}

TEST_F(RemoteConfigTest, AFetchYoungerThanTheCacheAgeIsServedWithoutReading) {
  RemoteConfig config;
  const std::string source = Write("remote.json", R"({"A": 1})");
  config.SetSource(source);
  // Nothing has been fetched yet, so even with an hour's cache age this one reads the file.
  ASSERT_TRUE(FetchNow(config, 3600)->Success);
  config.Activate();
  // The file changes but the last fetch is only moments old, so the next call succeeds as
  // throttled and leaves nothing to activate.
  Write("remote.json", R"({"A": 2})");
  const auto cached = FetchNow(config, 3600);
  ASSERT_TRUE(cached);
  EXPECT_TRUE(cached->Success);
  EXPECT_TRUE(cached->Throttled);
  EXPECT_FALSE(config.Activate()) << "nothing new";
  const auto fresh = FetchNow(config, 0);  // cache age 0 always reads
  EXPECT_FALSE(fresh->Throttled);
  EXPECT_TRUE(config.Activate());
  EXPECT_EQ(config.GetValue("A").AsLong(), 2);
}

TEST_F(RemoteConfigTest, TheDefaultSourceIsTheFileInTheUserDataFolderWhenItExists) {
  RemoteConfig config;
  config.SetUserDataFolder(Folder());
  EXPECT_EQ(config.ResolvedSource(), "");
  const auto none = FetchNow(config);
  EXPECT_TRUE(none->Success) << "no source: no values";
  // Activate may return either result after an empty fetch; what must not happen is that keys
  // appear.
  EXPECT_FALSE(config.Activate() && !config.Keys().empty());

  const std::string path = Write("remote_config.json", R"({"A": 9})");
  // The path is worked out when asked for, so a file created after SetUserDataFolder is found
  // without another call.
  EXPECT_EQ(config.ResolvedSource(), path);
  ASSERT_TRUE(FetchNow(config)->Success);
  config.Activate();
  EXPECT_EQ(config.GetValue("A").AsLong(), 9);
}

TEST_F(RemoteConfigTest, ABadSourceFailsWithAnErrorNamingItAndKeepsTheActiveValues) {
  RemoteConfig config;
  config.SetSource(Write("remote.json", R"({"A": 1})"));
  FetchNow(config);
  config.Activate();
  struct Case {
    std::string Source;
    std::string Says;
  };
  // The size case is just over the limit: the wrapping adds 9 bytes to a string that fills the
  // limit by itself. The brackets in the depth case are balanced, so its depth is the reason for
  // the refusal and not its syntax.
  const Case k_Cases[] = {
      {Write("array.json", "[1, 2]"), "expected a JSON object"},
      {Write("broken.json", "{\"A\": "), "expected valid JSON"},
      {(Folder() / "missing.json").string(), "no such file"},
      // Nested far past any sane value: once a stack overflow on the worker at every start.
      {Write("deep.json", "{\"A\": " + std::string(100'000, '[') + std::string(100'000, ']') + "}"),
       "nested at most 64 deep"},
      {Write("huge.json", "{\"A\": \"" + std::string(RemoteConfig::k_DefaultMaxBodyBytes, 'x') + "\"}"),
       "at most 1.0 MB of JSON"},
      {"http://127.0.0.1:9/nothing-listens-here", "127.0.0.1:9"},
  };
  for (const Case& c : k_Cases) {
    config.SetSource(c.Source);
    const auto result = FetchNow(config);
    ASSERT_TRUE(result) << c.Source;
    EXPECT_FALSE(result->Success) << c.Source;
    EXPECT_NE(result->Error.find(c.Says), std::string::npos) << result->Error;
    // A failed fetch leaves nothing to activate, so A keeps the 1 from the good file through all
    // the cases.
    EXPECT_FALSE(config.Activate());
    EXPECT_EQ(config.GetValue("A").AsLong(), 1);
  }
}

TEST_F(RemoteConfigTest, AnHttpSourceIsReadWithinTheFetchTimeout) {
  RemoteConfig config;
  {
    testing::LoopbackHttpServer server(R"({"A": 3})", 0ms);
    config.SetSource(server.Url());
    ASSERT_TRUE(FetchNow(config)->Success);
    EXPECT_TRUE(config.Activate());
    EXPECT_EQ(config.GetValue("A").AsLong(), 3);
  }
  // The answer takes 1.5 s against a time-out of 0.2 s. FetchNow waits up to 5 s, so what it
  // returns is the fetch's own failure and not an empty result.
  testing::LoopbackHttpServer slow(R"({"A": 4})", 1500ms);
  config.SetSource(slow.Url());
  config.SetFetchTimeout(0.2f);
  const auto result = FetchNow(config);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->Success);
  // Leaving off the first letter matches both "Timeout" and "timeout".
  EXPECT_NE(result->Error.find("imeout"), std::string::npos) << result->Error;
}

TEST_F(RemoteConfigTest, AHostileHttpBodyIsAFailedFetchThatKeepsTheValuesInForce) {
  RemoteConfig config;
  config.SetSource(Write("remote.json", R"({"A": 1})"));
  FetchNow(config);
  config.Activate();
  struct Case {
    std::string Body;
    std::string Says;
  };
  // The first body is balanced, 200,001 arrays deep, so it can fail only for its depth. The second
  // carries 2,097,152 characters in one string, past the body limit.
  const Case k_Cases[] = {
      {"[" + std::string(200'000, '[') + std::string(200'001, ']'), "nested at most 64 deep"},
      {"{\"A\": \"" + std::string(2 << 20, 'x') + "\"}", "larger than"},
  };
  for (const Case& c : k_Cases) {
    // A server answers a single request, so each case needs its own, with its own address to find
    // in the error.
    testing::LoopbackHttpServer server(c.Body, 0ms);
    config.SetSource(server.Url());
    const auto result = FetchNow(config);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->Success);
    EXPECT_NE(result->Error.find(c.Says), std::string::npos) << result->Error;
    EXPECT_NE(result->Error.find(server.Url()), std::string::npos) << result->Error;
    EXPECT_FALSE(config.Activate());
    EXPECT_EQ(config.GetValue("A").AsLong(), 1);
  }
}

TEST_F(RemoteConfigTest, ShuttingDownCancelsAFetchInFlight) {
  // The answer is due after 8 s but the test allows 2 s, so it passes only if destroying the
  // config gives up the request. The server outlives the inner scope, so its own shutdown is not
  // part of the measured time.
  testing::LoopbackHttpServer server(R"({"A": 3})", 8000ms);
  const auto start = std::chrono::steady_clock::now();
  {
    RemoteConfig config;
    config.SetSource(server.Url());
    config.Fetch(0, [](const FetchResult&) {});
    std::this_thread::sleep_for(100ms);  // the request is out, the answer far away
  }
  // Bounded by the cancel, not by the 10 s fetch time-out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);
}

TEST_F(RemoteConfigTest, AResultForAConfigOrWorldThatIsGoneIsDropped) {
  testing::LoopbackHttpServer server(R"({"A": 3})", 200ms);
  bool called = false;
  {
    RemoteConfig config;
    config.SetSource(server.Url());
    config.Fetch(0, [&](const FetchResult&) { called = true; });
  }  // waits for the worker; its result finds no owner
  // These frames give a result that was queued by mistake the chance to run its callback.
  for (int i = 0; i < 5; ++i) m_World.Frames(1);
  EXPECT_FALSE(called);

  // The world ends first: the worker's answer has no queue to go to.
  RemoteConfig config;
  testing::LoopbackHttpServer second(R"({"A": 3})", 200ms);
  config.SetSource(second.Url());
  {
    // This world ends well before the 200 ms answer, while the config lives on.
    engine::testing::TestWorld shortLived;
    config.Fetch(0, [&](const FetchResult&) { called = true; });
  }
  while (config.FetchesInFlight() > 0) std::this_thread::sleep_for(5ms);
  // The wait above lets the worker finish first, so an answer wrongly passed to the remaining
  // world would be delivered in these frames.
  for (int i = 0; i < 5; ++i) m_World.Frames(1);
  EXPECT_FALSE(called);
}

TEST_F(RemoteConfigTest, FirebaseReportsReadyOnTheMainThreadShortlyAfterStart) {
  // Readiness is static state, so one left over from earlier would break the check that it is not
  // ready yet.
  FirebaseApp::ResetForTests();
  std::optional<eDependencyStatus> status;
  FirebaseApp::CheckAndFixDependenciesAsync(
      [&](eDependencyStatus i_Status) {
        EXPECT_EQ(std::this_thread::get_id(), m_MainThread);
        status = i_Status;
      },
      0.25f);
  EXPECT_FALSE(FirebaseApp::IsReady());
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!status && std::chrono::steady_clock::now() < deadline) {
    m_World.Frames(1);
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, eDependencyStatus::Available);
  EXPECT_TRUE(FirebaseApp::IsReady());
  // The 0.25 s start delay must have passed in the world's unscaled time; the 5 s of real time
  // merely keep the loop from running on.
  EXPECT_GE(m_World->GetTime().UnscaledTime, 0.25);
}

}  // namespace
}  // namespace services
