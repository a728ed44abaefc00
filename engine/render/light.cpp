/*
 * Finds the light used as the sun and holds the scene-wide render settings.
 */
#include "engine/render/light.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

glm::vec3 Light::Direction() const { return GetTransform().Forward(); }

Light* Light::Main() {
  World* world = World::CurrentOrNull();
  return world ? Main(*world) : nullptr;
}

Light* Light::Main(World& i_World) {
  for (Light* l : i_World.FindObjectsOfType<Light>())
    if (l->IsActiveAndEnabled()) return l;
  return nullptr;
}

// The settings are one process-wide instance, built on first use, so they outlive a change of
// world.
RenderSettingsData& RenderSettings::Current() {
  static RenderSettingsData s_Settings;
  return s_Settings;
}

}  // namespace engine
