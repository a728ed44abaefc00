#pragma once
// Touch steering: turns the in-game touch surface's pointer events into the two values the
// player's rider reads every physics step, IsPointerDown and DragDirection (unit, screen space,
// x right, y up). Joystick mode measures from where the finger landed; drag mode follows the
// finger's latest movement.
#include "engine/core/event.h"
#include "engine/ui/rect_transform.h"
#include "sdk/core/singleton.h"

#include <glm/vec2.hpp>

class InputManager : public ZandorSDKSlim::Singleton<InputManager> {
 public:
  using InputEvent = engine::Event<>;
  static InputEvent OnPointerDown;
  static InputEvent OnPointerUp;
  static InputEvent OnDrag;
  static InputEvent OnActionButtonPressed;

  bool IsPointerDown = false;
  bool OnEdge = false;
  glm::vec2 IntialPointerPosition{0.0f};     // unit: screen pixels
  glm::vec2 CurrentPointerPosition{0.0f};    // unit: screen pixels
  glm::vec2 PreviousPointerPosition{0.0f};   // unit: screen pixels
  glm::vec2 DragDirection{0.0f};
  float DragDistance = 0.0f;
  float DragDistanceX = 0.0f;
  float DragDistanceY = 0.0f;
  float DragSpeed = 0.0f;
  float EdgeDirection = 0.0f;
  bool HorizentalEdge = false;
  bool IsDragging = false;
  engine::Ref<engine::RectTransform> Joystick;
  engine::Ref<engine::RectTransform> JoystickBg;
  engine::Ref<engine::RectTransform> JoystickNipple;

  void PointerDown();
  void PointerUp();
  void BeginDrag() {}
  void EndDrag() {}
  void Drag();
  void ActionButtonPressed() { OnActionButtonPressed.Raise(); }
  void ResetInput();

  float JoystickRadius() const { return m_JoystickSize; }

  void OnAwakeEvent() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ShowJoystick(bool i_Show);
  // Screen pixels to the joystick parent's local units; the overlay is unscaled full screen,
  // so they agree, but a scaled canvas still places the knob right.
  void PlaceAtScreenPoint(engine::RectTransform& i_Rect, glm::vec2 i_ScreenPoint);

  float m_JoystickSize = 0.0f;
  float m_NippleX = 0.0f;
  float m_NippleY = 0.0f;
  engine::EventHandlerId m_LevelLoadedHandler = 0;
};
