/*
 * Runs a promotion window that picks a random game and text when its object is activated and opens
 * the game's store page on a tap. Awake hooks up the close button and the level events, Start
 * decides on the first showing, and OnEnable fills the window. Lost and won levels raise two
 * counters, which OnLevelLoaded checks to bring the window back. Show and closeWindow both reset
 * the counters but set m_StartCounters differently: after a close, the counters alone decide.
 */
#include "sdk/ads/cross_promo_vid.h"

#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/game_manager_base.h"
#include "sdk/core/storage_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/platform/url_rules.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"

namespace ZandorSDKSlim {

// New lists are used from the next OnEnable on; the ad already picked is a copy in m_CurrentAd and
// stays valid.
void CrossPromoVid::Apply(const CrossPromoSettings& i_Settings) {
  ShowGameOverCountdown = i_Settings.ShowGameOverCountdown;
  ShowGameWonCountdown = i_Settings.ShowGameWonCountdown;
  ShowOnFirstLaunch = i_Settings.ShowOnFirstLaunch;
  m_PromoTexts = i_Settings.PromoTexts;
  m_AdConfigs = i_Settings.AdConfigs;
}

int CrossPromoVid::LaunchCount() const {
  return StorageManager::IsInstanceNull() ? 0 : StorageManager::Instance()->GameLaunchCount();
}

void CrossPromoVid::Awake() {
  // Launch 2 gives the seed 2 * 7919 + 17 = 15855, so the same launch number repeats the same
  // picks.
  m_Random.seed(static_cast<unsigned>(LaunchCount()) * 7919u + 17u);
  // The resting place has to be read before a slide moves the parent, because Show steers back to
  // it.
  if (engine::RectTransform* parent = m_Parent.Get()) m_RestX = parent->AnchoredPosition().x;
  if (engine::Button* close = m_CloseBtn.Get()) m_CloseId = close->OnClick.Add([this] { closeWindow(); });
  // The game loop's events are static: without a game manager they are simply never raised.
  m_LevelEvents.emplace_back(GameManagerBase::OnLevelStarted, [this] { SetShown(false); });
  m_LevelEvents.emplace_back(GameManagerBase::OnLevelLoaded, [this] { OnLevelLoaded(); });
  // These connections last until OnDestroy, not until a disable, so results are counted while the
  // window is hidden.
  m_LevelEvents.emplace_back(GameManagerBase::OnLevelFailedNoContinue, [this] { ++m_GameOverCounter; });
  m_LevelEvents.emplace_back(GameManagerBase::OnLevelCompleted, [this] { ++m_GameWonCounter; });
}

void CrossPromoVid::Start() {
  if (ShowOnFirstLaunch) {
    SetShown(true);
    return;
  }
  const int launches = LaunchCount();
  // A count of 0, as without a storage manager, matches neither case and leaves the object as it
  // is.
  if (launches == 1) SetShown(false);
  else if (launches >= 2) SetShown(true);
}

void CrossPromoVid::OnEnable() {
  // Nothing to promote: the window stays away, said once.
  if (m_AdConfigs.empty() || m_PromoTexts.empty()) {
    if (!m_WarnedEmpty)
      engine::Log::Warning("CrossPromoVid: {} promoted games and {} promotional texts; the window stays hidden",
                           m_AdConfigs.size(), m_PromoTexts.size());
    m_WarnedEmpty = true;
    m_HasCurrentAd = false;
    GetGameObject().SetActive(false);
    return;
  }
  // Both bounds are inclusive, hence size - 1; the early return above keeps an empty list from
  // wrapping it.
  m_CurrentAd = m_AdConfigs[std::uniform_int_distribution<size_t>(0, m_AdConfigs.size() - 1)(m_Random)];
  m_HasCurrentAd = true;
  m_CurrentText = m_PromoTexts[std::uniform_int_distribution<size_t>(0, m_PromoTexts.size() - 1)(m_Random)];
  if (engine::Text* text = m_Promotext.Get()) text->SetText(m_CurrentText);
  if (engine::VideoPlayer* player = m_VideoPlayer.Get()) {
    player->SetClip(m_CurrentAd.VideoClip);
    if (player->Prepare()) player->Play();
  }
  Rebind(m_PlayBtn, m_PlayId);
  Rebind(m_VideoBtn, m_VideoId);
}

void CrossPromoVid::Rebind(const engine::Ref<engine::Button>& i_Button, engine::EventHandlerId& io_Id) {
  engine::Button* button = i_Button.Get();
  if (!button) return;
  // OnEnable can run many times, and without this removal one tap would then call onPlay more than
  // once. An id of 0 means nothing was added yet.
  if (io_Id) button->OnClick.Remove(io_Id);
  io_Id = button->OnClick.Add([this] { onPlay(); });
}

// With both limits at 3, two losses and two wins after a close do not show the window, but a third
// of either does. Before a close, a launch count other than 1 passes at once.
bool CrossPromoVid::CanShow() const {
  return (!m_StartCounters && LaunchCount() != 1) || m_GameOverCounter >= ShowGameOverCountdown ||
         m_GameWonCounter >= ShowGameWonCountdown;
}

void CrossPromoVid::OnLevelLoaded() {
  if (CanShow()) Show();
}

void CrossPromoVid::SetShown(bool i_Shown) {
  if (i_Shown && (m_AdConfigs.empty() || m_PromoTexts.empty())) i_Shown = false;
  GetGameObject().SetActive(i_Shown);
}

void CrossPromoVid::Show() {
  m_GameOverCounter = 0;
  m_GameWonCounter = 0;
  m_StartCounters = false;
  SetShown(true);
  engine::RectTransform* parent = m_Parent.Get();
  // Asked after SetShown, because the object can still be inactive: under an inactive ancestor, or
  // with nothing to promote.
  if (!parent || !GetGameObject().ActiveInHierarchy() || engine::Tween::IsTweening(parent)) return;
  // In from the mirrored side; a slide already running is left to finish.
  const glm::vec2 rest{m_RestX, parent->AnchoredPosition().y};
  // A resting x of 300 starts the slide at -300.
  parent->SetAnchoredPosition({-m_RestX, rest.y});
  engine::Tween::AnchoredPosition(*parent, rest, k_SlideSeconds).SetUpdate(true).SetId(parent);
}

void CrossPromoVid::closeWindow() {
  m_GameOverCounter = 0;
  m_GameWonCounter = 0;
  m_StartCounters = true;
  SetShown(false);
}

void CrossPromoVid::onPlay() {
  if (!m_HasCurrentAd) return;
  const std::string& id = m_CurrentAd.AndroidAppID;
  if (id.empty()) return;
  // The link rules refuse an id that is not a package name: nothing opens, nothing is logged.
  if (!engine::IsValidPackageIdentifier(id)) {
    engine::Log::Warning("CrossPromoVid: store id \"{}\" is not a package name; no store page opened", id);
    return;
  }
  engine::Application::OpenURL("market://details?id=" + id);
  if (!AnalyticsManager::IsInstanceNull()) AnalyticsManager::Instance()->LogOpenCrossPromoUrlStore(id);
}

void CrossPromoVid::OnDestroy() {
  m_LevelEvents.clear();
  // The buttons may be gone already when the whole scene goes.
  auto remove = [](const engine::Ref<engine::Button>& i_Button, engine::EventHandlerId i_Id) {
    if (engine::Button* button = i_Button.Get(); button && i_Id) button->OnClick.Remove(i_Id);
  };
  remove(m_PlayBtn, m_PlayId);
  remove(m_VideoBtn, m_VideoId);
  remove(m_CloseBtn, m_CloseId);
}

}  // namespace ZandorSDKSlim
