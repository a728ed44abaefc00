// Replays the fuzz targets' inputs: the seeds (shipped content and fuzz/seeds) and every input a
// fuzzer once found harmful (fuzz/regressions/<target>/). Under the sanitizer build a memory or
// undefined-behaviour error fails the test; everywhere an escaping exception does.
#include "fuzz/fuzz_entries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path k_Source = SA_SOURCE_DIR;

// Where each target's seeds come from: shipped content where there is some.
std::vector<fs::path> SeedFolders(std::string_view i_Target) {
  std::vector<fs::path> folders{k_Source / "fuzz" / "seeds" / i_Target, k_Source / "fuzz" / "regressions" / i_Target};
  if (i_Target.starts_with("content_level")) folders.push_back(k_Source / "content" / "levels");
  return folders;
}

std::vector<fs::path> SeedFiles(std::string_view i_Target) {
  std::vector<fs::path> files;
  for (const fs::path& folder : SeedFolders(i_Target)) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  const std::pair<std::string_view, const char*> k_Shipped[] = {
      {"content_game_config", "config/GameConfig.json"},     {"content_game_settings", "config/GameSettings.json"},
      {"content_bot_difficulty", "config/BotDifficulty_Easy.json"}, {"content_shop", "shop/ShopData.json"},
      {"content_slot_machine", "slot_machine/SlotMachineData.json"},
  };
  for (const auto& [target, file] : k_Shipped) {
    if (target == i_Target) files.push_back(k_Source / "content" / file);
  }
  return files;
}

class FuzzRegressionTest : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzRegressionTest, EverySeedAndSavedFindingRunsClean) {
  const std::vector<fs::path> files = SeedFiles(GetParam().Name);
  EXPECT_FALSE(files.empty()) << "every target has seeds";
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream stream(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    EXPECT_NO_THROW(GetParam().Run(bytes));
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest, ::testing::ValuesIn(fuzz::Targets().begin(), fuzz::Targets().end()),
                         [](const auto& i_Info) { return std::string(i_Info.param.Name); });

}  // namespace
