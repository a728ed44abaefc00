#pragma once
// The cross-promotion window: a promoted game's clip, a line of text, a play button and a close
// button. It hides while a level is played and comes back at level loads: from the second
// launch until the player closes it, on the first launch (unless ShowOnFirstLaunch) and after a
// close only once ShowGameWonCountdown levels were won or ShowGameOverCountdown lost. Tapping
// the play button or the video opens the promoted game's store page.
//
// The component sits on the window's own object, which it shows and hides.
#include "sdk/ads/ad_configuration.h"
#include "sdk/ads/ads_screens_config.h"

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

#include <random>
#include <string>
#include <vector>

namespace engine {
class Button;
class RectTransform;
class Text;
class VideoPlayer;
}  // namespace engine

namespace ZandorSDKSlim {

class CrossPromoVid : public engine::Component {
 public:
  static constexpr float k_SlideSeconds = 0.25f;

  engine::Ref<engine::Button> m_PlayBtn;
  engine::Ref<engine::Button> m_CloseBtn;
  // The button on the video's object: a tap on the video plays too.
  engine::Ref<engine::Button> m_VideoBtn;
  engine::Ref<engine::RectTransform> m_Parent;
  engine::Ref<engine::Text> m_Promotext;
  engine::Ref<engine::VideoPlayer> m_VideoPlayer;
  std::vector<std::string> m_PromoTexts;
  std::vector<AdConfiguration> m_AdConfigs;
  int ShowGameOverCountdown = 3;
  int ShowGameWonCountdown = 3;
  bool ShowOnFirstLaunch = false;

  void Apply(const CrossPromoSettings& i_Settings);

  int GameOverCounter() const { return m_GameOverCounter; }
  int GameWonCounter() const { return m_GameWonCounter; }
  bool CountersStarted() const { return m_StartCounters; }
  const AdConfiguration* CurrentAd() const { return m_HasCurrentAd ? &m_CurrentAd : nullptr; }
  const std::string& CurrentText() const { return m_CurrentText; }

  void Show();
  void closeWindow();
  void onPlay();
  // The show check of a level load.
  void OnLevelLoaded();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool CanShow() const;
  void SetShown(bool i_Shown);
  void Rebind(const engine::Ref<engine::Button>& i_Button, engine::EventHandlerId& io_Id);
  int LaunchCount() const;

  int m_GameOverCounter = 0;
  int m_GameWonCounter = 0;
  AdConfiguration m_CurrentAd;
  bool m_HasCurrentAd = false;
  std::string m_CurrentText;
  bool m_StartCounters = false;
  bool m_WarnedEmpty = false;
  float m_RestX = 0.0f;
  std::vector<engine::ScopedConnection> m_LevelEvents;
  engine::EventHandlerId m_PlayId = 0, m_VideoId = 0, m_CloseId = 0;
  // Its own sequence, so the game's seeded one stays as it was.
  std::minstd_rand m_Random;
};

}  // namespace ZandorSDKSlim
