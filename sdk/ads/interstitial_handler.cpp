/*
 * Decides whether a level result or a timer leads to an interstitial request. TryShowInterstitial
 * applies the remote switch and the minimum level, then sends time-based requests to the cool-down
 * check and level results to CountedCheck. There a count for the result's type runs down from its
 * remote value, and the result that uses it up either gets its ad or leaves one owed in
 * m_IsInterstitialPendingToShow.
 */
#include "sdk/ads/interstitial_handler.h"

#include "sdk/core/remote_settings_manager.h"
#include "sdk/core/storage_manager.h"

namespace ZandorSDKSlim {

namespace {
// RemoteSettingsManager must exist before a method that reads remote values is called.
FirebaseRemoteConfig& Remote() { return RemoteSettingsManager::Instance()->FirebaseRemoteConfig; }
}  // namespace

// A negative count means not loaded: this read then fetches the remote value and keeps it, so a
// changed remote value reaches the count only at the next reload.
int InterstitialHandler::InterstitialLevelFailedCounter() {
  if (m_InterstitialLevelFailedCounter < 0) m_InterstitialLevelFailedCounter = Remote().InterstitialLevelFailedCounter.Value();
  return m_InterstitialLevelFailedCounter;
}

int InterstitialHandler::InterstitialLevelCompleteCounter() {
  if (m_InterstitialLevelCompleteCounter < 0)
    m_InterstitialLevelCompleteCounter = Remote().InterstitialLevelCompleteCounter.Value();
  return m_InterstitialLevelCompleteCounter;
}

bool InterstitialHandler::IsInterstitialRemotelyEnabled() { return Remote().IsInterstitialEnabled.Value(); }
bool InterstitialHandler::IsInterstitialRemoteLevelFailedCounterPositive() {
  return Remote().InterstitialLevelFailedCounter.Value() > 0;
}
bool InterstitialHandler::IsInterstitialRemoteLevelCompletedCounterPositive() {
  return Remote().InterstitialLevelCompleteCounter.Value() > 0;
}
int InterstitialHandler::InterstitialCoolDownCounter() { return StorageManager::Instance()->InterstitialCoolDownCounter; }
int InterstitialHandler::InterstitialCoolDown() { return Remote().InterstitialCoolDown.Value(); }
int InterstitialHandler::InterstitialMinLevel() { return Remote().InterstitialMinLevel.Value(); }

bool InterstitialHandler::IsInterstitialRemoteCounterPositive(InterstitialType i_Type) const {
  switch (i_Type) {
    case InterstitialType::LevelFailed: return IsInterstitialRemoteLevelFailedCounterPositive();
    case InterstitialType::LevelCompleted: return IsInterstitialRemoteLevelCompletedCounterPositive();
    case InterstitialType::TimeBased: break;
  }
  return false;
}

int InterstitialHandler::GetInterstitialCounter(InterstitialType i_Type) {
  switch (i_Type) {
    case InterstitialType::LevelFailed: return InterstitialLevelFailedCounter();
    case InterstitialType::LevelCompleted: return InterstitialLevelCompleteCounter();
    case InterstitialType::TimeBased: break;
  }
  return 0;
}

void InterstitialHandler::DecreaseInterstitialCounter(InterstitialType i_Type) {
  if (i_Type == InterstitialType::TimeBased) return;
  SetInterstitialCounter(i_Type, GetInterstitialCounter(i_Type) - 1);
}

void InterstitialHandler::SetInterstitialCounter(InterstitialType i_Type, int i_Value) {
  switch (i_Type) {
    case InterstitialType::LevelFailed: m_InterstitialLevelFailedCounter = i_Value; break;
    case InterstitialType::LevelCompleted: m_InterstitialLevelCompleteCounter = i_Value; break;
    case InterstitialType::TimeBased: break;
  }
}

void InterstitialHandler::TryShowInterstitial(InterstitialType i_Type) {
  if (!IsInterstitialRemotelyEnabled()) return;
  // A level equal to the minimum passes.
  if (CurrentLevel() < InterstitialMinLevel()) return;
  if (i_Type == InterstitialType::TimeBased) {
    if (IsInterstitialCoolDownSatisfied()) m_Requests.RequestPacedInterstitial();
    return;
  }
  CountedCheck(i_Type);
}

void InterstitialHandler::CountedCheck(InterstitialType i_Type) {
  // One flag serves both level types, so an ad owed by a failed level can be paid at a completed
  // one. While it is set, level results are not counted.
  if (m_IsInterstitialPendingToShow) {
    // The owed ad stays owed until a request really goes through.
    if (IsInterstitialCoolDownSatisfied() && m_Requests.IsInterstitialLoaded() && m_Requests.RequestPacedInterstitial())
      m_IsInterstitialPendingToShow = false;
    return;
  }
  // Tests the remote value, not the running count: 0 or less stops the counting for this type.
  if (!IsInterstitialRemoteCounterPositive(i_Type)) return;
  // With a remote value of 3, three results take the count through 2, 1 and 0, and the third goes
  // on to ask for an ad.
  DecreaseInterstitialCounter(i_Type);
  if (GetInterstitialCounter(i_Type) != 0) return;
  if (!IsInterstitialCoolDownSatisfied()) {
    // -1 makes the next read start over from the remote value, while the ad held back by the
    // cool-down stays owed.
    SetInterstitialCounter(i_Type, -1);
    m_IsInterstitialPendingToShow = true;
  } else if (m_Requests.IsInterstitialLoaded()) {
    SetInterstitialCounter(i_Type, -1);
    // A request can be refused even with an ad loaded, and the ad is then owed.
    if (!m_Requests.RequestPacedInterstitial()) m_IsInterstitialPendingToShow = true;
  } else {
    m_IsInterstitialPendingToShow = true;
  }
}

}  // namespace ZandorSDKSlim
