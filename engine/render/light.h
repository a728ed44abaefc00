#pragma once
// The sun: one directional light shining along its transform's Forward, with soft shadows from
// a shadow map. Ambient light, fog and the sky gradient are scene-wide in RenderSettings.
#include "engine/core/component.h"
#include "engine/core/world.h"

#include <glm/glm.hpp>

namespace engine {

enum class eLightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  glm::vec3 Color{1.0f, 0.96f, 0.9f};  // sRGB
  float Intensity = 1.0f;
  eLightShadows Shadows = eLightShadows::Soft;
  float ShadowStrength = 0.75f;  // 0: no darkening, 1: only ambient in shadow
  float ShadowBias = 0.002f;     // in light depth (0..1 of the shadow range)
  float ShadowNormalBias = 1.5f; // in shadow-map texels, along the surface normal

  glm::vec3 Direction() const;  // unit, where the light travels
  // The first enabled light of the current world (or of i_World).
  static Light* Main();
  static Light* Main(World& i_World);
};

struct RenderSettingsData {
  // Hemispheric ambient: sky colour on surfaces facing up, ground colour facing down. sRGB.
  glm::vec3 AmbientSkyColor{0.70f, 0.78f, 0.92f};
  glm::vec3 AmbientGroundColor{0.52f, 0.47f, 0.42f};
  float AmbientIntensity = 0.65f;
  // The background of Skybox cameras: top of the sky to the horizon. sRGB.
  glm::vec3 SkyTopColor{0.33f, 0.60f, 0.93f};
  glm::vec3 SkyHorizonColor{0.80f, 0.90f, 0.98f};
  bool Fog = true;
  glm::vec3 FogColor{0.80f, 0.90f, 0.98f};
  float FogStartDistance = 30.0f;  // unit: m
  float FogEndDistance = 120.0f;   // unit: m
  float ShadowDistance = 40.0f;    // shadows drawn this far from the camera, unit: m
  int ShadowMapSize = 2048;        // texels
  float ShadowSoftness = 1.5f;     // filter radius, texels
};

class RenderSettings {
 public:
  static RenderSettingsData& Current();
  static void Reset() { Current() = RenderSettingsData{}; }
};

}  // namespace engine
