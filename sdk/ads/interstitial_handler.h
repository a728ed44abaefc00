#pragma once
// Decides, at a level load after a finished level, whether an interstitial is shown: after
// every N-th completed and every M-th failed level (counted apart), or, when the remote
// configuration is time based, whenever the cooldown has run out. Every number comes from the
// remote configuration, so the pace changes without a new build.
//
// Worked sequence, completed counter 3, cooldown over, an ad always loaded: completions 1 and 2
// show nothing, 3 shows one, 4 and 5 nothing, 6 one...
// A count reached while the ad cannot be shown (cooldown running, nothing loaded, or the ads
// manager's own gates refusing) leaves an interstitial owed, shown at the first later level
// load that can show it, without counting that load.
namespace ZandorSDKSlim {

// What the pacing needs of the ads manager.
class IInterstitialRequests {
 public:
  virtual ~IInterstitialRequests() = default;
  virtual bool IsInterstitialLoaded() const = 0;
  // Asks for an interstitial (placement "None", no callbacks); true when the request went
  // through to the network (or the countdown before it), false when a gate dropped it.
  virtual bool RequestPacedInterstitial() = 0;
  // The level number the pacing compares with the minimum level.
  virtual int PacingLevel() const = 0;
};

class InterstitialHandler {
 public:
  enum class InterstitialType { LevelFailed = 0, LevelCompleted = 1, TimeBased = 2 };

  explicit InterstitialHandler(IInterstitialRequests& i_Requests) : m_Requests(i_Requests) {}

  void TryShowInterstitial(InterstitialType i_Type);

  // Per type; TimeBased answers false / 0 and changes nothing.
  bool IsInterstitialRemoteCounterPositive(InterstitialType i_Type) const;
  // Reading a counter below 0 first reloads it from the remote value.
  int GetInterstitialCounter(InterstitialType i_Type);
  void DecreaseInterstitialCounter(InterstitialType i_Type);
  void SetInterstitialCounter(InterstitialType i_Type, int i_Value);

  bool IsInterstitialPendingToShow() const { return m_IsInterstitialPendingToShow; }

  int CurrentLevel() const { return m_Requests.PacingLevel(); }
  int InterstitialLevelFailedCounter();
  int InterstitialLevelCompleteCounter();
  static bool IsInterstitialRemotelyEnabled();
  static bool IsInterstitialRemoteLevelFailedCounterPositive();
  static bool IsInterstitialRemoteLevelCompletedCounterPositive();
  static int InterstitialCoolDownCounter();
  static bool IsInterstitialCoolDownSatisfied() { return InterstitialCoolDownCounter() <= 0; }
  static int InterstitialCoolDown();
  static int InterstitialMinLevel();

 private:
  void CountedCheck(InterstitialType i_Type);

  IInterstitialRequests& m_Requests;
  int m_InterstitialLevelFailedCounter = -1;
  int m_InterstitialLevelCompleteCounter = -1;
  bool m_IsInterstitialPendingToShow = false;
};

}  // namespace ZandorSDKSlim
