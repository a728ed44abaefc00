#pragma once
// The development row of game-loop buttons: each button drives the game loop's debug entry with
// its type when pressed down; the row, its switch button and its hide button show only while
// the state is Idle or Playing and the configuration's ShowGameLoopButtons is on.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "sdk/core/game_manager_base.h"

namespace ZandorSDKSlim {

class GameLoopDebugButton : public engine::Component, public engine::IPointerDownHandler {
 public:
  eGameLoopDebugType Type() const { return m_Type; }
  // Also names the object after the type.
  void SetType(eGameLoopDebugType i_Type);

  void Awake() override;
  void OnPointerDown(const engine::PointerEventData& i_Event) override;
  // What a press does: the game loop's SimulateGameLoop with this button's type.
  void Press();

 private:
  eGameLoopDebugType m_Type = eGameLoopDebugType::Complete;
};

class GameLoopDebugButtonManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> SwitchButton;  // toggles the row's show flag
  engine::Ref<engine::GameObject> HideButton;    // turns ShowGameLoopButtons off
  engine::Ref<engine::GameObject> ButtonsRow;    // the GameLoopDebugButton objects
  bool IsRowShown = false;                      // the row's own show flag

  void Update() override;
  void OnSwitchPressed() { IsRowShown = !IsRowShown; }
  void OnHidePressed();
};

}  // namespace ZandorSDKSlim
