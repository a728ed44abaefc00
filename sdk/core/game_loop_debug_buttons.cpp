/*
 * Connects on-screen debug buttons to the game manager and decides each frame which of them are
 * visible. A button passes its type to SimulateGameLoop, which makes its own debug check.
 */
#include "sdk/core/game_loop_debug_buttons.h"

#include "engine/core/game_object.h"
#include "sdk/core/game_config.h"

namespace ZandorSDKSlim {

namespace {
void Show(const engine::Ref<engine::GameObject>& i_Object, bool i_Shown) {
  // SetActive is called only on a real change, because Update comes through here three times every
  // frame. An unset or dead reference is skipped.
  if (engine::GameObject* object = i_Object.Get(); object && object->ActiveSelf() != i_Shown) object->SetActive(i_Shown);
}
}  // namespace

void GameLoopDebugButton::SetType(eGameLoopDebugType i_Type) {
  m_Type = i_Type;
  GetGameObject().SetName(std::string(engine::EnumToString(i_Type)));
}

// Reapplies the stored type so that the object gets its name even if nobody called SetType.
void GameLoopDebugButton::Awake() { SetType(m_Type); }

void GameLoopDebugButton::OnPointerDown(const engine::PointerEventData&) { Press(); }

void GameLoopDebugButton::Press() {
  if (GameManagerBase* manager = GameManagerBase::BaseInstance()) manager->SimulateGameLoop(m_Type);
}

void GameLoopDebugButtonManager::Update() {
  const GameConfig* config = GameConfig::Instance();
  const GameManagerBase* manager = GameManagerBase::BaseInstance();
  const bool idleOrPlaying =
      manager && (manager->GameState == eGameState::Idle || manager->GameState == eGameState::Playing);
  const bool controls = idleOrPlaying && config && config->Debug.ShowGameLoopButtons();
  Show(SwitchButton, controls);
  Show(HideButton, controls);
  Show(ButtonsRow, controls && IsRowShown);
}

void GameLoopDebugButtonManager::OnHidePressed() {
  // Changes the shared configuration in memory, so the controls disappear at the next Update.
  if (GameConfig* config = GameConfig::Instance()) config->Debug.SetShowGameLoopButtons(false);
}

}  // namespace ZandorSDKSlim
