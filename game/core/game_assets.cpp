/*
 * Creates the default materials on the first call of Get and lends them to the configuration
 * wherever it has no material of its own.
 */
#include "game/core/game_assets.h"

GameAssets& GameAssets::Get() {
  static GameAssets s_Assets = [] {
    GameAssets a;
    a.GroundA = engine::Material::Create({0.96f, 0.95f, 0.91f, 1.0f}, "GroundA");
    a.GroundB = engine::Material::Create({0.48f, 0.79f, 0.44f, 1.0f}, "GroundB");
    a.Wall = engine::Material::Create({0.33f, 0.36f, 0.45f, 1.0f}, "Wall");
    a.StickMan = engine::Material::Create({1.0f, 0.82f, 0.25f, 1.0f}, "StickMan");
    a.GroundA->Smoothness = a.GroundB->Smoothness = 0.1f;
    // A default-constructed theme supplies the pit colours, so they follow the theme's defaults
    // instead of being repeated here.
    const ZandorSDKSlim::LevelThemeData plain;
    a.Pit = engine::Material::Create(plain.PitColor, "Pit");
    a.PitEdge = engine::Material::Create(plain.PitEdgeColor, "PitEdge");
    a.Pit->Unlit = a.PitEdge->Unlit = true;
    return a;
  }();
  // Outside the static's initialiser, so it runs at every call: a configuration that appears later
  // is filled too, and references already set are kept.
  if (auto* config = ZandorSDKSlim::GameConfig::Instance()) {
    auto& refs = config->MaterialRefrences;
    if (!refs.GroundMat_A) refs.GroundMat_A = std::make_shared<SharedMaterialAdapter>(s_Assets.GroundA);
    if (!refs.GroundMat_B) refs.GroundMat_B = std::make_shared<SharedMaterialAdapter>(s_Assets.GroundB);
    if (!refs.StickManMaterial) refs.StickManMaterial = std::make_shared<SharedMaterialAdapter>(s_Assets.StickMan);
    if (!refs.PitMaterial) refs.PitMaterial = std::make_shared<SharedMaterialAdapter>(s_Assets.Pit);
    if (!refs.PitEdgeMaterial) refs.PitEdgeMaterial = std::make_shared<SharedMaterialAdapter>(s_Assets.PitEdge);
  }
  return s_Assets;
}
