/*
 * Keeps the player's lasting counts and switches in PlayerPrefs, integers directly and booleans
 * through StoredSettings, while the current level, the score and the session tallies stay in
 * members. Setters of the in-memory values pass changes on to the stored ones: level and score
 * push their records upwards, and session wins and losses feed the running totals. Awake counts
 * the launch, so a first-launch test gives its proper answer only after it. Update does nothing
 * but run down the interstitial cooldown.
 */
#include "sdk/core/storage_manager_base.h"

#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "sdk/core/stored_settings.h"

namespace ZandorSDKSlim {

using engine::PlayerPrefs;

// A new player has no stored count, so it reads 0 and becomes 1 here; the second launch makes it
// 2. That is why IsFirstLaunch compares with 2 and not with 1.
void StorageManagerBase::OnAwakeEvent() {
  Singleton::OnAwakeEvent();
  SetGameLaunchCount(GameLaunchCount() + 1);
}

void StorageManagerBase::Update() {
  // The timer stands still without a cooldown. One that ran out has just left it at 0, so the next
  // starts with a full second.
  if (InterstitialCoolDownCounter <= 0) return;
  m_Timer += engine::Time::DeltaTime();
  // Takes off at most one per frame. With frames of 0.4 s the timer passes 1 on the third, at 1.2,
  // and the counter drops by one.
  if (m_Timer > 1.0f) {
    // The excess is dropped, not carried.
    m_Timer = 0.f;
    --InterstitialCoolDownCounter;
  }
}

int StorageManagerBase::GameLaunchCount() const { return PlayerPrefs::GetInt(k_GameLaunchCountKey, 0); }
void StorageManagerBase::SetGameLaunchCount(int i_Value) { PlayerPrefs::SetInt(k_GameLaunchCountKey, i_Value); }
// The default is a member, not a constant, so until a record is stored the answer follows the
// value set in the scene.
int StorageManagerBase::HighScoreLevel() const { return PlayerPrefs::GetInt(k_HighScoreLevelKey, DefaultStartlevel); }
void StorageManagerBase::SetHighScoreLevel(int i_Value) { PlayerPrefs::SetInt(k_HighScoreLevelKey, i_Value); }
int StorageManagerBase::CurrentLevelAttempts() const { return PlayerPrefs::GetInt(k_CurrentLevelAttemptsKey, 0); }
void StorageManagerBase::SetCurrentLevelAttempts(int i_Value) { PlayerPrefs::SetInt(k_CurrentLevelAttemptsKey, i_Value); }
int StorageManagerBase::TotalAttempts() const { return PlayerPrefs::GetInt(k_TotalAttemptsKey, 0); }
void StorageManagerBase::SetTotalAttempts(int i_Value) { PlayerPrefs::SetInt(k_TotalAttemptsKey, i_Value); }
int StorageManagerBase::TotalGameWins() const { return PlayerPrefs::GetInt(k_TotalGameWinsKey, 0); }
void StorageManagerBase::SetTotalGameWins(int i_Value) { PlayerPrefs::SetInt(k_TotalGameWinsKey, i_Value); }
int StorageManagerBase::HighScore() const { return PlayerPrefs::GetInt(k_HighScoreKey, 0); }
void StorageManagerBase::SetHighScore(int i_Value) { PlayerPrefs::SetInt(k_HighScoreKey, i_Value); }
int StorageManagerBase::CoinsAmount() const { return PlayerPrefs::GetInt(k_CoinsAmountKey, 0); }
void StorageManagerBase::SetCoinsAmount(int i_Value) {
  PlayerPrefs::SetInt(k_CoinsAmountKey, i_Value);
  // Raised after the write, so a handler that reads CoinsAmount back gets the new amount.
  OnCoinsAmountChanged.Raise(i_Value);
}
bool StorageManagerBase::IsSFXMuted() const { return StoredSettings::GetBool(k_IsSFXMutedKey, false); }
void StorageManagerBase::SetIsSFXMuted(bool i_Value) { StoredSettings::SetBool(k_IsSFXMutedKey, i_Value); }
bool StorageManagerBase::IsMusicMuted() const { return StoredSettings::GetBool(k_IsMusicMutedKey, false); }
void StorageManagerBase::SetIsMusicMuted(bool i_Value) { StoredSettings::SetBool(k_IsMusicMutedKey, i_Value); }
bool StorageManagerBase::IsVibrationOn() const { return StoredSettings::GetBool(k_IsVibrationOnKey, true); }
void StorageManagerBase::SetIsVibrationOn(bool i_Value) { StoredSettings::SetBool(k_IsVibrationOnKey, i_Value); }
int StorageManagerBase::TotalVideosWatched() const { return PlayerPrefs::GetInt(k_TotalVideosWatchedKey, 0); }
void StorageManagerBase::SetTotalVideosWatched(int i_Value) { PlayerPrefs::SetInt(k_TotalVideosWatchedKey, i_Value); }
int StorageManagerBase::TotalInterstitialsWatched() const {
  return PlayerPrefs::GetInt(k_TotalInterstitialsWatchedKey, 0);
}
void StorageManagerBase::SetTotalInterstitialsWatched(int i_Value) {
  PlayerPrefs::SetInt(k_TotalInterstitialsWatchedKey, i_Value);
}

int StorageManagerBase::CurrentLevel() const { return m_CurrentLevel; }
void StorageManagerBase::SetCurrentLevel(int i_Value) {
  // The comparison needs the old level, so it comes before the assignment. The level is 0 after
  // launch, so setting level 3 then counts as a change and clears the attempts; ResumeAtLevel
  // avoids that.
  if (i_Value != m_CurrentLevel) SetCurrentLevelAttempts(0);
  m_CurrentLevel = i_Value;
  if (HighScoreLevel() < i_Value) SetHighScoreLevel(i_Value);
}

void StorageManagerBase::ResumeAtLevel(int i_Value) {
  m_CurrentLevel = i_Value;
  if (HighScoreLevel() < i_Value) SetHighScoreLevel(i_Value);
}

int StorageManagerBase::CurrentScore() const { return m_CurrentScore; }
void StorageManagerBase::SetCurrentScore(int i_Value) {
  m_CurrentScore = i_Value;
  if (HighScore() < i_Value) SetHighScore(i_Value);
}

int StorageManagerBase::GameOverSessionAttempts() const { return m_GameOverSessionAttempts; }
void StorageManagerBase::SetGameOverSessionAttempts(int i_Value) {
  // Only a rise counts, and by one whatever its size: going from 0 to 3 adds a single attempt,
  // while setting back to 0 adds nothing. The member is assigned last because the test needs its
  // old value.
  if (i_Value > m_GameOverSessionAttempts) {
    SetCurrentLevelAttempts(CurrentLevelAttempts() + 1);
    SetTotalAttempts(TotalAttempts() + 1);
    m_IsFirstAttempt = false;
  }
  m_GameOverSessionAttempts = i_Value;
}

int StorageManagerBase::GameWonSessionAttempts() const { return m_GameWonSessionAttempts; }
void StorageManagerBase::SetGameWonSessionAttempts(int i_Value) {
  // Same rise test as for losses, but the attempt counters are left alone.
  if (i_Value > m_GameWonSessionAttempts) {
    m_IsFirstAttempt = false;
    SetTotalGameWins(TotalGameWins() + 1);
  }
  m_GameWonSessionAttempts = i_Value;
}

bool StorageManagerBase::IsFirstAttempt() const { return m_IsFirstAttempt; }
bool StorageManagerBase::IsFirstLaunch() const { return GameLaunchCount() < 2; }

// Takes the shop items' ownership and selection keys along too. Members such as m_CurrentLevel
// keep their values, and IsFirstLaunch turns true because the count reads 0 again.
void StorageManagerBase::DeleteAllStoredSettings() { PlayerPrefs::DeleteAll(); }

}  // namespace ZandorSDKSlim
