#include "game/headless/headless_runner.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/render_system.h"
#include "game/flow/game_manager.h"
#include "game/headless/autopilot.h"
#include "game/headless/headless_timeout.h"
#include "game/scene/main_scene.h"
#include "sdk/core/remote_settings_manager.h"
#include "sdk/core/storage_manager.h"
#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"
#include "sdk/slot_machine/slot_machine_panel.h"
#include "sdk/slot_machine/slot_prize_window.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <optional>

namespace {
// Beyond the fetch's own time-out (10 s), so a hung worker cannot stall the run for good.
constexpr std::chrono::milliseconds k_RemoteFetchWait{15000};
double Tenths(double i_Seconds) { return std::round(i_Seconds * 10.0) / 10.0; }
}  // namespace

HeadlessSummary RunHeadless(const GameSetupOptions& i_Setup, const HeadlessRunOptions& i_Run, std::ostream& o_Lines) {
  using ZandorSDKSlim::GameManager;
  using ZandorSDKSlim::GameManagerBase;
  using ZandorSDKSlim::Assets::SlotMachine::SlotMachinePanelBase;
  using ZandorSDKSlim::Assets::SlotMachine::SlotPrizeWindowCoins;
  GameSetupOptions setupOptions = i_Setup;
  setupOptions.Headless = true;
  setupOptions.AdNetworkSeed = i_Run.Seed;
  GameSetup setup(setupOptions);
  engine::Random::InitState(i_Run.Seed);

  // Every coin credited and spent, summed where the shop's coin path reports them (from the
  // first wake on: a refund at start-up counts).
  int earned = 0, spent = 0;
  engine::ScopedConnection coinFlow(ZandorSDKSlim::Shop::ShopManager::OnCoinsEarnedOrSpent,
                                    [&](int i_Delta) { (i_Delta > 0 ? earned : spent) += i_Delta > 0 ? i_Delta : -i_Delta; });

  engine::World world(engine::WorldOptions{true, i_Run.FrameTime});
  GameSetup::AddSystems(world);
  world.AddSystem<engine::RenderSystem>();  // null backend: particles and trails still run
  RegisterMainScene(world);
  world.Scenes().LoadScene(k_MainSceneName);
  engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();

  HeadlessSummary summary;
  int results = 0;
  double levelStart = 0.0;
  bool awaitingReset = false;
  engine::ScopedConnection started(GameManagerBase::OnLevelStarted, [&] { levelStart = engine::Time::ElapsedTime(); });
  // A result is written at the end of its frame: the killing blow that ends a level is credited
  // after the level has ended (the victim dies before the killer counts the kill).
  struct Pending {
    bool Won;
    int Level;
    double Seconds;
  };
  std::optional<Pending> pending;
  auto result = [&](bool i_Won) {
    pending = Pending{i_Won, ZandorSDKSlim::StorageManager::Instance()->CurrentLevel(),
                      engine::Time::ElapsedTime() - levelStart};
  };
  auto report = [&](const Pending& i_Result) {
    GameManager* game = GameManager::Instance();
    nlohmann::ordered_json line = {{"level", i_Result.Level},
                                   {"result", i_Result.Won ? "win" : "lose"},
                                   {"kills", game->PlayerKills},
                                   {"game_seconds", Tenths(i_Result.Seconds)},
                                   {"riders", game->NumPlayers}};
    o_Lines << line.dump() << '\n' << std::flush;
    ++results;
    (i_Result.Won ? summary.Won : summary.Lost)++;
    summary.GameSeconds += i_Result.Seconds;
    awaitingReset = true;
  };
  engine::ScopedConnection won(GameManagerBase::OnLevelCompleted, [&] { result(true); });
  engine::ScopedConnection lost(GameManagerBase::OnLevelFailedNoContinue, [&] { result(false); });
  double levelLoaded = 0.0;
  engine::ScopedConnection loaded(GameManagerBase::OnLevelLoaded, [&] {
    awaitingReset = false;
    levelLoaded = engine::Time::ElapsedTime();
  });
  engine::ScopedConnection spins(SlotMachinePanelBase::OnSpinStarted, [&] { ++summary.SlotSpins; });
  engine::ScopedConnection slotCoins(SlotPrizeWindowCoins::OnCoinsCredited, [&](int i_Coins) { summary.SlotCoins += i_Coins; });

  // Frames until the last result's screen has been dealt with and the next level is loaded.
  while (results < i_Run.Levels || awaitingReset) {
    // A headless frame takes no real time: without this wait a remote fetch's answer would land
    // before or after its game-time limit by the machine's load, and one seed would give two runs.
    ZandorSDKSlim::RemoteSettingsManager::WaitForFetches(k_RemoteFetchWait);
    world.RunFrame(i_Run.FrameTime);
    if (pending) {
      report(*pending);
      pending.reset();
    }
    if (i_Run.OnFrame) i_Run.OnFrame(world);
    if (world.GetTime().ElapsedTime - levelLoaded > static_cast<double>(i_Run.MaxSecondsPerLevel)) {
      ReportTimeout(i_Run, levelStart > levelLoaded ? levelStart : levelLoaded, o_Lines);
      summary.TimedOut = 1;
      break;
    }
  }

  summary.Levels = results;
  summary.GameSeconds = Tenths(summary.GameSeconds);
  summary.Coins = ZandorSDKSlim::Shop::ShopManager::PlayerMoney();
  summary.Interstitials = ZandorSDKSlim::StorageManager::Instance()->TotalInterstitialsWatched();
  summary.Rewarded = ZandorSDKSlim::StorageManager::Instance()->TotalVideosWatched();
  summary.Earned = earned;
  summary.Spent = spent;
  nlohmann::ordered_json owned = nlohmann::ordered_json::object();
  if (ZandorSDKSlim::Shop::ShopData* data = ZandorSDKSlim::Shop::ShopManager::ShopsData()) {
    for (const auto type : {ZandorSDKSlim::Shop::eItemType::Skin, ZandorSDKSlim::Shop::eItemType::Weapon}) {
      int count = 0;
      for (const ZandorSDKSlim::Shop::ItemData* item : data->ShopItems.GetItemList(type)) count += item->IsOwned() ? 1 : 0;
      summary.Owned[std::string(ZandorSDKSlim::Shop::ToString(type))] = count;
      owned[std::string(ZandorSDKSlim::Shop::ToString(type))] = count;
    }
  }
  nlohmann::ordered_json last = {{"levels", summary.Levels},
                         {"won", summary.Won},
                         {"lost", summary.Lost},
                         {"game_seconds", summary.GameSeconds},
                         {"coins", summary.Coins},
                         {"timeouts", summary.TimedOut},
                         {"interstitials", summary.Interstitials},
                         {"rewarded", summary.Rewarded},
                         {"slot_spins", summary.SlotSpins},
                         {"slot_coins", summary.SlotCoins},
                         {"earned", summary.Earned},
                         {"spent", summary.Spent},
                         {"owned", owned}};
  o_Lines << last.dump() << '\n' << std::flush;
  return summary;
}
