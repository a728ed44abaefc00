/*
 * Listens to the press button's down and up events while enabled and passes both on to the SDK's
 * input manager, if there is one.
 */
#include "game/ui/hud_manager.h"

#include "sdk/core/input_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

void HUDManager::OnEnable() {
  Singleton::OnEnable();
  // A button assigned after this point gets no handlers until the component is enabled again, so
  // BuildInGameInterface sets InputButton inside its activation batch, before this runs.
  if (ZandorSDKSlim::UI::ExtendedButton* button = InputButton.Get()) {
    m_DownHandler = button->OnDownEvent.Add([this](const engine::PointerEventData& e) { InputDown(e); });
    m_UpHandler = button->OnUpEvent.Add([this](const engine::PointerEventData& e) { InputUp(e); });
  }
}

void HUDManager::OnDisable() {
  Singleton::OnDisable();
  if (ZandorSDKSlim::UI::ExtendedButton* button = InputButton.Get()) {
    button->OnDownEvent.Remove(m_DownHandler);
    button->OnUpEvent.Remove(m_UpHandler);
  }
  m_DownHandler = m_UpHandler = 0;
}

void HUDManager::InputDown(const engine::PointerEventData&) {
  if (auto* input = ZandorSDKSlim::InputManager::Instance()) input->InputDown();
}

void HUDManager::InputUp(const engine::PointerEventData&) {
  if (auto* input = ZandorSDKSlim::InputManager::Instance()) input->InputUp();
}

void HUDManager::SetReferences() {
  engine::Transform* input = GetTransform().FindDeepChild("Input");
  InputButton = input ? input->GetGameObject().GetComponent<ZandorSDKSlim::UI::ExtendedButton>() : nullptr;
}
