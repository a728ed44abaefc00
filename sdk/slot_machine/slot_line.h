#pragma once
// One reel of the machine: a vertical strip of ten prize pictures in an interface rectangle that
// scrolls down while the machine spins and comes to rest on a prize. Pictures bend sideways and
// squash away from the window centre, which gives the drum look.
//
//   reel->Init();                 // once, before the first showing
//   reel->StartRun();             // the lever is pulled
//   reel->Stop(prize);            // slow down (or bounce back) onto that prize
//   if (reel->State() == SlotLine::eState::Stop) shown = reel->Reward();
//
// A picture remembers which prize it shows, so the reel's Reward is always the prize on screen,
// whatever pictures the prizes share.
#include "sdk/slot_machine/prize_data.h"
#include "sdk/slot_machine/slot_machine_data.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <memory>
#include <vector>

namespace ZandorSDKSlim::Animation {
class Scaler;
}

namespace ZandorSDKSlim::Assets::SlotMachine {

// One picture of a reel.
class SlotPrizeIcon : public engine::Component {
 public:
  // Taken from the object at wake when unset.
  engine::Ref<engine::RectTransform> Self;
  engine::Ref<engine::Image> Image;
  // The win pulse; may be unset.
  engine::Ref<Animation::Scaler> Scaler;
  // Position of the shown prize in the reel's table; -1 while it shows none.
  int PrizeIndex = -1;

  void Awake() override;
};

class SlotLine : public engine::Component {
 public:
  enum class eState { WaitStart = 0, Run = 1, Stop = 2, Stopping = 3 };

  // The picture count of a strip, and its length in pitches.
  static constexpr int k_IconCount = 10;
  static constexpr int k_StripPitches = k_IconCount + 1;
  // Length of a quick stop's settle. unit: s.
  static constexpr float k_QuickStopTime = 0.25f;

  class ScaleData {
   public:
    bool m_IsWork = false;
    // Vertical scale at the far end.
    float m_Scale = 1.f;
    // Distances from the centre between which the squash grows. unit: canvas units.
    float m_PositionScaleStart = 0.f;
    float m_PositionScaleFinish = 1.f;

    // 1 when off; else from 1 at the start distance to m_Scale at the finish distance.
    float GetScale(float i_Y) const;
  };

  // Anchored position (X0, Y0): a picture enters at height Y0 and is X0 to the side at ±Y0.
  engine::Ref<engine::RectTransform> m_PositionStart;
  // Parent of the pictures.
  engine::Ref<engine::RectTransform> m_Icons;
  // The vertical pitch unit; the strip is 11 pitches long. unit: canvas units.
  float m_DeltaPosition = 100.f;
  // One picture: an object carrying a SlotPrizeIcon.
  engine::Template m_SlotPrizeIconTemplate;
  ScaleData m_Scale;
  // 0, 1 or 2: which configured speed this reel runs at (any other value: the third).
  int m_Index = 0;
  // The picture of each prize of the table, by position; a prize without one shows blank.
  std::vector<engine::SpritePtr> m_PrizeSprites;
  // Pictures fade and stretch along the strip with the reel's speed, as a fast drum blurs.
  bool m_MotionBlur = false;
  // The machine's asset; the slot machine manager's when unset.
  std::shared_ptr<SlotMachineData> Data;

  void Update() override;
  void OnDisable() override;

  // Builds the strip: ten pictures, every prize of the table on it at least once, picture 0
  // centred. Called once before the first showing.
  void Init();
  void StartRun();
  // Forgets the chosen picture and stops on i_PrizeData by the asset's stop type.
  void Stop(const PrizeData& i_PrizeData);
  // While running: rests on the picture nearest the centre within a quarter second.
  void Stop();

  float Velocity() const;
  // The prize of the picture the reel rests on; null while none is chosen.
  const PrizeData* Reward() const;
  const PrizeData* getPrizeData(const SlotPrizeIcon* i_Icon) const;
  bool IsRun() const { return m_State == eState::Run; }
  eState State() const { return m_State; }

  void StartPulseAnimation();
  void StopPulseAnimation();

  // Run-time views, for the screen and for tests.
  float Progress() const { return m_Progress; }
  float VelocityNow() const { return m_VelocityNow; }
  const std::vector<engine::Ref<SlotPrizeIcon>>& PrizeIcons() const { return m_PrizeIcons; }
  SlotPrizeIcon* ChosenIcon() const { return m_Reward.Get(); }
  // The picture nearest the window centre (ties to the lower index); null before Init.
  SlotPrizeIcon* NearestToCentre() const;
  // Sets the strip position and redraws (tools and tests).
  void SetProgress(float i_Progress);

 private:
  enum class eStopPhase { None, Slow, Hard };

  SlotMachineData& GetData() const;
  void updateGraphic();
  void Show(SlotPrizeIcon& i_Icon, int i_PrizeIndex);
  SlotPrizeIcon* Highest() const;
  float IconY(const SlotPrizeIcon& i_Icon) const;
  int PrizeIndexOf(const PrizeData& i_Prize) const;
  // Tweens the strip until i_Icon is centred, then rests.
  void Settle(SlotPrizeIcon& i_Icon, float i_Seconds, engine::eEase i_Ease, eState i_EndState);
  void PlayStopHaptic() const;

  float m_Progress = 0.f;
  eState m_State = eState::Run;
  const std::vector<PrizeData>* m_Prizes = nullptr;
  std::vector<engine::Ref<SlotPrizeIcon>> m_PrizeIcons;
  engine::Ref<SlotPrizeIcon> m_Reward;
  float m_VelocityNow = 0.f;

  eStopPhase m_StopPhase = eStopPhase::None;
  int m_StopPrize = -1;
  float m_StopElapsed = 0.f;
  bool m_Handed = false;
  engine::TweenHandle m_Settle;
};

}  // namespace ZandorSDKSlim::Assets::SlotMachine
