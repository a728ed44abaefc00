/*
 * Turns a stream of queued input events into a stable view of touches, buttons and keys for one
 * frame. The event methods append to the queue; BeginFrame ages the old view and then runs the
 * queued events through Apply, which either consumes an event or asks for it to be kept for the
 * next frame. Finger 0 and mouse button 0 move together, so Apply updates both. Input gives static
 * access to one process-wide InputState, and InputSystem drives it by calling BeginFrame from
 * PollEvents and clearing it on destruction.
 */
#include "engine/platform/input.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
InputState& ProcessState() {
  static InputState s_State;
  return s_State;
}

// Ended and Canceled touches stay in the list until the next BeginFrame so that the game can see
// them finish.
bool IsActive(const Touch& i_Touch) {
  return i_Touch.Phase != eTouchPhase::Ended && i_Touch.Phase != eTouchPhase::Canceled;
}
}  // namespace

void InputState::BeginFrame() {
  // Age the previous frame: finished touches leave, the rest start the frame stationary.
  std::erase_if(m_Touches, [](const Touch& t) { return !IsActive(t); });
  // Rebuilt after the erase, so that index i here belongs to index i in m_Touches; the move code
  // relies on that pairing.
  m_FramePositions.clear();
  for (Touch& touch : m_Touches) {
    touch.Phase = eTouchPhase::Stationary;
    touch.DeltaPosition = glm::vec2(0.0f);
    m_FramePositions.push_back(touch.Position);
  }
  // Down and Up last one frame, while Held carries over until a release is applied.
  for (Button& b : m_Mouse) b.Down = b.Up = false;
  for (Button& b : m_Keys) b.Down = b.Up = false;

  // Apply the queue in order. An event that would be a second transition of its pointer, button
  // or key this frame waits for the next one, and so does everything after it on that channel,
  // so every transition is visible for at least one frame.
  std::vector<Event> queue;
  // The queue is emptied into a local first, because postponed events are pushed back onto m_Queue
  // during the loop.
  queue.swap(m_Queue);
  std::vector<std::pair<int, int>> blocked;  // (channel group, id)
  auto channelOf = [](const Event& e) -> std::pair<int, int> {
    switch (e.Kind) {
      case eEventKind::PointerDown:
      case eEventKind::PointerMove:
      case eEventKind::PointerUp:
      case eEventKind::PointerCancel: return {0, e.Id};
      case eEventKind::MouseMove: return {0, 0};
      case eEventKind::MouseDown:
      case eEventKind::MouseUp: return {1, e.Id};
      case eEventKind::KeyDown:
      case eEventKind::KeyUp: return {2, e.Id};
    }
    return {3, 0};
  };
  for (const Event& e : queue) {
    auto channel = channelOf(e);
    bool isBlocked = std::find(blocked.begin(), blocked.end(), channel) != blocked.end();
    // A blocked channel skips Apply, so a later event cannot overtake the one that is waiting.
    // Postponed events keep their order and stand ahead of whatever is queued after this call.
    if (isBlocked || !Apply(e)) {
      if (!isBlocked) blocked.push_back(channel);
      m_Queue.push_back(e);
    }
  }
}

Touch* InputState::FindTouch(int i_Id) {
  for (Touch& t : m_Touches)
    if (t.FingerId == i_Id) return &t;
  return nullptr;
}

// True means the event is done with, even if it was dropped as redundant; false keeps it for the
// next frame. For a key tapped within one frame, the press sets Held and Down, the release finds
// Down set and waits, and the next frame clears Down and sets Up.
bool InputState::ApplyButton(Button& io_Button, bool i_Down) {
  if (i_Down) {
    if (io_Button.Held) return true;  // a repeat
    if (io_Button.Up) return false;
    io_Button.Held = true;
    io_Button.Down = true;
  } else {
    if (!io_Button.Held) return true;
    if (io_Button.Down) return false;
    io_Button.Held = false;
    io_Button.Up = true;
  }
  return true;
}

bool InputState::Apply(const Event& i_Event) {
  const int id = i_Event.Id;
  // The delta is measured from the start of the frame, not from the last event, so several moves
  // add up: starting at x = 10, moves to 15 and then 20 leave a delta of 10.
  auto moveTo = [&](Touch& io_Touch, glm::vec2 i_Position) {
    size_t index = static_cast<size_t>(&io_Touch - m_Touches.data());
    glm::vec2 start = index < m_FramePositions.size() ? m_FramePositions[index] : io_Touch.Position;
    io_Touch.Position = i_Position;
    io_Touch.DeltaPosition = i_Position - start;
  };
  switch (i_Event.Kind) {
    case eEventKind::PointerDown: {
      Touch* touch = FindTouch(id);
      if (touch && IsActive(*touch)) return true;  // already down
      if (touch) return false;                      // lifted this frame: begin again next frame
      // The push may reallocate m_Touches, so pointers from an earlier FindTouch must not be used
      // after it.
      m_Touches.push_back(Touch{id, i_Event.Position, glm::vec2(0.0f), eTouchPhase::Began});
      m_FramePositions.resize(m_Touches.size() - 1);
      m_FramePositions.push_back(i_Event.Position);
      if (id == 0) {
        m_MousePosition = i_Event.Position;
        // The result can be ignored: the touch checks above have already settled whether finger 0
        // may go down in this frame.
        ApplyButton(m_Mouse[0], true);
      }
      return true;
    }
    case eEventKind::MouseMove:
    case eEventKind::PointerMove: {
      Touch* touch = FindTouch(id);
      if (!touch || !IsActive(*touch)) {
        if (id == 0) m_MousePosition = i_Event.Position;  // hover
        return true;
      }
      // With down, move and up queued together, the first frame shows Began at the landing point.
      // The move and the up wait, and the next frame applies both and shows Ended with the moved
      // distance as its delta.
      if (touch->Phase == eTouchPhase::Began) return false;  // Began keeps its landing point
      moveTo(*touch, i_Event.Position);
      if (touch->DeltaPosition != glm::vec2(0.0f)) touch->Phase = eTouchPhase::Moved;
      if (id == 0) m_MousePosition = i_Event.Position;
      return true;
    }
    case eEventKind::PointerUp:
    case eEventKind::PointerCancel: {
      Touch* touch = FindTouch(id);
      if (!touch || !IsActive(*touch)) return true;
      if (touch->Phase == eTouchPhase::Began) return false;
      bool cancel = i_Event.Kind == eEventKind::PointerCancel;
      // A cancel event carries a zero position, so the touch and the mouse keep their last real
      // one.
      if (!cancel) moveTo(*touch, i_Event.Position);
      touch->Phase = cancel ? eTouchPhase::Canceled : eTouchPhase::Ended;
      if (id == 0) {
        if (!cancel) m_MousePosition = i_Event.Position;
        ApplyButton(m_Mouse[0], false);
      }
      return true;
    }
    case eEventKind::MouseDown:
      m_MousePosition = i_Event.Position;
      return ApplyButton(m_Mouse[static_cast<size_t>(id)], true);
    case eEventKind::MouseUp:
      m_MousePosition = i_Event.Position;
      return ApplyButton(m_Mouse[static_cast<size_t>(id)], false);
    case eEventKind::KeyDown: return ApplyButton(m_Keys[static_cast<size_t>(id)], true);
    case eEventKind::KeyUp: return ApplyButton(m_Keys[static_cast<size_t>(id)], false);
  }
  return true;
}

void InputState::PointerDown(int i_Id, glm::vec2 i_Position) {
  m_Queue.push_back({eEventKind::PointerDown, i_Id, i_Position});
}
void InputState::PointerMove(int i_Id, glm::vec2 i_Position) {
  m_Queue.push_back({eEventKind::PointerMove, i_Id, i_Position});
}
void InputState::PointerUp(int i_Id, glm::vec2 i_Position) {
  m_Queue.push_back({eEventKind::PointerUp, i_Id, i_Position});
}
void InputState::PointerCancel(int i_Id) { m_Queue.push_back({eEventKind::PointerCancel, i_Id, {}}); }

void InputState::CancelAll() {
  // Everything that is down now or will be once the queue is applied gets released after it.
  std::vector<int> pointers;
  std::vector<int> keys;
  std::vector<int> buttons;
  for (const Touch& t : m_Touches) pointers.push_back(t.FingerId);
  // Starts at 1 because button 0 is released by cancelling finger 0.
  for (size_t i = 1; i < m_Mouse.size(); ++i)
    if (m_Mouse[i].Held) buttons.push_back(static_cast<int>(i));
  for (size_t i = 0; i < m_Keys.size(); ++i)
    if (m_Keys[i].Held) keys.push_back(static_cast<int>(i));
  // Presses still waiting in the queue count too, or they would take effect later with no release
  // behind them.
  for (const Event& e : m_Queue) {
    if (e.Kind == eEventKind::PointerDown) pointers.push_back(e.Id);
    if (e.Kind == eEventKind::MouseDown && e.Id != 0) buttons.push_back(e.Id);
    if (e.Kind == eEventKind::KeyDown) keys.push_back(e.Id);
  }
  // An id can be both held and queued, so duplicates are removed to give one release per id.
  auto unique = [](std::vector<int>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
  };
  unique(pointers);
  unique(keys);
  unique(buttons);
  for (int p : pointers) PointerCancel(p);
  // Applying a MouseUp writes its position to m_MousePosition, so the current one is passed rather
  // than zero.
  for (int b : buttons) m_Queue.push_back({eEventKind::MouseUp, b, m_MousePosition});
  for (int k : keys) m_Queue.push_back({eEventKind::KeyUp, k, {}});
}

void InputState::MouseButtonDown(int i_Button, glm::vec2 i_Position) {
  // Apply indexes m_Mouse without a check of its own, so a bad button number has to be dropped
  // before it is queued.
  if (i_Button < 0 || i_Button >= k_MouseButtons) return;
  // The left button takes the pointer path, which creates the touch and sets m_Mouse[0] along with
  // it.
  if (i_Button == 0) return PointerDown(0, i_Position);
  m_Queue.push_back({eEventKind::MouseDown, i_Button, i_Position});
}
void InputState::MouseButtonUp(int i_Button, glm::vec2 i_Position) {
  if (i_Button < 0 || i_Button >= k_MouseButtons) return;
  if (i_Button == 0) return PointerUp(0, i_Position);
  m_Queue.push_back({eEventKind::MouseUp, i_Button, i_Position});
}
void InputState::MouseMove(glm::vec2 i_Position) { m_Queue.push_back({eEventKind::MouseMove, 0, i_Position}); }

void InputState::KeyDown(eKeyCode i_Key) {
  // None and values from Count upwards are dropped here, since Apply uses the number directly as
  // an index into m_Keys.
  if (i_Key == eKeyCode::None || i_Key >= eKeyCode::Count) return;
  m_Queue.push_back({eEventKind::KeyDown, static_cast<int>(i_Key), {}});
}
void InputState::KeyUp(eKeyCode i_Key) {
  if (i_Key == eKeyCode::None || i_Key >= eKeyCode::Count) return;
  m_Queue.push_back({eEventKind::KeyUp, static_cast<int>(i_Key), {}});
}

// Takes effect immediately and reports no Ended, Canceled or Up: whatever was held is simply gone.
void InputState::Clear() {
  m_Queue.clear();
  m_Touches.clear();
  m_FramePositions.clear();
  m_Mouse = {};
  m_Keys = {};
  m_MousePosition = glm::vec2(0.0f);
}

Touch InputState::GetTouch(int i_Index) const {
  // The index is a place in this frame's list, not a FingerId, and it can shift between frames as
  // finished touches leave. Asking past the end throws, so callers check TouchCount first.
  if (i_Index < 0 || i_Index >= TouchCount())
    throw std::out_of_range(fmt::format("Input.GetTouch({}): only {} touches this frame", i_Index, TouchCount()));
  return m_Touches[static_cast<size_t>(i_Index)];
}

// An unknown button reads as not pressed instead of throwing, unlike GetTouch; the key queries do
// the same.
bool InputState::GetMouseButton(int i_Button) const {
  return i_Button >= 0 && i_Button < k_MouseButtons && m_Mouse[static_cast<size_t>(i_Button)].Held;
}
bool InputState::GetMouseButtonDown(int i_Button) const {
  return i_Button >= 0 && i_Button < k_MouseButtons && m_Mouse[static_cast<size_t>(i_Button)].Down;
}
bool InputState::GetMouseButtonUp(int i_Button) const {
  return i_Button >= 0 && i_Button < k_MouseButtons && m_Mouse[static_cast<size_t>(i_Button)].Up;
}
bool InputState::GetKey(eKeyCode i_Key) const {
  return i_Key > eKeyCode::None && i_Key < eKeyCode::Count && m_Keys[static_cast<size_t>(i_Key)].Held;
}
bool InputState::GetKeyDown(eKeyCode i_Key) const {
  return i_Key > eKeyCode::None && i_Key < eKeyCode::Count && m_Keys[static_cast<size_t>(i_Key)].Down;
}
bool InputState::GetKeyUp(eKeyCode i_Key) const {
  return i_Key > eKeyCode::None && i_Key < eKeyCode::Count && m_Keys[static_cast<size_t>(i_Key)].Up;
}

// These forward to the shared state, so an event that has been queued does not show here until
// BeginFrame has applied it.
int Input::TouchCount() { return State().TouchCount(); }
Touch Input::GetTouch(int i_Index) { return State().GetTouch(i_Index); }
bool Input::GetMouseButton(int i_Button) { return State().GetMouseButton(i_Button); }
bool Input::GetMouseButtonDown(int i_Button) { return State().GetMouseButtonDown(i_Button); }
bool Input::GetMouseButtonUp(int i_Button) { return State().GetMouseButtonUp(i_Button); }
glm::vec2 Input::MousePosition() { return State().MousePosition(); }
bool Input::GetKey(eKeyCode i_Key) { return State().GetKey(i_Key); }
bool Input::GetKeyDown(eKeyCode i_Key) { return State().GetKeyDown(i_Key); }
bool Input::GetKeyUp(eKeyCode i_Key) { return State().GetKeyUp(i_Key); }
InputState& Input::State() { return ProcessState(); }

InputSystem::~InputSystem() { Input::State().Clear(); }

void InputSystem::PollEvents(World&) { Input::State().BeginFrame(); }

}  // namespace engine
