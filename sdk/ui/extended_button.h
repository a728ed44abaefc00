#pragma once
// A press-aware button: the engine button's tint and click, plus press, release and drag events
// for parts that react to a finger held on them, and a disabled look that tints every listed
// picture and text of the button (not only its own picture).
//
//   button->OnDownEvent.Add([](const engine::PointerEventData& e) { Begin(e.Position); });
//   button->onUp.Add([] { Release(); });
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"

#include <glm/vec4.hpp>

#include <vector>

namespace ZandorSDKSlim::UI {

class ExtendedButton : public engine::Button,
                       public virtual engine::IBeginDragHandler,
                       public virtual engine::IDragHandler,
                       public virtual engine::IEndDragHandler {
 public:
  using PointerEvent = engine::Event<const engine::PointerEventData&>;

  // Raising any of these with no subscriber is safe.
  engine::Event<> onDown;
  engine::Event<> onUp;
  PointerEvent OnDownEvent;
  PointerEvent OnUpEvent;
  PointerEvent OnBeginDragEvent;
  PointerEvent OnDragEvent;
  PointerEvent OnEndDragEvent;

  // Look data, scene-set (or gathered by SetUpLook). Each colour list runs parallel to its
  // element list; the button's own picture is tinted by the button itself and left alone here.
  engine::Ref<engine::Image> m_OriginalImage;
  std::vector<engine::Ref<engine::Image>> m_Images;
  std::vector<glm::vec4> m_ImagesOriginalColors;
  std::vector<engine::Ref<engine::Text>> m_Texts;
  std::vector<glm::vec4> m_TextsOriginalColors;
  std::vector<engine::Ref<engine::Text>> m_RichTexts;
  std::vector<glm::vec4> m_RichTextsOriginalColors;
  std::vector<glm::vec4> m_RichTextsOutlineOriginalColors;

  void OnPointerDown(const engine::PointerEventData& i_Event) override;
  void OnPointerUp(const engine::PointerEventData& i_Event) override;
  void OnBeginDrag(const engine::PointerEventData& i_Event) override;
  void OnDrag(const engine::PointerEventData& i_Event) override;
  void OnEndDrag(const engine::PointerEventData& i_Event) override;

  // The button's interactable flag, then the disabled look (colours × the disabled tint) or the
  // stored colours on every listed element.
  void SetInteractable(bool i_Value);

  // Set-up action: the own picture, every picture and text below (inactive ones too) with their
  // current colours; texts with rich text on go to the rich list with their outline colours.
  void SetUpLook();
};

}  // namespace ZandorSDKSlim::UI
