/*
 * Loads the shop and slot machine data into the configuration from the paths it names. Data
 * already present is kept, so a repeated call reads nothing twice. The shop goes first, and a
 * failure there leaves by exception before the slot machine is looked at.
 */
#include "game/scene/required_content.h"

#include "engine/content/content_error.h"
#include "sdk/core/game_config.h"
#include "sdk/shop/shop_data.h"
#include "sdk/slot_machine/slot_machine_data.h"

#include <system_error>

namespace {

// The file an entry of the configuration names; a missing one is the entry's fault.
std::filesystem::path RequiredFile(const std::filesystem::path& i_ContentRoot, const std::string& i_Relative,
                                   const char* i_Pointer, const char* i_What) {
  const std::filesystem::path path = i_ContentRoot / i_Relative;
  // With an error code passed in, a failed lookup such as a denied folder returns false instead of
  // throwing, and is reported like a missing file.
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    throw engine::ContentError((i_ContentRoot / ZandorSDKSlim::GameConfig::k_ResourcePath).string(), i_Pointer,
                               std::string("the path of an existing ") + i_What + " file",
                               "\"" + i_Relative + "\" (no file at " + path.string() + ")");
  }
  return path;
}

}  // namespace

void LoadRequiredContent(const std::filesystem::path& i_ContentRoot) {
  ZandorSDKSlim::GameConfig* config = ZandorSDKSlim::GameConfig::Instance();
  // Returns quietly without a configuration; GameSetup has already thrown in that case.
  if (!config) return;
  if (!config->Shop.Data) {
    config->Shop.Data = ZandorSDKSlim::Shop::ShopData::LoadAsset(
        RequiredFile(i_ContentRoot, config->Shop.DataPath, "/Shop/Data", "shop data"));
  }
  if (!config->SlotMachine.Data) {
    config->SlotMachine.Data = ZandorSDKSlim::Assets::SlotMachine::SlotMachineData::LoadAsset(
        RequiredFile(i_ContentRoot, config->SlotMachine.DataPath, "/SlotMachine/Data", "slot machine data"));
  }
}
