/*
 * Shows a marker over the living non-bot rider for a short, unscaled time after a level starts.
 * Level events switch it on and off: a start picks the target and resets the m_Shown timer, while
 * a load, win or final loss hides it. LateUpdate then moves and fades it until the timer runs out
 * or the target is no longer valid. A negative m_Shown means hidden, and the other methods rely on
 * that.
 */
#include "game/ui/player_tag.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/match.h"
#include "game/models/player_marker.h"
#include "game/play/player_controller.h"
#include "game/ui/ui_kit.h"
#include "sdk/core/game_manager_base.h"

#include <algorithm>

using ZandorSDKSlim::GameManagerBase;

namespace {

// The rider that is the player's, alive; bots never qualify, wherever they stand in the list.
PlayerController* LivingPlayer() {
  // The first match in list order wins; the result is null when no such rider is left, and
  // FightStarted then hides the tag.
  for (const auto& rider : Match::Current().Riders())
    if (PlayerController* r = rider.Get(); r && !r->IsBot && !r->IsDead) return r;
  return nullptr;
}

}  // namespace

void PlayerTag::OnEnable() {
  m_Started = engine::ScopedConnection(GameManagerBase::OnLevelStarted, [this] { FightStarted(); });
  m_Loaded = engine::ScopedConnection(GameManagerBase::OnLevelLoaded, [this] { Hide(); });
  m_Won = engine::ScopedConnection(GameManagerBase::OnLevelCompleted, [this] { Hide(); });
  m_Lost = engine::ScopedConnection(GameManagerBase::OnLevelFailedNoContinue, [this] { Hide(); });
  Hide();
}

void PlayerTag::OnDisable() {
  // Replacing each connection with an empty one ends its subscription, so no event calls a lambda
  // that still holds this component.
  m_Started = {};
  m_Loaded = {};
  m_Won = {};
  m_Lost = {};
}

// The timer alone is not enough: LateUpdate switches the object off while the rider is behind the
// camera, yet the timer keeps running. Target() is null in that case too.
bool PlayerTag::Showing() const { return m_Shown >= 0.0f && Tag && Tag->GetGameObject().ActiveSelf(); }

PlayerController* PlayerTag::Target() const { return Showing() ? m_Target.Get() : nullptr; }

glm::vec2 PlayerTag::PointerOnScreen() const {
  if (!Tag) return glm::vec2(0.0f);
  return glm::vec2(Tag->Position());
}

void PlayerTag::FightStarted() {
  m_Target = LivingPlayer();
  if (!m_Target || !Tag) return Hide();
  m_Shown = 0.0f;
  Tag->GetGameObject().SetActive(true);
  if (Fade) Fade->SetAlpha(1.0f);
  engine::Transform& t = *Tag;
  // A pop still running from an earlier start would fight the new one over the same scale, so it
  // goes first.
  engine::Tween::Kill(&t);
  t.SetLocalScale(glm::vec3(0.3f));
  engine::Tween::Scale(t, glm::vec3(1.0f), 0.3f).SetEase(engine::eEase::OutBack).SetUpdate(true);
  LateUpdate();  // placed before the first picture shows it
}

void PlayerTag::Hide() {
  m_Shown = -1.0f;
  m_Target = {};
  if (Tag) Tag->GetGameObject().SetActive(false);
}

void PlayerTag::LateUpdate() {
  if (m_Shown < 0.0f) return;
  PlayerController* rider = m_Target.Get();
  engine::Camera* camera = engine::Camera::Main();
  // Checked anew each frame, because the rider can die or the camera can go while the tag is up.
  if (!rider || rider->IsDead || rider->IsBot || !camera || !Tag) return Hide();
  m_Shown += engine::Time::UnscaledDeltaTime();
  if (m_Shown >= k_HoldSeconds + k_FadeSeconds) return Hide();
  // Before 1.5 s the formula gives more than 1 and is clamped to full; at 1.75 s it gives 0.5, and
  // at 2 s the tag is already hidden.
  if (Fade) Fade->SetAlpha(std::clamp(1.0f - (m_Shown - k_HoldSeconds) / k_FadeSeconds, 0.0f, 1.0f));
  // A rider of Size 2 gets the tag 7.8 m above its position.
  const glm::vec3 above = rider->GetTransform().Position() + glm::vec3(0.0f, k_Height * rider->Size, 0.0f);
  const glm::vec3 screen = camera->WorldToScreenPoint(above);
  // Behind the camera there is nothing to point at.
  Tag->GetGameObject().SetActive(screen.z > 0.0f);
  Tag->SetPosition({screen.x, screen.y, 0.0f});
}

PlayerTag* BuildPlayerTag(engine::Transform& i_Canvas) {
  auto* tag = i_Canvas.GetGameObject().AddComponent<PlayerTag>();
  // Its pivot is the pointer's tip, which the component puts over the rider.
  engine::RectTransform* root = ui_kit::Rect("YouTag", &i_Canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {0.0f, 0.0f},
                                             {230.0f, 160.0f});
  tag->Tag = root;
  tag->Fade = root->GetGameObject().AddComponent<engine::CanvasGroup>();
  tag->Fade->SetBlocksRaycasts(false);
  const glm::vec4 accent = models::k_PlayerAccent;
  const glm::vec4 deep = ui_kit::Darker(accent, 0.78f);
  engine::RectTransform* pointer = ui_kit::Rect("Pointer", root, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f},
                                                {74.0f, 58.0f});
  ui_kit::Paint(pointer, engine::Sprite::Arrow(engine::Sprite::eDirection::Down, 0.0f), deep);
  // In the root's 160 units of height the pill takes 52 to 160 and the pointer 0 to 58, so they
  // overlap by 6 and no gap shows.
  engine::RectTransform* pill = ui_kit::Rect("Pill", root, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f},
                                             {0.0f, 108.0f});
  auto face = ui_kit::Rounded(54.0f, accent, deep, true);
  face->BorderWidth = 7.0f;
  face->FillInside = true;
  face->BorderColor = ui_kit::Palette::Ink;
  ui_kit::Paint(pill, face);
  ui_kit::Label(ui_kit::Fill("Words", pill, 8.0f), "YOU", 76.0f, ui_kit::Palette::Ink);
  // Tag is assigned only after the component was added, so a Hide that ran before that could not
  // reach this object.
  root->GetGameObject().SetActive(false);
  return tag;
}
