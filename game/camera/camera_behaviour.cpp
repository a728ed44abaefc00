#include "game/camera/camera_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "game/core/match.h"
#include "game/play/player_controller.h"
#include "sdk/core/game_config.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace {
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

void CameraBehaviour::OnEnable() {
  if (engine::Transform* target = Target.Get()) GetTransform().SetPosition(target->Position());
}

void CameraBehaviour::LateUpdate() {
  const float dt = engine::Time::DeltaTime();
  Follow(dt);
  Zoom(dt);
  if (Match::Current().IsStarted) UpdateIndicators();
}

void CameraBehaviour::Follow(float i_Dt) {
  engine::Transform* target = Target.Get();
  if (!target) return;
  const float size = Player ? Player->Size : 1.0f;
  const float maxStep = Settings().MouvementSpeed * size * i_Dt;
  const glm::vec3 from = GetTransform().Position();
  const glm::vec3 to = target->Position();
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
  m_TargetFOV = FitToAspect(FieldOfViewForSize(player->Size), aspect);
  if (!camera) return;
  camera->FieldOfView += (m_TargetFOV - camera->FieldOfView) * std::min(1.0f, Settings().ZoomSpeed * i_Dt);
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
