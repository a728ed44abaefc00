#pragma once
// A coloured strip drawn behind the banner area, shown while the network shows a banner and
// sized to it (following rotation and resizing). It listens to the global banner record, so it
// hears every banner's Shown, Hidden and Failed; a failed load hides it again.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {
class Canvas;
class Image;
class RectTransform;
}  // namespace engine

namespace ZandorSDKSlim {

class AdsBannerBgPanel : public engine::Component {
 public:
  using StateUpdatedListener = engine::Event<AdsBannerBgPanel&>;
  // Raised after the strip was shown or hidden.
  static inline StateUpdatedListener StateUpdatedListeners;

  // The strip; its rectangle gets the banner's height. Its object is shown and hidden (or the
  // image itself when it sits on the panel's own object).
  engine::Ref<engine::Image> BannerBgPanelImage;

  void OnBannerShown(const std::string& i_Placement);
  void OnBannerHidden(const std::string& i_Placement);

  // (main canvas height ÷ the panel's canvas height) × the strip's height; 0 when a canvas or
  // the strip is missing, the panel is not active in the scene or the strip is hidden.
  float GetHeight(const engine::Canvas* i_MainCanvas) const;
  float GetHeight() const { return GetHeight(MainCanvas()); }
  float MainHeight() const { return GetHeight(); }
  bool IsBannerShown() const { return m_IsBannerShown; }
  const glm::vec2& LastSize() const { return m_SizeDeltaDummy; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ApplySize();
  void SetStripVisible(bool i_Visible);
  const engine::Canvas* MainCanvas() const;

  engine::Ref<engine::RectTransform> m_RectTransform;
  engine::Ref<engine::Canvas> m_AdsCanvas;
  mutable engine::Ref<engine::Canvas> m_MainCanvasCache;
  int m_OldWidth = 0;
  int m_Oldheight = 0;
  bool m_IsBannerShown = false;
  glm::vec2 m_SizeDeltaDummy{0.0f};
  float m_DPI = 0.0f;
  int m_ScreenHeight = 0;
  engine::ScopedConnection m_Shown;
  engine::ScopedConnection m_Hidden;
  engine::ScopedConnection m_Failed;
};

}  // namespace ZandorSDKSlim
