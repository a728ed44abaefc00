/*
 * Feeds one fuzz input to a content reader, the remote configuration or the SQLite store. The
 * content entries differ only in the record type they give ReadContent, while RemoteConfigBody and
 * StoreFile set up a store of their own and take it down again, so that one input does not affect
 * the next. Targets lists the entries in a fixed order, because each executable picks its own by
 * index.
 */
#include "fuzz/fuzz_entries.h"

#include "engine/content/content_reader.h"
#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/player_prefs.h"
#include "game/core/level_description.h"
#include "sdk/core/bot_difficulty.h"
#include "sdk/core/firebase_remote_config.h"
#include "sdk/core/game_config.h"
#include "sdk/core/game_settings.h"
#include "sdk/core/singleton.h"
#include "sdk/shop/shop_data.h"
#include "sdk/slot_machine/slot_machine_data.h"
#include "services/remote_config/remote_config.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fuzz {

namespace {

// A view on the input's own bytes: valid only as long as they are, and not null-terminated.
std::string_view Text(Input i_Data) { return {reinterpret_cast<const char*>(i_Data.data()), i_Data.size()}; }

// Logs would drown the fuzzer's own output (every unknown field warns).
void Quiet() {
  // A static's initializer runs once, so the sink is set on the first call and later calls cost
  // next to nothing.
  static const bool s_Quiet = [] {
    engine::Log::SetSink([](engine::eLogLevel, std::string_view) {});
    return true;
  }();
  (void)s_Quiet;
}

// Parses the bytes, fills a default-made T and lets the reader finish. Only ContentError is
// caught; any other exception leaves the function and counts as a finding.
template <class T>
void ReadContent(Input i_Data) {
  Quiet();
  try {
    const nlohmann::json json = engine::ParseJson(Text(i_Data), "fuzz.json");
    T record{};
    engine::ContentReader reader(json, "fuzz.json");
    record.Read(reader);
    reader.Finish();
  } catch (const engine::ContentError&) {
    // Refused with a message: the expected answer to a bad file.
  }
}

}  // namespace

void ContentGameConfig(Input i_Data) { ReadContent<ZandorSDKSlim::GameConfig>(i_Data); }
void ContentGameSettings(Input i_Data) { ReadContent<ZandorSDKSlim::GameSettings>(i_Data); }
void ContentBotDifficulty(Input i_Data) { ReadContent<ZandorSDKSlim::BotDifficulty>(i_Data); }
void ContentShopData(Input i_Data) { ReadContent<ZandorSDKSlim::Shop::ShopData>(i_Data); }
void ContentSlotMachineData(Input i_Data) { ReadContent<ZandorSDKSlim::Assets::SlotMachine::SlotMachineData>(i_Data); }
void ContentLevel(Input i_Data) { ReadContent<LevelDescription>(i_Data); }

void RemoteConfigBody(Input i_Data) {
  Quiet();
  std::map<std::string, nlohmann::json> values;
  std::string error;
  // A refused body is reported by the return value, so the input simply ends here.
  if (!services::RemoteConfig::ParseBody(Text(i_Data), "fuzz", services::RemoteConfig::k_DefaultMaxBodyBytes, values,
                                         error))
    return;
  engine::MemoryKeyValueStore store;
  // PlayerPrefs is pointed at this local store before the records are made, and back to null
  // before the store goes out of scope.
  engine::PlayerPrefs::SetStore(&store);
  ZandorSDKSlim::FirebaseRemoteConfig config;
  for (ZandorSDKSlim::IFirebaseValue* record : config.Values()) {
    if (auto it = values.find(record->GetKey()); it != values.end()) {
      // A value of the wrong kind may be refused; asking for the expected kind then runs that path
      // too.
      if (!record->TryWriteJson(it->second)) (void)record->ExpectedKind();
    }
    (void)record->CurrentAsJson();
  }
  engine::PlayerPrefs::SetStore(nullptr);
}

void StoreFile(Input i_Data) {
  Quiet();
  // In memory when the machine offers it: each input is a whole store opened and closed.
  std::error_code shm;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", shm) ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::string pattern = (base / "sa_fuzz_store_XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the string must be writable and holds the real
  // folder name afterwards. Without a folder the input is skipped.
  if (!::mkdtemp(pattern.data())) return;
  const std::filesystem::path folder = pattern;
  {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before SQLite opens it.
    std::ofstream(folder / "prefs.db", std::ios::binary).write(reinterpret_cast<const char*>(i_Data.data()),
                                                               static_cast<std::streamsize>(i_Data.size()));
  }
  {
    engine::SqliteKeyValueStore store(folder / "prefs.db");
    // Each key is read as all three types, whatever type the file holds for it. The block around
    // the store closes the database before its folder is removed.
    for (const char* key : {"Money", "HighScoreLevel", "GameLaunchCount", "SelectedSkin", "Volume"}) {
      (void)store.GetInt(key, 0);
      (void)store.GetFloat(key, 0.f);
      (void)store.GetString(key, "");
    }
    store.SetInt("GameLaunchCount", store.GetInt("GameLaunchCount", 0) + 1);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// The array is static, so the span stays valid after the return. Moving an entry changes which one
// a FUZZ_TARGET index selects: 0 is content_game_config and 7 is store.
std::span<const Target> Targets() {
  static constexpr Target k_Targets[] = {
      {"content_game_config", &ContentGameConfig},
      {"content_game_settings", &ContentGameSettings},
      {"content_bot_difficulty", &ContentBotDifficulty},
      {"content_shop", &ContentShopData},
      {"content_slot_machine", &ContentSlotMachineData},
      {"content_level", &ContentLevel},
      {"remote_config", &RemoteConfigBody},
      {"store", &StoreFile},
  };
  return k_Targets;
}

}  // namespace fuzz
