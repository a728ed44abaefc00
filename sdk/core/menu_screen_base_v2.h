#pragma once
// The event-driven menu screen: it opens and closes itself on the game loop's events as its two
// lists say, showing and hiding its visual root (its own object stays active), with an optional
// delay before the root appears. An event in both lists opens and then closes it.
//
// At its first frame it applies Restart (so it starts as its lists say for a reset), then
// listens to the level failing, starting and continuing and to the game reset. Level completion
// and failure without continue reach it only through levelCompletedCallback and
// levelFailedNoContinueCallback, which the game calls where it wants them.
#include "sdk/core/menu_screen_base.h"

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

#include <cstdint>
#include <vector>

namespace ZR::Game::UI {

enum class eTypeEvent : int32_t { Start = 0, GameOver = 1, GameWin = 2, GameFail = 3, Restart = 4, GamePreOver = 5, Continue = 6 };

class MenuScreenBaseV2 : public ZandorSDKSlim::MenuManagerV1::MenuScreenBase {
 public:
  // Scene-set.
  std::vector<eTypeEvent> m_ShowEvents;
  std::vector<eTypeEvent> m_HideEvents;
  engine::Ref<engine::GameObject> m_Root;  // what is shown and hidden
  float m_DelayToOpen = 0.f;               // unit: s (scaled time)
  bool m_IsUseAnimationOpen = false;       // stored with the screen; nothing reads them
  bool m_IsUseAnimationClose = false;
  // The event that last closed the screen; Start when CloseTryAnim closed it.
  eTypeEvent m_LastCloseEvent = eTypeEvent::Start;

  void Start() override;
  void OnDestroy() override;

  void OpenAnim() override;
  void CloseAnim() override;
  // Show or hide the root directly, telling no one.
  void OpenDebug() override;
  void CloseDebug() override;

  // For buttons: close as if by the player.
  void CloseTryAnim();

  virtual void levelStartedCallback();
  virtual void levelCompletedCallback();
  virtual void levelFailedNoContinueCallback();
  virtual void gameRestartCallback();
  virtual void levelFailedCallback();
  virtual void levelContinueCallback();

  void CheckNewEvent(eTypeEvent i_Event);
  bool IsOpenPending() const { return m_PendingOpen.IsRunning(); }

 private:
  engine::Routine DelayedOpen(float i_Delay);
  void ShowRoot();

  engine::RoutineHandle m_PendingOpen;
  engine::ScopedConnection m_Failed, m_Started, m_Reset, m_Continued;
};

}  // namespace ZR::Game::UI
