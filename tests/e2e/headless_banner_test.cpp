// Seasons played headless with banners switched on remotely: the banner is shown and logged,
// and asked for at most twice a launch (at start-up and after the first level result).
#include "game/headless/headless_runner.h"
#include "tests/services/remote_config/loopback_http_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::filesystem::path Content() {
  const char* dir = std::getenv("SA_TEST_CONTENT");
  return dir ? dir : "content";
}

// Banner shows logged so far: facebook's "ad_show" events of type banner.
int BannersLogged(const std::filesystem::path& i_Data) {
  int shown = 0;
  std::ifstream in(i_Data / "analytics" / "facebook.jsonl");
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json event = nlohmann::json::parse(line);
    shown += event.value("name", "") == "ad_show" && event["params"].value("Type", "") == "banner";
  }
  return shown;
}

TEST(HeadlessBanner, EachLaunchShowsTheBannerAtMostTwice) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("sa_e2e_banner_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  std::ofstream(data / "remote_config.json") << R"({"IsBannerEnabled": true})";
  int before = 0;
  for (int launch = 1; launch <= 2; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    GameSetupOptions setup;
    setup.ContentRoot = Content();
    setup.DataFolder = data;
    HeadlessRunOptions run;
    run.Levels = 3;
    run.Seed = static_cast<uint32_t>(launch);
    std::ostringstream out;
    RunHeadless(setup, run, out);
    const int shown = BannersLogged(data) - before;
    EXPECT_GE(shown, 1) << "the banner showed";
    EXPECT_LE(shown, 2) << "requested at start-up and after the first result only";
    before += shown;
  }
  std::filesystem::remove_all(data);
}

// Headless frames take no real time, so the game-time wait for the remote answer passes long
// before a slow source replies; the run waits for the reply, as it would on a loaded machine.
TEST(HeadlessBanner, ASlowRemoteAnswerStillTurnsTheBannerOnInAHeadlessRun) {
  services::testing::LoopbackHttpServer server(R"({"IsBannerEnabled": true})", std::chrono::milliseconds(800));
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("sa_e2e_banner_slow_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  GameSetupOptions setup;
  setup.ContentRoot = Content();
  setup.DataFolder = data;
  setup.RemoteConfigSource = server.Url();
  HeadlessRunOptions run;
  run.Levels = 1;
  std::ostringstream out;
  RunHeadless(setup, run, out);
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_GE(BannersLogged(data), 1) << "the remote values came into force at this launch";
  std::filesystem::remove_all(data);
}

}  // namespace
