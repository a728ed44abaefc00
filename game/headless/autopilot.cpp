#include "game/headless/autopilot.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/core/physics_layers.h"
#include "game/flow/game_manager.h"
#include "game/headless/ad_watcher.h"
#include "game/headless/rate_us_answer.h"
#include "game/models/model_kit.h"
#include "game/play/player_controller.h"
#include "game/ui/ui_manager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

using ZandorSDKSlim::GameManager;
using ZandorSDKSlim::eGameState;

namespace {
constexpr int k_TapGapFrames = 6;
constexpr float k_JoystickReach = 120.0f;  // pixels from the landing point
constexpr int k_Directions = 16;
constexpr int k_FramesPerDecision = 4;
constexpr float k_WallLookAhead = 4.0f;    // unit: m
constexpr float k_TurnAwayDistance = 4.0f;  // unit: m
// The pilot looks past every rider and limb: its own vehicle would hide the floor and walls.
constexpr uint32_t k_SceneryMask =
    engine::Physics::k_DefaultRaycastLayers & ~(1u << layers::k_RiderLayer) & ~(1u << layers::k_LimbLayer);

engine::InputState& Finger() { return engine::Input::State(); }

glm::vec2 ScreenCentre() {
  return {static_cast<float>(engine::Screen::Width()) * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.45f};
}

bool Visible(const engine::Ref<engine::GameObject>& i_Object) { return i_Object && i_Object->ActiveInHierarchy(); }

// The centre of the first active, interactable button under i_Root.
bool FindButton(engine::GameObject* i_Root, glm::vec2& o_Point) {
  if (!i_Root) return false;
  std::vector<engine::Button*> buttons;
  i_Root->GetComponentsInChildren<engine::Button>(buttons);
  for (engine::Button* button : buttons) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&button->GetTransform());
    if (!rect || !button->IsActiveAndEnabled() || !button->Interactable()) continue;
    o_Point = rect->WorldRect().Center();
    return true;
  }
  return false;
}

// Solid arena floor under a point.
bool IsSafeGround(const glm::vec3& i_Point) {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(i_Point + glm::vec3(0, 4, 0), {0, -1, 0}, 8.0f, hit, k_SceneryMask, false))
    return false;
  engine::GameObject* object = hit.GetGameObject();
  return object && object->CompareTag("Ground");
}
}  // namespace

void Autopilot::Tap(glm::vec2 i_ScreenPoint) {
  Finger().PointerDown(0, i_ScreenPoint);
  Finger().PointerUp(0, i_ScreenPoint);
  m_Finger = eFinger::Up;
  m_Cooldown = k_TapGapFrames;
}

void Autopilot::Release() {
  if (m_Finger == eFinger::Steering) Finger().PointerUp(0, m_Landing);
  m_Finger = eFinger::Up;
}

bool Autopilot::ScreenTaps() {
  glm::vec2 point;
  if (RateUsLaterPoint(point)) {
    Tap(point);
    return true;
  }
  UIManager* ui = UIManager::IsInstanceNull() ? nullptr : UIManager::Instance();
  if (!ui) return false;
  if (m_SlotMachine.Act([this](glm::vec2 i_Point) { Tap(i_Point); })) return true;
  if (Visible(ui->LevelCompletedCanvas)) {
    if (Visible(ui->ClaimButtonWinScreen) && FindButton(ui->ClaimButtonWinScreen.Get(), point)) Tap(point);
    return true;  // then the coins fly and the level resets by itself
  }
  if (Visible(ui->LevelFailedCanvas)) {
    if (FindButton(ui->LevelFailedCanvas.Get(), point)) Tap(point);
    return true;
  }
  if (Visible(ui->StartScreenCanvas)) {
    if (m_ShopVisit.Step()) return true;
    Tap(ScreenCentre());
    return true;
  }
  return false;
}

void Autopilot::Update() {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  if (m_Cooldown > 0) {
    --m_Cooldown;
    return;
  }
  if (std::optional<glm::vec2> tap; AdWatcher::IsWatching(tap)) {
    Release();
    if (tap) Tap(*tap);
    return;
  }
  if (game->GameState != eGameState::Playing) {
    Release();
    m_LevelStartTime = -1.0;
    ScreenTaps();
    return;
  }
  if (m_LevelStartTime < 0.0) m_LevelStartTime = engine::Time::ElapsedTime();
  const auto& riders = game->Players();
  PlayerController* self = riders.empty() ? nullptr : riders.front().Get();
  if (!self || self->IsDead) {
    Release();
    return;
  }
  Steer(*self);
}

void Autopilot::Steer(const PlayerController& i_Self) {
  if (m_FramesToDecision-- <= 0) {
    m_Direction = ChooseDirection(i_Self);
    m_FramesToDecision = k_FramesPerDecision;
  }
  glm::vec3 direction = m_Direction;
  if (engine::Time::ElapsedTime() - m_LevelStartTime > GiveUpAfterSeconds) {
    // Out of ideas: drive into the border so the level ends.
    const glm::vec3 p = i_Self.GetTransform().Position();
    direction = glm::length(glm::vec2(p.x, p.z)) > 0.1f ? glm::normalize(glm::vec3(p.x, 0, p.z)) : glm::vec3(0, 0, 1);
  }
  // Screen right is world +X and screen up is world +Z.
  const glm::vec2 pointer = m_Landing + glm::vec2(direction.x, direction.z) * k_JoystickReach;
  if (m_Finger != eFinger::Steering) {
    // Where a thumb rests: low on the screen, clear of the rider.
    m_Landing = {static_cast<float>(engine::Screen::Width()) * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.18f};
    Finger().PointerDown(0, m_Landing);
    m_Finger = eFinger::Steering;
  }
  Finger().PointerMove(0, pointer);
}

// How far a rider can drive along i_Direction from i_From before the border, a hole or the
// catch floor: the vehicle reaches about 1.3 m ahead of its rider. Unit: m.
float FreeDistance(const glm::vec3& i_From, const glm::vec3& i_Direction) {
  float free = k_WallLookAhead + 2.0f;
  engine::RaycastHit wall;
  if (engine::Physics::Raycast(i_From + glm::vec3(0.0f, 0.4f, 0.0f), i_Direction, free, wall, k_SceneryMask, false) &&
      wall.GetGameObject() && wall.GetGameObject()->CompareTag("Out"))
    free = wall.Distance;
  for (float reach = 1.0f; reach < free; reach += 1.0f)
    if (!IsSafeGround(i_From + i_Direction * reach)) return reach;
  return free;
}

glm::vec3 Autopilot::ChooseDirection(const PlayerController& i_Self) const {
  const glm::vec3 me = i_Self.GetTransform().Position();
  glm::vec3 forward = i_Self.GetTransform().Forward();
  forward.y = 0.0f;
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);

  // Danger ahead first: a rider turns on a circle of about 1.3 m, so it must start turning
  // well before the edge; it turns to the freer side.
  if (FreeDistance(me, forward) < k_TurnAwayDistance) {
    const glm::vec3 left{-forward.z, 0.0f, forward.x};
    const glm::vec3 side = FreeDistance(me, left) >= FreeDistance(me, -left) ? left : -left;
    return glm::normalize(side - forward * 0.3f);
  }

  const PlayerController* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  if (GameManager* game = GameManager::Instance()) {
    for (const auto& rider : game->Players()) {
      const PlayerController* other = rider.Get();
      if (!other || other == &i_Self || other->IsDead) continue;
      const float d = glm::length(other->GetTransform().Position() - me);
      if (d < best) {
        best = d;
        nearest = other;
      }
    }
  }
  glm::vec3 wanted = nearest ? nearest->GetTransform().Position() - me : -me;
  wanted.y = 0.0f;
  wanted = glm::length(wanted) > 1e-4f ? glm::normalize(wanted) : forward;

  // Of a ring of headings, the one closest to the wanted one with room to drive.
  // The room penalty only lowers a score, so headings are probed best-aligned first and the
  // probing stops once no heading left can beat the best; ties go to the lower index as before.
  std::array<glm::vec3, k_Directions> candidates;
  std::array<float, k_Directions> alignment;
  std::array<int, k_Directions> order;
  for (int i = 0; i < k_Directions; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / k_Directions;
    candidates[i] = {std::sin(angle), 0.0f, std::cos(angle)};
    alignment[i] = glm::dot(candidates[i], wanted);
    order[i] = i;
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return alignment[a] > alignment[b]; });
  int chosen = -1;
  float bestScore = -std::numeric_limits<float>::max();
  for (const int i : order) {
    if (chosen >= 0 && (alignment[i] < bestScore || (alignment[i] == bestScore && i > chosen))) break;
    const float room = FreeDistance(me, candidates[i]);
    const float score = alignment[i] - 2.0f * std::max(0.0f, k_TurnAwayDistance + 1.0f - room);
    if (chosen < 0 || score > bestScore || (score == bestScore && i < chosen)) {
      bestScore = score;
      chosen = i;
    }
  }
  return chosen >= 0 ? candidates[chosen] : wanted;
}
