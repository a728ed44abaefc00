/*
 * Turns game events into Open and Close calls. Each callback names one or two eTypeEvent values,
 * and CheckNewEvent looks them up in the show and hide lists. The inherited Open and Close do the
 * notifying, while the overrides here switch m_Root and report when the change is done. Opening
 * and closing share m_PendingOpen, so a newer request replaces a delayed open that is still
 * waiting.
 */
#include "sdk/core/menu_screen_base_v2.h"

#include "sdk/core/game_manager_base.h"

#include <algorithm>

namespace ZR::Game::UI {

using ZandorSDKSlim::GameManagerBase;

namespace {
bool Contains(const std::vector<eTypeEvent>& i_List, eTypeEvent i_Event) {
  return std::ranges::find(i_List, i_Event) != i_List.end();
}
}  // namespace

void MenuScreenBaseV2::Start() {
  MenuScreenBase::Start();
  gameRestartCallback();
  m_Failed = engine::ScopedConnection(GameManagerBase::OnLevelFailed, [this] { levelFailedCallback(); });
  m_Started = engine::ScopedConnection(GameManagerBase::OnLevelStarted, [this] { levelStartedCallback(); });
  m_Reset = engine::ScopedConnection(GameManagerBase::OnGameReset, [this] { gameRestartCallback(); });
  m_Continued = engine::ScopedConnection(GameManagerBase::OnLevelContinue, [this] { levelContinueCallback(); });
}

void MenuScreenBaseV2::OnDestroy() {
  // The handlers capture this, so they are disconnected before the object goes away.
  m_Failed.Disconnect();
  m_Started.Disconnect();
  m_Reset.Disconnect();
  m_Continued.Disconnect();
  MenuScreenBase::OnDestroy();
}

void MenuScreenBaseV2::CheckNewEvent(eTypeEvent i_Event) {
  if (Contains(m_ShowEvents, i_Event)) Open();
  if (Contains(m_HideEvents, i_Event)) {
    // Set before Close, so code that runs during closing can already read the reason.
    m_LastCloseEvent = i_Event;
    Close();
  }
}

void MenuScreenBaseV2::ShowRoot() {
  if (engine::GameObject* root = m_Root.Get()) root->SetActive(true);
  OnScreenOpenEnd();
}

// The end of opening is reported from ShowRoot, after the wait, so listeners hear it when the root
// is switched on and not when Open was called.
engine::Routine MenuScreenBaseV2::DelayedOpen(float i_Delay) {
  co_await engine::Wait(i_Delay);
  ShowRoot();
}

void MenuScreenBaseV2::OpenAnim() {
  // A second open restarts the wait: with a delay of 0.5 s, opens at 0 s and 0.3 s show the root
  // once, at 0.8 s.
  m_PendingOpen.Stop();
  // Timed steps of an inactive object do not run: an inactive screen shows its root at once.
  if (GetGameObject().ActiveInHierarchy() && m_DelayToOpen > 0.f) {
    m_PendingOpen = StartRoutine(DelayedOpen(m_DelayToOpen));
  } else {
    ShowRoot();
  }
}

void MenuScreenBaseV2::CloseAnim() {
  // Without this, a close during the delay would hide the root and the waiting routine would then
  // show it again.
  m_PendingOpen.Stop();
  if (engine::GameObject* root = m_Root.Get()) root->SetActive(false);
  OnScreenCloseEnd();
}

void MenuScreenBaseV2::OpenDebug() {
  if (engine::GameObject* root = m_Root.Get()) root->SetActive(true);
}

void MenuScreenBaseV2::CloseDebug() {
  if (engine::GameObject* root = m_Root.Get()) root->SetActive(false);
}

void MenuScreenBaseV2::CloseTryAnim() {
  m_LastCloseEvent = eTypeEvent::Start;
  Close();
}

void MenuScreenBaseV2::levelStartedCallback() { CheckNewEvent(eTypeEvent::Start); }

// Order matters for a screen that lists both events: hiding on GameOver and showing on GameWin
// leaves it open, while the opposite lists leave it closed.
void MenuScreenBaseV2::levelCompletedCallback() {
  CheckNewEvent(eTypeEvent::GameOver);
  CheckNewEvent(eTypeEvent::GameWin);
}

void MenuScreenBaseV2::levelFailedNoContinueCallback() {
  CheckNewEvent(eTypeEvent::GameOver);
  CheckNewEvent(eTypeEvent::GameFail);
}

void MenuScreenBaseV2::gameRestartCallback() { CheckNewEvent(eTypeEvent::Restart); }
void MenuScreenBaseV2::levelFailedCallback() { CheckNewEvent(eTypeEvent::GamePreOver); }
void MenuScreenBaseV2::levelContinueCallback() { CheckNewEvent(eTypeEvent::Continue); }

}  // namespace ZR::Game::UI
