#pragma once
// The sky, fog and ambient light of an environment, applied to the scene's render settings
// while the environment is enabled (the next environment brings its own).
#include "engine/core/component.h"
#include "engine/render/light.h"

class EnvironmentAtmosphere : public engine::Component {
 public:
  engine::RenderSettingsData Settings;

  void OnEnable() override;
};
