#pragma once
// The rate-us popup: five stars and the answers Later, No and Yes. The analytics hub asks it at
// level load and level completion; it shows at most once per listed level, never again after a
// No or a Yes, and only while the remote switch allows. A five-star Yes opens the store page.
//
// Star states are the pictures of the selected look: a star is lit when its image shows the
// look's StarOn.
#include "sdk/core/game_settings.h"

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/sprite.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace ZandorSDKSlim {

// One look of the popup.
struct RateUsPopupSchema {
  engine::SpritePtr PanelBg;
  engine::SpritePtr TitleBg;
  glm::vec4 TitleTextColor{1.f};
  engine::SpritePtr StarOn;
  engine::SpritePtr StarOff;
  engine::SpritePtr YesButtonBg;
  glm::vec4 YesButtonTextColor{1.f};
};

class RateUsPopUp : public engine::Component {
 public:
  static constexpr std::string_view k_RateUsLevelsBlackListKey = "RateUsLevelsBlackList";
  static constexpr std::string_view k_IsAllowedToShowKey = "IsAllowedToShow";

  engine::Ref<engine::Button> ButtonLater;
  engine::Ref<engine::Button> ButtonNo;
  engine::Ref<engine::Button> ButtonYes;
  engine::Ref<engine::Canvas> CanvasRoot;  // shown and hidden as the popup
  std::vector<std::shared_ptr<const RateUsPopupSchema>> Schemas;
  std::shared_ptr<const RateUsPopupSchema> SelectedSchema;
  // Stars start lit; otherwise Yes starts disabled until a star is tapped.
  bool StarsOnByDefault = false;
  engine::Ref<engine::Image> PanelBg;
  engine::Ref<engine::Image> TitleBg;
  engine::Ref<engine::Text> TitleText;
  std::vector<engine::Ref<engine::Image>> Stars;          // in the order of the star buttons
  std::vector<engine::Ref<engine::Button>> StarsButtons;  // one per star
  engine::Ref<engine::Image> YesButtonBg;
  engine::Ref<engine::Text> YesButtonTextColor;
  std::string Message = "This field is missing a reference.";
  bool m_RepaintCanvas = false;

  // Raised after an answer closed the popup ("Later", "No" or "Yes").
  engine::Event<const std::string&> OnAnswered;

  void OnEnable() override;
  void OnDisable() override;

  // Shows the popup when the remote switch is on, the mode is the configured one, the level is
  // listed and not yet black-listed, and no No or Yes was given. Returns whether it showed; a
  // popup without a canvas shows nothing and black-lists nothing.
  bool TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode);
  void ShowRateUs();
  void CloseRateUs();
  bool IsShown() const;
  bool IsShownRateUs() const { return m_IsShownRateUs; }

  void StarButtonOnClick(engine::Button& i_Star);
  void ButtonLaterOnClick();
  void ButtonNoOnClick();
  void ButtonYesOnClick();

  // Stars showing StarOn.
  int NumberOfStars() const;
  // Every star lit (and there is at least one).
  bool IsFiveStars() const;

  // The stored rules, readable without a popup.
  static bool IsAllowedToShow();
  static void SetIsAllowedToShow(bool i_Value);
  static bool IsBlackListed(int i_LevelId);
  static void AddToBlackList(int i_LevelId);

 private:
  void ShowStars(int i_LitCount);
  void SetYesInteractable(bool i_Interactable);

  bool m_IsShownRateUs = false;
  engine::EventHandlerId m_LaterHandler = 0, m_NoHandler = 0, m_YesHandler = 0;
};

}  // namespace ZandorSDKSlim
