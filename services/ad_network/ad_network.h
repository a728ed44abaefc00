#pragma once
// The local ad network: what the outside ad SDK would do, run here so that the game's adapters
// meet the same behaviour as on a phone. It answers on its own worker thread after a latency,
// and not always (fill rates, display failures); every random draw comes from one seeded source
// and every answer is timed on the network's clock, which the application advances once a
// frame: one seed gives one run.
//
// Calls may come from any thread (the adapters start loads from inside callbacks). The
// network's own screens (the full-screen ads, the banner strip and the mediation debugger) are
// drawn by AdScreens from the snapshot State() gives; what the player does on them comes back
// through CloseAd and ClickAd.
#include "services/ad_network/ad_network_settings.h"
#include "services/ad_network/max_sdk_callbacks.h"

#include <glm/vec4.hpp>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace services {

enum class eAdFormat { Banner, Interstitial, Rewarded };

class AdNetwork {
 public:
  // One full-screen ad on screen.
  struct Presentation {
    int64_t ImpressionId = 0;
    eAdFormat Format = eAdFormat::Interstitial;
    std::string AdUnit;
    std::string Placement;
    double StartTime = 0.0;  // network clock, seconds
    bool VideoCompleted = false;
  };
  struct BannerView {
    std::string AdUnit;
    std::string Placement;
    glm::vec4 BackgroundColor{1.0f};
    bool Loaded = false;
    bool Visible = false;
  };
  struct UnitView {
    std::string AdUnit;
    eAdFormat Format = eAdFormat::Interstitial;
    bool Loading = false;
    bool Ready = false;
  };
  // Everything the screens and the debugger draw, taken at one moment.
  struct StateView {
    bool Initialized = false;
    bool SdkKeySet = false;
    double Clock = 0.0;
    std::vector<Presentation> Presentations;
    std::optional<BannerView> Banner;
    std::vector<UnitView> Units;
    std::vector<std::string> RecentCallbacks;  // newest last
    bool DebuggerVisible = false;
  };

  AdNetwork(AdNetworkSettings i_Settings, uint64_t i_Seed);
  // Stops the worker; callbacks not yet raised are dropped.
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // The network the SDK facade speaks to; null when none is installed.
  static AdNetwork* Current();
  static void Install(AdNetwork* i_Network);

  const AdNetworkSettings& Settings() const { return m_Settings; }

  // ---- The SDK's operations ----
  void SetSdkKey(const std::string& i_Key);
  void InitializeSdk();
  bool IsInitialized() const;
  void ShowMediationDebugger();
  void HideMediationDebugger();

  void CreateBanner(const std::string& i_AdUnit);
  void SetBannerBackgroundColor(const std::string& i_AdUnit, const glm::vec4& i_Color);
  void SetBannerPlacement(const std::string& i_AdUnit, const std::string& i_Placement);
  void ShowBanner(const std::string& i_AdUnit);
  void HideBanner(const std::string& i_AdUnit);
  void DestroyBanner(const std::string& i_AdUnit);

  void LoadInterstitial(const std::string& i_AdUnit);
  bool IsInterstitialReady(const std::string& i_AdUnit) const;
  void ShowInterstitial(const std::string& i_AdUnit, const std::string& i_Placement);

  void LoadRewardedAd(const std::string& i_AdUnit);
  bool IsRewardedAdReady(const std::string& i_AdUnit) const;
  void ShowRewardedAd(const std::string& i_AdUnit, const std::string& i_Placement);

  // ---- The player on the network's screens (main thread) ----
  void CloseAd(int64_t i_ImpressionId);
  void ClickAd(int64_t i_ImpressionId);

  // ---- Clock ----
  // Main thread, once a frame: moves the clock to i_Now (seconds; never backwards) and returns
  // once every answer due by then has been given.
  void AdvanceTo(double i_Now);
  double Clock() const;
  StateView State() const;

 private:
  struct Job {
    double Due;
    uint64_t Sequence;
    std::function<void()> Run;
    bool operator<(const Job& i_Other) const {
      return Due != i_Other.Due ? Due < i_Other.Due : Sequence < i_Other.Sequence;
    }
  };
  struct Unit {
    eAdFormat Format = eAdFormat::Interstitial;
    bool Loading = false;
    bool Ready = false;
  };

  // Runs i_Run on the worker i_Delay seconds after now (the running answer's time on the
  // worker, the clock elsewhere). Caller holds m_Mutex.
  void ScheduleLocked(double i_Delay, std::function<void()> i_Run);
  void Schedule(double i_Delay, std::function<void()> i_Run);
  double NowLocked() const;
  void WorkerLoop();
  // Worker only.
  bool Roll(float i_Chance);
  void Note(const std::string& i_Callback, const std::string& i_AdUnit);
  void Load(const std::string& i_AdUnit, eAdFormat i_Format);
  void Show(const std::string& i_AdUnit, const std::string& i_Placement, eAdFormat i_Format);
  void CompleteVideo(int64_t i_ImpressionId);
  void Hide(int64_t i_ImpressionId);

  const AdNetworkSettings m_Settings;
  std::mt19937_64 m_Random;  // worker only

  mutable std::mutex m_Mutex;
  std::condition_variable m_WorkReady;
  std::condition_variable m_WorkDone;
  std::set<Job> m_Jobs;
  uint64_t m_NextSequence = 0;
  double m_Clock = 0.0;
  bool m_Running = false;  // the worker is inside an answer
  bool m_Stop = false;

  bool m_SdkKeySet = false;
  bool m_Initialized = false;
  bool m_InitRequested = false;
  bool m_DebuggerVisible = false;
  std::map<std::string, Unit> m_Units;
  std::optional<BannerView> m_Banner;
  std::vector<Presentation> m_Presentations;
  int64_t m_NextImpression = 1;
  std::deque<std::string> m_RecentCallbacks;

  std::thread m_Worker;
};

}  // namespace services
