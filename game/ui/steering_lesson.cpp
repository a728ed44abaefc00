#include "game/ui/steering_lesson.h"

#include "game/input/input_manager.h"
#include "game/ui/ui_kit.h"

#include "sdk/core/game_manager_base.h"
#include "sdk/core/storage_manager.h"
#include "sdk/core/stored_settings.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

using engine::RectTransform;
using ZandorSDKSlim::StoredSettings;
using namespace ui_kit;

namespace {

// The ghost's pull: from where a thumb lands in the lower middle, up and to the right.
constexpr glm::vec2 k_PullFrom{0.f, 560.f};  // unit: canvas units from the bottom centre
constexpr glm::vec2 k_Pull{230.f, 170.f};    // unit: canvas units
constexpr int k_TrailDots = 7;
constexpr float k_SlideReach = 150.f;  // the start screen hand's swing either side; canvas units

float Smooth(float i_T) {
  const float t = std::clamp(i_T, 0.f, 1.f);
  return t * t * (3.f - 2.f * t);
}

// A white hand pointing up, its index fingertip at the rectangle's pivot.
void PaintHand(RectTransform* i_Hand) {
  auto part = [](float i_Radius) {
    auto sprite = engine::Sprite::RoundedRect(i_Radius);
    sprite->BorderWidth = 5.f;
    sprite->FillInside = true;
    sprite->BorderColor = Palette::Ink;
    sprite->HasShadow = true;
    sprite->ShadowColor = {0.f, 0.f, 0.f, 0.35f};
    sprite->ShadowOffset = {0.f, -8.f};
    sprite->ShadowSoftness = 10.f;
    return sprite;
  };
  const struct {
    const char* Name;
    glm::vec2 At, Size;
    float Radius, Tilt;
  } parts[] = {
      {"Thumb", {-62.f, -150.f}, {46.f, 104.f}, 23.f, 38.f},
      {"Palm", {22.f, -178.f}, {150.f, 132.f}, 44.f, 0.f},
      {"Ring", {58.f, -120.f}, {42.f, 86.f}, 21.f, 0.f},
      {"Middle", {16.f, -112.f}, {44.f, 96.f}, 22.f, 0.f},
      {"Little", {96.f, -134.f}, {38.f, 72.f}, 19.f, 0.f},
      {"Index", {-26.f, -62.f}, {48.f, 150.f}, 24.f, 0.f},
  };
  for (const auto& p : parts) {
    RectTransform* rect = Centered(p.Name, i_Hand, p.At, p.Size);
    rect->SetLocalEulerAngles({0.f, 0.f, p.Tilt});
    Paint(rect, part(p.Radius), Palette::White);
  }
  // Where the fingertip presses.
  Paint(Centered("Press", i_Hand, {-26.f, 0.f}, {92.f, 92.f}), engine::Sprite::Ring(8.f), {1.f, 1.f, 1.f, 0.9f});
}

}  // namespace

// ---- The lesson -------------------------------------------------------------------------------

bool SteeringLesson::Learned() { return StoredSettings::GetBool(k_LearnedKey, false); }

void SteeringLesson::MarkLearned() { StoredSettings::SetBool(k_LearnedKey, true); }

bool SteeringLesson::Wanted() {
  const auto* storage = ZandorSDKSlim::StorageManager::Instance();
  return storage && storage->CurrentLevel() == k_Level && !Learned();
}

// ---- Start screen -----------------------------------------------------------------------------

void SteeringHint::OnEnable() {
  m_Showing = SteeringLesson::Wanted();
  m_Clock = 0.f;
  if (engine::GameObject* lesson = Lesson.Get()) lesson->SetActive(m_Showing);
  if (engine::GameObject* ripple = TapRipple.Get()) ripple->SetActive(!m_Showing);
}

void SteeringHint::Update() {
  if (!m_Showing) return;
  m_Clock += engine::Time::UnscaledDeltaTime();
  if (RectTransform* hand = Hand.Get()) {
    const float x = k_SlideReach * std::sin(m_Clock * 2.4f);
    hand->SetAnchoredPosition({x, hand->AnchoredPosition().y});
  }
}

// ---- Ghost drag -------------------------------------------------------------------------------

void GhostDrag::OnEnable() {
  m_Showing = SteeringLesson::Wanted();
  m_Clock = 0.f;
  if (RectTransform* ghost = Ghost.Get()) {
    ghost->GetGameObject().SetActive(m_Showing);
    if (auto* group = ghost->GetGameObject().GetComponent<engine::CanvasGroup>()) group->SetAlpha(0.f);
  }
}

void GhostDrag::Hide() {
  m_Showing = false;
  if (RectTransform* ghost = Ghost.Get()) ghost->GetGameObject().SetActive(false);
}

void GhostDrag::Update() {
  if (!m_Showing) return;
  // The player's own finger steering ends the lesson for good.
  if (const InputManager* input = InputManager::Instance(); input && input->IsPointerDown) {
    const glm::vec2 travel = engine::Input::MousePosition() - input->IntialPointerPosition;
    if (glm::length(travel) >= SteeringLesson::k_DragShare * static_cast<float>(engine::Screen::Width())) {
      SteeringLesson::MarkLearned();
      Hide();
      return;
    }
  }
  RectTransform* ghost = Ghost.Get();
  if (!ghost) return;
  m_Clock += engine::Time::UnscaledDeltaTime();
  const float t = m_Clock - k_Delay;
  if (t < 0.f) return;
  // One cycle: the hand lands (fade in), pulls (the trail grows behind it), lets go (fade out).
  const float phase = std::fmod(t, k_Cycle) / k_Cycle;
  const float pull = Smooth((phase - 0.15f) / 0.5f);
  const float alpha = phase < 0.12f ? phase / 0.12f : phase > 0.78f ? std::max(0.f, 1.f - (phase - 0.78f) / 0.14f) : 1.f;
  if (auto* group = ghost->GetGameObject().GetComponent<engine::CanvasGroup>()) group->SetAlpha(0.75f * alpha);
  if (RectTransform* hand = Hand.Get()) {
    hand->SetAnchoredPosition(k_Pull * pull);
    const float press = phase < 0.15f ? 1.f - 0.12f * Smooth(phase / 0.15f) : 0.88f;
    hand->SetLocalScale({press, press, 1.f});
  }
  // Dots from where the finger landed up to the hand, the newest brightest.
  for (int i = 0; i < k_TrailDots; ++i) {
    auto* dot = static_cast<RectTransform*>(ghost->GetChild(static_cast<std::size_t>(i)));
    const float along = pull * static_cast<float>(i) / static_cast<float>(k_TrailDots);
    dot->SetAnchoredPosition(k_Pull * along);
    dot->GetGameObject().SetActive(pull > 0.02f);
  }
}

// ---- Building ---------------------------------------------------------------------------------

void BuildSteeringHint(engine::Transform* i_StartScreenLayer, engine::GameObject& i_TapRipple) {
  // The holder stays active so that it decides, each time the screen shows, what shows.
  // The fingertip's track sits high enough that the hand hanging below it clears "TAP TO START",
  // and the words stay left of the slot machine's button.
  RectTransform* holder = Rect("SteeringHint", i_StartScreenLayer, {0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, 640.f},
                               {2.f * k_SlideReach + 200.f, 80.f});
  auto* hint = holder->GetGameObject().AddComponent<SteeringHint>();
  RectTransform* lesson = Fill("Lesson", holder);
  // The track the hand slides along, with a dot at each end.
  Paint(Centered("Track", lesson, {0.f, 0.f}, {2.f * k_SlideReach + 40.f, 18.f}), engine::Sprite::RoundedRect(9.f),
        {1.f, 1.f, 1.f, 0.45f});
  for (const float side : {-1.f, 1.f})
    Paint(Centered("End", lesson, {side * (k_SlideReach + 20.f), 0.f}, {40.f, 40.f}), engine::Sprite::Circle(),
          {1.f, 1.f, 1.f, 0.8f});
  RectTransform* hand = Centered("Hand", lesson, {0.f, 0.f}, {0.f, 0.f});
  PaintHand(hand);
  RectTransform* words = CounterPill("Words", lesson, {0.5f, 0.5f}, {0.f, 86.f}, {540.f, 84.f});
  Label(Fill("Text", words, 10.f), "hold and drag to steer", 42.f, Palette::White, engine::eTextAnchor::MiddleCenter, 4.f);
  hint->Lesson = &lesson->GetGameObject();
  hint->TapRipple = &i_TapRipple;
  hint->Hand = hand;
}

void BuildGhostDrag(engine::Transform* i_HudLayer) {
  RectTransform* holder = Fill("GhostDragLayer", i_HudLayer);
  auto* lesson = holder->GetGameObject().AddComponent<GhostDrag>();
  RectTransform* ghost = Rect("GhostDrag", holder, {0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, k_PullFrom, {0.f, 0.f});
  ghost->GetGameObject().AddComponent<engine::CanvasGroup>();
  for (int i = 0; i < k_TrailDots; ++i) {
    const float size = 30.f + 5.f * static_cast<float>(i);
    Paint(Centered("Trail", ghost, {0.f, 0.f}, {size, size}), engine::Sprite::Circle(),
          {1.f, 1.f, 1.f, 0.25f + 0.08f * static_cast<float>(i)});
  }
  RectTransform* hand = Centered("Hand", ghost, {0.f, 0.f}, {0.f, 0.f});
  PaintHand(hand);
  lesson->Ghost = ghost;
  lesson->Hand = hand;
  ghost->GetGameObject().SetActive(false);
}
