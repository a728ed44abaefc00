#include "engine/render/trail_renderer.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"


namespace engine {

void TrailRenderer::OnEnable() {
  // A re-enabled trail must not draw a streak from where it was switched off.
  m_Points.clear();
}

void TrailRenderer::LateUpdate() {
  m_Now = engine::Time::ElapsedTime();
  while (!m_Points.empty() && m_Now - m_Points.front().BornAt >= static_cast<double>(Time)) m_Points.pop_front();
  m_HasHead = Emitting;
  if (!Emitting) return;
  m_Head = GetTransform().Position();
  glm::vec3 step = m_Points.empty() ? glm::vec3(0.0f) : m_Head - m_Points.back().Position;
  if (m_Points.empty() || glm::dot(step, step) >= MinVertexDistance * MinVertexDistance)
    m_Points.push_back(Point{m_Head, m_Now});
}

}  // namespace engine
