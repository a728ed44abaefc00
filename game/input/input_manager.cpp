/*
 * Turns pointer events into a drag direction and distance by one of two configured methods. The
 * joystick method measures every frame from the point where the pointer went down; the drag method
 * measures each drag event from the one before. DragDistance thus differs in scale: screen units
 * for the joystick, a fraction of the screen width for drags.
 */
#include "game/input/input_manager.h"

#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "sdk/core/game_config.h"
#include "sdk/core/game_manager_base.h"

#include <glm/geometric.hpp>

#include <algorithm>

using ZandorSDKSlim::GameConfig;
using ZandorSDKSlim::eInputMethod;

InputManager::InputEvent InputManager::OnPointerDown;
InputManager::InputEvent InputManager::OnPointerUp;
InputManager::InputEvent InputManager::OnDrag;
InputManager::InputEvent InputManager::OnActionButtonPressed;

namespace {
const ZandorSDKSlim::InputVariablesEditor& Settings() { return GameConfig::Instance()->Input; }

// A pointer that has not moved has zero length, and dividing by it would give NaN directions.
glm::vec2 NormalizedOrZero(glm::vec2 i_Vector) {
  const float length = glm::length(i_Vector);
  return length > 0.0f ? i_Vector / length : glm::vec2(0.0f);
}
}  // namespace

void InputManager::OnAwakeEvent() { Singleton::OnAwakeEvent(); }

void InputManager::OnEnable() {
  Singleton::OnEnable();
  // Added here and removed in OnDisable, so switching the component off and on does not leave two
  // handlers.
  m_LevelLoadedHandler = ZandorSDKSlim::GameManagerBase::OnLevelLoaded.Add([this] { ResetInput(); });
  ResetInput();
}

void InputManager::OnDisable() {
  Singleton::OnDisable();
  ZandorSDKSlim::GameManagerBase::OnLevelLoaded.Remove(m_LevelLoadedHandler);
}

void InputManager::ResetInput() {
  ShowJoystick(false);
  IsPointerDown = false;
  if (engine::RectTransform* root = Joystick.Get()) {
    // The joystick is a square sized by screen width: a setting of 0.3 on a width of 1000 gives
    // 300.
    const float side = Settings().JoystickSize * static_cast<float>(engine::Screen::Width());
    root->SetSizeDelta({side, side});
  }
}

void InputManager::PointerDown() {
  IntialPointerPosition = CurrentPointerPosition = engine::Input::MousePosition();
  IsPointerDown = true;
  if (Settings().InputMethod == eInputMethod::Joystick) {
    // Holds half the width, so a root 300 wide gives 150; Update limits the knob's travel by it.
    if (engine::RectTransform* root = Joystick.Get()) m_JoystickSize = root->SizeDelta().x * 0.5f;
    ShowJoystick(true);
    if (engine::RectTransform* ring = JoystickBg.Get()) PlaceAtScreenPoint(*ring, IntialPointerPosition);
  }
  OnPointerDown.Raise();
}

void InputManager::Update() {
  if (!IsPointerDown || Settings().InputMethod != eInputMethod::Joystick) return;
  const glm::vec2 pointer = engine::Input::MousePosition();
  const glm::vec2 offset = pointer - IntialPointerPosition;
  DragDirection = NormalizedOrZero(offset);
  DragDistance = glm::length(offset);
  // Only the drawn knob is limited. With m_JoystickSize 150 and the pointer 200 away, the knob
  // stops at 90 while DragDistance stays 200.
  if (engine::RectTransform* knob = JoystickNipple.Get())
    PlaceAtScreenPoint(*knob, IntialPointerPosition + DragDirection * std::min(DragDistance, 0.6f * m_JoystickSize));
}

void InputManager::Drag() {
  if (Settings().InputMethod != eInputMethod::Drag) return;
  PreviousPointerPosition = CurrentPointerPosition;
  CurrentPointerPosition = engine::Input::MousePosition();
  const glm::vec2 step = CurrentPointerPosition - PreviousPointerPosition;
  DragDirection = NormalizedOrZero(step);
  DragDistance = glm::length(step) / static_cast<float>(engine::Screen::Width());
  DragDistanceX = std::abs(step.x);
  DragDistanceY = std::abs(step.y);
  // The previous position moves on even when the step is below the threshold, so small steps do
  // not add up to a drag.
  if (DragDistance >= Settings().DragTheshold) OnDrag.Raise();
}

void InputManager::PointerUp() {
  IsPointerDown = false;
  OnEdge = false;
  ShowJoystick(false);
  // Raised last, so listeners already see IsPointerDown false; DragDirection and DragDistance keep
  // their last values.
  OnPointerUp.Raise();
}

void InputManager::ShowJoystick(bool i_Show) {
  if (engine::RectTransform* root = Joystick.Get()) root->GetGameObject().SetActive(i_Show);
}

// Keeps the rect's own z and moves it only in the screen plane.
void InputManager::PlaceAtScreenPoint(engine::RectTransform& i_Rect, glm::vec2 i_ScreenPoint) {
  i_Rect.SetPosition({i_ScreenPoint.x, i_ScreenPoint.y, i_Rect.Position().z});
}
