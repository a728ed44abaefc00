#include "game/models/environment_atmosphere.h"

void EnvironmentAtmosphere::OnEnable() {
  engine::RenderSettingsData& current = engine::RenderSettings::Current();
  // The shadow set-up is the renderer's business, not the scenery's.
  engine::RenderSettingsData next = Settings;
  next.ShadowDistance = current.ShadowDistance;
  next.ShadowMapSize = current.ShadowMapSize;
  next.ShadowSoftness = current.ShadowSoftness;
  current = next;
}
