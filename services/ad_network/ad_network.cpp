/*
 * Simulates an ad SDK on one worker thread. Public calls change state under m_Mutex and queue jobs
 * in m_Jobs, ordered by due time and then by sequence. Once m_Clock reaches a job's due time the
 * worker runs it with the mutex released, and the job raises the MaxSdkCallbacks events. AdvanceTo
 * moves the clock and blocks until the due jobs are done, so callbacks run on the worker while the
 * caller waits. A full-screen ad goes from Load to Ready, through Show into m_Presentations, and
 * leaves through CloseAd and Hide.
 */
#include "services/ad_network/ad_network.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>

namespace services {

namespace {
constexpr size_t k_RecentCallbacks = 12;

// Not owned: whoever installs a network keeps it alive.
std::atomic<AdNetwork*> g_Current{nullptr};

// The answer the worker is running now, so that a call made from inside a callback is timed
// from that answer and not from the main thread's clock.
thread_local const AdNetwork* t_Worker = nullptr;
thread_local double t_JobTime = 0.0;

}  // namespace

// m_Worker is the last member declared, so the mutex, the queue and the flags exist before the
// thread starts to use them.
AdNetwork::AdNetwork(AdNetworkSettings i_Settings, uint64_t i_Seed)
    : m_Settings(std::move(i_Settings)), m_Random(i_Seed), m_Worker([this] { WorkerLoop(); }) {}

AdNetwork::~AdNetwork() {
  {
    // Taken for the flag so that the worker cannot miss the wake-up between testing its condition
    // and going to sleep.
    std::lock_guard lock(m_Mutex);
    m_Stop = true;
  }
  m_WorkReady.notify_all();
  // A job already running finishes first, while the members it uses still exist. The destructor
  // must not run on the worker, since a thread cannot join itself.
  m_Worker.join();
  AdNetwork* self = this;
  // Clears the pointer only if it still names this network; one installed since then stays.
  g_Current.compare_exchange_strong(self, nullptr);
}

AdNetwork* AdNetwork::Current() { return g_Current.load(); }
void AdNetwork::Install(AdNetwork* i_Network) { g_Current.store(i_Network); }

// ---- Worker ----

double AdNetwork::NowLocked() const { return t_Worker == this ? t_JobTime : m_Clock; }

void AdNetwork::ScheduleLocked(double i_Delay, std::function<void()> i_Run) {
  // Due times count from NowLocked: a job due at 2.0 s that schedules with a delay of 0.5 gets
  // 2.5, even when m_Clock already stands at 3.0, so frame length does not shift the answers.
  // Negative delays count as 0, and the sequence keeps jobs with equal due times in the order they
  // were queued.
  m_Jobs.insert(Job{NowLocked() + std::max(0.0, i_Delay), m_NextSequence++, std::move(i_Run)});
  m_WorkReady.notify_one();
}

void AdNetwork::Schedule(double i_Delay, std::function<void()> i_Run) {
  std::lock_guard lock(m_Mutex);
  ScheduleLocked(i_Delay, std::move(i_Run));
}

void AdNetwork::WorkerLoop() {
  std::unique_lock lock(m_Mutex);
  for (;;) {
    m_WorkReady.wait(lock, [&] { return m_Stop || (!m_Jobs.empty() && m_Jobs.begin()->Due <= m_Clock); });
    if (m_Stop) return;
    // Elements of a std::set are const in place; extracting the node is what allows the job to be
    // moved out.
    Job job = std::move(m_Jobs.extract(m_Jobs.begin()).value());
    // Set under the same lock that takes the job out, so AdvanceTo cannot see an empty queue while
    // this job has still to run.
    m_Running = true;
    // Jobs lock m_Mutex themselves and callbacks may call the network again; the mutex is not
    // recursive, so holding it here would deadlock.
    lock.unlock();
    t_Worker = this;
    t_JobTime = job.Due;
    try {
      job.Run();
    } catch (const std::exception& e) {
      // The exception costs only the rest of this job: m_Running is still cleared below, so
      // AdvanceTo does not wait forever.
      engine::Log::Error("AdNetwork: an answer failed: {}", e.what());
    }
    t_Worker = nullptr;
    lock.lock();
    m_Running = false;
    m_WorkDone.notify_all();
  }
}

// Jobs queued by other jobs count too once they are due: on a move from 0 to 1 s, a load started
// in a callback at 0.4 with 0.5 s latency is answered at 0.9, within the same call. Must not be
// called from a callback, because the wait needs m_Running to become false.
void AdNetwork::AdvanceTo(double i_Now) {
  std::unique_lock lock(m_Mutex);
  m_Clock = std::max(m_Clock, i_Now);
  m_WorkReady.notify_one();
  m_WorkDone.wait(lock, [&] { return !m_Running && (m_Jobs.empty() || m_Jobs.begin()->Due > m_Clock); });
}

double AdNetwork::Clock() const {
  std::lock_guard lock(m_Mutex);
  return m_Clock;
}

// A chance of 1 always succeeds, since the largest draw is below 1, and a chance of 0 never does.
// m_Random has no lock, so this stays on the worker.
bool AdNetwork::Roll(float i_Chance) {
  // 53 random bits as a number in [0, 1): the same on every standard library.
  const double draw = static_cast<double>(m_Random() >> 11) * (1.0 / 9007199254740992.0);
  return draw < static_cast<double>(i_Chance);
}

// Locks m_Mutex itself, so callers must have released it.
void AdNetwork::Note(const std::string& i_Callback, const std::string& i_AdUnit) {
  std::lock_guard lock(m_Mutex);
  m_RecentCallbacks.push_back(fmt::format("{:7.2f} s  {} {}", NowLocked(), i_Callback, i_AdUnit));
  while (m_RecentCallbacks.size() > k_RecentCallbacks) m_RecentCallbacks.pop_front();
}

AdNetwork::StateView AdNetwork::State() const {
  std::lock_guard lock(m_Mutex);
  StateView view;
  view.Initialized = m_Initialized;
  view.SdkKeySet = m_SdkKeySet;
  view.Clock = m_Clock;
  view.Presentations = m_Presentations;
  view.Banner = m_Banner;
  for (const auto& [name, unit] : m_Units) view.Units.push_back({name, unit.Format, unit.Loading, unit.Ready});
  view.RecentCallbacks.assign(m_RecentCallbacks.begin(), m_RecentCallbacks.end());
  view.DebuggerVisible = m_DebuggerVisible;
  return view;
}

// ---- Start-up ----

void AdNetwork::SetSdkKey(const std::string& i_Key) {
  std::lock_guard lock(m_Mutex);
  m_SdkKeySet = !i_Key.empty();
}

// Later calls return at once, so the event comes at most once per network. Without a key the
// network still becomes initialised and only the configuration reports failure. The key is checked
// when the answer runs, so one set during the latency still counts.
void AdNetwork::InitializeSdk() {
  std::lock_guard lock(m_Mutex);
  if (m_InitRequested) return;
  m_InitRequested = true;
  if (!m_SdkKeySet) engine::Log::Warning("AdNetwork: initialising without an SDK key");
  ScheduleLocked(m_Settings.InitLatencySeconds, [this] {
    MaxSdkConfiguration configuration;
    {
      std::lock_guard inner(m_Mutex);
      // Set before the event is raised, so a load started from that callback is not refused.
      m_Initialized = true;
      configuration.IsSuccessfullyInitialized = m_SdkKeySet;
    }
    Note("OnSdkInitializedEvent", "");
    MaxSdkCallbacks::OnSdkInitializedEvent.Raise(configuration);
  });
}

bool AdNetwork::IsInitialized() const {
  std::lock_guard lock(m_Mutex);
  return m_Initialized;
}

void AdNetwork::ShowMediationDebugger() {
  std::lock_guard lock(m_Mutex);
  // A toggle: a second call hides the debugger again.
  m_DebuggerVisible = !m_DebuggerVisible;
}

void AdNetwork::HideMediationDebugger() {
  std::lock_guard lock(m_Mutex);
  m_DebuggerVisible = false;
}

// ---- Banner ----

void AdNetwork::CreateBanner(const std::string& i_AdUnit) {
  std::lock_guard lock(m_Mutex);
  // Replaces any earlier banner. The new one stays hidden until ShowBanner and unloaded until the
  // answer below.
  m_Banner = BannerView{i_AdUnit, "", glm::vec4(1.0f), false, false};
  ScheduleLocked(m_Settings.LoadLatencySeconds, [this, i_AdUnit] {
    // Drawn before the banner is looked up, so destroying it does not shift the draws of later
    // answers.
    const bool filled = Roll(m_Settings.BannerFillRate);
    {
      std::lock_guard inner(m_Mutex);
      if (!m_Banner || m_Banner->AdUnit != i_AdUnit) return;  // destroyed meanwhile
      m_Banner->Loaded = filled;
    }
    // A filled banner raises no event; only its Loaded flag changes.
    if (filled) return;
    Note("OnBannerAdLoadFailedEvent", i_AdUnit);
    MaxSdkCallbacks::OnBannerAdLoadFailedEvent.Raise(i_AdUnit, MaxErrorInfo{eMaxErrorCode::NoFill, "No fill"});
  });
}

// Ignored unless i_AdUnit names the current banner, as are the four calls below.
void AdNetwork::SetBannerBackgroundColor(const std::string& i_AdUnit, const glm::vec4& i_Color) {
  std::lock_guard lock(m_Mutex);
  if (m_Banner && m_Banner->AdUnit == i_AdUnit) m_Banner->BackgroundColor = i_Color;
}

void AdNetwork::SetBannerPlacement(const std::string& i_AdUnit, const std::string& i_Placement) {
  std::lock_guard lock(m_Mutex);
  if (m_Banner && m_Banner->AdUnit == i_AdUnit) m_Banner->Placement = i_Placement;
}

void AdNetwork::ShowBanner(const std::string& i_AdUnit) {
  std::lock_guard lock(m_Mutex);
  if (m_Banner && m_Banner->AdUnit == i_AdUnit) m_Banner->Visible = true;
}

void AdNetwork::HideBanner(const std::string& i_AdUnit) {
  std::lock_guard lock(m_Mutex);
  if (m_Banner && m_Banner->AdUnit == i_AdUnit) m_Banner->Visible = false;
}

void AdNetwork::DestroyBanner(const std::string& i_AdUnit) {
  std::lock_guard lock(m_Mutex);
  if (m_Banner && m_Banner->AdUnit == i_AdUnit) m_Banner.reset();
}

// ---- Full-screen ads ----

void AdNetwork::Load(const std::string& i_AdUnit, eAdFormat i_Format) {
  std::lock_guard lock(m_Mutex);
  Unit& unit = m_Units[i_AdUnit];
  unit.Format = i_Format;
  if (!m_Initialized) {
    // Refused through the queue and not directly: m_Mutex is held here, and events belong on the
    // worker. Loading stays false, so the unit can be loaded again after start-up.
    ScheduleLocked(0.0, [i_AdUnit, i_Format, this] {
      const MaxErrorInfo error{eMaxErrorCode::NotInitialized, "The SDK is not initialised"};
      if (i_Format == eAdFormat::Interstitial) {
        Note("OnInterstitialLoadFailedEvent", i_AdUnit);
        MaxSdkCallbacks::OnInterstitialLoadFailedEvent.Raise(i_AdUnit, error);
      } else {
        Note("OnRewardedAdLoadFailedEvent", i_AdUnit);
        MaxSdkCallbacks::OnRewardedAdLoadFailedEvent.Raise(i_AdUnit, error);
      }
    });
    return;
  }
  // A repeated load is dropped without an event of its own.
  if (unit.Loading || unit.Ready) return;  // one ad per unit at a time
  unit.Loading = true;
  ScheduleLocked(m_Settings.LoadLatencySeconds, [this, i_AdUnit, i_Format] {
    const bool filled = Roll(i_Format == eAdFormat::Interstitial ? m_Settings.InterstitialFillRate : m_Settings.RewardedFillRate);
    {
      std::lock_guard inner(m_Mutex);
      Unit& loaded = m_Units[i_AdUnit];
      // Both flags are settled before the event, so a failure callback can call Load again and a
      // success callback can show the ad.
      loaded.Loading = false;
      loaded.Ready = filled;
    }
    const bool interstitial = i_Format == eAdFormat::Interstitial;
    if (filled) {
      Note(interstitial ? "OnInterstitialLoadedEvent" : "OnRewardedAdLoadedEvent", i_AdUnit);
      (interstitial ? MaxSdkCallbacks::OnInterstitialLoadedEvent : MaxSdkCallbacks::OnRewardedAdLoadedEvent)
          .Raise(i_AdUnit, MaxAdInfo{i_AdUnit, "", "LocalNetwork", 0});
    } else {
      Note(interstitial ? "OnInterstitialLoadFailedEvent" : "OnRewardedAdLoadFailedEvent", i_AdUnit);
      (interstitial ? MaxSdkCallbacks::OnInterstitialLoadFailedEvent : MaxSdkCallbacks::OnRewardedAdLoadFailedEvent)
          .Raise(i_AdUnit, MaxErrorInfo{eMaxErrorCode::NoFill, "No fill"});
    }
  });
}

void AdNetwork::Show(const std::string& i_AdUnit, const std::string& i_Placement, eAdFormat i_Format) {
  std::lock_guard lock(m_Mutex);
  Unit& unit = m_Units[i_AdUnit];
  unit.Format = i_Format;
  // Read and cleared in the call itself, so two quick shows cannot share one ad: the second gets
  // AdNotReady after the show latency.
  const bool ready = unit.Ready;
  unit.Ready = false;  // a shown ad is used up
  // Numbers start at 1, which leaves 0 to mean "no ad" in AdScreens. A failed show uses one up
  // too.
  const int64_t impression = m_NextImpression++;
  ScheduleLocked(m_Settings.ShowLatencySeconds, [this, i_AdUnit, i_Placement, i_Format, ready, impression] {
    const bool interstitial = i_Format == eAdFormat::Interstitial;
    const MaxAdInfo info{i_AdUnit, i_Placement, "LocalNetwork", impression};
    // With no ad ready the roll is skipped and uses no random draw.
    const bool failed = !ready || Roll(m_Settings.DisplayFailureRate);
    if (failed) {
      const MaxErrorInfo error = ready ? MaxErrorInfo{eMaxErrorCode::DisplayFailed, "The ad could not be displayed"}
                                       : MaxErrorInfo{eMaxErrorCode::AdNotReady, "No ad is ready"};
      Note(interstitial ? "OnInterstitialAdFailedToDisplayEvent" : "OnRewardedAdFailedToDisplayEvent", i_AdUnit);
      (interstitial ? MaxSdkCallbacks::OnInterstitialAdFailedToDisplayEvent
                    : MaxSdkCallbacks::OnRewardedAdFailedToDisplayEvent)
          .Raise(i_AdUnit, error, info);
      return;
    }
    {
      std::lock_guard inner(m_Mutex);
      // The start is this answer's due time and not m_Clock, which may already be further on. The
      // end of the video, scheduled next, counts from the same moment.
      m_Presentations.push_back(Presentation{impression, i_Format, i_AdUnit, i_Placement, t_JobTime, false});
      if (!interstitial) ScheduleLocked(m_Settings.RewardedVideoSeconds, [this, impression] { CompleteVideo(impression); });
    }
    Note(interstitial ? "OnInterstitialDisplayedEvent" : "OnRewardedAdDisplayedEvent", i_AdUnit);
    (interstitial ? MaxSdkCallbacks::OnInterstitialDisplayedEvent : MaxSdkCallbacks::OnRewardedAdDisplayedEvent)
        .Raise(i_AdUnit, info);
  });
}

void AdNetwork::CompleteVideo(int64_t i_ImpressionId) {
  MaxAdInfo info;
  {
    std::lock_guard lock(m_Mutex);
    auto it = std::find_if(m_Presentations.begin(), m_Presentations.end(),
                           [&](const Presentation& p) { return p.ImpressionId == i_ImpressionId; });
    if (it == m_Presentations.end()) return;  // closed before the end: no reward
    it->VideoCompleted = true;
    // Copied under the lock, because the iterator cannot be relied on once others may change the
    // list.
    info = MaxAdInfo{it->AdUnit, it->Placement, "LocalNetwork", i_ImpressionId};
  }
  // With AfterHide only the flag is set here, and Hide schedules the reward.
  if (m_Settings.RewardTiming != eRewardTiming::BeforeHide) return;
  Note("OnRewardedAdReceivedRewardEvent", info.AdUnitIdentifier);
  MaxSdkCallbacks::OnRewardedAdReceivedRewardEvent.Raise(info.AdUnitIdentifier, MaxReward{}, info);
}

void AdNetwork::Hide(int64_t i_ImpressionId) {
  Presentation closed;
  {
    std::lock_guard lock(m_Mutex);
    auto it = std::find_if(m_Presentations.begin(), m_Presentations.end(),
                           [&](const Presentation& p) { return p.ImpressionId == i_ImpressionId; });
    // A second close of the same ad ends here, so the hidden event is raised once.
    if (it == m_Presentations.end()) return;
    closed = *it;
    m_Presentations.erase(it);
  }
  const MaxAdInfo info{closed.AdUnit, closed.Placement, "LocalNetwork", i_ImpressionId};
  const bool interstitial = closed.Format == eAdFormat::Interstitial;
  Note(interstitial ? "OnInterstitialHiddenEvent" : "OnRewardedAdHiddenEvent", closed.AdUnit);
  (interstitial ? MaxSdkCallbacks::OnInterstitialHiddenEvent : MaxSdkCallbacks::OnRewardedAdHiddenEvent)
      .Raise(closed.AdUnit, info);
  // A video closed early has VideoCompleted false and earns nothing. With a delay of 0.02, an ad
  // hidden at 7.00 s gives its reward at 7.02 s.
  if (!interstitial && closed.VideoCompleted && m_Settings.RewardTiming == eRewardTiming::AfterHide) {
    Schedule(m_Settings.RewardAfterHideDelaySeconds, [this, info] {
      Note("OnRewardedAdReceivedRewardEvent", info.AdUnitIdentifier);
      MaxSdkCallbacks::OnRewardedAdReceivedRewardEvent.Raise(info.AdUnitIdentifier, MaxReward{}, info);
    });
  }
}

void AdNetwork::LoadInterstitial(const std::string& i_AdUnit) { Load(i_AdUnit, eAdFormat::Interstitial); }
void AdNetwork::LoadRewardedAd(const std::string& i_AdUnit) { Load(i_AdUnit, eAdFormat::Rewarded); }

bool AdNetwork::IsInterstitialReady(const std::string& i_AdUnit) const {
  std::lock_guard lock(m_Mutex);
  // Uses find, since operator[] would add the unit just for being asked about.
  auto it = m_Units.find(i_AdUnit);
  return it != m_Units.end() && it->second.Ready;
}

bool AdNetwork::IsRewardedAdReady(const std::string& i_AdUnit) const {
  std::lock_guard lock(m_Mutex);
  auto it = m_Units.find(i_AdUnit);
  return it != m_Units.end() && it->second.Ready;
}

void AdNetwork::ShowInterstitial(const std::string& i_AdUnit, const std::string& i_Placement) {
  Show(i_AdUnit, i_Placement, eAdFormat::Interstitial);
}

void AdNetwork::ShowRewardedAd(const std::string& i_AdUnit, const std::string& i_Placement) {
  Show(i_AdUnit, i_Placement, eAdFormat::Rewarded);
}

// Queued so that the hidden event comes from the worker like the others. The job is due at once
// and may run before the next AdvanceTo.
void AdNetwork::CloseAd(int64_t i_ImpressionId) {
  Schedule(0.0, [this, i_ImpressionId] { Hide(i_ImpressionId); });
}

void AdNetwork::ClickAd(int64_t i_ImpressionId) {
  Schedule(0.0, [this, i_ImpressionId] {
    MaxAdInfo info;
    {
      std::lock_guard lock(m_Mutex);
      auto it = std::find_if(m_Presentations.begin(), m_Presentations.end(),
                             [&](const Presentation& p) { return p.ImpressionId == i_ImpressionId; });
      // Clicks on an interstitial, or on an ad closed in the meantime, raise nothing.
      if (it == m_Presentations.end() || it->Format != eAdFormat::Rewarded) return;
      info = MaxAdInfo{it->AdUnit, it->Placement, "LocalNetwork", i_ImpressionId};
    }
    Note("OnRewardedAdClickedEvent", info.AdUnitIdentifier);
    MaxSdkCallbacks::OnRewardedAdClickedEvent.Raise(info.AdUnitIdentifier, info);
  });
}

}  // namespace services
