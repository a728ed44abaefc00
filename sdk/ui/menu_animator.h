#pragma once
// The show and hide animation of one interface element (fade, slide, scale, or switching
// another object on or off), on unscaled time, with the time each takes so that a screen can
// wait for its elements before it closes. Showing first restores the element's resting look
// (recorded once, at the first animation), so repeated shows never drift.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <glm/glm.hpp>

#include <optional>

namespace ZandorSDKSlim::Animation {

class MenuAnimator : public engine::Component {
 public:
  struct AnimationData {
    enum class eType { Fade = 0, MoveAnchor = 1, Scale = 2, EnableGO = 3, DisableGO = 4 };
    eType Type = eType::Fade;
    float Time = 0.3f;   // unit: s
    float Delay = 0.f;   // unit: s
    engine::eEase Ease = engine::eEase::OutQuad;
    glm::vec2 Position{0.f};  // the off-screen anchored position of a slide
    engine::Ref<engine::GameObject> TargetObject;
    bool IsEnableDisableGO() const { return Type == eType::EnableGO || Type == eType::DisableGO; }
  };

  // The element's resting look.
  struct DefaultData {
    engine::Ref<engine::Image> Image;
    engine::Ref<engine::Text> RichText;
    engine::Ref<engine::RectTransform> Rectangle;
    float Alpha = 1.f;  // the text's when there is one, else the picture's
    glm::vec2 Position{0.f};
    glm::vec3 Scale{1.f};
  };

  bool m_ShowAnimationOnEnable = false;
  AnimationData m_ShowAnimation;
  AnimationData m_HideAnimation;

  void OnEnable() override;

  void StartShowAnimation() { startAnimation(true); }
  void StartHideAnimation() { startAnimation(false); }
  float FullTimeShow() const { return m_ShowAnimation.Time + m_ShowAnimation.Delay; }
  float FullTimeHide() const { return m_HideAnimation.Time + m_HideAnimation.Delay; }

  const std::optional<DefaultData>& Defaults() const { return m_DefaultData; }

 private:
  void startAnimation(bool i_Show);
  void RecordDefaults();
  engine::TweenHandle Fade(const AnimationData& i_Data, bool i_Show);

  engine::TweenHandle m_Tween;
  std::optional<DefaultData> m_DefaultData;
};

}  // namespace ZandorSDKSlim::Animation
