#pragma once
// Pointer events of the interface. A component receives an event by deriving from its handler
// interface; the event system sends each event to the nearest object, from the element under
// the pointer up through its parents, that has an enabled component handling that event.
// So a label inside a button reaches the button, and a drag inside a scroll list reaches the
// list while the button below still gets its down and up.
#include <glm/vec2.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
  int PointerId = 0;               // finger id; the mouse is finger 0
  glm::vec2 Position{0.0f};        // unit: pixels, origin bottom left
  glm::vec2 Delta{0.0f};           // unit: pixels since the previous event of this pointer
  glm::vec2 PressPosition{0.0f};   // where the pointer went down
  bool Dragging = false;
  // The element under the pointer when the event was made; transient, do not store.
  GameObject* CurrentRaycast = nullptr;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& /*i_Event*/) {}
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& /*i_Event*/) {}
};
// Up over the same handler the pointer went down on, and the press was not taken by a drag.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& /*i_Event*/) {}
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& /*i_Event*/) {}
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& /*i_Event*/) {}
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& /*i_Event*/) {}
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& /*i_Event*/) {}
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& /*i_Event*/) {}
};

// All six press and drag events: derive and override what you need (touch surfaces,
// joysticks, press-aware buttons). The handler interfaces are virtual bases with empty
// defaults, so a Button subclass can add this and keep the button's own overrides.
class IPointerHandler : public virtual IPointerDownHandler,
                        public virtual IPointerUpHandler,
                        public virtual IPointerClickHandler,
                        public virtual IBeginDragHandler,
                        public virtual IDragHandler,
                        public virtual IEndDragHandler {};

}  // namespace engine
