/*
 * Builds, scrolls and stops one reel. Init fills the strip with pictures and must run before the
 * reel is started or stopped. StartRun sets it moving, Update advances m_Progress, and
 * updateGraphic works out the place of the pictures from that one number. Stop with a prize arms a
 * slow or hard stop, which Update follows until Settle tweens the chosen picture to the centre, y
 * = 0. m_Reward holds that picture, and Reward and the pulse animation work from it.
 */
#include "sdk/slot_machine/slot_line.h"

#include "sdk/slot_machine/slot_haptics.h"
#include "sdk/slot_machine/slot_machine_manager.h"

#include "sdk/analytics/analytics_manager.h"
#include "sdk/ui/animators.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/stack_trace.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace ZandorSDKSlim::Assets::SlotMachine {

void SlotPrizeIcon::Awake() {
  // References that are already set are kept, so a repeated call does no harm; Init calls this by
  // hand.
  if (!Self) Self = dynamic_cast<engine::RectTransform*>(&GetTransform());
  if (!Image) Image = GetComponent<engine::Image>();
  if (!Scaler) Scaler = GetComponent<Animation::Scaler>();
}

float SlotLine::ScaleData::GetScale(float i_Y) const {
  if (!m_IsWork) return 1.f;
  // Blends from 1 to m_Scale by distance from the centre. With start 100, finish 200 and m_Scale
  // 0.8, a y of -150 gives t = 0.5 and a scale of 0.9. Equal bounds would divide by zero, so they
  // act as a step instead.
  const float span = m_PositionScaleFinish - m_PositionScaleStart;
  const float t = span == 0.f ? (std::abs(i_Y) >= m_PositionScaleFinish ? 1.f : 0.f)
                              : std::clamp((std::abs(i_Y) - m_PositionScaleStart) / span, 0.f, 1.f);
  return 1.f + (m_Scale - 1.f) * t;
}

SlotMachineData& SlotLine::GetData() const {
  // Data, when set, takes precedence over the manager's settings; without it the manager has to
  // exist.
  if (Data) return *Data;
  return SlotMachineManager::Instance()->GetData();
}

// The speed is in strip lengths per second, since Update adds it times the frame time to
// m_Progress.
float SlotLine::Velocity() const {
  const SlotMachineData& data = GetData();
  if (m_Index == 0) return data.Line1Speed;
  if (m_Index == 1) return data.Line2Speed;
  return data.Line3Speed;
}

// ---- The strip --------------------------------------------------------------------------------

void SlotLine::Init() {
  const SlotMachineData& data = GetData();
  // Points into the settings rather than copying them, so the prize list must outlive the reel's
  // use of it.
  m_Prizes = &data.Prizes;
  m_Reward = nullptr;
  m_StopPhase = eStopPhase::None;
  // A settle still running would go on writing m_Progress while the strip is rebuilt.
  m_Settle.Kill();
  if (engine::RectTransform* icons = m_Icons.Get()) {
    engine::GameObject& parent = icons->GetGameObject();
    for (size_t i = 0, n = parent.ChildCount(); i < n; ++i) engine::GameObject::Destroy(parent.ChildObject(i));
  }
  m_PrizeIcons.clear();
  const int prizeCount = static_cast<int>(m_Prizes->size());
  if (prizeCount == 0 || !m_SlotPrizeIconTemplate || !m_Icons) {
    engine::Log::Error("SlotLine {}: no prizes or no picture template; the reel stays empty", m_Index);
    m_State = eState::WaitStart;
    return;
  }
  for (int i = 0; i < k_IconCount; ++i) {
    engine::GameObject* object = engine::Instantiate(m_SlotPrizeIconTemplate, m_Icons.Get());
    SlotPrizeIcon* icon = object ? object->GetComponent<SlotPrizeIcon>() : nullptr;
    if (!icon) {
      engine::Log::Error("SlotLine {}: the picture template carries no SlotPrizeIcon", m_Index);
      if (object) engine::GameObject::Destroy(object);
      continue;
    }
    icon->Awake();  // its references, even while the reel's window is hidden
    Show(*icon, engine::Random::Range(0, prizeCount));
    m_PrizeIcons.emplace_back(icon);
  }
  // Every prize on the strip at least once.
  std::vector<int> free;
  for (int i = 0; i < static_cast<int>(m_PrizeIcons.size()); ++i) free.push_back(i);
  // A used place leaves the list, so a later prize cannot paint over an earlier one. With more
  // prizes than pictures, the last ones get no place.
  for (int prize = 0; prize < prizeCount && !free.empty(); ++prize) {
    const int pick = engine::Random::Range(0, static_cast<int>(free.size()));
    Show(*m_PrizeIcons[free[pick]].Get(), prize);
    free.erase(free.begin() + pick);
  }
  const float y0 = m_PositionStart ? m_PositionStart->AnchoredPosition().y : 0.f;
  // Solves updateGraphic's formula for y = 0, so that the first picture starts at the centre.
  m_Progress = m_DeltaPosition != 0.f ? y0 / (m_DeltaPosition * k_StripPitches) : 0.f;
  updateGraphic();
  m_State = eState::WaitStart;
}

void SlotLine::Show(SlotPrizeIcon& i_Icon, int i_PrizeIndex) {
  // Set even when there is no image or sprite to show, because stopping and Reward go by this
  // index and not by the picture.
  i_Icon.PrizeIndex = i_PrizeIndex;
  engine::Image* image = i_Icon.Image.Get();
  if (!image) return;
  const bool known = i_PrizeIndex >= 0 && i_PrizeIndex < static_cast<int>(m_PrizeSprites.size());
  image->SetSprite(known ? m_PrizeSprites[i_PrizeIndex] : nullptr);
  if (known && m_PrizeSprites[i_PrizeIndex]) image->SetNativeSize();
}

// Errors are caught inside, logged and reported to analytics along with the strip's state, so a
// missing picture does not break the caller's frame.
void SlotLine::updateGraphic() {
  try {
    if (!m_PositionStart) throw std::runtime_error("the reel has no start rectangle");
    const glm::vec2 start = m_PositionStart->AnchoredPosition();
    const float x0 = start.x;
    const float y0 = start.y;
    const int n = static_cast<int>(m_PrizeIcons.size());
    // The wrap is done on a copy, as m_Progress may run past 1 or below 0 during a settle, whose
    // end value is not wrapped.
    float p = m_Progress;
    if (p > 1.f) p -= 1.f;
    else if (p < 0.f) p += 1.f;
    // How much of its full speed the reel runs at, for the blur.
    const float full = Velocity();
    const float blur = m_MotionBlur && m_State == eState::Run && full > 0.f
                           ? std::clamp(m_VelocityNow / full, 0.f, 1.f)
                           : 0.f;
    for (int i = 0; i < n; ++i) {
      SlotPrizeIcon* icon = m_PrizeIcons[i].Get();
      if (!icon || !icon->Self) throw std::runtime_error("picture " + std::to_string(i) + " is gone");
      // At p = 0 a picture is at the start height, and at p = 1 it is k_StripPitches pitches
      // further along.
      const float y = y0 - m_DeltaPosition * (p * static_cast<float>(k_StripPitches));
      const float ratio = y0 != 0.f ? y / y0 : 0.f;
      // The sideways offset follows the square of the height ratio: at half the start height x is
      // a quarter of x0, and at the centre it is 0. The cap keeps pictures beyond the start height
      // within x0.
      const float x = x0 * std::min(1.f, ratio * ratio);
      icon->Self->SetAnchoredPosition({x, y});
      // At full speed blur is 1, which stretches the picture to 1.45 times its height and, below,
      // lowers its alpha to 0.55.
      const float squash = m_Scale.GetScale(y) * (1.f + 0.45f * blur);
      icon->Self->SetLocalScale({1.f, squash, 1.f});
      if (m_MotionBlur) {
        if (engine::Image* image = icon->Image.Get()) {
          glm::vec4 color = image->Color();
          color.a = 1.f - 0.45f * blur;
          image->SetColor(color);
        }
      }
      // Moves on to the next picture's place; the pictures are spread evenly over the strip and
      // wrap at its end.
      p += 1.f / static_cast<float>(k_IconCount);
      if (p > 1.f) p -= 1.f;
    }
  } catch (const std::exception& e) {
    const std::string stack = engine::StackTrace(32);
    engine::Log::Error("updateGraphic Error: {} Stack: {}", e.what(), stack);
    std::string icons;
    for (const auto& icon : m_PrizeIcons) icons += (icons.empty() ? "" : ",") + std::to_string(icon ? icon->PrizeIndex : -1);
    const glm::vec2 start = m_PositionStart ? m_PositionStart->AnchoredPosition() : glm::vec2(0.f);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
      analytics->LogGAException(
          "updateGraphic",
          fmt::format("m_Progress={} prizeProgress={} m_PositionStart={} Exception={}", m_Progress, icons,
                      fmt::format("({}, {})", start.x, start.y), e.what()),
          stack);
    }
  }
}

void SlotLine::SetProgress(float i_Progress) {
  m_Progress = i_Progress;
  updateGraphic();
}

float SlotLine::IconY(const SlotPrizeIcon& i_Icon) const {
  return i_Icon.Self ? i_Icon.Self->AnchoredPosition().y : 0.f;
}

SlotPrizeIcon* SlotLine::NearestToCentre() const {
  SlotPrizeIcon* best = nullptr;
  float bestDistance = 0.f;
  for (const auto& ref : m_PrizeIcons) {
    SlotPrizeIcon* icon = ref.Get();
    if (!icon) continue;
    const float distance = std::abs(IconY(*icon));
    if (!best || distance < bestDistance) {
      best = icon;
      bestDistance = distance;
    }
  }
  return best;
}

SlotPrizeIcon* SlotLine::Highest() const {
  SlotPrizeIcon* best = nullptr;
  for (const auto& ref : m_PrizeIcons) {
    SlotPrizeIcon* icon = ref.Get();
    if (icon && (!best || IconY(*icon) > IconY(*best))) best = icon;
  }
  return best;
}

int SlotLine::PrizeIndexOf(const PrizeData& i_Prize) const {
  if (!m_Prizes) return -1;
  for (size_t i = 0; i < m_Prizes->size(); ++i) {
    const PrizeData& prize = (*m_Prizes)[i];
    // Comparing names as well lets a copy of a prize be found; of several entries with one name,
    // the first is taken.
    if (&prize == &i_Prize || prize.Name == i_Prize.Name) return static_cast<int>(i);
  }
  return -1;
}

// The result points into the prize list and is null for no picture or an index outside the list.
const PrizeData* SlotLine::getPrizeData(const SlotPrizeIcon* i_Icon) const {
  if (!i_Icon || !m_Prizes || i_Icon->PrizeIndex < 0 || i_Icon->PrizeIndex >= static_cast<int>(m_Prizes->size()))
    return nullptr;
  return &(*m_Prizes)[i_Icon->PrizeIndex];
}

const PrizeData* SlotLine::Reward() const { return getPrizeData(m_Reward.Get()); }

// ---- Running and stopping ---------------------------------------------------------------------

void SlotLine::StartRun() {
  m_Settle.Kill();
  m_State = eState::Run;
  m_VelocityNow = Velocity();
  m_Reward = nullptr;
  m_StopPhase = eStopPhase::None;
}

// Arms the stop while the reel keeps running; Update brings it to an end. A hard stop repaints the
// highest picture and makes it the reward right away, whereas a slow stop repaints one after the
// reel has slowed down.
void SlotLine::Stop(const PrizeData& i_PrizeData) {
  m_Reward = nullptr;
  m_StopPrize = PrizeIndexOf(i_PrizeData);
  m_StopElapsed = 0.f;
  m_Handed = false;
  if (m_StopPrize < 0 || m_PrizeIcons.empty()) {
    engine::Log::Error("SlotLine {}: \"{}\" is not a prize of this reel; it stops where it is", m_Index,
                       i_PrizeData.Name);
    Stop();
    return;
  }
  if (GetData().StopType == eSlotMachineStopType::Hard) {
    m_StopPhase = eStopPhase::Hard;
    if (SlotPrizeIcon* top = Highest()) {
      Show(*top, m_StopPrize);
      m_Reward = top;
    }
  } else {
    m_StopPhase = eStopPhase::Slow;
  }
}

void SlotLine::Stop() {
  // A reel already settling keeps its target.
  if (m_State != eState::Run) return;
  // Set before the tween starts, so this quick stop does not pass through Stopping, which Settle
  // enters from Run.
  m_State = eState::Stop;
  m_StopPhase = eStopPhase::None;
  SlotPrizeIcon* nearest = NearestToCentre();
  m_Reward = nearest;
  if (nearest) Settle(*nearest, k_QuickStopTime, engine::eEase::OutSine, eState::Stop);
}

void SlotLine::Update() {
  if (m_State != eState::Run) return;
  const float dt = engine::Time::DeltaTime();
  const SlotMAchineStopData& stop = GetData().StopSlowData;
  if (m_StopPhase == eStopPhase::Slow && !m_Handed) {
    m_StopElapsed += dt;
    // The speed falls in a straight line: from 2 to a SpeedStop of 0.5 over 1 s, it is 2 - 1.5 *
    // 0.4 = 1.4 after 0.4 s. A TimeStop of 0 goes straight to the other branch and is not divided
    // by.
    if (m_StopElapsed < stop.TimeStop) {
      m_VelocityNow = Velocity() + (stop.SpeedStop - Velocity()) * m_StopElapsed / stop.TimeStop;
    } else {
      m_VelocityNow = stop.SpeedStop;
      // The next picture to scroll in carries the prize.
      if (SlotPrizeIcon* top = Highest()) Show(*top, m_StopPrize);
      // Ends the slowdown, so the prize is painted once and the search for it below can begin.
      m_Handed = true;
    }
  }
  m_Progress += m_VelocityNow * dt;
  if (m_Progress > 1.f) m_Progress -= 1.f;
  updateGraphic();

  // Comes after updateGraphic, so the heights tested here are those of this frame.
  if (m_StopPhase == eStopPhase::Slow && m_Handed) {
    if (SlotPrizeIcon* chosen = m_Reward.Get()) {
      // Chosen last frame: settle from wherever it is now.
      const float d = IconY(*chosen) / (m_DeltaPosition * k_StripPitches);
      PlayStopHaptic();
      // Distance over speed keeps the pace: 0.05 of the strip at 0.5 strips per second takes 0.1
      // s. The lower bound on the speed prevents a division by zero.
      Settle(*chosen, std::abs(d) / std::max(m_VelocityNow, 1e-4f), engine::eEase::OutSine, eState::Stop);
      return;
    }
    // The same prize, not merely the same kind: what the reel shows is what was drawn.
    SlotPrizeIcon* nearest = NearestToCentre();
    // A picture is taken while still at or above the centre, and the settle starts on the next
    // frame.
    if (nearest && nearest->PrizeIndex == m_StopPrize && IconY(*nearest) >= 0.f) m_Reward = nearest;
  } else if (m_StopPhase == eStopPhase::Hard) {
    SlotPrizeIcon* chosen = m_Reward.Get();
    // A hard stop lets the picture reach or pass the centre at running speed, then brings it back
    // with a bounce lasting at least TimeStop.
    if (chosen && IconY(*chosen) <= 0.f) {
      const float d = IconY(*chosen) / (m_DeltaPosition * k_StripPitches);
      PlayStopHaptic();
      const float seconds = std::max(GetData().StopHardData.TimeStop, std::abs(d) / std::max(m_VelocityNow, 1e-4f));
      Settle(*chosen, seconds, engine::eEase::OutBounce, eState::Stop);
    }
  }
}

void SlotLine::Settle(SlotPrizeIcon& i_Icon, float i_Seconds, engine::eEase i_Ease, eState i_EndState) {
  // Leaving Run makes Update return early, so that it and the tween do not both move m_Progress.
  if (m_State == eState::Run) m_State = eState::Stopping;
  m_StopPhase = eStopPhase::None;
  // The progress still needed to bring the picture to y = 0. On a strip 1000 units long, a picture
  // at y = 100 gives d = 0.1; one below the centre gives a negative d and the strip runs back.
  const float d = IconY(i_Icon) / (m_DeltaPosition * k_StripPitches);
  const float end = m_Progress + d;
  m_Settle.Kill();
  // The tween drives m_Progress and redraws at each step; a duration that is not finite falls back
  // to k_QuickStopTime.
  m_Settle = engine::Tween::To([this] { return m_Progress; },
                               [this](float i_Value) {
                                 m_Progress = i_Value;
                                 updateGraphic();
                               },
                               end, std::isfinite(i_Seconds) ? i_Seconds : k_QuickStopTime)
                 .SetEase(i_Ease)
                 .SetId(this)
                 .OnComplete([this, end, i_EndState] {
                   // Sets the exact end value, so the reel's rest position does not depend on the
                   // tween's last step.
                   m_Progress = end;
                   updateGraphic();
                   m_State = i_EndState;
                 });
}

void SlotLine::OnDisable() {
  // A reel hidden while it settles comes to rest at once.
  if (m_Settle.IsActive()) m_Settle.Complete();
}

void SlotLine::PlayStopHaptic() const { PlaySlotHaptic(GetData().SlotMachineItemStopHaptic); }

void SlotLine::StartPulseAnimation() {
  SlotPrizeIcon* icon = m_Reward.Get();
  if (icon && icon->Scaler) icon->Scaler->StartAnimation();
}

void SlotLine::StopPulseAnimation() {
  SlotPrizeIcon* icon = m_Reward.Get();
  if (icon && icon->Scaler) icon->Scaler->ResetValues();
  // Redrawn after the reset, so that the scale belonging to the picture's height is applied last.
  updateGraphic();
}

}  // namespace ZandorSDKSlim::Assets::SlotMachine
