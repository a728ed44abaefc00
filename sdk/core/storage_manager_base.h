#pragma once
// The player's counters, level, coin counter and on/off preferences as typed properties over the
// stored settings, plus the few values that live only while the game runs.
//
// Getters read the key with its default (reading never creates a key); setters write at once.
// The storage manager wakes first of all managers, so its values are readable by every other
// manager's start-up code.
#include "engine/core/event.h"
#include "sdk/core/execution_order_base.h"
#include "sdk/core/singleton.h"

#include <string_view>

namespace ZandorSDKSlim {

class StorageManager;

class StorageManagerBase : public Singleton<StorageManager> {
 public:
  static constexpr ExecutionOrderAttribute k_ExecutionOrder{eExecutionOrderBase::StorageManager};

  // Keys of the stored settings kept by the storage manager.
  static constexpr std::string_view k_GameLaunchCountKey = "GameLaunchCount";
  static constexpr std::string_view k_HighScoreLevelKey = "HighScoreLevel";
  static constexpr std::string_view k_CurrentLevelAttemptsKey = "CurrentLevelAttempts";
  static constexpr std::string_view k_TotalAttemptsKey = "TotalAttempts";
  static constexpr std::string_view k_TotalGameWinsKey = "TotalGameWins";
  static constexpr std::string_view k_HighScoreKey = "HighScore";
  static constexpr std::string_view k_CoinsAmountKey = "CoinsAmount";
  static constexpr std::string_view k_IsSFXMutedKey = "IsSFXMuted";
  static constexpr std::string_view k_IsMusicMutedKey = "IsMusicMuted";
  static constexpr std::string_view k_IsVibrationOnKey = "IsVibrationOn";
  static constexpr std::string_view k_TotalVideosWatchedKey = "TotalVideosWatched";
  static constexpr std::string_view k_TotalInterstitialsWatchedKey = "TotalInterstitialsWatched";

  using CoinsAmountChangedEvent = engine::Event<int /*i_CoinsAmount*/>;

  // Level number of a new player; the default of HighScoreLevel. Set in the scene.
  int DefaultStartlevel = 1;
  // Raised after every write of CoinsAmount, with the written amount.
  static inline CoinsAmountChangedEvent OnCoinsAmountChanged;
  // Seconds left before an interstitial may show again (not persisted). Counted down by whole
  // seconds of scaled time while positive.
  int InterstitialCoolDownCounter = 0;

  // Counts one more launch.
  void OnAwakeEvent() override;
  void Update() override;

  // ---- Persisted ----
  int GameLaunchCount() const;
  void SetGameLaunchCount(int i_Value);
  int HighScoreLevel() const;  // default: DefaultStartlevel
  void SetHighScoreLevel(int i_Value);
  int CurrentLevelAttempts() const;
  void SetCurrentLevelAttempts(int i_Value);
  int TotalAttempts() const;
  void SetTotalAttempts(int i_Value);
  int TotalGameWins() const;
  void SetTotalGameWins(int i_Value);
  int HighScore() const;
  void SetHighScore(int i_Value);
  int CoinsAmount() const;
  void SetCoinsAmount(int i_Value);  // raises OnCoinsAmountChanged, even for an unchanged value
  bool IsSFXMuted() const;           // default false
  void SetIsSFXMuted(bool i_Value);
  bool IsMusicMuted() const;         // default false
  void SetIsMusicMuted(bool i_Value);
  bool IsVibrationOn() const;        // default true
  void SetIsVibrationOn(bool i_Value);
  int TotalVideosWatched() const;
  void SetTotalVideosWatched(int i_Value);
  int TotalInterstitialsWatched() const;
  void SetTotalInterstitialsWatched(int i_Value);

  // ---- In memory only (reset on every launch) ----
  // Set: a changed level writes CurrentLevelAttempts 0 first; HighScoreLevel follows upwards only.
  virtual int CurrentLevel() const;
  virtual void SetCurrentLevel(int i_Value);
  // The level a launch resumes at: set without touching CurrentLevelAttempts (the attempts belong
  // to the level being retried); HighScoreLevel follows upwards only.
  void ResumeAtLevel(int i_Value);
  // Set: HighScore follows upwards only.
  int CurrentScore() const;
  void SetCurrentScore(int i_Value);
  // Set: a raise adds 1 to CurrentLevelAttempts and TotalAttempts and ends the first attempt.
  int GameOverSessionAttempts() const;
  void SetGameOverSessionAttempts(int i_Value);
  // Set: a raise adds 1 to TotalGameWins and ends the first attempt.
  int GameWonSessionAttempts() const;
  void SetGameWonSessionAttempts(int i_Value);
  // True until the first win or loss since launch.
  bool IsFirstAttempt() const;
  // Stored GameLaunchCount below 2.
  bool IsFirstLaunch() const;

  // Maintenance: erases every stored setting. Not reachable in normal play.
  static void DeleteAllStoredSettings();

 protected:
  int m_CurrentLevel = 0;
  int m_CurrentScore = 0;
  int m_GameOverSessionAttempts = 0;
  int m_GameWonSessionAttempts = 0;
  bool m_IsFirstAttempt = true;
  float m_Timer = 0.f;
};

}  // namespace ZandorSDKSlim
