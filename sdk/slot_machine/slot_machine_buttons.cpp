/*
 * Wires the button that opens the slot machine and refreshes the badge that signals a free spin.
 * Handlers are registered on enable and their ids kept, so that disable can remove the same ones.
 * The badge is updated by a one-second loop and by the game reset event; both paths end in
 * updateState, which asks the manager for the cooldown.
 */
#include "sdk/slot_machine/slot_machine_buttons.h"

#include "sdk/slot_machine/slot_machine_manager.h"

#include "sdk/core/game_manager_base.h"
#include "sdk/ui/extended_button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace ZandorSDKSlim::Assets::SlotMachine {

void SlotMachineOpenButton::OnEnable() {
  if (UI::ExtendedButton* button = Button.Get()) {
    m_Handler = button->OnClick.Add([] {
      if (SlotMachineManager* manager = SlotMachineManager::Instance()) manager->Open();
    });
  }
}

void SlotMachineOpenButton::OnDisable() {
  if (UI::ExtendedButton* button = Button.Get()) button->OnClick.Remove(m_Handler);
  m_Handler = 0;
}

void HaveSpin::OnEnable() {
  m_ResetHandler = GameManagerBase::OnGameReset.Add([this] { updateState(); });
  // After the first frame the badge keeps itself up to date again whenever it shows.
  if (m_Started) StartRoutine(EverySecond());
}

void HaveSpin::OnDisable() {
  GameManagerBase::OnGameReset.Remove(m_ResetHandler);
  m_ResetHandler = 0;
}

void HaveSpin::Start() {
  m_Started = true;
  StartRoutine(EverySecond());
}

engine::Routine HaveSpin::EverySecond() {
  for (;;) {
    updateState();
    co_await engine::WaitUnscaled(1.f);
  }
}

void HaveSpin::updateState() {
  if (SlotMachineManager::IsInstanceNull()) {
    engine::Log::Error("Slot Machine doesn't exist. Something is wrong!");
    return;
  }
  engine::GameObject* root = m_Root.Get();
  if (!root) {
    engine::Log::Error("m_Root doesn't exist. Something is wrong!");
    return;
  }
  // TimerSecCount does more than read: the poll that finds a running cooldown over also notifies
  // the machine screen, so this badge can be what triggers that.
  root->SetActive(SlotMachineManager::Instance()->TimerSecCount() <= 0);
}

}  // namespace ZandorSDKSlim::Assets::SlotMachine
