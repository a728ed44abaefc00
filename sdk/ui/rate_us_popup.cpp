/*
 * Decides whether the popup may appear, keeps its stars and Yes button in step, and records the
 * answer. Level calls enter through TryShowRateUsOnSpecificLevel, which checks the rules and then
 * calls ShowRateUs; calling ShowRateUs directly skips those rules. The rating has no field of its
 * own: ShowStars writes it into the star sprites and NumberOfStars reads it back from them. The
 * black list and the allowed flag are kept in storage, so they outlast the popup object.
 */
#include "sdk/ui/rate_us_popup.h"

#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/stored_settings.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

#include <algorithm>
#include <string>

namespace ZandorSDKSlim {

namespace {
// The underscores on both sides keep ids apart: level 5 looks for _5_, which is not found in _15_.
// Levels 5 and 15 together are stored as _5__15_.
std::string Token(int i_LevelId) { return "_" + std::to_string(i_LevelId) + "_"; }

const RateUsEditor& RateUsSettings() {
  static const RateUsEditor s_Defaults;
  const auto settings = GameSettings::Instance();
  return settings ? settings->RateUs : s_Defaults;
}
}  // namespace

// True by default, so a player who has not answered yet can be asked.
bool RateUsPopUp::IsAllowedToShow() { return StoredSettings::GetBool(k_IsAllowedToShowKey, true); }
void RateUsPopUp::SetIsAllowedToShow(bool i_Value) { StoredSettings::SetBool(k_IsAllowedToShowKey, i_Value); }

bool RateUsPopUp::IsBlackListed(int i_LevelId) {
  return engine::PlayerPrefs::GetString(k_RateUsLevelsBlackListKey, "").find(Token(i_LevelId)) != std::string::npos;
}

void RateUsPopUp::AddToBlackList(int i_LevelId) {
  engine::PlayerPrefs::SetString(k_RateUsLevelsBlackListKey,
                                 engine::PlayerPrefs::GetString(k_RateUsLevelsBlackListKey, "") + Token(i_LevelId));
}

void RateUsPopUp::OnEnable() {
  if (engine::Button* later = ButtonLater.Get()) m_LaterHandler = later->OnClick.Add([this] { ButtonLaterOnClick(); });
  if (engine::Button* no = ButtonNo.Get()) m_NoHandler = no->OnClick.Add([this] { ButtonNoOnClick(); });
  if (engine::Button* yes = ButtonYes.Get()) m_YesHandler = yes->OnClick.Add([this] { ButtonYesOnClick(); });
  for (const auto& star : StarsButtons) {
    if (engine::Button* button = star.Get()) {
      engine::Ref<engine::Button> self(button);
      button->OnClick.Add([this, self] {
        if (engine::Button* b = self.Get()) StarButtonOnClick(*b);
      });
    }
  }
  if (!StarsOnByDefault) SetYesInteractable(false);
}

void RateUsPopUp::OnDisable() {
  if (engine::Button* later = ButtonLater.Get()) later->OnClick.Remove(m_LaterHandler);
  if (engine::Button* no = ButtonNo.Get()) no->OnClick.Remove(m_NoHandler);
  if (engine::Button* yes = ButtonYes.Get()) yes->OnClick.Remove(m_YesHandler);
  m_LaterHandler = m_NoHandler = m_YesHandler = 0;
  // No handler ids were kept for the stars, so their whole click list is cleared, listeners added
  // elsewhere included. Without this, each enabling would add one more handler per star.
  for (const auto& star : StarsButtons)
    if (engine::Button* button = star.Get()) button->OnClick.Clear();
}

bool RateUsPopUp::TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode) {
  // Reset first, so that a refusal below leaves it false. It tells the outcome of the last
  // attempt, not visibility, and stays true after the popup closes.
  m_IsShownRateUs = false;
  const RateUsEditor& settings = RateUsSettings();
  if (!settings.IsRateUsEnabled()) return false;
  if (i_PopupMode != settings.RateUsPopupMode) return false;
  if (std::ranges::find(settings.RateUsLevels, i_LevelId) == settings.RateUsLevels.end()) return false;
  if (IsBlackListed(i_LevelId)) return false;
  if (!IsAllowedToShow()) return false;
  // Nothing to show on: the level keeps its chance.
  if (!CanvasRoot) {
    engine::Log::Warning("RateUsPopUp: no canvas to show the popup on (level {})", i_LevelId);
    return false;
  }
  // The showing itself uses up the level, whatever the answer, so a Later does not bring the popup
  // back on this level.
  AddToBlackList(i_LevelId);
  ShowRateUs();
  m_IsShownRateUs = true;
  return m_IsShownRateUs;
}

void RateUsPopUp::ShowRateUs() {
  engine::Canvas* canvas = CanvasRoot.Get();
  if (!canvas) return;
  // Every showing starts from the authored star state.
  ShowStars(StarsOnByDefault ? static_cast<int>(Stars.size()) : 0);
  SetYesInteractable(StarsOnByDefault);
  canvas->GetGameObject().SetActive(true);
}

void RateUsPopUp::CloseRateUs() {
  if (engine::Canvas* canvas = CanvasRoot.Get()) canvas->GetGameObject().SetActive(false);
}

bool RateUsPopUp::IsShown() const {
  const engine::Canvas* canvas = CanvasRoot.Get();
  return canvas && canvas->GetGameObject().ActiveInHierarchy();
}

void RateUsPopUp::ShowStars(int i_LitCount) {
  if (!SelectedSchema) return;
  // Lights the first i_LitCount stars: 3 of 5 gives StarOn to indexes 0 to 2 and StarOff to 3 and
  // 4.
  for (size_t i = 0; i < Stars.size(); ++i)
    if (engine::Image* star = Stars[i].Get())
      star->SetSprite(static_cast<int>(i) < i_LitCount ? SelectedSchema->StarOn : SelectedSchema->StarOff);
}

void RateUsPopUp::SetYesInteractable(bool i_Interactable) {
  if (engine::Button* yes = ButtonYes.Get()) yes->SetInteractable(i_Interactable);
}

void RateUsPopUp::StarButtonOnClick(engine::Button& i_Star) {
  SetYesInteractable(true);
  // The rating comes from the button's place under its parent, so the star buttons must be the
  // first children there, in order: index 3 lights four stars.
  ShowStars(i_Star.GetTransform().SiblingIndex() + 1);
}

int RateUsPopUp::NumberOfStars() const {
  if (!SelectedSchema) return 0;
  return static_cast<int>(std::ranges::count_if(Stars, [this](const engine::Ref<engine::Image>& i_Star) {
    return i_Star && i_Star->GetSprite() == SelectedSchema->StarOn;
  }));
}

// Compares with the size of Stars, not with a fixed five. Without a SelectedSchema the count is 0
// and the result is false.
bool RateUsPopUp::IsFiveStars() const {
  // Stars showing neither picture are not lit: no stars never reads as all of them.
  return !Stars.empty() && NumberOfStars() == static_cast<int>(Stars.size());
}

// Leaves the allowed flag alone, so another listed level can still ask.
void RateUsPopUp::ButtonLaterOnClick() {
  AnalyticsManager::Instance()->LogRateUsEvent("Later");
  CloseRateUs();
  OnAnswered.Raise("Later");
}

void RateUsPopUp::ButtonNoOnClick() {
  SetIsAllowedToShow(false);
  AnalyticsManager::Instance()->LogRateUsEvent("No");
  CloseRateUs();
  OnAnswered.Raise("No");
}

void RateUsPopUp::ButtonYesOnClick() {
  SetIsAllowedToShow(false);
  AnalyticsManager* analytics = AnalyticsManager::Instance();
  analytics->LogRateUsEvent("Yes", NumberOfStars());
  if (IsFiveStars()) {
    // The store event is logged only when OpenAppStoreURL returns true.
    if (const auto settings = GameSettings::Instance(); settings && settings->General.OpenAppStoreURL())
      analytics->LogOpenStoreURL(settings->General.GooglePlayId);
  }
  CloseRateUs();
  OnAnswered.Raise("Yes");
}

}  // namespace ZandorSDKSlim
