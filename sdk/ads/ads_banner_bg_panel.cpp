/*
 * Keeps a background strip in step with the banner on screen. While enabled, the panel listens to
 * the global banner events; each one updates the shown flag, the strip's visibility and, for a
 * shown banner, its height, before listeners are told. Update repeats the shown path when the
 * view's size changes, and GetHeight lets other layouts reserve the room.
 */
#include "sdk/ads/ads_banner_bg_panel.h"

#include "sdk/ads/ads_manager_base.h"
#include "sdk/ads/banner_size.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace ZandorSDKSlim {

void AdsBannerBgPanel::Awake() {
  if (engine::Image* image = BannerBgPanelImage.Get())
    m_RectTransform = dynamic_cast<engine::RectTransform*>(&image->GetTransform());
  m_AdsCanvas = GetComponentInParent<engine::Canvas>();
  SetStripVisible(false);
}

void AdsBannerBgPanel::OnEnable() {
  BannerEvents& global = AdsManagerBase::BannerEventsGlobal;
  m_Shown = engine::ScopedConnection(global.ShownEvent, [this](const std::string& i_Placement) { OnBannerShown(i_Placement); });
  m_Hidden = engine::ScopedConnection(global.HiddenEvent, [this](const std::string& i_Placement) { OnBannerHidden(i_Placement); });
  // A banner whose load failed never reached the screen, though its Shown came first.
  m_Failed = engine::ScopedConnection(global.FailedEvent, [this](const std::string& i_Placement, const IAdNetworkError&) {
    // A failure while no banner is shown changes nothing, so listeners are not raised for it.
    if (m_IsBannerShown) OnBannerHidden(i_Placement);
  });
}

void AdsBannerBgPanel::OnDisable() {
  // Assigning an empty connection drops the subscription, so no event calls into a disabled panel.
  m_Shown = {};
  m_Hidden = {};
  m_Failed = {};
}

void AdsBannerBgPanel::SetStripVisible(bool i_Visible) {
  engine::Image* image = BannerBgPanelImage.Get();
  if (!image) return;
  // When the image sits on the panel's own object, only the image is switched off; deactivating
  // the object would take this component down with it.
  if (&image->GetGameObject() == &GetGameObject()) image->SetEnabled(i_Visible);
  else image->GetGameObject().SetActive(i_Visible);
}

void AdsBannerBgPanel::ApplySize() {
  m_DPI = engine::Screen::Dpi();
  m_ScreenHeight = engine::Screen::Height();
  const int pixels = BannerHeightPixels(m_DPI, m_ScreenHeight);
  engine::RectTransform* rect = m_RectTransform.Get();
  if (!rect) return;
  // The strip's height is in its canvas's units; the banner is measured in screen pixels.
  const engine::Canvas* canvas = m_AdsCanvas.Get();
  // A missing canvas or a zero factor falls back to 1, avoiding a division by zero. A 150-pixel
  // banner at factor 2 becomes 75 units high.
  const float scale = canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
  m_SizeDeltaDummy = {rect->SizeDelta().x, static_cast<float>(pixels) / scale};
  rect->SetSizeDelta(m_SizeDeltaDummy);
}

void AdsBannerBgPanel::OnBannerShown(const std::string&) {
  m_IsBannerShown = true;
  SetStripVisible(true);
  ApplySize();
  // Raised last, so a listener that calls GetHeight sees the new flag and size.
  StateUpdatedListeners.Raise(*this);
}

void AdsBannerBgPanel::OnBannerHidden(const std::string&) {
  m_IsBannerShown = false;
  SetStripVisible(false);
  StateUpdatedListeners.Raise(*this);
}

void AdsBannerBgPanel::Update() {
  const engine::Camera* camera = engine::Camera::Main();
  const int width = camera ? camera->PixelWidth() : engine::Screen::Width();
  const int height = camera ? camera->PixelHeight() : engine::Screen::Height();
  // The remembered size starts at 0 by 0, so the first Update normally passes this test.
  if (width == m_OldWidth && height == m_Oldheight) return;
  m_OldWidth = width;
  m_Oldheight = height;
  if (m_IsBannerShown) OnBannerShown({});
}

const engine::Canvas* AdsBannerBgPanel::MainCanvas() const {
  // Every canvas of ours is a screen overlay: the first one found is the main one.
  if (!m_MainCanvasCache.Get()) m_MainCanvasCache = engine::World::Current().FindObjectOfType<engine::Canvas>();
  return m_MainCanvasCache.Get();
}

float AdsBannerBgPanel::GetHeight(const engine::Canvas* i_MainCanvas) const {
  const engine::Canvas* ads = m_AdsCanvas.Get();
  const engine::RectTransform* strip = m_RectTransform.Get();
  // A hidden strip takes no room, whatever size it kept.
  if (!i_MainCanvas || !ads || !strip || !GetGameObject().ActiveInHierarchy() || !m_IsBannerShown) return 0.0f;
  const float adsHeight = ads->GetRectTransform().Size().y;
  if (!(adsHeight > 0.0f)) return 0.0f;
  // Converts between canvas units: a main canvas 1920 high, an ads canvas 960 high and a strip of
  // 75 give 150.
  return i_MainCanvas->GetRectTransform().Size().y / adsHeight * strip->Size().y;
}

}  // namespace ZandorSDKSlim
