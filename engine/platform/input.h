#pragma once
// Pointer and key input as the game reads it each frame.
//
// The mouse acts as one finger (FingerId 0), so a mouse drag is a touch drag; real touches
// become touches too. Events arrive in an InputState (from the platform's event pump, or
// injected by tests and the headless autopilot) and take effect at the next BeginFrame, so
// code cannot tell a script from a finger. A pointer that goes down and up within one frame
// still shows Began, then Ended on the next frame; a key likewise shows Down, then Up.
// Positions are pixels with the origin at the bottom left of the screen.
#include "engine/core/world.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

enum class eTouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int FingerId = 0;
  glm::vec2 Position{0.0f};       // unit: pixels, origin bottom left
  glm::vec2 DeltaPosition{0.0f};  // unit: pixels since the previous frame
  eTouchPhase Phase = eTouchPhase::Began;
};

enum class eKeyCode {
  None, Space, Escape, Return, Backspace, Tab, Left, Right, Up, Down,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, LeftControl,
  Count
};

// The state behind Input: event queue in, per-frame view out. Main thread only.
class InputState {
 public:
  static constexpr int k_MouseButtons = 3;  // 0 left (finger 0), 1 right, 2 middle

  // Applies the events queued since the last call and ages the previous frame's phases.
  void BeginFrame();

  // Pointer events (a finger, or the left mouse button as finger 0). Positions in pixels,
  // origin bottom left.
  void PointerDown(int i_Id, glm::vec2 i_Position);
  void PointerMove(int i_Id, glm::vec2 i_Position);
  void PointerUp(int i_Id, glm::vec2 i_Position);
  void PointerCancel(int i_Id);
  // Cancels every pointer and releases every key (focus loss).
  void CancelAll();
  // Mouse buttons other than the left one, and hover moves (no touch while no button is down).
  void MouseButtonDown(int i_Button, glm::vec2 i_Position);
  void MouseButtonUp(int i_Button, glm::vec2 i_Position);
  void MouseMove(glm::vec2 i_Position);
  void KeyDown(eKeyCode i_Key);
  void KeyUp(eKeyCode i_Key);
  // Forgets everything at once, queued events included (tests, scene resets).
  void Clear();

  // The view of the current frame.
  int TouchCount() const { return static_cast<int>(m_Touches.size()); }
  Touch GetTouch(int i_Index) const;
  const std::vector<Touch>& Touches() const { return m_Touches; }
  bool GetMouseButton(int i_Button) const;
  bool GetMouseButtonDown(int i_Button) const;
  bool GetMouseButtonUp(int i_Button) const;
  glm::vec2 MousePosition() const { return m_MousePosition; }
  bool GetKey(eKeyCode i_Key) const;
  bool GetKeyDown(eKeyCode i_Key) const;
  bool GetKeyUp(eKeyCode i_Key) const;
  size_t PendingEventCount() const { return m_Queue.size(); }

 private:
  enum class eEventKind { PointerDown, PointerMove, PointerUp, PointerCancel, MouseDown, MouseUp, MouseMove, KeyDown, KeyUp };
  struct Event {
    eEventKind Kind;
    int Id;  // finger id, mouse button or key
    glm::vec2 Position;
  };
  struct Button {
    bool Held = false;
    bool Down = false;  // went down this frame
    bool Up = false;    // went up this frame
  };

  // Returns false when the event must wait for the next frame (a second transition this frame).
  bool Apply(const Event& i_Event);
  bool ApplyButton(Button& io_Button, bool i_Down);
  Touch* FindTouch(int i_Id);

  std::vector<Event> m_Queue;
  std::vector<Touch> m_Touches;
  std::vector<glm::vec2> m_FramePositions;  // position of each touch at the start of the frame
  std::array<Button, k_MouseButtons> m_Mouse{};
  std::array<Button, static_cast<size_t>(eKeyCode::Count)> m_Keys{};
  glm::vec2 m_MousePosition{0.0f};
};

// Static reads of the process's input state, as game code uses them.
class Input {
 public:
  static int TouchCount();
  static Touch GetTouch(int i_Index);
  static bool GetMouseButton(int i_Button);
  static bool GetMouseButtonDown(int i_Button);
  static bool GetMouseButtonUp(int i_Button);
  static glm::vec2 MousePosition();
  static bool GetKey(eKeyCode i_Key);
  static bool GetKeyDown(eKeyCode i_Key);
  static bool GetKeyUp(eKeyCode i_Key);
  static InputState& State();
};

// Ages the input state at the start of every frame. The window's event pump runs before it
// (lower order) and queues what the platform delivered. The state outlives worlds, so the system
// clears it when its world goes: a finger held on a torn-down world must not be down in the next.
class InputSystem : public WorldSystem {
 public:
  static constexpr int k_Order = -900;
  InputSystem() = default;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;
  ~InputSystem() override;
  int Order() const override { return k_Order; }
  void PollEvents(World& i_World) override;
};

}  // namespace engine
