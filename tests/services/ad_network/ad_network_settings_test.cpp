/*
 * Loads the settings file from the content folder and holds its numbers to bounds, then feeds Load
 * a row of bad JSON files. Each bad file must be refused with an exception whose message contains
 * both the expected text and the file's name.
 */
#include "services/ad_network/ad_network_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The temporary stream closes at the end of its statement, so the text is on disk before a caller
// loads the path.
std::filesystem::path Write(const std::string& i_Name, const std::string& i_Json) {
  const auto path = std::filesystem::temp_directory_path() / ("sa_ad_network_" + i_Name + ".json");
  std::ofstream(path) << i_Json;
  return path;
}

TEST(AdNetworkSettings, TheShippedFileIsAQuickNearlyAlwaysFilledNetwork) {
  // Without SA_TEST_CONTENT the path is relative to the working directory.
  const char* content = std::getenv("SA_TEST_CONTENT");
  const auto settings = services::AdNetworkSettings::Load(std::filesystem::path(content ? content : "content") /
                                                          services::AdNetworkSettings::k_ResourcePath);
  EXPECT_LE(settings.LoadLatencySeconds, 1.0f);
  EXPECT_GE(settings.InterstitialFillRate, 0.9f);
  EXPECT_GE(settings.RewardedFillRate, 0.9f);
  EXPECT_LE(settings.DisplayFailureRate, 0.05f);
}

TEST(AdNetworkSettings, BadValuesAreRefusedNamingTheFieldAndTheRange) {
  struct Case {
    const char* Json;
    const char* Expected;  // in the message
  };
  for (const Case& c : {Case{R"({"InterstitialFillRate": 1.5})", "/InterstitialFillRate"},
                        Case{R"({"LoadLatencySeconds": -1})", "[0, 60]"},
                        Case{R"({"RewardTiming": "Sometimes"})", "/RewardTiming"},
                        Case{R"({"RewardedVideoSeconds": "five"})", "/RewardedVideoSeconds"},
                        Case{R"({"DisplayFailureRate": 0.1,)", "sa_ad_network_broken"}}) {
    SCOPED_TRACE(c.Json);
    // The last case looks for the file's own name in the message, so it needs a file called
    // "broken"; the others share "bad".
    const auto path = Write(std::string(c.Expected).find("broken") != std::string::npos ? "broken" : "bad", c.Json);
    try {
      services::AdNetworkSettings::Load(path);
      ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(path.filename().string()), std::string::npos) << e.what();
    }
    std::filesystem::remove(path);
  }
}

}  // namespace
