/*
 * Forwards press, release and drag input to events and spreads the disabled tint over the button's
 * pictures and texts. SetUpLook collects the elements with their colours into parallel lists, and
 * SetInteractable later computes every look from those stored colours.
 */
#include "sdk/ui/extended_button.h"

#include "engine/core/game_object.h"

#include <algorithm>

namespace ZandorSDKSlim::UI {

void ExtendedButton::OnPointerDown(const engine::PointerEventData& i_Event) {
  // The engine button handles the press first; then the event carrying the pointer data is raised,
  // and the plain one last.
  Button::OnPointerDown(i_Event);
  OnDownEvent.Raise(i_Event);
  onDown.Raise();
}

void ExtendedButton::OnPointerUp(const engine::PointerEventData& i_Event) {
  Button::OnPointerUp(i_Event);
  OnUpEvent.Raise(i_Event);
  onUp.Raise();
}

void ExtendedButton::OnBeginDrag(const engine::PointerEventData& i_Event) { OnBeginDragEvent.Raise(i_Event); }
void ExtendedButton::OnDrag(const engine::PointerEventData& i_Event) { OnDragEvent.Raise(i_Event); }
void ExtendedButton::OnEndDrag(const engine::PointerEventData& i_Event) { OnEndDragEvent.Raise(i_Event); }

void ExtendedButton::SetInteractable(bool i_Value) {
  Button::SetInteractable(i_Value);
  const glm::vec4 disabled = Colors().DisabledColor;
  // Always starts from the stored colour, so repeated disabling does not darken further. The
  // product is per channel, alpha included: 0.5 stored with a 0.8 tint gives 0.4.
  auto look = [&](const glm::vec4& i_Stored) { return i_Value ? i_Stored : i_Stored * disabled; };

  // The shorter list sets the limit, so an element without a stored colour is left as it is.
  const size_t images = std::min(m_Images.size(), m_ImagesOriginalColors.size());
  for (size_t i = 0; i < images; ++i) {
    engine::Image* image = m_Images[i].Get();
    if (!image || image == m_OriginalImage.Get()) continue;
    image->SetColor(look(m_ImagesOriginalColors[i]));
  }
  const size_t texts = std::min(m_Texts.size(), m_TextsOriginalColors.size());
  for (size_t i = 0; i < texts; ++i)
    if (engine::Text* text = m_Texts[i].Get()) text->SetColor(look(m_TextsOriginalColors[i]));
  for (size_t i = 0; i < m_RichTexts.size(); ++i) {
    engine::Text* text = m_RichTexts[i].Get();
    if (!text) continue;
    // Colour and outline are checked separately, because either scene-set list may be shorter than
    // the text list.
    if (i < m_RichTextsOriginalColors.size()) text->SetColor(look(m_RichTextsOriginalColors[i]));
    if (i < m_RichTextsOutlineOriginalColors.size()) text->SetOutlineColor(look(m_RichTextsOutlineOriginalColors[i]));
  }
}

// Takes the current colours as the originals, so run it while the button has its enabled look;
// otherwise the tinted colours would be stored and tinted again. Clearing the lists first lets it
// be run repeatedly without duplicates.
void ExtendedButton::SetUpLook() {
  m_OriginalImage = GetComponent<engine::Image>();
  m_Images.clear();
  m_ImagesOriginalColors.clear();
  m_Texts.clear();
  m_TextsOriginalColors.clear();
  m_RichTexts.clear();
  m_RichTextsOriginalColors.clear();
  m_RichTextsOutlineOriginalColors.clear();

  std::vector<engine::Image*> images;
  GetGameObject().GetComponentsInChildren<engine::Image>(images, true);
  for (engine::Image* image : images) {
    m_Images.emplace_back(image);
    m_ImagesOriginalColors.push_back(image->Color());
  }
  std::vector<engine::Text*> texts;
  GetGameObject().GetComponentsInChildren<engine::Text>(texts, true);
  for (engine::Text* text : texts) {
    if (text->RichText()) {
      m_RichTexts.emplace_back(text);
      m_RichTextsOriginalColors.push_back(text->Color());
      m_RichTextsOutlineOriginalColors.push_back(text->OutlineColor());
    } else {
      m_Texts.emplace_back(text);
      m_TextsOriginalColors.push_back(text->Color());
    }
  }
}

}  // namespace ZandorSDKSlim::UI
