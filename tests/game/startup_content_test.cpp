// A launch with hostile content ends before the first frame with the file, the JSON path and what
// was expected: never an empty arena, never a silent start.
#include "engine/content/content_error.h"
#include "game/scene/game_setup.h"
#include "sdk/core/game_config.h"
#include "sdk/core/game_settings.h"
#include "sdk/core/singleton.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Without the variable the path is relative to the working directory, so the test must then be
// started where a content folder lies.
fs::path ShippedContent() {
  const char* dir = std::getenv("SA_TEST_CONTENT");
  return dir ? dir : "content";
}

// Parses the file, lets the caller change the tree and writes it back. Invalid JSON throws here,
// so it suits content that is still well formed.
void EditJson(const fs::path& i_Path, const std::function<void(nlohmann::json&)>& i_Edit) {
  // The temporary reader is closed at the end of this statement, before the same path is opened
  // again and truncated below.
  nlohmann::json json = nlohmann::json::parse(std::ifstream(i_Path));
  i_Edit(json);
  std::ofstream(i_Path, std::ios::trunc) << json.dump(2);
}

// One way to spoil the content and the error it must lead to. File and Pointer are compared in
// full, Expected just as a substring.
struct Case {
  const char* Name;
  std::function<void(const fs::path&)> Break;  // given the content copy
  const char* File;                            // relative to the content copy
  const char* Pointer;
  const char* Expected;                        // part of ContentError::Expected
};

class StartupContentTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the string must be writable and holds
    // the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "sa_startup_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Dir = pattern;
    // Cases delete and rewrite files, so each works on a full copy of its own and the shipped
    // content stays as it was.
    fs::copy(ShippedContent(), m_Dir / "content", fs::copy_options::recursive);
  }
  void TearDown() override {
    // A launch can fail after some settings were already loaded. Unloading both keeps them from
    // leaking into the next case.
    ZandorSDKSlim::GameConfig::Unload();
    ZandorSDKSlim::GameSettings::Unload();
    fs::remove_all(m_Dir);
  }
  fs::path m_Dir;
};

// GoogleTest finds this by argument type and prints the case name instead of the struct's bytes.
void PrintTo(const Case& i_Case, std::ostream* o_Stream) { *o_Stream << i_Case.Name; }

TEST_P(StartupContentTest, EndsTheLaunchNamingTheFileAndThePlace) {
  const fs::path content = m_Dir / "content";
  GetParam().Break(content);
  try {
    // The constructor itself must throw, so reaching the next line is the failure. The data folder
    // sits beside the content copy and goes away with it.
    GameSetup setup(GameSetupOptions{content, m_Dir / "data", true});
    FAIL() << "the launch went on";
  } catch (const engine::ContentError& error) {
    EXPECT_EQ(fs::path(error.File), content / GetParam().File) << error.what();
    EXPECT_EQ(error.Pointer, GetParam().Pointer) << error.what();
    EXPECT_NE(error.Expected.find(GetParam().Expected), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupContentTest,
    ::testing::Values(
        Case{"BadShop", [](const fs::path& c) { EditJson(c / "shop/ShopData.json", [](auto& j) { j["ShopItems"] = 5; }); },
             "shop/ShopData.json", "/ShopItems", "an object"},
        Case{"MissingShop", [](const fs::path& c) { fs::remove(c / "shop/ShopData.json"); }, "config/GameConfig.json",
             "/Shop/Data", "an existing shop data file"},
        Case{"BadSlotMachine",
             [](const fs::path& c) {
               // Zero lies just outside the range, whose lower end is open.
               EditJson(c / "slot_machine/SlotMachineData.json", [](auto& j) { j["Line1Speed"] = 0; });
             },
             "slot_machine/SlotMachineData.json", "/Line1Speed", "a number in (0, 100]"},
        Case{"FolderForTheSlotMachine",
             [](const fs::path& c) {
               // Something still exists under the expected name, so the error names this file, not
               // the config that refers to it. The empty pointer stands for the whole document.
               fs::remove(c / "slot_machine/SlotMachineData.json");
               fs::create_directory(c / "slot_machine/SlotMachineData.json");
             },
             "slot_machine/SlotMachineData.json", "", "a JSON file"},
        Case{"MissingBotProfile", [](const fs::path& c) { fs::remove(c / "config/BotDifficulty_Easy.json"); },
             "config/GameConfig.json", "/GamePlay/EasyDifficulty", "an existing bot difficulty file"},
        Case{"MissingLevel", [](const fs::path& c) { fs::remove(c / "levels/level_02.json"); }, "config/GameConfig.json",
             "/Levels/Levels/1", "an existing level file"},
        Case{"StalledRiders",
             [](const fs::path& c) {
               EditJson(c / "config/GameConfig.json", [](auto& j) { j["GamePlay"]["MouvementSpeed"] = 0; });
             },
             "config/GameConfig.json", "/GamePlay/MouvementSpeed", "a number in (0, 10000]"},
        Case{"HugeDownForce",
             [](const fs::path& c) {
               // This value still fits in a float, whose largest is about 3.4e38, so it is finite
               // and falls to the range check.
               EditJson(c / "config/GameConfig.json", [](auto& j) { j["GamePlay"]["ExtraDownForce"] = 3e38; });
             },
             "config/GameConfig.json", "/GamePlay/ExtraDownForce", "a number in [0, 100]"},
        Case{"DeepNesting",
             [](const fs::path& c) {
               // The brackets are balanced, so the text is valid JSON and just its depth is wrong.
               // The expected pointer ends near the limit of 64, far short of the 60,000 levels
               // written.
               std::ofstream(c / "levels/level_01.json", std::ios::trunc)
                   << "{\"Props\": " << std::string(60'000, '[') << std::string(60'000, ']') << "}";
             },
             "levels/level_01.json",
             "/Props/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0",
             "nested at most 64 deep"}),
    [](const auto& i_Info) { return std::string(i_Info.param.Name); });

}  // namespace
