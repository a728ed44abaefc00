#include "game/camera/camera_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "game/core/level.h"
#include "game/core/match.h"
#include "game/play/player_controller.h"
#include "sdk/core/game_config.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace {
// How far the fight's view may lean from the rider toward the arena's middle. Unit: m.
constexpr float k_FightLean = 4.5f;
constexpr float k_DeathLean = 6.0f;
// The death's view closes in on the body: it reads better and shows less beyond the border.
constexpr float k_DeathZoom = 0.8f;
const ZandorSDKSlim::CameraVariablesEditor& Settings() { return ZandorSDKSlim::GameConfig::Instance()->Camera; }
}  // namespace

float CameraBehaviour::FieldOfViewForSize(float i_Size) {
  const auto& s = Settings();
  const float span = s.RefrenceMaxSize - 1.0f;
  const float t = span > 0.0f ? std::clamp((i_Size - 1.0f) / span, 0.0f, 1.0f) : 1.0f;
  return s.MinFov + (s.MaxFov - s.MinFov) * t;
}

float CameraBehaviour::FitToAspect(float i_FieldOfView, float i_Aspect) {
  constexpr float k_DesignedAspect = 9.0f / 16.0f;
  if (i_Aspect <= 0.0f || i_Aspect >= k_DesignedAspect) return i_FieldOfView;
  const float halfWidth = std::tan(glm::radians(i_FieldOfView) * 0.5f) * k_DesignedAspect;
  return std::min(glm::degrees(2.0f * std::atan(halfWidth / i_Aspect)), 150.0f);
}

glm::vec3 CameraBehaviour::FramedFocus(const glm::vec3& i_Target, const engine::Camera& i_Camera,
                                       const glm::vec3& i_RigPosition, float i_HalfSize) {
  // The floor's edge plus the wall and a strip beyond it, which reads as the arena's rim.
  constexpr float k_Rim = 1.0f;
  const float limit = i_HalfSize + k_Rim;
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  const glm::vec2 probes[] = {{0.0f, 0.0f}, {width * 0.5f, 0.0f}, {width, 0.0f}, {0.0f, height * 0.5f}, {width, height * 0.5f}};
  // Where each probe meets the ground, relative to the rig standing on the ground.
  glm::vec2 low{0.0f}, high{0.0f};
  bool any = false;
  for (const glm::vec2 probe : probes) {
    const engine::Ray ray = i_Camera.ScreenPointToRay(probe);
    if (ray.Direction.y > -1e-3f) continue;
    const glm::vec3 origin = ray.Origin - glm::vec3(i_RigPosition.x, i_RigPosition.y, i_RigPosition.z);
    const glm::vec3 hit = origin + ray.Direction * (-origin.y / ray.Direction.y);
    const glm::vec2 at{hit.x, hit.z};
    low = any ? glm::min(low, at) : at;
    high = any ? glm::max(high, at) : at;
    any = true;
  }
  glm::vec3 focus{i_Target.x, 0.0f, i_Target.z};
  if (!any) return focus;
  const auto hold = [limit](float i_Value, float i_Low, float i_High) {
    const float from = -limit - i_Low, to = limit - i_High;
    return from > to ? 0.5f * (from + to) : std::clamp(i_Value, from, to);
  };
  focus.x = hold(focus.x, low.x, high.x);
  focus.z = hold(focus.z, low.y, high.y);
  return focus;
}

void CameraBehaviour::OnEnable() {
  if (engine::Transform* target = Target.Get()) GetTransform().SetPosition(target->Position());
}

void CameraBehaviour::LateUpdate() {
  const float dt = engine::Time::DeltaTime();
  Follow(dt);
  Zoom(dt);
  if (Match::Current().IsStarted) UpdateIndicators();
}

glm::vec3 CameraBehaviour::FollowPoint() const {
  const engine::Transform* target = Target.Get();
  if (!target) return GetTransform().Position();
  glm::vec3 to = target->Position();
  const Level* level = Match::Current().CurrentLevel.Get();
  const engine::Camera* camera = MainCamera.Get();
  if (!level || level->ArenaHalfSize <= 0.0f || !camera) return to;
  if (FrameArena) {
    // A body thrown over the border is looked for at the border, on the ground.
    const float half = level->ArenaHalfSize;
    to = {std::clamp(to.x, -half, half), 0.0f, std::clamp(to.z, -half, half)};
  }
  const glm::vec3 framed = FramedFocus(to, *camera, GetTransform().Position(), level->ArenaHalfSize);
  // Near the border the view leans inward: more floor and less of the surroundings, while the
  // rider (or its body) stays inside the picture.
  glm::vec2 lean{framed.x - to.x, framed.z - to.z};
  const float most = FrameArena ? k_DeathLean : k_FightLean;
  const float length = glm::length(lean);
  if (length > most) lean *= most / length;
  return to + glm::vec3(lean.x, 0.0f, lean.y);
}

void CameraBehaviour::SnapToTarget() {
  if (Target) GetTransform().SetPosition(FollowPoint());
}

void CameraBehaviour::Follow(float i_Dt) {
  if (!Target) return;
  const glm::vec3 from = GetTransform().Position();
  const glm::vec3 to = FollowPoint();
  if (FrameArena) {
    // A quick glide on real time: slow motion must not leave the view behind the body.
    GetTransform().SetPosition(from + (to - from) * std::min(1.0f, 6.0f * engine::Time::UnscaledDeltaTime()));
    return;
  }
  const float size = Player ? Player->Size : 1.0f;
  const float maxStep = Settings().MouvementSpeed * size * i_Dt;
  const glm::vec3 delta = to - from;
  const float distance = glm::length(delta);
  // A straight move that stops on the target, never overshooting.
  GetTransform().SetPosition(distance <= maxStep || distance <= 0.0f ? to : from + delta / distance * maxStep);
}

void CameraBehaviour::Zoom(float i_Dt) {
  PlayerController* player = Player.Get();
  engine::Camera* camera = MainCamera.Get();
  if (!player) return;
  const float aspect =
      static_cast<float>(engine::Screen::Width()) / static_cast<float>(std::max(1, engine::Screen::Height()));
  m_TargetFOV = FitToAspect(FieldOfViewForSize(player->Size), aspect) * (FrameArena ? k_DeathZoom : 1.0f);
  if (!camera) return;
  // The death's close-up runs on real time, as its glide does.
  const float dt = FrameArena ? engine::Time::UnscaledDeltaTime() : i_Dt;
  camera->FieldOfView += (m_TargetFOV - camera->FieldOfView) * std::min(1.0f, Settings().ZoomSpeed * dt);
}

void CameraBehaviour::UpdateIndicators() {
  engine::Camera* camera = MainCamera.Get();
  engine::Transform* holder = PlayerIndicatorsHolder.Get();
  if (!camera || !holder) return;
  m_VisibleCount = 0;
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  const auto& riders = Match::Current().Riders();
  for (size_t i = 0; i < riders.size() && i < holder->ChildCount(); ++i) {
    engine::Transform& arrow = *holder->GetChild(i);
    PlayerController* rider = riders[i].Get();
    if (!rider) {
      arrow.GetGameObject().SetActive(false);
      continue;
    }
    m_DummyPlayerPos = camera->WorldToScreenPoint(rider->GetTransform().Position());
    const bool offScreen = m_DummyPlayerPos.x < 0.0f || m_DummyPlayerPos.x > width || m_DummyPlayerPos.y < 0.0f ||
                           m_DummyPlayerPos.y > height;
    if (!offScreen || rider->IsDead) {
      arrow.GetGameObject().SetActive(false);
      if (!rider->IsDead) ++m_VisibleCount;
      continue;
    }
    m_DummyArrowPos = {std::clamp(m_DummyPlayerPos.x, 0.0f, width), std::clamp(m_DummyPlayerPos.y, 0.0f, height),
                       m_DummyPlayerPos.z};
    arrow.GetGameObject().SetActive(true);
    arrow.SetPosition({m_DummyArrowPos.x, m_DummyArrowPos.y, arrow.Position().z});
    const glm::vec2 pointing{m_DummyPlayerPos.x - m_DummyArrowPos.x, m_DummyPlayerPos.y - m_DummyArrowPos.y};
    if (glm::length(pointing) > 0.0f) {
      // The arrow's up (+Y) turns toward the rider: angle from +Y, counter-clockwise about +Z.
      const float angle = std::atan2(-pointing.x, pointing.y);
      arrow.SetRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
    }
  }
  // Slots past this level's riders belong to nobody: a smaller level after a bigger one shows
  // no arrow of a rider that is gone.
  for (size_t i = riders.size(); i < holder->ChildCount(); ++i) holder->GetChild(i)->GetGameObject().SetActive(false);
}
