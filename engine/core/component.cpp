/*
 * Carries out the component operations that go through the owning object: enable changes are
 * reported to its world, and routines and delayed calls go to that world's scheduler with this
 * component as owner.
 */
#include "engine/core/component.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::Tag() const { return m_GameObject->Tag(); }
bool Component::CompareTag(std::string_view i_Tag) const { return m_GameObject->CompareTag(i_Tag); }

bool Component::IsActiveAndEnabled() const {
  return m_Enabled && m_GameObject && m_GameObject->ActiveInHierarchy() && !IsDestroying();
}

void Component::SetEnabled(bool i_Enabled) {
  if (m_Enabled == i_Enabled) return;
  m_Enabled = i_Enabled;
  // The flag is already stored, but the world hears of it only while the object is active.
  if (!m_GameObject || !m_GameObject->ActiveInHierarchy() || IsDestroying()) return;
  World& world = *m_GameObject->m_World;
  if (i_Enabled)
    world.OnComponentActivated(*this);
  else
    world.OnComponentDeactivated(*this, false);
}

RoutineHandle Component::StartRoutine(Routine i_Routine) {
  // An empty handle means the routine was not started.
  if (!m_GameObject || !m_GameObject->ActiveInHierarchy() || IsDestroying()) return {};
  return m_GameObject->m_World->GetScheduler().Start(std::move(i_Routine), this);
}

void Component::StopAllRoutines() {
  if (m_GameObject) m_GameObject->m_World->GetScheduler().StopAll(this);
}

// Unlike StartRoutine, this does not check for activity and needs an attached component.
DelayedCall Component::Invoke(float i_Delay, std::function<void()> i_Action, eTimeKind i_Time) {
  return m_GameObject->m_World->GetScheduler().Invoke(i_Delay, std::move(i_Action), i_Time, this);
}

}  // namespace engine
